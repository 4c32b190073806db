/*
 * Runs the settings functions against a fresh in-memory store and checks both sides of each one:
 * the value handed back and the raw text left in app_settings. Tests plant or inspect rows with
 * plain SQL through the fixture, so a mistake shared by load and save can't cancel itself out.
 * Loading is expected to tolerate bad, missing or out-of-range text by falling back or clamping,
 * while saving must clamp before it writes and report failure through its result. Later tests
 * cover the settings that have their own functions: the font step, the impact view of a work item,
 * and the column widths with their rearrangement.
 */
#include "db/settings.hpp"

#include "base/json_records.hpp"
#include "db/store.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace norva {
namespace {

// GoogleTest builds a new fixture for each test, so rows never leak from one test to another.
// Cases looped over inside one test do share the table, and each must overwrite or remove the rows
// it depends on.
class SettingsTest : public testing::Test {
  protected:
    // The store is opened here rather than in a constructor because ASSERT macros need a function
    // returning void, and a fatal failure here keeps the test body from running on an empty
    // m_store.
    void SetUp() override {
        auto store = open_memory_store();
        ASSERT_TRUE(store.has_value()) << error_message(store.error());
        m_store.emplace(std::move(*store));
    }

    // Valid only once SetUp has filled m_store; dereferencing the optional before that is
    // undefined.
    Store& store() { return *m_store; }

    // Raw rows, written and read past the settings code.
    void put(const std::string& key, const std::string& value) {
        // The conflict branch sets value alone, so the statement can be repeated for one key and
        // does not itself renew updated_at on an existing row.
        auto done = store().db().run("INSERT INTO app_settings (key, value) VALUES (?1, ?2) "
                                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                     key, value);
        ASSERT_TRUE(done.has_value()) << error_message(done.error());
    }
    void remove(const std::string& key) {
        ASSERT_TRUE(store().db().run("DELETE FROM app_settings WHERE key = ?1", key));
    }
    void clear() { ASSERT_TRUE(store().db().exec("DELETE FROM app_settings")); }
    // Tells a missing row (nullopt) from a row holding empty text (""), a difference several tests
    // rely on.
    std::optional<std::string> stored(const std::string& key) {
        auto stmt = store().db().prepare("SELECT value FROM app_settings WHERE key = ?1");
        EXPECT_TRUE(stmt.has_value());
        // EXPECT records a failure but carries on, and ASSERT can't be used in a function that
        // returns a value, so this guard keeps a failed prepare from being dereferenced.
        if (!stmt)
            return std::nullopt;
        auto value = stmt->bind_all(key).optional_single_text();
        EXPECT_TRUE(value.has_value());
        // The outer layer is the query's success and the inner one the row's presence. A failed
        // query, already recorded above, is flattened to the same nullopt as a missing row.
        return value.value_or(std::nullopt);
    }
    // Make every write of `key` fail, as a full disk or a locked file would.
    void refuse_writes_of(const std::string& key) {
        // A save may reach a row by inserting or by updating it, so both events need a trigger.
        // The trigger names hold only the event, so a second call on the same store would fail on
        // names already taken.
        for (const char* event : {"INSERT", "UPDATE"}) {
            // SQLite takes no bound parameters in CREATE TRIGGER, so the key is pasted into the
            // text and must not contain a quote. RAISE(ABORT) undoes just the failing statement
            // and leaves an open transaction open, so undoing earlier writes is up to the code
            // under test.
            std::string sql = std::string("CREATE TRIGGER refuse_") + event + " BEFORE " + event +
                              " ON app_settings WHEN NEW.key = '" + key +
                              "' BEGIN SELECT RAISE(ABORT, 'refused'); END";
            ASSERT_TRUE(store().db().exec(sql));
        }
    }

