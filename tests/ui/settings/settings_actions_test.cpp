/*
 * Drives the Settings area through a Shell and checks that the window, the SettingsController and
 * the database agree after each action. The fixture puts values into the window and the
 * controller, saves, and reads the preferences back through the store, so that what is shown and
 * what is stored can be compared separately. A parameterised test covers ranges; the others cover
 * refused writes, a restart on the same directory, managed choices, tag suggestions and custom
 * fields. Refusals are staged with SQL triggers, so whatever a test needs stored has to be written
 * before they are installed.
 */
#include "servers/servers_test_fixture.hpp"

#include "db/options.hpp"
#include "db/settings.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace norva::ui {
namespace {

using test::ServersShell;

/// What "Save settings" sends: the window's six values and the Settings area's two.
struct Shown {
    // The tests fill this by position, so the member order is part of each call: {1, 2, 1, true,
    // false, false, 0, 7} means theme 1, step 2, density 1, tooltips on, both fit flags off,
    // policy 0 and 7 backups. Swapping two members of the same type would still compile and
    // quietly exchange their values.
    int theme, step, density;
    bool tooltips, fit_servers, fit_sites;
    int policy, backups;
};

/// Put the values where the pages put them, then save as "Save settings" does.
void save_shown(ui::AppWindowState& window, SettingsController& settings, const Shown& shown) {
    // save_preferences() takes no arguments and picks the values up from the window and the
    // controller, so all eight have to be in place before it is called.
    window.set_theme_index(shown.theme);
    window.set_font_size_step(shown.step);
    window.set_table_density(shown.density);
    window.set_show_cell_tooltips(shown.tooltips);
    window.set_fit_columns_on_open(shown.fit_servers);
    window.set_site_fit_columns_on_open(shown.fit_sites);
    settings.set_import_duplicate_policy(shown.policy);
    settings.set_backup_retention(shown.backups);
    settings.save_preferences();
}

class SettingsActions : public ServersShell {
  protected:
    SettingsController& settings() { return shell.settings(); }
    void save(const Shown& shown) { save_shown(window, settings(), shown); }

    // Reads the preferences from the database on each call, so a test can tell a stored value from
    // one that is merely shown.
    Preferences stored() {
        return with_store([](Store& store) { return load_settings(store); });
    }

    // Keeps the order in which the store lists the options; a test relies on that to find the
    // newest label at the end.
    std::vector<std::string> choice_labels(const char* kind) {
        std::vector<std::string> labels;
        auto options =
            with_store([&](Store& store) { return list_resource_options(store, kind, true); });
        for (const ResourceOption& option : options.value())
            labels.push_back(option.label);
        return labels;
    }

