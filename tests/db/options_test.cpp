/*
 * Exercises the lists a user can edit: environment and status choices, tags, custom fields,
 * priorities and media, along with the project plans and operations. The fixture opens a new
 * in-memory store for a test, so it starts from the seeded lists and leaves nothing to the next
 * one. Tests change a list through the public save, add and delete functions, and read it back
 * through the list functions or directly with SQL where a column is not listed. Behaviour shared
 * by several lists is written once and run over a table of parameters.
 */
#include "db/options.hpp"

#include "db/store.hpp"
#include "servers/servers.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace norva {
namespace {

// Holds the store and the shorthands for filling and reading it. Servers and sites are inserted
// with plain SQL, so that a test can give them labels in any letter case.
class OptionsTest : public testing::Test {
  protected:
    // A fatal failure here makes gtest skip the test body, so the accessors below are not reached
    // with an empty m_store.
    void SetUp() override {
        auto store = open_memory_store();
        ASSERT_TRUE(store.has_value()) << error_message(store.error());
        m_store.emplace(std::move(*store));
    }

    Store& store() { return *m_store; }
    sql::Db& db() { return m_store->db(); }

    // A failure ends this helper only; the test that called it runs on and is marked as failed.
    void exec(const std::string& sql) {
        auto done = db().exec(sql);
        ASSERT_TRUE(done.has_value()) << sql << ": " << error_message(done.error());
    }

    // A label may occur under both kinds, so the kind is part of the lookup. A missing row fails
    // the test and gives -1.
    std::int64_t option_id(const std::string& kind, const std::string& label) {
        auto id = db().query_int("SELECT id FROM resource_options WHERE kind = ?1 AND label = ?2",
                                 kind, label);
        EXPECT_TRUE(id.has_value()) << kind << " " << label;
        return id.value_or(-1);
    }

    // Keeps the order in which the list function returns the choices, so comparing with a vector
    // checks the order as well.
    std::vector<std::string> labels(const std::string& kind, bool include_hidden = false) {
        auto options = list_resource_options(store(), kind, include_hidden);
        EXPECT_TRUE(options.has_value());
        std::vector<std::string> result;
        // On an error the loop runs over an empty list; the failure has been recorded by the line
        // above.
        for (const auto& option : options.value_or(std::vector<ResourceOption>{}))
            result.push_back(option.label);
        return result;
    }

    // The visible defaults of a kind, by label.
    std::vector<std::string> defaults(const std::string& kind) {
        // Returns a list rather than one label, so that two defaults, or none, are visible to the
        // test. Hidden choices are asked for and then filtered here, which leaves out a hidden
        // choice still marked as default.
        std::vector<std::string> result;
        auto options = list_resource_options(store(), kind, true);
        EXPECT_TRUE(options.has_value());
        for (const auto& option : options.value_or(std::vector<ResourceOption>{}))
            if (option.is_default && !option.hidden)
                result.push_back(option.label);
        return result;
    }

    // Returns the new row's id. The record is archived by giving it a past archived_at, and active
    // when that column is null.
    std::int64_t add_server(const std::string& environment, const std::string& status,
                            const std::string& tags = "", bool archived = false) {
        auto done =
            db().run("INSERT INTO server_records (purpose, ip_address, ports, tags, name, "
                     "environment, status, archived_at) VALUES ('web', '10.0.0.1', '22', "
                     "?1, 'srv', ?2, ?3, ?4)",
                     tags, environment, status,
                     archived ? std::optional<std::string>("2024-01-01 00:00:00") : std::nullopt);
        EXPECT_TRUE(done.has_value()) << error_message(done.error());
        // Must follow the insert directly, as another insert on this connection would change it.
        return db().last_insert_rowid();
    }

    // The same for a site. The tags are bound third here but first in add_server(), so the two
    // argument lists are not interchangeable.
    std::int64_t add_site(const std::string& environment, const std::string& status,
                          const std::string& tags = "", bool archived = false) {
        auto done =
            db().run("INSERT INTO sites (name, url, environment, status, tags, "
                     "archived_at) VALUES ('site', 'https://example.com', ?1, ?2, ?3, ?4)",
                     environment, status, tags,
                     archived ? std::optional<std::string>("2024-01-01 00:00:00") : std::nullopt);
        EXPECT_TRUE(done.has_value()) << error_message(done.error());
        return db().last_insert_rowid();
    }

    // The cast lets one helper serve numbers and texts alike, which is why positions are compared
    // as "6" and not 6.
    std::string column_of(const std::string& table, const std::string& column, std::int64_t id) {
        // Table and column names come from the tests themselves.
        auto value = db().query_text(
            "SELECT CAST(" + column + " AS TEXT) FROM " + table + " WHERE id = ?1", id);
        EXPECT_TRUE(value.has_value()) << error_structured(value.error());
        return value.value_or("");
    }

