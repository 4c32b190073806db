/*
 * Checks that a database of an older schema version, or a new one, reaches the current version
 * with the right rows, copies and rollbacks. A test builds its starting point with fixture(),
 * which runs the real steps in memory up to a chosen version, and then edits it with SQL. From
 * there it either moves on with migrate_to() on the same connection, or is written to a file with
 * write_fixture() and opened by open_store_in(), which runs the remaining steps. The file must be
 * written before the store is opened, as the file is all the two share. A failed query in count()
 * or version_of() becomes -1, which no check expects.
 */
#include "db/migration.hpp"
#include "db/schema_steps.hpp"
#include "db/store.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace norva {
namespace {

namespace fs = std::filesystem;

/// A connection opened the way the store opens one, brought to `version` through the same
/// steps an older release would have run.
sql::Db fixture(std::int64_t version) {
    // Only EXPECT_* can be used in this function, because gtest's ASSERT_* returns without a value
    // and this one returns a connection.
    auto db = sql::Db::open(":memory:", kStoreOpenFlags);
    EXPECT_TRUE(db.has_value());
    // SQLite keeps this setting per connection and ignores it inside a transaction, so it is set
    // before the steps run. The tests that delete projects need it for the rows that refer to
    // them.
    EXPECT_TRUE(db->exec("PRAGMA foreign_keys = ON;"));
    auto migrated = migrate_to(*db, std::nullopt, version);
    EXPECT_TRUE(migrated.has_value()) << (migrated ? "" : error_structured(migrated.error()));
    // `db` is the result that holds the connection, so the connection itself has to be moved out
    // of it.
    return std::move(*db);
}

/// The same database written to `path` in one go (migrating in memory keeps the tests fast;
/// a file migrated step by step waits for the disk at every commit).
void write_fixture(sql::Db& db, const fs::path& path) {
    // VACUUM INTO carries the user_version across, so the file opens at the fixture's version. It
    // fails if `path` already holds data or a transaction is open. A failure here ends only this
    // helper, and the calling test goes on.
    ASSERT_TRUE(db.run("VACUUM INTO ?", path.string()));
}

// The first column of the first row as a number. -1 stands for a failed query, so that a misspelt
// table cannot pass for an expected count of 0.
std::int64_t count(sql::Db& db, const std::string& sql) {
    auto n = db.query_int(sql);
    EXPECT_TRUE(n.has_value()) << sql;
    return n.value_or(-1);
}

// -1 when the version cannot be read, which no schema version equals.
std::int64_t version_of(sql::Db& db) {
    return read_schema_version(db).value_or(-1);
}

// The type filter matters: an index or a view of the same name does not count as the table.
bool has_table(sql::Db& db, const std::string& name) {
    return db
        .query_bool("SELECT EXISTS (SELECT 1 FROM sqlite_master WHERE type = 'table' "
                    "AND name = ?)",
                    name)
        .value_or(false);
}

using Relationship = std::tuple<std::string, std::string, std::string>;

// Assets are told by name rather than id, so the expected links can be written out readably. The
// inner joins leave out a link with a missing end, and the set merges links that agree in both
// names and kind.
std::set<Relationship> relationships(sql::Db& db) {
    std::set<Relationship> out;
    auto stmt = db.prepare("SELECT s.name, t.name, r.kind FROM relationships r "
                           "JOIN assets s ON s.id = r.source_asset_id "
                           "JOIN assets t ON t.id = r.target_asset_id");
    EXPECT_TRUE(stmt.has_value());
    // The loop ends at the last row and at an error alike; the callers' checks of the size catch a
    // list cut short.
    while (stmt->step().value_or(false))
        out.emplace(stmt->text(0), stmt->text(1), stmt->text(2));
    return out;
}

// Looks for rows put in by several different steps, so a step that is skipped on a new store shows
// up as a wrong count here.
TEST(Migration, NewStoreRunsEveryStepWithTheSeedData) {
    auto store = open_memory_store();
    ASSERT_TRUE(store.has_value()) << error_structured(store.error());
    auto& db = store->db();
    EXPECT_EQ(version_of(db), kSchemaVersion);
    EXPECT_EQ(count(db, "PRAGMA foreign_keys"), 1);

    // The seeded projects 1, 2 and 3 sit at positions 0, 1 and 2. The list order in other tests
    // relies on this.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM projects WHERE id IN (1, 2, 3) AND position = id - 1 "
                        "AND archived_at IS NULL"),
              3);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM assets"), 14);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM assets WHERE environment <> '生产'"), 0);
    // The subquery sorts before group_concat joins the rows, so the text also checks the order of
    // the assets within project 1.
    EXPECT_EQ(db.query_text("SELECT group_concat(kind || ':' || health, ' ') FROM "
                            "(SELECT kind, health FROM assets WHERE project_id = 1 "
                            "ORDER BY position)")
                  .value_or(""),
              "website:healthy domain:healthy certificate:warning server:healthy "
              "service:healthy service:critical");
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM assets WHERE detail = '' OR status_detail = ''"), 0);

    // Step 2's relationships all landed, none crossing projects.
    EXPECT_EQ(relationships(db).size(), 8u);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM relationships r "
                        "JOIN assets s ON s.id = r.source_asset_id "
                        "JOIN assets t ON t.id = r.target_asset_id "
                        "WHERE s.project_id <> t.project_id"),
              0);

    // Step 6 plans, step 8's copies of the operations, step 15's settings.
    EXPECT_EQ(db.query_text("SELECT group_concat(priority, ',') FROM "
                            "(SELECT priority FROM project_plans ORDER BY project_id)")
                  .value_or(""),
              "P1,P0,P2");
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM work_items WHERE kind = 'launch' "
                        "AND status = 'planned'"),
              3);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM checklist_items "
                        "WHERE title = 'Confirm the work scope'"),
              3);
    EXPECT_EQ(
        db.query_text("SELECT value FROM app_settings WHERE key = 'backup_retention'").value_or(""),
        "7");
    EXPECT_EQ(
        db.query_text("SELECT value FROM app_settings WHERE key = 'font_size_step'").value_or(""),
        "2");
}