  private:
    std::optional<Store> m_store;
};

// One width for each of the seven columns, all inside the 96 to 420 range. Loading also takes the
// tail of this list to complete a stored list that is too short.
const std::vector<float> kDefaultWidths = {160, 140, 110, 130, 110, 220, 170};

// Spells the defaults out as literals instead of comparing with a default-constructed Preferences,
// so an accidental change of a default fails here. EXPECT is used throughout so one run reports
// every field that differs.
void expect_defaults(const Preferences& p) {
    EXPECT_EQ(p.theme_index, 0);
    EXPECT_EQ(p.font_size_step, 2);
    EXPECT_EQ(p.table_density, 1);
    EXPECT_TRUE(p.show_cell_tooltips);
    EXPECT_FALSE(p.fit_columns_on_open);
    EXPECT_FALSE(p.site_fit_columns_on_open);
    EXPECT_EQ(p.server_default_sort, 0);
    EXPECT_EQ(p.site_default_sort, 0);
    EXPECT_EQ(p.server_visible_columns, std::vector<bool>(7, true));
    EXPECT_EQ(p.server_default_ports, "22, 443");
    EXPECT_EQ(p.server_default_tags, "");
    EXPECT_EQ(p.site_default_tags, "");
    EXPECT_EQ(p.import_duplicate_policy, DuplicatePolicy::CreateNew);
    EXPECT_EQ(p.backup_retention, 7u);
}

TEST_F(SettingsTest, EmptyTableLoadsTheDefaults) {
    // Removes whatever rows the store was opened with, so each value has to come from the
    // fallback.
    clear();
    expect_defaults(load_settings(store()));
}

TEST_F(SettingsTest, NewStoreLoadsTheDefaults) {
    expect_defaults(load_settings(store()));
}

TEST_F(SettingsTest, MissingTableLoadsTheDefaults) {
    // The loaders return plain values with no error channel, so a failing query can show itself
    // only as defaults, nullopt or 0.
    ASSERT_TRUE(store().db().exec("DROP TABLE app_settings"));
    expect_defaults(load_settings(store()));
    EXPECT_EQ(load_column_widths(store()), kDefaultWidths);
    EXPECT_EQ(read_setting_text(store(), "theme_index"), std::nullopt);
    EXPECT_EQ(read_setting_int(store(), "theme_index"), 0);
}

struct StoredValueCase {
    std::string key;
    std::string value;
    // Widens the chosen field to one integer type, letting flags, the enum and the unsigned
    // retention share a single table of cases.
    std::function<std::int64_t(const Preferences&)> field;
    std::int64_t expected;
};

TEST_F(SettingsTest, StoredValuesAreParsedAndClamped) {
    auto theme = [](const Preferences& p) { return p.theme_index; };
    auto font = [](const Preferences& p) { return p.font_size_step; };
    auto density = [](const Preferences& p) { return p.table_density; };
    auto tooltips = [](const Preferences& p) -> std::int64_t { return p.show_cell_tooltips; };
    auto fit = [](const Preferences& p) -> std::int64_t { return p.fit_columns_on_open; };
    // The two sort settings have different limits: "37" stays 37 for servers but becomes 11 for
    // sites. Negative text becomes 0 for both.
    auto server_sort = [](const Preferences& p) { return p.server_default_sort; };
    auto site_sort = [](const Preferences& p) { return p.site_default_sort; };
    // An unknown policy is not moved to the nearest valid one: "3" gives 0 (CreateNew), where
    // clamping would have given 2.
    auto policy = [](const Preferences& p) {
        return static_cast<std::int64_t>(p.import_duplicate_policy);
    };
    // Retention is held to 1 through 30, so "45" gives 30 and "-3" gives 1, while "ten" is no
    // number and gives the default 7.
    auto retention = [](const Preferences& p) {
        return static_cast<std::int64_t>(p.backup_retention);
    };
    // Parsing comes first and clamping second. "9223372036854775807" fits a signed 64-bit integer
    // and is clamped to theme 4, but "99999999999999999999" does not fit, counts as unparsable and
    // gives the default 0. The whole text must be a number, so " 2" and "2.0" also fall back. For
    // flags, a nonzero number means true, and unparsable text keeps that flag's own default: "yes"
    // gives 1 for tooltips but 0 for fitting.
    const std::vector<StoredValueCase> cases = {
        {"theme_index", "9", theme, 4},
        {"theme_index", "-2", theme, 0},
        {"theme_index", "+3", theme, 3},
        {"theme_index", " 2", theme, 0},
        {"theme_index", "2 ", theme, 0},
        {"theme_index", "2.0", theme, 0},
        {"theme_index", "", theme, 0},
        {"theme_index", "+", theme, 0},
        {"theme_index", "99999999999999999999", theme, 0},
        {"theme_index", "9223372036854775807", theme, 4},
        {"font_size_step", "0", font, 1},
        {"font_size_step", "7", font, 3},
        {"font_size_step", "big", font, 2},
        {"table_density", "5", density, 2},
        {"table_density", "-1", density, 0},
        {"table_density", "x", density, 1},
        {"show_cell_tooltips", "yes", tooltips, 1},
        {"show_cell_tooltips", "0", tooltips, 0},
        {"show_cell_tooltips", "-0", tooltips, 0},
        {"show_cell_tooltips", "5", tooltips, 1},
        {"fit_columns_on_open", "yes", fit, 0},
        {"fit_columns_on_open", "5", fit, 1},
        {"fit_columns_on_open", "-1", fit, 1},
        {"server_default_sort", "37", server_sort, 37},
        {"server_default_sort", "-4", server_sort, 0},
        {"site_default_sort", "37", site_sort, 11},
        {"site_default_sort", "-1", site_sort, 0},
        {"import_duplicate_policy", "1", policy, 1},
        {"import_duplicate_policy", "2", policy, 2},
        {"import_duplicate_policy", "3", policy, 0},
        {"import_duplicate_policy", "-1", policy, 0},
        {"import_duplicate_policy", "skip", policy, 0},
        {"backup_retention", "0", retention, 1},
        {"backup_retention", "-3", retention, 1},
        {"backup_retention", "45", retention, 30},
        {"backup_retention", "12", retention, 12},
        {"backup_retention", "ten", retention, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + " = \"" + c.value + "\"");
        // Rows from earlier cases stay in the table, which is harmless because each case rewrites
        // its own key and looks only at its own field.
        put(c.key, c.value);
        EXPECT_EQ(c.field(load_settings(store())), c.expected);
    }
}

// The sites flag is resolved in steps: its own value if that parses, otherwise the servers' flag,
// otherwise false. With servers "1" and sites "abc" the result is true; with both "abc" it is
// false.
TEST_F(SettingsTest, SitesFitFlagFollowsServersUntilItHasItsOwnValue) {
    struct Case {
        std::string servers;
        // Nothing here means no row at all, as opposed to a row whose text can't be parsed.
        std::optional<std::string> sites;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"1", std::nullopt, true}, {"0", std::nullopt, false}, {"abc", std::nullopt, false},
        {"1", "0", false},         {"0", "1", true},           {"1", "abc", true},
        {"abc", "abc", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("servers " + c.servers + ", sites " + c.sites.value_or("(none)"));
        put("fit_columns_on_open", c.servers);
        // Without the removal, a sites row left by an earlier case would decide the result and
        // make it depend on the order of the cases.
        if (c.sites)
            put("site_fit_columns_on_open", *c.sites);
        else
            remove("site_fit_columns_on_open");
        EXPECT_EQ(load_settings(store()).site_fit_columns_on_open, c.expected);
    }
}

TEST_F(SettingsTest, VisibleColumnsNeedExactlySevenFlags) {
    const std::vector<bool> all(7, true);
    struct Case {
        std::string stored;
        std::vector<bool> expected;
    };
    // A list of the wrong length is dropped whole rather than padded or cut: six false flags load
    // as seven true ones. The elements must be JSON booleans, so seven numbers are dropped as
    // well.
    const std::vector<Case> cases = {
        {"[true,false,true,false,true,false,false]",
         {true, false, true, false, true, false, false}},
        {"[false,false,false,false,false,false]", all},
        {"[false,false,false,false,false,false,false,false]", all},
        {"[]", all},
        {"[1,0,1,0,1,0,1]", all},
        {"true", all},
        {"not json", all},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        put("server_visible_columns", c.stored);
        EXPECT_EQ(load_settings(store()).server_visible_columns, c.expected);
    }
}

TEST_F(SettingsTest, TextsLoadAsStored) {
    // Loading does not trim, so the blanks around 80 must survive; trimming belongs to saving.
    put("server_default_ports", " 80 ");
    put("server_default_tags", "web, db");
    put("site_default_tags", "");
    Preferences p = load_settings(store());
    EXPECT_EQ(p.server_default_ports, " 80 ");
    EXPECT_EQ(p.server_default_tags, "web, db");
    EXPECT_EQ(p.site_default_tags, "");

    // A missing row brings back the default ports, unlike an empty stored text, which is a value
    // in its own right.
    remove("server_default_ports");
    EXPECT_EQ(load_settings(store()).server_default_ports, "22, 443");
}

TEST_F(SettingsTest, SaveWritesEveryKeyClamped) {
    Preferences p;
    p.theme_index = 9;
    p.font_size_step = 0;
    p.table_density = -1;
    p.show_cell_tooltips = false;
    p.fit_columns_on_open = true;
    p.site_fit_columns_on_open = false;
    p.server_default_sort = -5;
    p.site_default_sort = 40;
    // Eight flags are one too many, so the save is expected to write seven true flags instead of
    // cutting the list.
    p.server_visible_columns = std::vector<bool>(8, false);
    p.server_default_ports = " \t22, 443\n ";
    // An ideographic space in front and a no-break space behind: trimming has to recognise Unicode
    // blanks, not just ASCII ones.
    p.server_default_tags = "\u3000web, db\u00a0";
    p.site_default_tags = "  ";
    p.import_duplicate_policy = DuplicatePolicy::UpdateExisting;
    p.backup_retention = 0;
    // With the table emptied, any row found afterwards was written by this save.
    clear();
    auto saved = save_settings(store(), p);
    ASSERT_TRUE(saved.has_value()) << error_message(saved.error());

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"theme_index", "4"},
        {"font_size_step", "1"},
        {"table_density", "0"},
        {"show_cell_tooltips", "0"},
        {"fit_columns_on_open", "1"},
        {"site_fit_columns_on_open", "0"},
        {"server_default_sort", "0"},
        {"site_default_sort", "11"},
        {"server_visible_columns", "[true,true,true,true,true,true,true]"},
        {"server_default_ports", "22, 443"},
        {"server_default_tags", "web, db"},
        {"site_default_tags", ""},
        {"import_duplicate_policy", "2"},
        {"backup_retention", "1"},
    };
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE(key);
        // A missing row reads as nullopt, which differs from "", so site_default_tags must really
        // be written although its trimmed text is empty.
        EXPECT_EQ(stored(key), value);
    }
}

