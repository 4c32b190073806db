/*
 * Checks what a refresh of the option lists does to the choices and to the server and site
 * editors. The lists go to the window and the settings page; a form for a new record gets the
 * default environment and status, while one that holds a stored record is left alone. Most tests
 * first reshape the option tables of an in-memory store with SQL.
 */
#include "ui/settings/option_lists.hpp"

#include "db/options.hpp"
#include "servers/servers.hpp"
#include "ui/areas/servers_area_double.hpp"
#include "ui/areas/settings_area_double.hpp"
#include "ui/areas/sites_area_double.hpp"

#include <gtest/gtest.h>

namespace norva::ui {
namespace {

class OptionLists : public testing::Test {
  protected:
    void run_sql(const char* sql) { ASSERT_TRUE(store.db().exec(sql).has_value()) << sql; }

    Store store = open_memory_store().value();
    ui::AppWindowState window{nullptr};
    ui::SitesAreaDouble sites{nullptr};
    ui::SettingsAreaDouble settings{nullptr};
    ui::ServersAreaDouble servers{nullptr};
};

TEST_F(OptionLists, FillsTheListsAndPresetsNewRecordsWithTheDefaults) {
    // Clears the default of the environments alone, so the status keeps its own and stays Active.
    run_sql("UPDATE resource_options SET is_default = 0 WHERE kind = 'environment';"
            "UPDATE resource_options SET is_default = 1 WHERE label = 'Staging';");
    ASSERT_TRUE(save_custom_column(store, std::nullopt, "Region", "text", "").has_value());

    ASSERT_TRUE(refresh_option_lists(window, settings, sites, servers, store).has_value());

    EXPECT_EQ(window.environment_choice_labels(),
              (QStringList{"Production", "Staging", "Development", "Test", "Local"}));
    EXPECT_EQ(window.status_choice_labels().front(), QStringLiteral("Active"));
    EXPECT_EQ(settings.custom_field_labels(), QStringList{"Region"});
    EXPECT_EQ(servers.server_environment(), QStringLiteral("Staging"));
    EXPECT_EQ(sites.site_environment(), QStringLiteral("Staging"));
    EXPECT_EQ(servers.server_status(), QStringLiteral("Active"));
}

TEST_F(OptionLists, WithoutADefaultTheFirstChoiceInListOrderIsUsed) {
    // With no default left, the order decides: Production moves from the front to position 9,
    // which makes Staging the first environment.
    run_sql("UPDATE resource_options SET is_default = 0;"
            "UPDATE resource_options SET position = 9 WHERE label = 'Production';");
    ASSERT_TRUE(refresh_option_lists(window, settings, sites, servers, store).has_value());
    EXPECT_EQ(servers.server_environment(), QStringLiteral("Staging"));
    EXPECT_EQ(sites.site_status(), QStringLiteral("Active"));
}

TEST_F(OptionLists, WithEveryStatusHiddenANewRecordGetsActive) {
    // The stored label is renamed to Up, so the Active in the forms cannot come from the table,
    // not even from a hidden row. Offline, set next, must be overwritten because no stored record
    // is being edited.
    run_sql("UPDATE resource_options SET hidden_at = CURRENT_TIMESTAMP, is_default = 0 "
            "WHERE kind = 'status';"
            "UPDATE resource_options SET label = 'Up' WHERE label = 'Active';");
    servers.set_server_status("Offline");
    ASSERT_TRUE(refresh_option_lists(window, settings, sites, servers, store).has_value());
    EXPECT_TRUE(window.status_choice_labels().isEmpty());
    EXPECT_EQ(servers.server_status(), QStringLiteral("Active"));
    EXPECT_EQ(sites.site_status(), QStringLiteral("Active"));
}

TEST_F(OptionLists, TheEditorOfAStoredRecordKeepsItsChoices) {
    // The editing id marks the form as that of a stored record. A preset would be noticed, because
    // it would replace Offline with Active.
    servers.set_editing_server_id(4);
    servers.set_server_environment("Test");
    servers.set_server_status("Offline");
    sites.set_editing_site_id(6'000'000'000);
    sites.set_site_environment("Local");
    ASSERT_TRUE(refresh_option_lists(window, settings, sites, servers, store).has_value());
    EXPECT_EQ(servers.server_environment(), QStringLiteral("Test"));
    EXPECT_EQ(servers.server_status(), QStringLiteral("Offline"));
    EXPECT_EQ(sites.site_environment(), QStringLiteral("Local"));
}

TEST_F(OptionLists, AFailedQueryKeepsWhatWasSetBeforeIt) {
    // The environments are set before the custom fields, whose query fails here: the five
    // environment choices are in place while the old field labels stay.
    run_sql("DROP TABLE server_custom_values; DROP TABLE server_custom_columns;");
    settings.set_custom_field_labels({"old"});
    const Status refreshed = refresh_option_lists(window, settings, sites, servers, store);
    ASSERT_FALSE(refreshed.has_value());
    EXPECT_TRUE(refreshed.error().is<errors::Database>());
    EXPECT_EQ(window.environment_choice_labels().size(), 5);
    EXPECT_EQ(settings.custom_field_labels(), QStringList{"old"});
}

} // namespace
} // namespace norva::ui