  private:
    std::optional<Store> m_store;
};

// Checks the error's type before reading it as that type; the ASSERT leaves the helper when it is
// another one.
void expect_invalid(const AppError& error, const std::string& text) {
    ASSERT_TRUE(error.is<errors::InvalidImport>()) << error_message(error);
    EXPECT_EQ(error.as<errors::InvalidImport>().text, text);
}

// Compares the whole validation error, so for a name that is too long the limit it reports is
// checked too.
void expect_validation(const AppError& error, const ValidationError& expected) {
    ASSERT_TRUE(error.is<errors::Validation>()) << error_message(error);
    EXPECT_EQ(error.as<errors::Validation>().error, expected);
}

// Counts pieces, not bytes: repeat("é", 64) is 64 characters but 128 bytes in UTF-8.
std::string repeat(const std::string& piece, std::size_t times) {
    std::string s;
    for (std::size_t i = 0; i < times; ++i)
        s += piece;
    return s;
}

// The seeded starting point that the other tests count on: five environments and six statuses,
// each kind with its own default.
TEST_F(OptionsTest, SeededChoicesListInOrderWithOneDefault) {
    EXPECT_EQ(labels("environment"),
              (std::vector<std::string>{"Production", "Staging", "Development", "Test", "Local"}));
    EXPECT_EQ(labels("status"), (std::vector<std::string>{"Active", "Maintenance", "Attention",
                                                          "Offline", "Planned", "Retired"}));
    EXPECT_EQ(defaults("environment"), std::vector<std::string>{"Production"});
    EXPECT_EQ(defaults("status"), std::vector<std::string>{"Active"});

    // The one place where a listed choice is compared in full. The last two values say that it is
    // the default and that it is not hidden.
    auto active = list_resource_options(store(), "status", false).value().front();
    EXPECT_EQ(active, (ResourceOption{option_id("status", "Active"), "status", "Active", "healthy",
                                      "green", true, false}));
}

// A kind is matched exactly, unlike a label: another letter case, a plural or a leading blank is
// refused and not corrected. The other arguments are valid, so only the kind can be the cause.
TEST_F(OptionsTest, UnknownKindIsRefused) {
    for (std::string kind : {"Status", "ENVIRONMENT", "environments", " status", "", "tag"}) {
        SCOPED_TRACE("kind '" + kind + "'");
        auto listed = list_resource_options(store(), kind, false);
        ASSERT_FALSE(listed.has_value());
        expect_invalid(listed.error(), "Unknown option kind");
        auto saved =
            save_resource_option(store(), std::nullopt, kind, "QA", "neutral", "slate", false);
        ASSERT_FALSE(saved.has_value());
        expect_invalid(saved.error(), "Unknown option kind");
    }
}

// Staging and Development stand second and third in the seeded order. Once hidden they move behind
// Test and Local but keep their order between themselves.
TEST_F(OptionsTest, HiddenChoicesFollowTheVisibleOnes) {
    exec("UPDATE resource_options SET hidden_at = CURRENT_TIMESTAMP "
         "WHERE label IN ('Staging', 'Development')");
    EXPECT_EQ(labels("environment"), (std::vector<std::string>{"Production", "Test", "Local"}));

    auto all = list_resource_options(store(), "environment", true);
    ASSERT_TRUE(all.has_value());
    std::vector<std::pair<std::string, bool>> seen;
    for (const auto& option : *all)
        seen.emplace_back(option.label, option.hidden);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"Production", false},
                                                               {"Test", false},
                                                               {"Local", false},
                                                               {"Staging", true},
                                                               {"Development", true}}));
}

TEST_F(OptionsTest, NewChoiceIsTrimmedAndAppendedToItsKind) {
    auto id = save_resource_option(store(), std::nullopt, "status", " \u00a0Archived\t", "inactive",
                                   "red", false);
    ASSERT_TRUE(id.has_value()) << error_message(id.error());
    EXPECT_EQ(column_of("resource_options", "label", *id), "Archived");
    // Positions count from 0 within a kind: the six seeded statuses hold 0 to 5. Counted over both
    // kinds together, the new one would have got 11.
    EXPECT_EQ(column_of("resource_options", "position", *id), "6");
    EXPECT_EQ(labels("status").back(), "Archived");
    EXPECT_EQ(defaults("status"), std::vector<std::string>{"Active"});

    auto env =
        save_resource_option(store(), std::nullopt, "environment", "QA", "neutral", "slate", false);
    ASSERT_TRUE(env.has_value());
    EXPECT_EQ(column_of("resource_options", "position", *env), "5");
}

