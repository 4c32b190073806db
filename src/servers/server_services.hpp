#pragma once

#include "base/app_error.hpp"
#include "db/sqlite.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace norva {

/// Entries the inventory may hold (hidden ones included); a new pending service must stay
/// within it. The same limit as the inventory's own.
inline constexpr std::int64_t kPendingServiceInventoryLimit = 5000;

/// Create a pending inventory service for every endpoint of the server that no service of the
/// server covers yet (and, with `add_ssh_default`, for SSH on port 22 when the server has no
/// port-22 endpoint). Runs inside the caller's transaction; opens none of its own.
[[nodiscard]] Status sync_server_services(sql::Db& db, std::int64_t server_id,
                                          bool add_ssh_default);

struct Endpoint;

/// What the server's services say of the endpoints that name no protocol themselves: for each
/// endpoint, in order, the protocol (trimmed, in capitals) of the first service hosted on the
/// server that covers it (lists its port, with a loose or matching transport) and names one;
/// empty for an endpoint that names its own or that no such service covers. An import leaves
/// port 22 without a protocol while the pending service made for it says SSH.
[[nodiscard]] Result<std::vector<std::string>>
endpoint_service_protocols(sql::Db& db, std::int64_t server_id,
                           std::span<const Endpoint> endpoints);

/// `sync_server_services` for many servers in one transaction in which nothing else adds or
/// removes inventory entries (an import): the inventory is counted at the first service made
/// and counted on from there, instead of once per service.
class ServerServiceSync {
  public:
    /// With `hold_writes`, the services made are kept back until `write_held`, which writes
    /// them all with a few statements: each statement whose triggers write (every insert of an
    /// entry or a host does) copies the pages it changes once, so one per entry would copy the
    /// same pages once per entry. The held services are written with the connection's triggers
    /// off, and what their triggers would write is written with a statement for all of them.
    explicit ServerServiceSync(sql::Db& db, bool hold_writes = false)
        : m_db(db), m_hold_writes(hold_writes) {}

    [[nodiscard]] Status sync(std::int64_t server_id, bool add_ssh_default);
    /// `sync` with SSH for a server just added with these fields (`tags` as stored): no
    /// service can be hosted on it yet unless one was left hosted on its id before the first
    /// such call, so its own row and its hosted services are not read again per server.
    [[nodiscard]] Status sync_added(std::int64_t server_id, const std::string& name,
                                    const std::string& ip_address, const std::string& tags);
    /// Writes the services held back so far, in the order they were made, with the ids and
    /// rows one write each would have given them; the history rows of their entries come
    /// before those of their hosts. Without `hold_writes` each service is written as it is made.
    [[nodiscard]] Status write_held();

  private:
    struct Server {
        std::string name;
        std::string ip_address;
        std::string tags;
        bool hidden = false;
    };
    struct HostedService {
        std::string ports;     ///< the `Details` ports text
        std::string transport; ///< the `Details` transport; empty when absent
    };

    /// Makes the pending services of the server's endpoints that `services` do not cover.
    [[nodiscard]] Status add_services(std::int64_t server_id, const Server& server,
                                      bool add_ssh_default, std::vector<HostedService> services);
    [[nodiscard]] Result<Server> read_server(std::int64_t server_id);
    [[nodiscard]] Result<std::vector<HostedService>> read_hosted_services(std::int64_t server_id);
    /// The entries of the services held, from id `first_id` on; `stamped` writes the times of
    /// their creation with them.
    [[nodiscard]] Status write_entries(std::int64_t first_id, bool stamped);
    /// The hosts of the services held, whose entries have ids from `first_id` on.
    [[nodiscard]] Status write_hosts(std::int64_t first_id);

    /// A service made but not yet written.
    struct HeldService {
        std::string data; ///< the serialized details
        bool hidden = false;
        std::int64_t server_id = 0;
    };

    sql::Db& m_db;
    bool m_hold_writes = false;
    std::vector<HeldService> m_held;
    std::optional<std::int64_t> m_entries;
    /// The highest server id any service was hosted on at the first `sync_added`.
    std::optional<std::int64_t> m_last_hosted_server;
};

} // namespace norva
