#pragma once

#include "db/sqlite.hpp"

#include <sqlite3.h>

#include <string>
#include <vector>

namespace norva::test {

/// The text of every statement the connection holds prepared, as SQLite itself lists them:
/// once the borrowed statements are back, these are the ones its cache keeps.
inline std::vector<std::string> prepared_statements(const sql::Db& db) {
    std::vector<std::string> texts;
    for (sqlite3_stmt* stmt = sqlite3_next_stmt(db.raw(), nullptr); stmt != nullptr;
         stmt = sqlite3_next_stmt(db.raw(), stmt))
        texts.emplace_back(sqlite3_sql(stmt));
    return texts;
}

} // namespace norva::test