// With no row of the kind left there is no last position to follow, and numbering starts at 0.
TEST_F(OptionsTest, NewChoiceInAnEmptyKindTakesPositionZero) {
    exec("DELETE FROM resource_options WHERE kind = 'environment'");
    auto id = save_resource_option(store(), std::nullopt, "environment", "Only", "neutral", "slate",
                                   false);
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(column_of("resource_options", "position", *id), "0");
}

// Each case spoils the later arguments along with the one it is about where it can, so the error
// returned shows which check comes first. With the kind and the colour both wrong, for example,
// the kind must be named.
TEST_F(OptionsTest, ChecksRunInOrderBeforeAnyWrite) {
    struct Case {
        std::string name;
        std::string kind, label, semantic, color;
        std::function<void(const AppError&)> check;
    };
    // The text is captured by value because the returned function outlives this call.
    auto invalid_text = [](std::string text) {
        return [text](const AppError& e) { expect_invalid(e, text); };
    };
    auto validation = [](ValidationError expected) {
        return [expected](const AppError& e) { expect_validation(e, expected); };
    };
    const std::vector<Case> cases = {
        {"kind first", "Status", "", "bad", "bad", invalid_text("Unknown option kind")},
        {"then the label", "status", " \t ", "bad", "bad",
         validation({ValidationError::EmptyName{}})},
        {"then the semantic", "status", "QA", "Healthy", "bad",
         invalid_text("Unknown option semantic type")},
        {"then the colour", "status", "QA", "healthy", "grey", invalid_text("Unknown color token")},
        {"colour words are exact", "status", "QA", "healthy", "Slate",
         invalid_text("Unknown color token")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto saved =
            save_resource_option(store(), std::nullopt, c.kind, c.label, c.semantic, c.color, true);
        ASSERT_FALSE(saved.has_value());
        c.check(saved.error());
    }
    // Five environments and six statuses, as seeded: no refused save left a row.
    EXPECT_EQ(db().query_int("SELECT COUNT(*) FROM resource_options").value(), 11);
}

// One function signature for four different save functions, so that a single test can run over
// them. `maximum` is counted in characters.
struct LabelLimitCase {
    std::string name;
    std::size_t maximum;
    std::function<Status(Store&, const std::string&)> save;
};

// gtest finds this by argument lookup and prints the name for a failing case instead of the raw
// bytes of the struct.
void PrintTo(const LabelLimitCase& c, std::ostream* os) {
    *os << c.name;
}

// OptionsTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base.
class LabelLimitTest : public OptionsTest, public testing::WithParamInterface<LabelLimitCase> {};

TEST_P(LabelLimitTest, CountsCharactersAfterTrimming) {
    // With a limit of 64, the first label below is 68 characters before trimming and 64 after it,
    // in 128 bytes. It is accepted only if the blanks are removed first and characters are
    // counted.
    const auto& c = GetParam();
    // Two-byte characters, so a byte count would refuse the longest label.
    auto longest = c.save(store(), "  " + repeat("é", c.maximum) + "  ");
    EXPECT_TRUE(longest.has_value()) << error_message(longest.error());

    auto too_long = c.save(store(), repeat("x", c.maximum + 1));
    ASSERT_FALSE(too_long.has_value());
    // The error carries the limit itself, so each list must report its own maximum.
    expect_validation(too_long.error(), {ValidationError::NameTooLong{c.maximum}});

    // An ideographic space and a newline are blanks as well, so nothing is left of this label and
    // it counts as empty.
    auto blank = c.save(store(), " \u3000\n");
    ASSERT_FALSE(blank.has_value());
    expect_validation(blank.error(), {ValidationError::EmptyName{}});
}

// Drops the id so that the functions that return one fit the common signature; the error is passed
// on unchanged.
Status as_status(Result<std::int64_t> id) {
    if (!id)
        return std::unexpected(id.error());
    return {};
}

// The name becomes part of the test's name, where gtest allows only letters, digits and
// underscores, and it must differ between cases.
INSTANTIATE_TEST_SUITE_P(
    Lists, LabelLimitTest,
    testing::Values(LabelLimitCase{"Choice", 64,
                                   [](Store& s, const std::string& label) {
                                       return as_status(
                                           save_resource_option(s, std::nullopt, "environment",
                                                                label, "neutral", "slate", false));
                                   }},
                    LabelLimitCase{"Tag", 64,
                                   [](Store& s, const std::string& label) {
                                       return as_status(
                                           save_managed_tag(s, std::nullopt, label, "slate"));
                                   }},
                    LabelLimitCase{"Priority", 48,
                                   [](Store& s, const std::string& label) {
                                       return add_priority_option(s, label, "#000000");
                                   }},
                    LabelLimitCase{"Media", 48,
                                   [](Store& s, const std::string& label) {
                                       return add_media_option(s, label);
                                   }}),
    [](const testing::TestParamInfo<LabelLimitCase>& param_info) { return param_info.param.name; });

// Records store the label itself and not the option's id, so a rename has to rewrite them. It
// finds them in any letter case and among archived ones too, in servers as well as sites.
TEST_F(OptionsTest, RenamingAChoiceRenamesTheRecordsThatUseIt) {
    const std::int64_t upper = add_server("Staging", "Active");
    const std::int64_t lower = add_server("staging", "Active");
    const std::int64_t other = add_server("Production", "Active");
    const std::int64_t archived = add_server("STAGING", "Active", "", true);
    const std::int64_t site = add_site("stAging", "Active");
    const std::int64_t other_site = add_site("Local", "Active");
    // CURRENT_TIMESTAMP counts whole seconds, so a rename within the same second could not be told
    // from none. An old fixed time makes the change visible, and shows that the untouched server
    // kept its own.
    exec("UPDATE server_records SET updated_at = '2000-01-01 00:00:00'");

    // Looked up before the save, since the old label no longer finds the row afterwards.
    const std::int64_t staging = option_id("environment", "Staging");
    auto saved = save_resource_option(store(), staging, "environment", "Pre-production", "planned",
                                      "amber", false);
    ASSERT_TRUE(saved.has_value()) << error_message(saved.error());
    EXPECT_EQ(*saved, staging);
    EXPECT_EQ(column_of("resource_options", "label", staging), "Pre-production");

    for (auto id : {upper, lower, archived})
        EXPECT_EQ(column_of("server_records", "environment", id), "Pre-production") << id;
    EXPECT_NE(column_of("server_records", "updated_at", upper), "2000-01-01 00:00:00");
    EXPECT_EQ(column_of("server_records", "environment", other), "Production");
    EXPECT_EQ(column_of("server_records", "updated_at", other), "2000-01-01 00:00:00");
    EXPECT_EQ(column_of("sites", "environment", site), "Pre-production");
    EXPECT_EQ(column_of("sites", "environment", other_site), "Local");
}

// As records are matched without regard to case, "staging" still belongs to the choice now spelt
// "STAGING" and needs no rewriting.
TEST_F(OptionsTest, ChangingOnlyTheCaseRenamesNothing) {
    const std::int64_t server = add_server("staging", "Active");
    const std::int64_t site = add_site("Staging", "Active");
    const std::int64_t staging = option_id("environment", "Staging");
    ASSERT_TRUE(save_resource_option(store(), staging, "environment", "STAGING", "planned", "amber",
                                     false));
    EXPECT_EQ(column_of("resource_options", "label", staging), "STAGING");
    EXPECT_EQ(column_of("server_records", "environment", server), "staging");
    EXPECT_EQ(column_of("sites", "environment", site), "Staging");
}

// Both columns hold the same word on purpose: only the one that belongs to the choice's kind may
// change.
TEST_F(OptionsTest, RenamingAStatusTouchesOnlyTheStatusColumn) {
    const std::int64_t server = add_server("Offline", "offline");
    const std::int64_t site = add_site("Offline", "OFFLINE");
    ASSERT_TRUE(save_resource_option(store(), option_id("status", "Offline"), "status", "Down",
                                     "inactive", "slate", false));
    EXPECT_EQ(column_of("server_records", "status", server), "Down");
    EXPECT_EQ(column_of("server_records", "environment", server), "Offline");
    EXPECT_EQ(column_of("sites", "status", site), "Down");
    EXPECT_EQ(column_of("sites", "environment", site), "Offline");
}

// The id and the kind must fit together: the id of a status is as unknown among the environments
// as one that has no row. The save also asks to be the default, so there is something to undo.
TEST_F(OptionsTest, SavingAnUnknownIdChangesNothing) {
    const std::int64_t active = option_id("status", "Active");
    for (auto [name, id] : std::vector<std::pair<std::string, std::int64_t>>{
             {"id of the other kind", active}, {"no such id", 9999}}) {
        SCOPED_TRACE(name);
        auto saved =
            save_resource_option(store(), id, "environment", "Renamed", "neutral", "slate", true);
        ASSERT_FALSE(saved.has_value());
        EXPECT_TRUE(saved.error().is<errors::Database>());
    }
    EXPECT_EQ(column_of("resource_options", "label", active), "Active");
    // The default was not moved either: the whole save rolled back.
    EXPECT_EQ(defaults("environment"), std::vector<std::string>{"Production"});
    // An open transaction would make the next save on this connection join or fail, so the failed
    // one must have ended its own.
    EXPECT_FALSE(db().in_transaction());
}

// Labels are unique within a kind whatever their letter case. Both saves ask to become the
// default, so the checks below also show that moving the default was undone.
TEST_F(OptionsTest, TakenLabelRollsTheWholeSaveBack) {
    const std::int64_t server = add_server("Staging", "Active");
    auto added = save_resource_option(store(), std::nullopt, "environment", "production", "neutral",
                                      "slate", true);
    ASSERT_FALSE(added.has_value());
    EXPECT_TRUE(added.error().is<errors::Conflict>()) << error_structured(added.error());

    auto renamed = save_resource_option(store(), option_id("environment", "Staging"), "environment",
                                        "local", "neutral", "slate", true);
    ASSERT_FALSE(renamed.has_value());
    EXPECT_TRUE(renamed.error().is<errors::Conflict>()) << error_structured(renamed.error());

    EXPECT_EQ(labels("environment"),
              (std::vector<std::string>{"Production", "Staging", "Development", "Test", "Local"}));
    EXPECT_EQ(defaults("environment"), std::vector<std::string>{"Production"});
    // The failed rename did not reach the records either.
    EXPECT_EQ(column_of("server_records", "environment", server), "Staging");

    // The same label is free in the other kind.
    EXPECT_TRUE(save_resource_option(store(), std::nullopt, "status", "Production", "neutral",
                                     "slate", false));
}

// The label stays the same, so each save only moves the default. The order jumps back and forth
// through the list, so the result cannot depend on the new default coming after the old one.
TEST_F(OptionsTest, MakingLaterOptionsDefaultMovesTheOneDefault) {
    for (std::string label : {"Local", "Staging", "Production", "Test"}) {
        SCOPED_TRACE(label);
        auto saved = save_resource_option(store(), option_id("environment", label), "environment",
                                          label, "neutral", "slate", true);
        ASSERT_TRUE(saved.has_value()) << error_message(saved.error());
        EXPECT_EQ(defaults("environment"), std::vector<std::string>{label});
        // This counts hidden rows as well, which defaults() leaves out, so a mark left behind on a
        // hidden choice would be noticed.
        EXPECT_EQ(db().query_int("SELECT COUNT(*) FROM resource_options "
                                 "WHERE kind = 'environment' AND is_default = 1")
                      .value(),
                  1);
    }
    // The other kind keeps its own default.
    EXPECT_EQ(defaults("status"), std::vector<std::string>{"Active"});
}

// Adding the row and taking the default from Active happen in the same save.
TEST_F(OptionsTest, NewOptionCanBeTheDefault) {
    auto id =
        save_resource_option(store(), std::nullopt, "status", "Frozen", "inactive", "cyan", true);
    ASSERT_TRUE(id.has_value()) << error_message(id.error());
    EXPECT_EQ(defaults("status"), std::vector<std::string>{"Frozen"});
}

// A default has to be visible, so saving a hidden choice as one brings it back. It returns to its
// old place before Local, which shows that its position was kept, while Test stays hidden.
TEST_F(OptionsTest, MakingAHiddenOptionDefaultUnhidesOnlyIt) {
    exec("UPDATE resource_options SET hidden_at = CURRENT_TIMESTAMP "
         "WHERE label IN ('Development', 'Test')");
    ASSERT_TRUE(save_resource_option(store(), option_id("environment", "Development"),
                                     "environment", "Development", "planned", "blue", true));
    EXPECT_EQ(defaults("environment"), std::vector<std::string>{"Development"});
    EXPECT_EQ(labels("environment"),
              (std::vector<std::string>{"Production", "Staging", "Development", "Local"}));
}

/// A name given to a managed list that holds it already, in another letter case, new or renamed.
struct TakenName {
    // The list's name, used only to mark a failure.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture and get the store
    // passed in. With `rename` false the taken name is given to a new entry, with true to an
    // existing one.
    Result<std::int64_t> (*save)(Store& store, bool rename);
    // The full text expected, with the name as the user typed it apart from the blanks around it.
    const char* message;
};

/// Save `label` as a new choice of `kind`, or as the new label of the choice `renamed`.
Result<std::int64_t> save_choice(Store& store, bool rename, const char* kind, const char* renamed,
                                 const char* label) {
    // Stays empty for a new choice, which is how save_resource_option() tells an insert from an
    // update.
    std::optional<std::int64_t> id;
    if (rename) {
        // Searches by label alone, so the label must occur in one kind only; Test and Planned do.
        NORVA_TRY(id, store.db().query_int("SELECT id FROM resource_options WHERE label = ?1",
                                           std::string(renamed)));
    }
    return save_resource_option(store, id, kind, label, "neutral", "slate", false);
}

// The names clash with the seeded Staging and Offline, and with the tag "edge" and the field
// "Rack" that the test adds first.
const TakenName kTakenNames[] = {
    {"environment",
     [](Store& store, bool rename) {
         // The blanks around the name are dropped before the comparison and from the message,
         // which says "staging".
         return save_choice(store, rename, "environment", "Test", "  staging ");
     },
     "An environment named staging already exists"},
    {"status",
     [](Store& store, bool rename) {
         return save_choice(store, rename, "status", "Planned", "OFFLINE");
     },
     "A status named OFFLINE already exists"},
    {"tag",
     [](Store& store, bool rename) -> Result<std::int64_t> {
         // The lowest id belongs to a seeded tag and not to the "edge" added by the test. Renaming
         // that one to "Edge" would be a mere change of case and no clash.
         const std::optional<std::int64_t> id =
             rename ? store.db().query_int("SELECT MIN(id) FROM managed_tags").value()
                    : std::optional<std::int64_t>();
         return save_managed_tag(store, id, "Edge", "slate");
     },
     "A tag named Edge already exists"},
    {"custom field",
     [](Store& store, bool rename) -> Result<std::int64_t> {
         // No seeded field is relied on, so one called Owner is made first and then renamed. The
         // rename case runs once, so Owner itself does not clash.
         std::optional<std::int64_t> id;
         if (rename) {
             NORVA_TRY(id, save_custom_column(store, std::nullopt, "Owner", "text", ""));
         }
         return save_custom_column(store, id, "rack", "text", "");
     },
     "A custom field named rack already exists"},
};

// The user's duplicate is said as one, naming the list and the name, never in a fault's words.
TEST_F(OptionsTest, ANameTakenInAManagedListIsSaidAsSuch) {
    // These two must exist before the loop, or the tag and custom field cases would simply
    // succeed.
    ASSERT_TRUE(save_managed_tag(store(), std::nullopt, "edge", "cyan"));
    ASSERT_TRUE(save_custom_column(store(), std::nullopt, "Rack", "text", ""));
    for (const TakenName& c : kTakenNames) {
        for (const bool rename : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (rename ? ", renamed" : ", new"));
            const Result<std::int64_t> saved = c.save(store(), rename);
            ASSERT_FALSE(saved.has_value());
            EXPECT_TRUE(saved.error().is<errors::Conflict>()) << error_structured(saved.error());
            EXPECT_EQ(error_message(saved.error()), c.message);
            // Checked after every case, because all of them share one connection and an open
            // transaction would carry over into the next.
            EXPECT_FALSE(db().in_transaction());
        }
    }
}

