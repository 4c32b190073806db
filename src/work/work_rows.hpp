#pragma once

#include "base/app_error.hpp"
#include "db/sqlite.hpp"

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

/// Small pieces the work modules share.
namespace norva::work_detail {

/// A single-row read that found no row, reported the way the connection layer reports it.
[[nodiscard]] inline AppError missing_row(std::string what) {
    return database_error(SqliteError{SQLITE_DONE, SQLITE_DONE, std::move(what)});
}

/// Mark the work item changed: what hangs on it (scope, reviews) moved.
[[nodiscard]] inline Status touch_work_item(sql::Db& db, std::int64_t work_item_id) {
    return db.run("UPDATE work_items SET updated_at = CURRENT_TIMESTAMP WHERE id = ?1",
                  work_item_id);
}

/// How a resource of the project model is named in scope lists and suggestions: project name,
/// " · ", resource name, " (", kind word, ")".
[[nodiscard]] inline std::string resource_label(std::string_view project, std::string_view name,
                                                std::string_view kind) {
    std::string label;
    label.reserve(project.size() + name.size() + kind.size() + 8);
    label.append(project).append(" · ").append(name).append(" (").append(kind).append(")");
    return label;
}

/// Insert a "manual" scope row for a resource of the project model unless it is in the scope
/// already, and clear its review; gives the number of rows inserted (0 or 1).
[[nodiscard]] inline Result<std::int64_t>
scope_asset_manually(sql::Db& db, std::int64_t work_item_id, std::int64_t asset_id) {
    NORVA_CHECK(db.run("INSERT INTO work_item_assets (work_item_id, asset_id, origin) "
                       "VALUES (?1, ?2, 'manual') ON CONFLICT (work_item_id, asset_id) DO NOTHING",
                       work_item_id, asset_id));
    const std::int64_t inserted = db.changes();
    NORVA_CHECK(db.run("DELETE FROM work_item_impact_reviews "
                       "WHERE work_item_id = ?1 AND asset_id = ?2",
                       work_item_id, asset_id));
    return inserted;
}

inline constexpr const char* kWorkItemGone = "This work item is archived or no longer exists";

} // namespace norva::work_detail