TEST_F(SettingsTest, SavedPreferencesLoadBack) {
    // The values are all in range, and apart from fit_columns_on_open each differs from its
    // default, so a field lost on the way can't be masked by clamping or fallback.
    Preferences p;
    p.theme_index = 3;
    p.font_size_step = 1;
    p.table_density = 2;
    p.show_cell_tooltips = false;
    // False here with true for sites shows that the two flags are stored separately; a lost sites
    // row would follow this one and load as false.
    p.fit_columns_on_open = false;
    p.site_fit_columns_on_open = true;
    p.server_default_sort = 1234;
    p.site_default_sort = 5;
    p.server_visible_columns = {false, true, false, true, true, false, true};
    p.server_default_ports = "8080";
    p.server_default_tags = "edge";
    p.site_default_tags = "blog, news";
    p.import_duplicate_policy = DuplicatePolicy::SkipExisting;
    p.backup_retention = 30;
    ASSERT_TRUE(save_settings(store(), p));
    EXPECT_EQ(load_settings(store()), p);
}

TEST_F(SettingsTest, SaveMapsOutOfRangeValues) {
    struct Case {
        DuplicatePolicy policy;
        std::uint64_t retention;
        std::string policy_text;
        std::string retention_text;
    };
    // The largest unsigned retention must end up as 30. Converted to a signed number before
    // clamping it would turn into -1 and be stored as 1. Policies outside the enum, 7 and -1, are
    // stored as 0.
    const std::vector<Case> cases = {
        {DuplicatePolicy::CreateNew, 30, "0", "30"},
        {DuplicatePolicy::SkipExisting, 31, "1", "30"},
        {static_cast<DuplicatePolicy>(7), std::numeric_limits<std::uint64_t>::max(), "0", "30"},
        {static_cast<DuplicatePolicy>(-1), 1, "0", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.policy_text + " / " + c.retention_text);
        Preferences p;
        p.import_duplicate_policy = c.policy;
        p.backup_retention = c.retention;
        ASSERT_TRUE(save_settings(store(), p));
        EXPECT_EQ(stored("import_duplicate_policy"), c.policy_text);
        EXPECT_EQ(stored("backup_retention"), c.retention_text);
    }
}