TEST_F(OptionsTest, UnhidingAStaleDefaultNeedsTheDefaultFlag) {
    // A hidden option still marked default, with another visible default of its kind.
    exec("UPDATE resource_options SET hidden_at = CURRENT_TIMESTAMP WHERE label = 'Production'");
    // Now Production is hidden and Staging visible, and both are marked as default.
    exec("UPDATE resource_options SET is_default = 1 WHERE label = 'Staging'");
    const std::int64_t production = option_id("environment", "Production");

    // Saving brings a hidden choice back, and its old mark would then make two visible defaults.
    // Without the default flag nothing clears Staging's mark, so the save is refused.
    auto plain = save_resource_option(store(), production, "environment", "Production", "neutral",
                                      "purple", false);
    ASSERT_FALSE(plain.has_value());
    EXPECT_TRUE(plain.error().is<errors::Database>());
    EXPECT_EQ(labels("environment").front(), "Staging"); // still hidden

    // With the flag set, the mark is taken from Staging, and Production can become visible as the
    // only default.
    auto as_default = save_resource_option(store(), production, "environment", "Production",
                                           "neutral", "purple", true);
    ASSERT_TRUE(as_default.has_value()) << error_message(as_default.error());
    EXPECT_EQ(defaults("environment"), std::vector<std::string>{"Production"});
}

