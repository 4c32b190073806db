/*
 * Flattens a database into text lines, so that two states of it can be compared as plain vectors.
 * One query reader makes the lines; the dump calls it for the indexes, triggers and other objects,
 * then table by table for rows and foreign keys, and the file variant wraps that dump in its own
 * connection. A query or file that cannot be opened fails the running test and adds no lines.
 */
#include "support/stored_rows.hpp"

#include "db/store.hpp"

#include <gtest/gtest.h>

namespace norva::test {

std::vector<std::string> column_texts(sql::Db& db, const std::string& query) {
    auto stmt = db.prepare(query);
    EXPECT_TRUE(stmt.has_value()) << query;
    std::vector<std::string> out;
    // A failed step ends the loop just as the end of the rows does, leaving the lines read so far.
    while (stmt && stmt->step().value_or(false)) {
        std::string line;
        for (int c = 0; c < stmt->column_count(); ++c)
            line += (c == 0 ? "" : "|") + (stmt->is_null(c) ? std::string("-") : stmt->text(c));
        out.push_back(std::move(line));
    }
    return out;
}

std::vector<std::string> rows_and_objects(sql::Db& db) {
    std::vector<std::string> out =
        column_texts(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema "
                         "WHERE type <> 'table' ORDER BY type, name");
    for (const std::string& table :
         column_texts(db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name")) {
        // The names are the schema's own, read just above.
        const bool without_rowid =
            db.query_bool("SELECT wr FROM pragma_table_list WHERE name = ?", table).value_or(false);
        // A table without rowids has no rowid to sort by, so its rows are ordered by their first
        // column.
        for (const std::string& row : column_texts(db, "SELECT * FROM \"" + table + "\" ORDER BY " +
                                                           (without_rowid ? "1" : "rowid")))
            out.push_back(table + ": " + row);
        for (const std::string& key : column_texts(db, "SELECT * FROM pragma_foreign_key_list('" +
                                                           table + "') ORDER BY id, seq"))
            out.push_back(table + " foreign key: " + key);
    }
    return out;
}

std::vector<std::string> rows_and_objects_of_file(const std::filesystem::path& path) {
    auto db = sql::Db::open(path.string(), kStoreOpenFlags);
    EXPECT_TRUE(db.has_value()) << path;
    return db ? rows_and_objects(*db) : std::vector<std::string>{};
}

} // namespace norva::test
