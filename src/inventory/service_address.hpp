#pragma once

#include "base/app_error.hpp"
#include "base/json_records.hpp"
#include "db/store.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// How to reach a service: a web address for HTTP and HTTPS, an SSH command line for SSH,
/// else its host and port.
namespace norva {

struct ServiceAddress {
    std::string text;
    /// `text` is an http:// or https:// address to open in the browser.
    bool is_web_address = false;

    bool operator==(const ServiceAddress&) const = default;
};

/// The port of a service's ports text: one decimal number from 1 to 65535, with an optional
/// leading "+" and nothing else (no blanks, no second port).
[[nodiscard]] std::optional<std::uint16_t> parse_service_port(std::string_view ports);

/// The host of a service's address: trimmed, with leading "[" and trailing "]" removed; only
/// ASCII letters, digits, "-", ".", ":" and "_", not beginning with "-" (it would read as an
/// option of ssh), and a valid IPv6 address when it holds a colon. Nothing otherwise.
[[nodiscard]] std::optional<std::string> parse_service_host(std::string_view address);

/// Compose the address from the service's details, refusing (as `InvalidImport`) in this
/// order: a pending service ("Review and confirm this service before connecting"), no single
/// port ("Choose one port from 1 to 65535 for this service"), a host that is not a bare
/// address or host name ("Use a server IP address or hostname without a URL, username or
/// password"). The text is rebuilt from the parsed host and port, so nothing else of the
/// stored texts reaches it.
[[nodiscard]] Result<ServiceAddress> build_service_url(const Details& details);

/// The `ip_address` of a server in any state; no such server is a `Database` failure.
[[nodiscard]] Result<std::string> query_server_ip(Store& store, std::int64_t server_id);

/// The address of a visible service of the inventory ("Save and select a service first"
/// otherwise), its empty address taken from its server when exactly one hosts it.
[[nodiscard]] Result<ServiceAddress> service_connection_address(Store& store,
                                                                std::int64_t service_id);

} // namespace norva