TEST_F(SettingsTest, FailedSaveStoresNothing) {
    // A known earlier value makes the rollback visible: the save tries to replace 1 with 3 before
    // it reaches the refused key.
    put("theme_index", "1");
    refuse_writes_of("backup_retention"); // the last key of the save
    Preferences p;
    p.theme_index = 3;
    auto saved = save_settings(store(), p);
    ASSERT_FALSE(saved.has_value());
    EXPECT_TRUE(saved.error().is<errors::Database>());
    EXPECT_EQ(stored("theme_index"), "1");
    // The refused statement leaves the transaction open, so the save has to end it itself;
    // otherwise later writes on this connection would join the abandoned transaction.
    EXPECT_FALSE(store().db().in_transaction());
}

TEST_F(SettingsTest, FontSizeStepIsClampedAndStamped) {
    // A stamp far in the past is planted because the stamps count whole seconds, and two writes
    // within one fast test could otherwise carry equal ones.
    ASSERT_TRUE(store().db().exec(
        "UPDATE app_settings SET updated_at = '2000-01-01 00:00:00' WHERE key = 'font_size_step'"));
    // Steps are held to 1 through 3, so 0 is stored as 1 and 5 as 3; the smallest 64-bit value
    // checks the lower bound at its extreme.
    for (auto [step, text] : std::vector<std::pair<std::int64_t, std::string>>{
             {0, "1"}, {5, "3"}, {2, "2"}, {std::numeric_limits<std::int64_t>::min(), "1"}}) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(save_font_size_step(store(), step));
        EXPECT_EQ(stored("font_size_step"), text);
    }
    auto stamp =
        store().db().query_text("SELECT updated_at FROM app_settings WHERE key = 'font_size_step'");
    ASSERT_TRUE(stamp.has_value());
    EXPECT_NE(*stamp, "2000-01-01 00:00:00");

    // With the row gone, the save has to insert one; an update alone would succeed and change
    // nothing.
    remove("font_size_step");
    ASSERT_TRUE(save_font_size_step(store(), 3));
    EXPECT_EQ(load_settings(store()).font_size_step, 3);
}

