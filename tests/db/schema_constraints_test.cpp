// The step that writes the tables' checks of a word against a list as chains of comparisons:
// an older file keeps every row, id, index, trigger and foreign key, its checks accept and
// refuse what they did, and no write builds a temporary index of a list any more.

#include "db/schema_steps.hpp"
#include "db/store.hpp"
#include "support/stored_rows.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace norva {
namespace {

namespace fs = std::filesystem;
using test::column_texts;
using test::rows_and_objects;

/// Whether `create` has an `IN (...)` list of three or more quoted words (words without quotes
/// inside, as every list of the schema has).
bool checks_a_list_of_three_words(std::string_view create) {
    for (std::size_t at = create.find("IN"); at != std::string_view::npos;
         at = create.find("IN", at + 2)) {
        std::size_t next = at + 2;
        const auto skip_blanks = [&] {
            while (next < create.size() && std::isspace(static_cast<unsigned char>(create[next])))
                ++next;
        };
        skip_blanks();
        if (next >= create.size() || create[next] != '(')
            continue;
        ++next;
        int words = 0;
        for (;;) {
            skip_blanks();
            if (next >= create.size() || create[next] != '\'')
                break;
            const std::size_t close = create.find('\'', next + 1);
            if (close == std::string_view::npos)
                break;
            ++words;
            next = close + 1;
            skip_blanks();
            if (next >= create.size() || create[next] != ',')
                break;
            ++next;
        }
        if (words >= 3)
            return true;
    }
    return false;
}

/// A file at version 22 holding history the triggers wrote: a server edited and hidden, a
/// business, a service hosted on the server and a link between them.
void write_old_file(const fs::path& path) {
    auto db = sql::Db::open(":memory:", kStoreOpenFlags);
    ASSERT_TRUE(db.has_value());
    ASSERT_TRUE(db->exec("PRAGMA foreign_keys = ON;"));
    ASSERT_TRUE(migrate_to(*db, std::nullopt, 22));
    ASSERT_TRUE(
        db->exec("INSERT INTO server_records (name, purpose, tags, ip_address, ports) "
                 "VALUES ('app', 'web', 't', '10.0.0.1', '22, 443');"
                 "UPDATE server_records SET name = 'app-01' WHERE id = 1;"
                 "UPDATE server_records SET archived_at = '2026-01-02 03:04:05' WHERE id = 1;"
                 "INSERT INTO businesses (name) VALUES ('Acme');"
                 "INSERT INTO operational_inventory (kind, data) VALUES (0, '{\"name\":\"web\"}');"
                 "INSERT INTO operational_hosts (inventory_id, server_id) VALUES (1, 1);"
                 "INSERT INTO resource_links (source_type, source_id, target_type, target_id, "
                 "relation_type) VALUES ('business', 1, 'service', 1, 'owns');"));
    ASSERT_EQ(db->query_int("SELECT count(*) FROM resource_history").value_or(0), 9);
    ASSERT_TRUE(db->run("VACUUM INTO ?", path.string()));
}

TEST(SchemaConstraints, AnOlderFileKeepsItsRowsIdsIndexesTriggersAndKeys) {
    test::TempDir dir;
    write_old_file(dir / "norva.db");
    const std::vector<std::string> before = test::rows_and_objects_of_file(dir / "norva.db");
    // Up to this step, as an open takes it; the steps after it change indexes of their own.
    auto file = sql::Db::open((dir / "norva.db").string(), kStoreOpenFlags);
    ASSERT_TRUE(file.has_value());
    ASSERT_TRUE(file->exec("PRAGMA foreign_keys = ON;"));
    ASSERT_TRUE(migrate_to(*file, dir / "norva.db", 23));
    sql::Db& db = *file;
    EXPECT_EQ(read_schema_version(db).value_or(-1), 23);
    EXPECT_EQ(rows_and_objects(db), before);
    EXPECT_EQ(column_texts(db, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    EXPECT_TRUE(column_texts(db, "PRAGMA foreign_key_check").empty());
    EXPECT_TRUE(fs::exists(dir / "backups" / "pre-schema-23.db"));

    // No table checks a word against a list of more than two any more.
    ASSERT_TRUE(checks_a_list_of_three_words("CHECK (kind IN ('a', 'b','c'))"));
    ASSERT_FALSE(checks_a_list_of_three_words("CHECK (kind IN ('a', 'b'))"));
    for (const std::string& create :
         column_texts(db, "SELECT sql FROM sqlite_schema WHERE type = 'table'"))
        EXPECT_FALSE(checks_a_list_of_three_words(create)) << create;
}

// The chains accept every word of their lists and refuse any other, on a file made at once as
// on one that took every step.
TEST(SchemaConstraints, TheChainsAcceptAndRefuseWhatTheListsDid) {
    struct Case {
        const char* name;
        const char* sql; // ?1 the word
        const char* accepted;
        const char* refused;
    };
    const Case cases[] = {
        {"history type",
         "INSERT INTO resource_history (resource_type, resource_id, action, "
         "summary) VALUES (?1, 1, 'created', 's')",
         "link", "links"},
        {"history action (a list over lines)",
         "INSERT INTO resource_history (resource_type, resource_id, action, summary) "
         "VALUES ('server', 1, ?1, 's')",
         "baseline", "Baseline"},
        {"link relation",
         "INSERT INTO resource_links (source_type, source_id, target_type, "
         "target_id, relation_type) VALUES ('business', 1, 'server', 2, ?1)",
         "related_to", "related"},
        {"endpoint transport",
         "INSERT INTO server_endpoints (server_id, port, transport) "
         "VALUES (1, 8080, ?1)",
         "UDP", "SCTP"},
        {"work item status",
         "INSERT INTO work_items (title, kind, status) VALUES ('t', 'task', ?1)", "in_progress",
         ""},
        {"asset health",
         "INSERT INTO assets (project_id, kind, name, health) "
         "VALUES (1, 'website', 'w' || ?1, ?1)",
         "critical", "ok"},
        {"custom column type",
         "INSERT INTO server_custom_columns (name, value_type) "
         "VALUES ('c' || ?1, ?1)",
         "boolean", "bool"},
    };
    auto made_at_once = open_memory_store();
    ASSERT_TRUE(made_at_once.has_value());
    auto step_by_step = sql::Db::open(":memory:", kStoreOpenFlags);
    ASSERT_TRUE(step_by_step.has_value());
    ASSERT_TRUE(step_by_step->exec("PRAGMA foreign_keys = ON;"));
    ASSERT_TRUE(migrate_to(*step_by_step, std::nullopt, kSchemaVersion));
    for (sql::Db* db : {&made_at_once->db(), &*step_by_step}) {
        SCOPED_TRACE(db == &*step_by_step ? "step by step" : "made at once");
        ASSERT_TRUE(db->exec("INSERT INTO server_records (name, purpose, ip_address, ports) "
                             "VALUES ('a', 'a', '10.0.0.1', '22')"));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_TRUE(db->run(c.sql, c.accepted).has_value());
            const Status refused = db->run(c.sql, c.refused);
            ASSERT_FALSE(refused.has_value());
            EXPECT_TRUE(is_constraint_violation(refused.error()))
                << error_structured(refused.error());
        }
    }
}

// The history row a trigger writes is checked without a temporary index of a list: one would
// be built again at every row the trigger writes.
TEST(SchemaConstraints, AHistoryRowIsCheckedWithoutATemporaryIndex) {
    auto store = open_memory_store();
    ASSERT_TRUE(store.has_value());
    const std::vector<std::string> plan = column_texts(
        store->db(), "EXPLAIN INSERT INTO resource_history (resource_type, resource_id, action, "
                     "summary) VALUES ('server', 1, 'updated', 's')");
    for (const std::string& line : plan)
        EXPECT_EQ(line.find("|OpenEphemeral|"), std::string::npos) << line;
}

} // namespace
} // namespace norva