// 25 is one above the supported 24, so this is the nearest version that must be refused. Both
// numbers are written out here and in the message, and have to be raised together with
// kSchemaVersion.
TEST(Migration, NewerSchemaIsRefusedBeforeAnyChange) {
    auto db = sql::Db::open(":memory:", kStoreOpenFlags);
    ASSERT_TRUE(db.has_value());
    ASSERT_TRUE(db->exec("PRAGMA user_version = 25"));
    // The connection is moved into the call, so afterwards only the returned error can be
    // examined.
    auto store = migrate_schema(std::move(*db), std::nullopt);
    ASSERT_FALSE(store.has_value());
    ASSERT_TRUE(store.error().is<errors::UnsupportedSchema>());
    EXPECT_EQ(store.error().as<errors::UnsupportedSchema>().found, 25);
    EXPECT_EQ(store.error().as<errors::UnsupportedSchema>().supported, kSchemaVersion);
    EXPECT_EQ(error_message(store.error()),
              "database schema 25 is newer than supported version 24");
}

// Two sorts of seed data are told apart: projects and their assets come back whenever the project
// list is empty, while rows filled in by a numbered step do not, since a file at version 21 has
// already passed that step.
TEST(Migration, EmptyProjectListIsReseededButStepDataIsNot) {
    test::TempDir dir;
    const fs::path path = dir / "norva.db";
    {
        auto db = fixture(21);
        ASSERT_TRUE(db.exec("DELETE FROM projects; DELETE FROM operations;"));
        // No statement above names relationships; this makes sure that deleting the projects took
        // them along, so the 0 after opening means they were not put back.
        ASSERT_EQ(count(db, "SELECT COUNT(*) FROM relationships"), 0);
        write_fixture(db, path);
    }
    auto store = open_store_in(dir.path());
    ASSERT_TRUE(store.has_value()) << error_structured(store.error());
    auto& db = store->db();
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM projects"), 3);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM assets"), 14);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM relationships"), 0);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM project_plans"), 0);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM operations"), 0);
}