// Follows one tag through adding, hiding and renaming. The five seeded tags hold positions 0 to 4,
// so the new one gets 5.
TEST_F(OptionsTest, SavingATag) {
    auto id = save_managed_tag(store(), std::nullopt, "  edge  ", "cyan");
    ASSERT_TRUE(id.has_value()) << error_message(id.error());
    EXPECT_EQ(column_of("managed_tags", "label", *id), "edge");
    EXPECT_EQ(column_of("managed_tags", "position", *id), "5");

    ASSERT_TRUE(
        db().run("UPDATE managed_tags SET hidden_at = CURRENT_TIMESTAMP WHERE id = ?1", *id));
    // The new label differs from the tag's own only in case, which is not a clash with itself.
    // Saving also makes the hidden tag visible again.
    auto updated = save_managed_tag(store(), *id, "Edge", "red");
    ASSERT_TRUE(updated.has_value());
    EXPECT_EQ(*updated, *id);
    EXPECT_EQ(column_of("managed_tags", "color", *id), "red");
    EXPECT_EQ(column_of("managed_tags", "label", *id), "Edge");
    EXPECT_EQ(db().query_int("SELECT hidden_at IS NULL FROM managed_tags WHERE id = ?1", *id), 1);

    // An id without a row is handed back as given, and nothing is written.
    auto ghost = save_managed_tag(store(), 9999, "ghost", "slate");
    ASSERT_TRUE(ghost.has_value());
    EXPECT_EQ(*ghost, 9999);
    // Five seeded tags and "edge"; the ghost added none.
    EXPECT_EQ(db().query_int("SELECT COUNT(*) FROM managed_tags").value(), 6);

    // A seeded tag holds this name in another letter case.
    auto taken = save_managed_tag(store(), std::nullopt, "PRODUCTION", "slate");
    ASSERT_FALSE(taken.has_value());
    EXPECT_TRUE(taken.error().is<errors::Conflict>()) << error_structured(taken.error());

    auto bad_color = save_managed_tag(store(), std::nullopt, "fine", "pink");
    ASSERT_FALSE(bad_color.has_value());
    expect_invalid(bad_color.error(), "Unknown color token");
}

