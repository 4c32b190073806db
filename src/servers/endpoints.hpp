#pragma once

#include "base/app_error.hpp"
#include "db/sqlite.hpp"
#include "db/store.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norva {

/// One network access point of a server: a port with its transport, protocol and purpose.
struct Endpoint {
    std::int64_t id = 0;
    std::uint16_t port = 0;
    std::string transport; ///< exactly "Unspecified", "TCP" or "UDP"
    std::string protocol;  ///< at most 40 characters, stored trimmed
    std::string purpose;   ///< at most 240 characters, stored trimmed

    bool operator==(const Endpoint&) const = default;
};

/// Most endpoints one server may carry.
inline constexpr std::int64_t kMaxEndpointsPerServer = 32;

/// Read one port as the user writes it: trimmed, an optional single "+", then ASCII digits
/// only (leading zeros allowed), value 1 to 65535. Anything else gives nothing.
[[nodiscard]] std::optional<std::uint16_t> parse_port_text(std::string_view text);

/// The server's endpoints ordered by port, then transport (byte order), then id. A server
/// without endpoints, or no such server, gives an empty list.
[[nodiscard]] Result<std::vector<Endpoint>> list_endpoints(Store& store, std::int64_t server_id);

/// Add (`endpoint_id` 0) or change an endpoint of the server and rewrite the server's `ports`
/// text, all in one transaction. Refusals are `InvalidImport` with the user's message; nothing
/// is written then. Creates no pending service.
[[nodiscard]] Status save_endpoint(Store& store, std::int64_t server_id, std::int64_t endpoint_id,
                                   std::string_view port_text, std::string_view transport,
                                   std::string_view protocol, std::string_view purpose);

/// Delete one endpoint of the server (never its last one) and rewrite the server's `ports`
/// text, in one transaction.
[[nodiscard]] Status delete_endpoint(Store& store, std::int64_t server_id,
                                     std::int64_t endpoint_id);

/// Rewrite the server's `ports` as its distinct endpoint ports in ascending order, joined with
/// ", ", and touch `updated_at`. Runs inside the caller's transaction.
[[nodiscard]] Status recompute_server_ports(sql::Db& db, std::int64_t server_id);

} // namespace norva