// The counterpart of the reseeding test: one remaining project is enough to keep the seed out. The
// emptied priority list stays empty as well, as its rows belong to a step already passed.
TEST(Migration, StoreWithProjectsIsLeftAsItIs) {
    test::TempDir dir;
    {
        auto db = fixture(21);
        ASSERT_TRUE(db.exec("DELETE FROM projects WHERE id > 1; DELETE FROM priority_options;"));
        write_fixture(db, dir / "norva.db");
    }
    auto store = open_store_in(dir.path());
    ASSERT_TRUE(store.has_value());
    EXPECT_EQ(count(store->db(), "SELECT COUNT(*) FROM projects"), 1);
    EXPECT_EQ(count(store->db(), "SELECT COUNT(*) FROM priority_options"), 0);
}

TEST(Migration, DemoRelationshipsFollowTheAssetNames) {
    auto db = fixture(1);
    // A renamed website keeps none of its named relationships; project 2's sites are matched by
    // kind, so a second site there gets its own link to the domain.
    ASSERT_TRUE(db.exec("UPDATE assets SET name = 'renamed.example' "
                        "WHERE project_id = 1 AND kind = 'website';"
                        "INSERT INTO assets (project_id, kind, name) "
                        "VALUES (2, 'website', 'beta.harbornotes.example');"));
    // The edits were made at version 1, so this runs step 2 alone, over the changed names.
    ASSERT_TRUE(migrate_to(db, std::nullopt, 2));
    const auto found = relationships(db);
    // An untouched seed gives 8 links. Here the second site adds at least one while the renamed
    // site loses its own, which leaves 7.
    EXPECT_EQ(found.size(), 7u);
    EXPECT_EQ(found.count({"beta.harbornotes.example", "harbornotes.example", "uses_domain"}), 1u);
    for (const auto& [source, target, kind] : found)
        EXPECT_NE(source, "renamed.example");
}

// Step 6 works from the projects it finds, not from a fixed list: the deleted project 2 gets no
// plan, and the added project 7 gets one with priority P2 and both texts blank.
TEST(Migration, PlansCoverEveryProjectPresentAtStepSix) {
    auto db = fixture(5);
    ASSERT_TRUE(db.exec("INSERT INTO projects (id, name) VALUES (7, 'Own project');"
                        "DELETE FROM projects WHERE id = 2;"));
    ASSERT_TRUE(migrate_to(db, std::nullopt, 6));
    auto stmt = db.prepare("SELECT project_id, start_at, priority, launch_at FROM project_plans "
                           "ORDER BY project_id");
    ASSERT_TRUE(stmt.has_value());
    std::vector<std::string> rows;
    while (stmt->step().value_or(false))
        rows.push_back(std::to_string(stmt->int64(0)) + "|" + stmt->text(1) + "|" + stmt->text(2) +
                       "|" + stmt->text(3));
    // Columns are joined with bars, so a blank text shows as nothing between two of them: "7||P2|"
    // has neither a start nor a launch.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "1|Started 266 days ago|P1|Launch in 166 days",
                        "3|Started 218 days ago|P2|Launch in 239 days",
                        "7||P2|",
                    }));
}