TEST_F(SettingsTest, SingleKeyReads) {
    EXPECT_EQ(read_setting_text(store(), "no_such_key"), std::nullopt);
    // The integer read gives 0 for a missing key as well as for unparsable text, so a caller that
    // must tell them apart needs the text read.
    EXPECT_EQ(read_setting_int(store(), "no_such_key"), 0);

    put("empty", "");
    EXPECT_EQ(read_setting_text(store(), "empty"), "");

    struct Case {
        std::string value;
        std::int64_t expected;
    };
    // This read knows no limits of any setting and returns the full signed 64-bit range. One past
    // the maximum, 9223372036854775808, gives 0 rather than the nearest value.
    for (const auto& c : std::vector<Case>{{"-12", -12},
                                           {"+7", 7},
                                           {"007", 7},
                                           {"-9223372036854775808", INT64_MIN},
                                           {"9223372036854775808", 0},
                                           {"12a", 0},
                                           {"", 0},
                                           {"-", 0},
                                           {" 1", 0}}) {
        SCOPED_TRACE(c.value);
        put("number", c.value);
        EXPECT_EQ(read_setting_text(store(), "number"), c.value);
        EXPECT_EQ(read_setting_int(store(), "number"), c.expected);
    }
}

TEST_F(SettingsTest, ImpactViewOfUnsavedWorkItemIsDepthOneAllKinds) {
    EXPECT_EQ(load_impact_view_settings(store(), 42),
              std::make_pair(std::int64_t{1}, std::int64_t{0}));
}