// The priority and media lists behave alike; each case runs over both.
struct ValueList {
    // What the shared tests need to know of a list: how to add, remove and read its labels, and
    // which ones a new store has, in order. `seeded` must follow the real seed data, as the tests
    // take their first and last values from it.
    std::string name;
    std::function<Status(Store&, const std::string&)> add;
    std::function<Status(Store&, const std::string&)> remove;
    std::function<std::vector<std::string>(Store&)> labels;
    std::vector<std::string> seeded;
};

void PrintTo(const ValueList& list, std::ostream* os) {
    *os << list.name;
}

class ValueListTest : public OptionsTest, public testing::WithParamInterface<ValueList> {};

TEST_P(ValueListTest, AddTrimsAndAppends) {
    const auto& list = GetParam();
    ASSERT_TRUE(list.add(store(), "  Extra\t"));
    auto expected = list.seeded;
    expected.push_back("Extra");
    EXPECT_EQ(list.labels(store()), expected);
}

// The letter case of the first seeded label is turned round, so "P0" is tried as "p0" and "X" as
// "x", whichever way the seed is written.
TEST_P(ValueListTest, ExistingLabelInAnyCaseIsAConflict) {
    const auto& list = GetParam();
    std::string variant = list.seeded.front();
    for (char& ch : variant)
        ch = static_cast<char>(std::islower(static_cast<unsigned char>(ch)) ? std::toupper(ch)
                                                                            : std::tolower(ch));
    auto added = list.add(store(), variant);
    ASSERT_FALSE(added.has_value());
    EXPECT_TRUE(added.error().is<errors::Conflict>()) << error_message(added.error());
    // A refused value leaves both the labels and their order as they were.
    EXPECT_EQ(list.labels(store()), list.seeded);
}