// SQLite undoes table definitions with a rollback just as it does rows, so a step that fails half
// way must leave neither behind.
TEST(Migration, FailedStepRollsBackEverythingItDid) {
    // Step 15 creates and fills resource_options before it reaches managed_tags; a table of
    // that name already present makes it fail part way.
    test::TempDir dir;
    const fs::path path = dir / "norva.db";
    {
        auto db = fixture(14);
        ASSERT_TRUE(db.exec("CREATE TABLE managed_tags (label TEXT)"));
        write_fixture(db, path);
    }
    auto store = open_store_in(dir.path());
    ASSERT_FALSE(store.has_value());
    EXPECT_TRUE(store.error().is<errors::Database>());

    // Opened as a plain connection, because open_store_in() would try the migration again instead
    // of showing what the failed one left.
    auto db = sql::Db::open(path.string(), kStoreOpenFlags);
    ASSERT_TRUE(db.has_value());
    // The version must roll back with the rest. Were it 15, the next start would skip a step whose
    // tables are not there.
    EXPECT_EQ(version_of(*db), 14);
    EXPECT_FALSE(has_table(*db, "resource_options"));
    // The table itself is already there at version 14, otherwise count() would give -1; only the
    // key that step 15 adds must be absent.
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM app_settings WHERE key = 'theme_index'"), 0);
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM pragma_table_info('server_custom_columns') "
                         "WHERE name = 'value_type'"),
              0);
}

// The copy made before step 17 lies outside that step's transaction, so it outlives the rollback.
// The test then removes the obstacle and opens the store again to see the same step succeed.
TEST(Migration, FailedCopiedStepKeepsItsCopyAndIsRetried) {
    test::TempDir dir;
    const fs::path path = dir / "norva.db";
    const fs::path copy = dir / "backups" / "pre-schema-17.db";
    {
        auto db = fixture(16);
        // The column step 17 adds, already there: its ALTER TABLE fails.
        ASSERT_TRUE(db.exec("ALTER TABLE operational_inventory ADD COLUMN verified_at TEXT"));
        write_fixture(db, path);
    }
    auto failed = open_store_in(dir.path());
    ASSERT_FALSE(failed.has_value());
    EXPECT_TRUE(failed.error().is<errors::Database>());
    ASSERT_TRUE(fs::exists(copy));
    {
        auto db = sql::Db::open(path.string(), kStoreOpenFlags);
        ASSERT_TRUE(db.has_value());
        // Still 16, so the next start begins with step 17 again.
        EXPECT_EQ(version_of(*db), 16);
        EXPECT_FALSE(has_table(*db, "server_endpoints"));
        // Clears the way for the retry. The inner scope closes this connection before the store
        // opens the file.
        ASSERT_TRUE(db->exec("ALTER TABLE operational_inventory DROP COLUMN verified_at"));
    }
    // Whatever the earlier copy holds, the retry replaces it with a fresh one.
    test::write_file(copy, "stale");
    auto store = open_store_in(dir.path());
    ASSERT_TRUE(store.has_value()) << error_structured(store.error());
    EXPECT_EQ(read_schema_version(*store).value_or(-1), kSchemaVersion);
    // The text "stale" is no database, so reading version 16 from this file proves that the copy
    // was written anew before the step ran.
    auto copied = sql::Db::open(copy.string(), kStoreOpenFlags);
    ASSERT_TRUE(copied.has_value());
    EXPECT_EQ(version_of(*copied), 16);
}

// Starting at version 15, steps 16 to 24 each leave one copy, which makes nine. The number in a
// copy's name is the step about to run, so pre-schema-16.db holds version 15.
TEST(Migration, AnOlderFileIsCopiedBeforeEachLateStep) {
    test::TempDir dir;
    {
        auto db = fixture(15);
        write_fixture(db, dir / "norva.db");
    }
    auto store = open_store_in(dir.path());
    ASSERT_TRUE(store.has_value()) << error_structured(store.error());
    // Directory entries come in no set order; the set makes the comparison independent of it.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir / "backups"))
        names.insert(entry.path().filename().string());
    // The whole directory is compared, so a leftover side file fails the test too. A new schema
    // step needs its name added here, while the loop below follows kSchemaVersion by itself.
    EXPECT_EQ(names,
              (std::set<std::string>{"pre-schema-16.db", "pre-schema-17.db", "pre-schema-18.db",
                                     "pre-schema-19.db", "pre-schema-20.db", "pre-schema-21.db",
                                     "pre-schema-22.db", "pre-schema-23.db", "pre-schema-24.db"}));
    for (int step = 16; step <= kSchemaVersion; ++step) {
        SCOPED_TRACE(step);
        auto copy = sql::Db::open(
            (dir / "backups" / ("pre-schema-" + std::to_string(step) + ".db")).string(),
            kStoreOpenFlags);
        ASSERT_TRUE(copy.has_value());
        EXPECT_EQ(version_of(*copy), step - 1);
    }
}