TEST_F(SettingsTest, ImpactViewIsClampedOnSaveAndOnLoad) {
    // Depth 7 is stored as 2 and filter -1 as 0, and the raw rows are checked first so that
    // clamping on load can't stand in for clamping on save.
    ASSERT_TRUE(save_impact_view_settings(store(), 42, 7, -1));
    EXPECT_EQ(stored("work_42_impact_depth"), "2");
    EXPECT_EQ(stored("work_42_impact_filter"), "0");
    EXPECT_EQ(load_impact_view_settings(store(), 42),
              std::make_pair(std::int64_t{2}, std::int64_t{0}));
    // Another work item's keys are its own.
    EXPECT_EQ(load_impact_view_settings(store(), 4),
              std::make_pair(std::int64_t{1}, std::int64_t{0}));

    // Planted directly, since the save would have clamped these; loading must turn -3 into depth 1
    // and 9 into filter 6.
    put("work_7_impact_depth", "-3");
    put("work_7_impact_filter", "9");
    EXPECT_EQ(load_impact_view_settings(store(), 7),
              std::make_pair(std::int64_t{1}, std::int64_t{6}))
        << "the last filter, businesses";
    // The two values are parsed separately: an unreadable depth falls back to 1 without discarding
    // the stored filter 3.
    put("work_7_impact_depth", "deep");
    put("work_7_impact_filter", "3");
    EXPECT_EQ(load_impact_view_settings(store(), 7),
              std::make_pair(std::int64_t{1}, std::int64_t{3}));
}

// Both options or neither: a depth stored without its filter would pair with a stale one.
TEST_F(SettingsTest, ImpactViewFilterFailureStoresNeither) {
    refuse_writes_of("work_5_impact_filter");
    auto saved = save_impact_view_settings(store(), 5, 2, 3);
    ASSERT_FALSE(saved.has_value());
    EXPECT_TRUE(saved.error().is<errors::Database>());
    // Neither key existed before, so the refused save must leave no row behind, not just an older
    // value.
    EXPECT_EQ(stored("work_5_impact_depth"), std::nullopt);
    EXPECT_EQ(stored("work_5_impact_filter"), std::nullopt);
    EXPECT_FALSE(store().db().in_transaction());
}

TEST_F(SettingsTest, ColumnWidthsLoad) {
    struct Case {
        std::string name;
        std::optional<std::string> stored;
        std::vector<float> expected;
    };
    // Each width is clamped to 96 through 420, then missing positions are filled from the
    // defaults: "[50,500]" gives 96, 420 and the last five defaults. A list longer than seven is
    // not cut. One element of the wrong type, or text after the list, discards the whole list.
    const std::vector<Case> cases = {
        {"missing", std::nullopt, kDefaultWidths},
        {"clamped and completed", "[50,500]", {96, 420, 110, 130, 110, 220, 170}},
        {"single fractional", "[200.5]", {200.5f, 140, 110, 130, 110, 220, 170}},
        {"empty list", "[]", kDefaultWidths},
        {"nine keep their length",
         "[100,100,100,100,100,100,100,100,1e9]",
         {100, 100, 100, 100, 100, 100, 100, 100, 420}},
        {"not json", "wide", kDefaultWidths},
        {"not numbers", "[\"160\",140]", kDefaultWidths},
        {"trailing garbage", "[100],", kDefaultWidths},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored)
            put("column_widths", *c.stored);
        else
            remove("column_widths");
        EXPECT_EQ(load_column_widths(store()), c.expected);
    }
}

