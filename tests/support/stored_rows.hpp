#pragma once

#include "db/sqlite.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace norva::test {

/// Every row `query` reads, one line each: its columns joined with '|', NULL as "-".
std::vector<std::string> column_texts(sql::Db& db, const std::string& query);

/// Every row of every table in rowid order (key order for a table without rowids; times
/// included: nothing may rewrite a row), the indexes and triggers with their texts, and every
/// table's foreign keys, one line each.
std::vector<std::string> rows_and_objects(sql::Db& db);

/// `rows_and_objects` of the database file at `path`, read through a connection of its own.
std::vector<std::string> rows_and_objects_of_file(const std::filesystem::path& path);

} // namespace norva::test
