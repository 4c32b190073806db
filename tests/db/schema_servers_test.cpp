/*
 * These tests run single schema steps on in-memory databases and check what becomes of rows that
 * were there before. Each test opens a database at the version just before the step, inserts
 * old-style rows, migrates one version further and compares query results as plain strings. The
 * inserts have to come before the migration, since the step's effect on existing data is what is
 * being checked. The steps covered are 3 to 4, 7 to 8, 13 to 14 and 14 to 15.
 */
#include "db/schema_steps.hpp"
#include "db/store.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norva {
namespace {

/// An in-memory database brought to `version` through the steps an older release ran.
sql::Db fixture(std::int64_t version) {
    auto db = sql::Db::open(":memory:", kStoreOpenFlags);
    EXPECT_TRUE(db.has_value());
    // SQLite leaves foreign key enforcement off for a new connection unless it is switched on, so
    // this runs before the schema steps and before a test inserts rows.
    EXPECT_TRUE(db->exec("PRAGMA foreign_keys = ON;"));
    auto migrated = migrate_to(*db, std::nullopt, version);
    EXPECT_TRUE(migrated.has_value()) << (migrated ? "" : error_structured(migrated.error()));
    // `*db` names an object inside the result wrapper, so without the move the return would ask
    // for a copy of the database handle.
    return std::move(*db);
}

// Returning void is what permits the ASSERT macros here. A failed one leaves this helper only, and
// the calling test carries on to its own checks.
void migrate(sql::Db& db, std::int64_t version) {
    auto migrated = migrate_to(db, std::nullopt, version);
    ASSERT_TRUE(migrated.has_value()) << error_structured(migrated.error());
    // A version that can't be read turns into -1, which never equals the versions used here, so it
    // fails the comparison.
    ASSERT_EQ(read_schema_version(db).value_or(-1), version);
}

/// Rows of a query, each row's columns joined with '|'.
std::vector<std::string> rows(sql::Db& db, const std::string& sql) {
    std::vector<std::string> out;
    auto stmt = db.prepare(sql);
    EXPECT_TRUE(stmt.has_value()) << sql;
    // A query that does not prepare has already been recorded as a failure with its text, and
    // gives an empty list.
    if (!stmt)
        return out;
    // An error while stepping ends the loop just as the last row does, so it shows up as missing
    // rows in the comparison.
    while (stmt->step().value_or(false)) {
        std::string row;
        // NULL is written out as a word, which keeps it apart from an empty string: `a||b` means
        // the middle column is empty, not NULL.
        for (int i = 0; i < stmt->column_count(); ++i)
            row += (i ? "|" : "") + (stmt->is_null(i) ? std::string("NULL") : stmt->text(i));
        out.push_back(row);
    }
    return out;
}

TEST(SchemaServers, TagsStartAsThePurpose) {
    auto db = fixture(3);
    ASSERT_TRUE(db.exec("INSERT INTO server_records (purpose, ip_address, ports) VALUES "
                        "('web frontend', '10.0.0.1', '22'), ('db', '10.0.0.2', '5432')"));
    migrate(db, 4);
    EXPECT_EQ(rows(db, "SELECT purpose, tags FROM server_records ORDER BY id"),
              (std::vector<std::string>{"web frontend|web frontend", "db|db"}));
}

TEST(SchemaServers, LiveOperationsBecomePlannedLaunches) {
    auto db = fixture(7);
    // The seeded operations stay; these join them.
    ASSERT_TRUE(db.exec(
        "INSERT INTO operations (name, publish_at, media, channel, position, archived_at) VALUES "
        "('Blog post', 'Friday', '  ', 'Blog', 3, NULL),"
        "('Podcast', '', 'Audio', '', 4, NULL),"
        "('Quiet release', '', '', '   ', 5, NULL),"
        "('Old teaser', 'Last year', 'X', 'Teaser', 6, '2024-01-01 00:00:00')"));
    migrate(db, 8);
    // Six of the seven operations are expected, because the archived 'Old teaser' gets no work
    // item. Blank media or channel texts drop out of the notes along with their label, so 'Blog
    // post' keeps only its channel, and 'Quiet release' ends with empty, non-NULL due_at and
    // notes.
    EXPECT_EQ(rows(db,
                   "SELECT title, kind, status, priority, due_at, notes, position FROM work_items "
                   "ORDER BY id"),
              (std::vector<std::string>{
                  "Launch campaign|launch|planned|P2|Publish in 166 days|"
                  "Channel: Product launch · Media: X|0",
                  "Creator update|launch|planned|P2|Publish in 192 days|"
                  "Channel: Short video · Media: TikTok|1",
                  "Press note|launch|planned|P2|Publish in 208 days|"
                  "Channel: Announcement · Media: Media|2",
                  "Blog post|launch|planned|P2|Friday|Channel: Blog|3",
                  "Podcast|launch|planned|P2||Media: Audio|4",
                  "Quiet release|launch|planned|P2|||5",
              }));
    // Six items over six distinct work items means one each. MIN over the title comparison is 1
    // only if every title matches, and MAX(completed) of 0 means none is ticked.
    EXPECT_EQ(rows(db,
                   "SELECT COUNT(*), COUNT(DISTINCT work_item_id), MAX(position), "
                   "MIN(title = 'Confirm the work scope'), MAX(completed) FROM checklist_items"),
              (std::vector<std::string>{"6|6|0|1|0"}));
    // The step leaves its source rows in place: three seeded plus four inserted, the archived one
    // included.
    EXPECT_EQ(rows(db, "SELECT COUNT(*) FROM operations"), (std::vector<std::string>{"7"}));
}

TEST(SchemaServers, OverlongOperationTextsAreCutToFit) {
    // The work item columns are narrower than the operation columns were; the step must not
    // be able to fail on old data.
    auto db = fixture(7);
    // SQLite's printf repeats the character up to the given precision, making 100 and 5000
    // characters. These come out as 80 and 4000, the latter counting the 'Channel: ' label in
    // front.
    ASSERT_TRUE(db.exec("INSERT INTO operations (name, publish_at, channel) "
                        "VALUES ('Long one', printf('%.100c', 'd'), printf('%.5000c', 'c'))"));
    migrate(db, 8);
    EXPECT_EQ(rows(db, "SELECT length(due_at), length(notes) FROM work_items "
                       "WHERE title = 'Long one'"),
              (std::vector<std::string>{"80|4000"}));
}

TEST(SchemaServers, CustomNameEnvironmentAndStatusBecomeServerColumns) {
    auto db = fixture(13);
    // Column names are in mixed case to show that matching ignores it. Server 2 has only blank
    // values for matched columns, and server 3 has none, so both exercise the fallbacks.
    ASSERT_TRUE(db.exec(R"sql(
        INSERT INTO server_records (id, purpose, ip_address, ports) VALUES
            (1, 'web', '10.0.0.1', '22'),
            (2, '  api  ', '10.0.0.2', '22'),
            (3, 'cache', '10.0.0.3', '22');
        INSERT INTO server_custom_columns (id, name, position) VALUES
            (1, 'NaMe', 0), (2, 'ENVIRONMENT', 1), (3, 'Status', 2), (4, 'purpose', 3),
            (5, 'Rack', 4);
        INSERT INTO server_custom_values (server_id, column_id, value) VALUES
            (1, 1, '  web-01  '), (1, 2, ' staging '), (1, 3, 'maintenance'),
            (1, 4, ' public site '), (1, 5, 'A1'),
            (2, 1, '   '), (2, 4, ''),
            (3, 5, 'B2');
    )sql"));
    migrate(db, 14);
    EXPECT_EQ(rows(db, "SELECT id, name, environment, status, purpose FROM server_records "
                       "ORDER BY id"),
              (std::vector<std::string>{
                  "1|web-01|staging|maintenance|public site",
                  // A blank custom name falls back on the trimmed purpose, which itself stays.
                  "2|api|production|active|  api  ",
                  "3|cache|production|active|cache",
              }));
    // The four matched columns are gone once their values have moved, and their values go with
    // them. 'Rack' matches nothing and stays custom.
    EXPECT_EQ(rows(db, "SELECT name FROM server_custom_columns"),
              (std::vector<std::string>{"Rack"}));
    EXPECT_EQ(rows(db, "SELECT server_id, value FROM server_custom_values ORDER BY server_id"),
              (std::vector<std::string>{"1|A1", "3|B2"}));
}

TEST(SchemaServers, SavedColumnWidthsMoveWithTheNewColumns) {
    auto db = fixture(13);
    ASSERT_TRUE(db.exec("INSERT INTO app_settings (key, value) "
                        "VALUES ('column_widths', '[100,120,140,90]')"));
    // Four saved widths grow to eight: 100, formerly first, is read at index 6, and 90 is still
    // last, at index 7.
    migrate(db, 14);
    // The old first column now comes after the three new leading ones.
    EXPECT_EQ(rows(db, "SELECT json_array_length(value), json_extract(value, '$[1]'), "
                       "json_extract(value, '$[6]'), json_extract(value, '$[7]') "
                       "FROM app_settings WHERE key = 'column_widths'"),
              (std::vector<std::string>{"8|120|100|90"}));
}

TEST(SchemaServers, OverlongCustomPurposeIsCutToTheColumnLimit) {
    auto db = fixture(13);
    ASSERT_TRUE(db.exec("INSERT INTO server_records (id, purpose, ip_address, ports) "
                        "VALUES (1, 'web', '10.0.0.1', '22');"
                        "INSERT INTO server_custom_columns (id, name) VALUES (1, 'Purpose');"
                        "INSERT INTO server_custom_values (server_id, column_id, value) "
                        "VALUES (1, 1, printf('%.300c', 'p'));"));
    migrate(db, 14);
    // The name is 'web', not a run of 'p', so it comes from the purpose as it stood before the
    // custom value replaced it.
    EXPECT_EQ(rows(db, "SELECT length(purpose), name FROM server_records"),
              (std::vector<std::string>{"240|web"}));
}

struct LabelsInUse {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    const char* data;     // servers and sites inserted at version 14
    const char* expected; // kind|label|position of the added choices, by kind and position
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
// Without it, a parameter would be printed as raw bytes.
void PrintTo(const LabelsInUse& c, std::ostream* os) {
    *os << c.name;
}

class SchemaServersChoices : public ::testing::TestWithParam<LabelsInUse> {};

TEST_P(SchemaServersChoices, LabelsInUseJoinTheDefaults) {
    auto db = fixture(14);
    ASSERT_TRUE(db.exec(GetParam().data));
    migrate(db, 15);
    std::string added;
    // Added choices are told from the defaults by position alone, 100 and up. They are joined with
    // single spaces, and no additions leave an empty string.
    for (const auto& row : rows(db, "SELECT kind, label, position FROM resource_options "
                                    "WHERE position >= 100 ORDER BY kind, position"))
        added += (added.empty() ? "" : " ") + row;
    EXPECT_EQ(added, GetParam().expected);
    // The eleven defaults are expected whatever labels the data used.
    EXPECT_EQ(rows(db, "SELECT COUNT(*) FROM resource_options WHERE position < 100"),
              (std::vector<std::string>{"11"}));
}

// Labels are trimmed, compared without case and numbered from 101 within each kind, before the
// unwanted ones are dropped. In the third case Edge, staging and Zone 9 count as 101 to 103, and
// staging, already a choice, leaves the gap at 102. Active likewise uses up 101, so Paused gets
// 102, once for both spellings. In the last case the 65-character label takes 101 without being
// added.
INSTANTIATE_TEST_SUITE_P(
    , SchemaServersChoices,
    ::testing::Values(
        LabelsInUse{"DefaultsInAnyCaseAddNothing",
                    "INSERT INTO server_records (purpose, ip_address, ports, environment, status) "
                    "VALUES ('a', '10.0.0.1', '22', 'production', 'ACTIVE');"
                    "INSERT INTO sites (name, url, environment, status) "
                    "VALUES ('s', 'https://a.example', 'PRODUCTION', ' active ');",
                    ""},
        LabelsInUse{"NumberedInLowerCaseOrder",
                    "INSERT INTO server_records (purpose, ip_address, ports, environment) VALUES "
                    "('a', '10.0.0.1', '22', 'zeta'), ('b', '10.0.0.2', '22', ' alpha ');",
                    "environment|alpha|101 environment|zeta|102"},
        LabelsInUse{"IgnoredLabelsKeepTheirNumbers",
                    "INSERT INTO server_records (purpose, ip_address, ports, environment, status) "
                    "VALUES ('a', '10.0.0.1', '22', 'Edge', 'Paused');"
                    "INSERT INTO sites (name, url, environment, status) VALUES "
                    "('s', 'https://a.example', 'staging', 'Active'),"
                    "('t', 'https://b.example', 'Zone 9', 'paused');",
                    "environment|Edge|101 environment|Zone 9|103 status|Paused|102"},
        LabelsInUse{"OverlongLabelIsSkipped",
                    "INSERT INTO server_records (purpose, ip_address, ports, environment) VALUES "
                    "('a', '10.0.0.1', '22', printf('%.65c', 'e')), "
                    "('b', '10.0.0.2', '22', 'lab');",
                    "environment|lab|102"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(SchemaServers, DefaultSettingsKeepValuesAlreadySaved) {
    auto db = fixture(14);
    ASSERT_TRUE(db.exec("INSERT INTO app_settings (key, value) VALUES ('backup_retention', '3')"));
    migrate(db, 15);
    // One key was saved before the step and keeps its 3, while the other two are filled in by it.
    EXPECT_EQ(rows(db, "SELECT key, value FROM app_settings "
                       "WHERE key IN ('backup_retention', 'server_default_ports', 'theme_index') "
                       "ORDER BY key"),
              (std::vector<std::string>{"backup_retention|3", "server_default_ports|22, 443",
                                        "theme_index|0"}));
    EXPECT_EQ(rows(db, "SELECT COUNT(*) FROM app_settings"), (std::vector<std::string>{"13"}));
    // The inner query sorts first, so the tags are joined in position order and one string checks
    // both content and order.
    EXPECT_EQ(
        rows(db, "SELECT group_concat(label, ',') FROM "
                 "(SELECT label FROM managed_tags ORDER BY position)"),
        (std::vector<std::string>{"production,customer-facing,database,internal,needs-attention"}));
}

} // namespace
} // namespace norva
