#pragma once

#include "base/app_error.hpp"
#include "db/store.hpp"
#include "servers/endpoints.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The Ports dialog: one server's endpoints with their copy and connect texts.
namespace norva {

/// One row of the dialog.
struct EndpointRowData {
    std::string port;
    /// host:port, or [host]:port when the host holds a colon.
    std::string address;
    /// "ssh -p <port> <host>".
    std::string command;
    std::string transport;
    std::string protocol;
    std::string purpose;
    std::int64_t id = 0;
    /// Where `protocol` is empty, the protocol the server's service on this port names
    /// (`endpoint_service_protocols`); empty otherwise.
    std::string service_protocol{};

    bool operator==(const EndpointRowData&) const = default;
};

/// One row per endpoint, in the order given, with `host` (the server's address) in the
/// address and the command.
[[nodiscard]] std::vector<EndpointRowData>
endpoint_rows_from_records(std::span<const Endpoint> endpoints, std::string_view host);

struct PortsDialogView {
    /// "Ports - <server name>".
    std::string title;
    /// The server's IP address as stored, the host of every row.
    std::string host;
    /// The server's `ports` text, for the server editor when it shows the same server;
    /// nothing when the editor shows another server or a new one.
    std::optional<std::string> editor_ports_text;
    std::vector<EndpointRowData> rows;
};

/// Read the server (in any state) and its endpoints, then build the dialog. Every read
/// happens before anything is built: a failure (no such server included) returns the error
/// and no view, so the dialog keeps what it showed.
[[nodiscard]] Result<PortsDialogView> refresh_ports_dialog(Store& store, std::int64_t server_id,
                                                           std::int64_t editor_server_id);

} // namespace norva