TEST_F(SettingsTest, ColumnWidthsSaveClampsAndKeepsTheLength) {
    ASSERT_TRUE(save_column_widths(store(), {10, 1000}));
    auto text = stored("column_widths");
    ASSERT_TRUE(text.has_value());
    // Parsed rather than compared as text, so the test does not depend on how the numbers are
    // formatted.
    auto written = parse_number_list(*text);
    ASSERT_TRUE(written.has_value()) << *text;
    // Only the two given widths are stored; completing them to seven happens on load.
    EXPECT_EQ(*written, (std::vector<float>{96, 420}));
    EXPECT_EQ(load_column_widths(store()), (std::vector<float>{96, 420, 110, 130, 110, 220, 170}));

    // 133.3f has no exact binary form, so the exact comparison below requires the written text to
    // carry enough digits to restore the same float. The other entries cover both bounds and a
    // length above seven.
    const std::vector<float> odd = {96.25f, 419.75f, 133.3f, -1, 1e30f, 200, 201, 202};
    ASSERT_TRUE(save_column_widths(store(), odd));
    EXPECT_EQ(load_column_widths(store()),
              (std::vector<float>{96.25f, 419.75f, 133.3f, 96, 420, 200, 201, 202}));

    // An empty list is a valid save, and it loads as the full defaults.
    ASSERT_TRUE(save_column_widths(store(), {}));
    EXPECT_EQ(load_column_widths(store()), kDefaultWidths);
}

TEST_F(SettingsTest, ColumnWidthThatIsNotANumberIsRefused) {
    put("column_widths", "[200]");
    // NaN compares false with both bounds, so clamping can't bring it into range. The save must
    // refuse the whole list before writing, which is why the good 150 is not stored either.
    auto saved = save_column_widths(store(), {150, std::numeric_limits<float>::quiet_NaN()});
    ASSERT_FALSE(saved.has_value());
    EXPECT_TRUE(saved.error().is<errors::InvalidImport>());
    EXPECT_EQ(stored("column_widths"), "[200]");
}

TEST_F(SettingsTest, ColumnWidthsRearrangedForTheNewLeadingColumns) {
    struct Case {
        std::string name;
        std::string stored;
        std::optional<std::vector<float>> expected; // nothing: the text stays as it was
    };
    // The first stored width moves to position seven, the second and third keep their places, and
    // positions one, four, five and six take the defaults 160, 130, 110 and 220. Anything after
    // the third follows at the end, so [1,2,3,4] becomes [160,2,3,130,110,220,1,4]. Fewer than
    // three widths are left alone. The 50 and 1000 pass through because limits are applied on
    // load.
    const std::vector<Case> cases = {
        {"three", "[200,120,90]", std::vector<float>{160, 120, 90, 130, 110, 220, 200}},
        {"four", "[1,2,3,4]", std::vector<float>{160, 2, 3, 130, 110, 220, 1, 4}},
        {"not clamped", "[50,500,1000]", std::vector<float>{160, 500, 1000, 130, 110, 220, 50}},
        {"two", "[200,120]", std::nullopt},
        {"empty", "[]", std::nullopt},
        {"not json", "{\"a\":1}", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put("column_widths", c.stored);
        // The old stamp lets the checks below tell a row that was rewritten from one that was not
        // touched.
        ASSERT_TRUE(store().db().exec("UPDATE app_settings SET updated_at = '2000-01-01 00:00:00' "
                                      "WHERE key = 'column_widths'"));
        auto migrated = migrate_column_widths(store().db());
        // Text that can't be rearranged is no error: the call must succeed for every case,
        // including the malformed one.
        ASSERT_TRUE(migrated.has_value()) << error_message(migrated.error());
        auto text = stored("column_widths");
        ASSERT_TRUE(text.has_value());
        auto stamp = store().db().query_text(
            "SELECT updated_at FROM app_settings WHERE key = 'column_widths'");
        ASSERT_TRUE(stamp.has_value());
        if (c.expected) {
            auto widths = parse_number_list(*text);
            ASSERT_TRUE(widths.has_value()) << *text;
            EXPECT_EQ(*widths, *c.expected);
            EXPECT_NE(*stamp, "2000-01-01 00:00:00");
        } else {
            EXPECT_EQ(*text, c.stored);
            // Equal text alone would also fit a rewrite with the same content; the unchanged stamp
            // rules that out.
            EXPECT_EQ(*stamp, "2000-01-01 00:00:00");
        }
    }
}

TEST_F(SettingsTest, ColumnWidthsRearrangementWithoutARowAddsNone) {
    remove("column_widths");
    // Having nothing to rearrange counts as success, and no row may be created, so loading goes on
    // using the defaults.
    ASSERT_TRUE(migrate_column_widths(store().db()));
    EXPECT_EQ(stored("column_widths"), std::nullopt);
}

} // namespace
} // namespace norva
