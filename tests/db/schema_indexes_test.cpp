// The step that makes the history's lookup index and the custom values' indexes lighter: an
// older file keeps every row, trigger and key, its history reads as before, and the custom
// values keep their rules without the index by column.

#include "db/schema_steps.hpp"
#include "db/store.hpp"
#include "relationships/resource_history.hpp"
#include "support/stored_rows.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace norva {
namespace {

namespace fs = std::filesystem;
using test::column_texts;
using test::rows_and_objects;

constexpr const char* kOldLookup =
    "index|resource_history_lookup|resource_history|CREATE INDEX resource_history_lookup\n"
    "    ON resource_history(resource_type, resource_id, occurred_at DESC, id DESC)";
constexpr const char* kNewLookup =
    "index|resource_history_lookup|resource_history|CREATE INDEX resource_history_lookup ON "
    "resource_history (resource_type, resource_id)";
constexpr const char* kColumnIndex =
    "index|server_custom_values_column_idx|server_custom_values|CREATE INDEX "
    "server_custom_values_column_idx ON server_custom_values (column_id, server_id)";

/// A file at version 23 with two servers holding custom values, and history whose times are
/// out of the order of its ids: the second server's hiding is dated before its creation, and
/// its other entries share one time.
void write_old_file(const fs::path& path) {
    auto db = sql::Db::open(":memory:", kStoreOpenFlags);
    ASSERT_TRUE(db.has_value());
    ASSERT_TRUE(db->exec("PRAGMA foreign_keys = ON;"));
    ASSERT_TRUE(migrate_to(*db, std::nullopt, 23));
    ASSERT_TRUE(db->exec(
        "INSERT INTO server_custom_columns (name, position) VALUES ('Rack', 0), ('Owner', 1);"
        "INSERT INTO server_records (name, purpose, tags, ip_address, ports) "
        "VALUES ('app', 'web', 't', '10.0.0.1', '22'), ('db', 'sql', 't', '10.0.0.2', '5432');"
        "INSERT INTO server_custom_values (server_id, column_id, value) "
        "VALUES (2, 1, 'r2'), (1, 2, 'ann'), (1, 1, 'r1'), (2, 2, 'bo');"
        "UPDATE server_custom_values SET value = 'r9' WHERE server_id = 2 AND column_id = 1;"
        "UPDATE server_records SET archived_at = '2001-02-03 04:05:06' WHERE id = 2;"));
    ASSERT_TRUE(db->exec("UPDATE resource_history SET occurred_at = '2020-01-01 00:00:00' "
                         "WHERE resource_id = 2 AND action <> 'hidden'"));
    ASSERT_TRUE(db->run("VACUUM INTO ?", path.string()));
}

/// The history of the server, newest first, one line each: action, summary and time.
std::vector<std::string> history_of(Store& store, std::int64_t server) {
    const std::vector<HistoryEntry> entries =
        list_resource_history(store, "server", server).value_or(std::vector<HistoryEntry>{});
    std::vector<std::string> lines;
    for (const HistoryEntry& entry : entries)
        lines.push_back(entry.action + "|" + entry.summary + "|" + entry.occurred_at);
    return lines;
}

TEST(SchemaIndexes, AnOlderFileKeepsItsRowsTriggersKeysAndTheOrderOfItsHistory) {
    test::TempDir dir;
    write_old_file(dir / "norva.db");
    const std::vector<std::string> before = test::rows_and_objects_of_file(dir / "norva.db");
    ASSERT_EQ(std::ranges::count(before, kOldLookup), 1);
    ASSERT_EQ(std::ranges::count(before, kColumnIndex), 1);

    auto store = open_store_in(dir.path());
    ASSERT_TRUE(store.has_value()) << error_structured(store.error());
    sql::Db& db = store->db();
    EXPECT_EQ(read_schema_version(db).value_or(-1), 24);
    std::vector<std::string> expected = before;
    std::erase(expected, std::string(kColumnIndex));
    std::ranges::replace(expected, std::string(kOldLookup), std::string(kNewLookup));
    EXPECT_EQ(rows_and_objects(db), expected);
    EXPECT_EQ(column_texts(db, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    EXPECT_TRUE(column_texts(db, "PRAGMA foreign_key_check").empty());
    EXPECT_TRUE(fs::exists(dir / "backups" / "pre-schema-24.db"));

    // Newest first, and of equal times the later entry first, as the longer index gave them.
    EXPECT_EQ(history_of(*store, 2), (std::vector<std::string>{
                                         "updated|Server custom field updated|2020-01-01 00:00:00",
                                         "updated|Server custom field added|2020-01-01 00:00:00",
                                         "updated|Server custom field added|2020-01-01 00:00:00",
                                         "created|Server added|2020-01-01 00:00:00",
                                         "hidden|Server hidden|2001-02-03 04:05:06",
                                     }));

    // Without their index by column, the values still hold one value per server and column,
    // and go with their column or their server.
    const Status twice =
        db.exec("INSERT INTO server_custom_values (server_id, column_id) VALUES (1, 2)");
    ASSERT_FALSE(twice.has_value());
    EXPECT_TRUE(is_constraint_violation(twice.error())) << error_structured(twice.error());
    ASSERT_TRUE(db.exec("DELETE FROM server_custom_columns WHERE id = 1;"
                        "DELETE FROM server_records WHERE id = 2;"));
    EXPECT_EQ(column_texts(db, "SELECT server_id, column_id, value FROM server_custom_values "
                               "ORDER BY rowid"),
              std::vector<std::string>{"1|2|ann"});
    EXPECT_TRUE(column_texts(db, "PRAGMA foreign_key_check").empty());
}

} // namespace
} // namespace norva