// Deleting compares in any letter case but does not trim, unlike adding: " P0" finds nothing,
// while "p0" removes P0. A value that is not found still counts as success, so callers cannot
// learn from the result whether a row went.
TEST_P(ValueListTest, DeleteIgnoresCaseButNotBlanks) {
    const auto& list = GetParam();
    const std::string first = list.seeded.front();
    ASSERT_TRUE(list.remove(store(), " " + first));
    EXPECT_EQ(list.labels(store()), list.seeded);

    std::string lower = first;
    for (char& ch : lower)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    ASSERT_TRUE(list.remove(store(), lower));
    EXPECT_EQ(list.labels(store()),
              std::vector<std::string>(list.seeded.begin() + 1, list.seeded.end()));
    ASSERT_TRUE(list.remove(store(), "no such value"));
}

// Deleting the last value reports success but keeps it, so a list cannot be emptied. Of X, TikTok
// and Media, deleted in turn, Media remains.
TEST_P(ValueListTest, LastValueIsNeverDeleted) {
    const auto& list = GetParam();
    for (const auto& label : list.seeded)
        ASSERT_TRUE(list.remove(store(), label));
    EXPECT_EQ(list.labels(store()), std::vector<std::string>{list.seeded.back()});

    // A new value goes after the survivor, and then the survivor may go.
    ASSERT_TRUE(list.add(store(), "Fresh"));
    // The rule guards the last value, not a particular one: with Fresh in the list, the earlier
    // survivor can be deleted.
    ASSERT_TRUE(list.remove(store(), list.seeded.back()));
    EXPECT_EQ(list.labels(store()), std::vector<std::string>{"Fresh"});
}