// A new file has no earlier state worth keeping, so not even the backups directory is made.
TEST(Migration, AFirstStartCopiesNothing) {
    test::TempDir dir;
    auto store = open_store_in(dir.path());
    ASSERT_TRUE(store.has_value()) << error_structured(store.error());
    EXPECT_EQ(version_of(store->db()), kSchemaVersion);
    EXPECT_FALSE(fs::exists(dir / "backups"));
}

/// A time as CURRENT_TIMESTAMP writes it ("2026-12-17 02:30:37"): two stores made a moment
/// apart may differ in its second.
bool is_timestamp_text(const std::string& text) {
    if (text.size() != 19)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A template for the character at `i`, where '0' means any digit and the others stand for
        // themselves. The separators of "2026-12-17 02:30:37" fall at 4, 7, 10, 13 and 16.
        const char expected = i == 4 || i == 7     ? '-'
                              : i == 10            ? ' '
                              : i == 13 || i == 16 ? ':'
                                                   : '0';
        // Only the shape is tested, not the ranges: "9999-99-99 99:99:99" passes, while a 'T' at
        // position 10 fails.
        if (expected == '0' ? text[i] < '0' || text[i] > '9' : text[i] != expected)
            return false;
    }
    return true;
}

/// Every table's definition and every row of `db` (times written as "<time>"), in a fixed order.
std::vector<std::string> dump(sql::Db& db) {
    std::vector<std::string> out;
    // SQLite stores no SQL for the indexes it makes itself for UNIQUE and PRIMARY KEY, hence the
    // COALESCE.
    auto objects = db.prepare("SELECT type, name, COALESCE(sql, '') FROM sqlite_schema "
                              "ORDER BY type, name");
    EXPECT_TRUE(objects.has_value());
    std::vector<std::string> tables;
    while (objects->step().value_or(false)) {
        out.push_back(objects->text(0) + " " + objects->text(1) + ": " + objects->text(2));
        if (objects->text(0) == "table")
            tables.push_back(objects->text(1));
    }
    // The rows are read in a second pass, once the list of tables is complete.
    for (const std::string& table : tables) {
        // The names are the schema's own, read just above.
        const bool without_rowid =
            db.query_bool("SELECT wr FROM pragma_table_list WHERE name = ?", table).value_or(false);
        // A table name cannot be bound as a parameter, so it is quoted into the text. A WITHOUT
        // ROWID table has no rowid to sort by and is ordered by its first column instead.
        auto rows = db.prepare("SELECT * FROM \"" + table + "\" ORDER BY " +
                               (without_rowid ? "1" : "rowid"));
        EXPECT_TRUE(rows.has_value()) << table;
        if (!rows)
            continue;
        while (rows->step().value_or(false)) {
            std::string row = table + ":";
            for (int column = 0; column < rows->column_count(); ++column) {
                // A null gets a word of its own, so that it differs from an empty text in the
                // comparison.
                const std::string value = rows->is_null(column) ? "NULL" : rows->text(column);
                row += " " + (is_timestamp_text(value) ? std::string("<time>") : value);
            }
            out.push_back(std::move(row));
        }
    }
    return out;
}

// Holds the two ways to the current schema together: a new store and a database taken through the
// steps must agree in definitions, rows and row order. A change made to one way only shows up here
// as a differing line.
TEST(Migration, AFirstStartHoldsWhatEveryStepInTurnWouldHaveMade) {
    auto made_at_once = open_memory_store();
    ASSERT_TRUE(made_at_once.has_value()) << error_structured(made_at_once.error());
    auto step_by_step = fixture(kSchemaVersion);
    EXPECT_EQ(dump(made_at_once->db()), dump(step_by_step));
}

} // namespace
} // namespace norva
