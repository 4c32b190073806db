#pragma once

#include "base/app_error.hpp"
#include "db/sqlite.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Single-row reads of the inventory shared by its save, the links and the relations. They
/// take the connection so that they run inside the caller's transaction.
namespace norva {

/// `data` of the visible entry with the id and kind; no such entry is `Database`.
[[nodiscard]] Result<std::string> query_inventory_data(sql::Db& db, std::int64_t id,
                                                       std::int32_t kind);

/// The lowest id of a visible domain other than `own_id` whose name equals `parent` without
/// regard to ASCII case; nothing when there is none.
[[nodiscard]] Result<std::optional<std::int64_t>>
find_parent_domain_id(sql::Db& db, std::string_view parent, std::int64_t own_id);

/// True when `sought_id` is `start_id` or one of its ancestors along `parent_domain_id`. A
/// cycle already stored ends the walk.
[[nodiscard]] Result<bool> domain_has_ancestor(sql::Db& db, std::int64_t start_id,
                                               std::int64_t sought_id);

/// The server ids hosting the entry, ascending; none for an entry without hosts or no entry.
[[nodiscard]] Result<std::vector<std::int64_t>> query_entry_hosts(sql::Db& db,
                                                                  std::int64_t entry_id);

/// Rows of the inventory, hidden ones included.
[[nodiscard]] Result<std::int64_t> count_inventory(sql::Db& db);

/// A visible service / domain with that id exists.
[[nodiscard]] Result<bool> service_is_active(sql::Db& db, std::int64_t id);
[[nodiscard]] Result<bool> domain_is_active(sql::Db& db, std::int64_t id);

/// The stored `name` of the entry in any state; no such entry is `Database`.
[[nodiscard]] Result<std::string> query_inventory_name(sql::Db& db, std::int64_t id);

/// The address of the server in any state; no such server is `Database`.
[[nodiscard]] Result<std::string> query_server_ip(sql::Db& db, std::int64_t server_id);

} // namespace norva