    /// Every later write of a preference is refused by the database.
    void refuse_setting_writes() {
        // Inserts and updates fire separate triggers, so both are needed: with one alone, either
        // creating a missing row or changing an existing one would still succeed. Reading is
        // unaffected, which lets stored() run after the refusal.
        run_sql("CREATE TRIGGER refuse_settings BEFORE INSERT ON app_settings "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                "CREATE TRIGGER refuse_setting_updates BEFORE UPDATE ON app_settings "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    }
};

// One save: five numbers as entered, then the five expected afterwards, in the same order, both on
// screen and in the database.
struct SaveCase {
    const char* name;
    int theme, step, density, policy, backups;
    int shown_theme, shown_step, shown_density, shown_policy, shown_backups;
};

// GoogleTest finds this through the namespace of SaveCase, so it has to stay beside the type;
// otherwise a failing case is printed as raw bytes.
void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

class SavePreferences : public SettingsActions, public testing::WithParamInterface<SaveCase> {};

TEST_P(SavePreferences, ClampsStoresAndShowsWhatWasStored) {
    const SaveCase& c = GetParam();
    // The flags have no range to test, so they are the same in each case: tooltips off and both
    // fit flags on.
    save({c.theme, c.step, c.density, false, true, true, c.policy, c.backups});

    EXPECT_EQ(window.status_text(), QStringLiteral("Preferences saved"));
    EXPECT_FALSE(window.status_is_error());
    EXPECT_EQ(window.theme_index(), c.shown_theme);
    EXPECT_EQ(window.font_size_step(), c.shown_step);
    EXPECT_EQ(window.table_density(), c.shown_density);
    EXPECT_EQ(settings().import_duplicate_policy(), c.shown_policy);
    EXPECT_EQ(settings().backup_retention(), c.shown_backups);
    EXPECT_FALSE(window.show_cell_tooltips());
    EXPECT_TRUE(window.fit_columns_on_open());
    EXPECT_TRUE(window.site_fit_columns_on_open());

    // The window could show corrected values while the raw ones were written, so the same five
    // numbers are compared again from the store.
    const Preferences saved = stored();
    EXPECT_EQ(saved.theme_index, c.shown_theme);
    EXPECT_EQ(saved.font_size_step, c.shown_step);
    EXPECT_EQ(saved.table_density, c.shown_density);
    EXPECT_EQ(static_cast<int>(saved.import_duplicate_policy), c.shown_policy);
    // The stored retention is unsigned and the expected one is an int; the cast avoids a
    // comparison of mixed signedness.
    EXPECT_EQ(saved.backup_retention, static_cast<std::uint64_t>(c.shown_backups));
}

// Below the range, theme -1 becomes 0, step 0 becomes 1, density -1 becomes 0 and 0 backups become
// 1. Above it, 9, 9 and 5 become 4, 3 and 2, and 45 backups become 30. The policy differs: 5 goes
// back to 0 instead of down to 2, because an unknown policy falls back to the first one. A
// retention of 5 lies between 1 and 30 and is kept.
INSTANTIATE_TEST_SUITE_P(Values, SavePreferences,
                         testing::Values(SaveCase{"in_range", 4, 3, 2, 2, 14, 4, 3, 2, 2, 14},
                                         SaveCase{"below_range", -1, 0, -1, -1, 0, 0, 1, 0, 0, 1},
                                         SaveCase{"above_range", 9, 9, 5, 5, 45, 4, 3, 2, 0, 30},
                                         SaveCase{"unlisted_backups_kept", 1, 2, 1, 1, 5, 1, 2, 1,
                                                  1, 5}),
                         [](const testing::TestParamInfo<SaveCase>& param_info) {
                             // GoogleTest accepts only ASCII letters, digits and underscores here,
                             // and the names must be unique within the suite.
                             return std::string(param_info.param.name);
                         });

TEST_F(SettingsActions, SavingKeepsThePreferencesItDoesNotSet) {
    // The default ports are not part of Shown. A save that wrote a fresh set of preferences,
    // instead of changing the loaded one, would lose them.
    with_store([](Store& store) {
        Preferences preferences = load_settings(store);
        preferences.server_default_ports = "8080";
        return save_settings(store, preferences);
    }).value();
    save({1, 2, 1, true, false, false, 0, 7});
    EXPECT_EQ(stored().server_default_ports, "8080");
}

TEST_F(SettingsActions, AFailedSaveChangesNoWindowValue) {
    refuse_setting_writes();
    // The retention of 45 is over the limit of 30 on purpose: if the clamped value were shown in
    // spite of the failure, the check below would find 30.
    save({3, 2, 1, true, false, false, 0, 45});
    EXPECT_TRUE(window.status_is_error());
    EXPECT_FALSE(window.status_text().isEmpty());
    EXPECT_EQ(window.theme_index(), 3);
    EXPECT_EQ(settings().backup_retention(), 45) << "the unclamped value stays as the user set it";
    EXPECT_EQ(stored().theme_index, 0);
}

TEST(SettingsRestart, SavedPreferencesAreThoseOfTheNextStart) {
    // Declared outside the block so that the directory outlives the first workspace and is still
    // there for the second.
    test::TempDir temp;
    {
        Workspace workspace(open_store_in(temp.path()).value());
        ui::AppWindowState window{nullptr};
        test::FakePlatform platform;
        // Declared after the window, the workspace and the platform it is built from, so that it
        // is destroyed before them. The block then closes the first store before the second start
        // opens it, and the values can only come from disk.
        Shell shell(window, workspace, platform.services());
        save_shown(window, shell.settings(), {4, 3, 0, false, true, false, 2, 14});
        ASSERT_FALSE(window.status_is_error()) << window.status_text().toStdString();
    }
    Workspace workspace(open_store_in(temp.path()).value());
    ui::AppWindowState window{nullptr};
    test::FakePlatform platform;
    Shell shell(window, workspace, platform.services());
    ASSERT_TRUE(shell.load().has_value());
    EXPECT_EQ(window.theme_index(), 4);
    EXPECT_EQ(window.font_size_step(), 3);
    EXPECT_EQ(window.table_density(), 0);
    EXPECT_FALSE(window.show_cell_tooltips());
    EXPECT_TRUE(window.fit_columns_on_open());
    EXPECT_EQ(shell.settings().import_duplicate_policy(), 2);
    EXPECT_EQ(shell.settings().backup_retention(), 14);
}

TEST_F(SettingsActions, TextSizeStepIsStoredClamped) {
    // No save_preferences() here: setting the step stores it at once. 9 is shown and stored as 3,
    // and -4 is shown as 1.
    settings().set_font_size_step(9);
    EXPECT_EQ(window.font_size_step(), 3);
    EXPECT_EQ(stored().font_size_step, 3);
    settings().set_font_size_step(-4);
    EXPECT_EQ(window.font_size_step(), 1);
    EXPECT_EQ(window.status_text(), QString()) << "the step is stored silently";
}

TEST_F(SettingsActions, FitColumnFlagsAreStoredOrPutBack) {
    window.set_fit_columns_on_open(true);
    // The window flag is set first, as a click would do, and then the controller is given both
    // flags, servers before sites.
    settings().set_fit_columns_on_open(true, false);
    EXPECT_TRUE(stored().fit_columns_on_open);
    EXPECT_EQ(window.status_text(), QString());

    // The pair on/off was stored before the triggers went in, so there is something to return to.
    // The window is then set to off/on, the exact opposite, so the checks below fail if either
    // flag is not put back.
    refuse_setting_writes();
    window.set_fit_columns_on_open(false);
    window.set_site_fit_columns_on_open(true);
    settings().set_fit_columns_on_open(false, true);
    EXPECT_TRUE(window.status_is_error());
    EXPECT_TRUE(window.fit_columns_on_open()) << "the stored flags are shown again";
    EXPECT_FALSE(window.site_fit_columns_on_open());
}

TEST_F(SettingsActions, ManagedChoicesEmptyOnlyTheFieldOfTheirKind) {
    // Both entry fields are filled but only the status is added, so emptying the wrong field, or
    // both, would show.
    settings().set_new_environment_choice("Edge ");
    settings().set_new_status_choice("Paused");
    settings().add_status_choice();
    EXPECT_EQ(window.status_text(), QStringLiteral("Managed choice added"));
    EXPECT_EQ(settings().new_status_choice(), QString());
    EXPECT_EQ(settings().new_environment_choice(), QStringLiteral("Edge "));
    EXPECT_TRUE(window.status_choice_labels().contains(QStringLiteral("Paused")))
        << "the option lists are reloaded";

    settings().add_environment_choice();
    EXPECT_EQ(settings().new_environment_choice(), QString());
    EXPECT_EQ(choice_labels("environment").back(), "Edge") << "the store trims the label";
}

TEST_F(SettingsActions, BlankLabelsAreIgnoredAndRefusalsKeepTheText) {
    // A marker: it survives only if neither blank add writes to the status line.
    window.set_status_text("before");
    const auto environments = choice_labels("environment");
    settings().set_new_environment_choice("   ");
    settings().add_environment_choice();
    settings().set_new_tag_suggestion("\t");
    settings().add_tag_suggestion();
    EXPECT_EQ(window.status_text(), QStringLiteral("before"));
    EXPECT_FALSE(window.status_is_error());
    EXPECT_EQ(choice_labels("environment"), environments);

    const QString too_long(65, QLatin1Char('e'));
    settings().set_new_environment_choice(too_long);
    settings().add_environment_choice();
    EXPECT_TRUE(window.status_is_error());
    EXPECT_EQ(settings().new_environment_choice(), too_long);

    settings().set_new_environment_choice("production");
    settings().add_environment_choice();
    EXPECT_TRUE(window.status_is_error()) << "a label taken already is refused";
    EXPECT_EQ(settings().new_environment_choice(), QStringLiteral("production"));
}

TEST_F(SettingsActions, TagSuggestionsJoinTheLists) {
    settings().set_new_tag_suggestion("edge");
    settings().add_tag_suggestion();
    EXPECT_EQ(window.status_text(), QStringLiteral("Tag suggestion added"));
    EXPECT_EQ(settings().new_tag_suggestion(), QString());
    // Counts the rows in the table itself, so a label stored twice would fail as well as one not
    // stored.
    const auto stored = with_store([](Store& store) {
        return store.db().query_int("SELECT COUNT(*) FROM managed_tags WHERE label = 'edge'");
    });
    EXPECT_EQ(stored, 1);
}

TEST_F(SettingsActions, CustomFieldsTakeTheTypeOfTheirIndex) {
    struct Case {
        int index;
        const char* type;
    };
    int added = 0;
    // Index 1 is number, 3 is url and 4 is boolean. 7 and -2 match no type and become text. The
    // indexes are out of order so that the position in the loop cannot pass for the type.
    for (const Case c : {Case{4, "boolean"}, Case{1, "number"}, Case{7, "text"}, Case{-2, "text"},
                         Case{3, "url"}}) {
        SCOPED_TRACE(c.index);
        const QString name = QStringLiteral("Field %1").arg(++added);
        settings().set_new_custom_column_name(name);
        settings().set_new_custom_column_type(c.index);
        settings().add_custom_column();
        EXPECT_EQ(window.status_text(), QStringLiteral("Custom field added"));
        EXPECT_EQ(settings().new_custom_column_name(), QString());
        // The field is not corrected either: after index 7 it still holds 7, although text was
        // stored.
        EXPECT_EQ(settings().new_custom_column_type(), c.index) << "the type choice stays";
        auto columns = with_store([](Store& store) { return list_custom_columns(store); }).value();
        // Has to stop the test on failure, since back() on an empty list is undefined.
        ASSERT_EQ(columns.size(), static_cast<std::size_t>(added));
        EXPECT_EQ(columns.back().value_type, c.type);
    }
    EXPECT_EQ(settings().custom_field_labels().size(), added);
    EXPECT_EQ(servers_area.custom_column_names().size(), added) << "the servers grid shows them";
}

TEST_F(SettingsActions, ARefusedCustomFieldKeepsItsName) {
    // Unlike a blank managed choice, which is ignored without a word, a blank field name is
    // reported as an error.
    settings().set_new_custom_column_name("  ");
    settings().add_custom_column();
    EXPECT_TRUE(window.status_is_error());
    EXPECT_EQ(settings().new_custom_column_name(), QStringLiteral("  "));
    EXPECT_TRUE(settings().custom_field_labels().isEmpty());
}

} // namespace
} // namespace norva::ui
