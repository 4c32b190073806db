#pragma once

#include "base/app_error.hpp"
#include "db/sqlite.hpp"

#include <cstdint>
#include <optional>

namespace norva {

/// Entries the inventory may hold (hidden ones included); a new pending service must stay
/// within it. The same limit as the inventory's own.
inline constexpr std::int64_t kPendingServiceInventoryLimit = 5000;

/// Create a pending inventory service for every endpoint of the server that no service of the
/// server covers yet (and, with `add_ssh_default`, for SSH on port 22 when the server has no
/// port-22 endpoint). Runs inside the caller's transaction; opens none of its own.
[[nodiscard]] Status sync_server_services(sql::Db& db, std::int64_t server_id,
                                          bool add_ssh_default);

/// `sync_server_services` for many servers in one transaction in which nothing else adds or
/// removes inventory entries (an import): the inventory is counted at the first service made
/// and counted on from there, instead of once per service.
class ServerServiceSync {
  public:
    explicit ServerServiceSync(sql::Db& db) : m_db(db) {}

    [[nodiscard]] Status sync(std::int64_t server_id, bool add_ssh_default);

  private:
    sql::Db& m_db;
    std::optional<std::int64_t> m_entries;
};

} // namespace norva
