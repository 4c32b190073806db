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

inline constexpr const char* kWorkItemGone = "This work item is archived or no longer exists";

} // namespace norva::work_detail
