#pragma once

#include "storage/app_error.hpp"

#include <sqlite3.h>

#include <string>

/// Small pieces the work modules share.
namespace norva::work_detail {

/// A single-row read that found no row, reported the way the connection layer reports it.
inline AppError missing_row(std::string what) {
    return database_error(SqliteError{SQLITE_DONE, SQLITE_DONE, std::move(what)});
}

inline constexpr const char* kWorkItemGone = "This work item is archived or no longer exists";

} // namespace norva::work_detail