// Wraps each list's functions into the common form; the priority list also needs a colour, which
// the shared tests do not look at.
INSTANTIATE_TEST_SUITE_P(
    Lists, ValueListTest,
    testing::Values(
        ValueList{"Priority",
                  [](Store& s, const std::string& l) { return add_priority_option(s, l, "#111"); },
                  [](Store& s, const std::string& l) { return delete_priority_option(s, l); },
                  [](Store& s) {
                      // Priorities are listed as pairs of label and colour, and only the labels
                      // are compared here.
                      std::vector<std::string> out;
                      auto options = list_priority_options(s);
                      for (auto& [label, color] : options.value())
                          out.push_back(label);
                      return out;
                  },
                  {"P0", "P1", "P2", "P3"}},
        ValueList{"Media",
                  [](Store& s, const std::string& l) { return add_media_option(s, l); },
                  [](Store& s, const std::string& l) { return delete_media_option(s, l); },
                  [](Store& s) { return list_media_options(s).value(); },
                  {"X", "TikTok", "Media"}}),
    [](const testing::TestParamInfo<ValueList>& param_info) { return param_info.param.name; });

// A priority's colour is free text: it is trimmed but not checked, unlike the colour of a choice
// or a tag, which must be a known token.
TEST_F(OptionsTest, PriorityColoursAreListedAndTrimmed) {
    ASSERT_TRUE(add_priority_option(store(), "P4", "  #abcdef \n"));
    ASSERT_TRUE(add_priority_option(store(), "P5", "not a colour"));
    EXPECT_EQ(list_priority_options(store()).value(),
              (std::vector<std::pair<std::string, std::string>>{{"P0", "#b64141"},
                                                                {"P1", "#bf7b26"},
                                                                {"P2", "#2563a6"},
                                                                {"P3", "#126a57"},
                                                                {"P4", "#abcdef"},
                                                                {"P5", "not a colour"}}));
    // The seeded P0 to P3 hold positions 0 to 3.
    EXPECT_EQ(db().query_int("SELECT position FROM priority_options WHERE label = 'P4'").value(),
              4);
}

// A project without a plan row is still listed, and an archived one is not. Project 10 is inserted
// after the migration has run, so no step has made a plan for it.
TEST_F(OptionsTest, ProjectPlansFillInMissingPlans) {
    exec("INSERT INTO projects (id, name, description, position) VALUES (10, 'Planless', 'none', "
         "1)");
    exec("INSERT INTO projects (id, name, position, archived_at) "
         "VALUES (11, 'Gone', 0, CURRENT_TIMESTAMP)");
    auto plans = list_project_plans(store());
    ASSERT_TRUE(plans.has_value()) << error_message(plans.error());
    std::vector<std::int64_t> ids;
    for (const auto& plan : *plans)
        ids.push_back(plan.id);
    // Sorted by position, then by id: project 1 is at 0, projects 2 and 10 are both at 1, and
    // project 3 is at 2. Project 11 is archived and does not appear, although its position is 0.
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 10, 3}));

    // The missing plan is filled in with blank start and launch texts and priority P2.
    EXPECT_EQ(plans->at(2), (ProjectPlan{10, "Planless", "none", "", "P2", ""}));
    EXPECT_EQ(plans->at(0).priority, "P1");
    EXPECT_EQ(plans->at(0).start_at, "Started 266 days ago");
    EXPECT_EQ(plans->at(0).launch_at, "Launch in 166 days");
    EXPECT_EQ(plans->at(1).priority, "P0");
}

// Three operations are seeded. One is archived and so left out, and another is moved to position
// 5, which puts it after the remaining one.
TEST_F(OptionsTest, OperationsListTheActiveOnes) {
    exec("UPDATE operations SET archived_at = CURRENT_TIMESTAMP WHERE name = 'Creator update'");
    exec("UPDATE operations SET position = 5 WHERE name = 'Launch campaign'");
    auto operations = list_operations(store());
    ASSERT_TRUE(operations.has_value()) << error_message(operations.error());
    ASSERT_EQ(operations->size(), 2u);
    EXPECT_EQ(operations->at(0).name, "Press note");
    const auto& launch = operations->at(1);
    EXPECT_EQ(launch.name, "Launch campaign");
    EXPECT_EQ(launch.publish_at, "Publish in 166 days");
    EXPECT_EQ(launch.media, "X");
    EXPECT_EQ(launch.channel, "Product launch");
}

} // namespace
} // namespace norva
