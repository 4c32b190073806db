/*
 * Checks what the guide's actions do to the rest of the window. Each test calls the guide and
 * reads the outcome from the window state, the servers area or the import controller, which hang
 * off the one shell. Where an action should change the page and hide the guide, the test first
 * sets another page and shows the guide, so neither result can be there already.
 */
#include "servers/servers_test_fixture.hpp"

#include "ui/common/page.hpp"

#include <gtest/gtest.h>

namespace norva::ui {
namespace {

class GuideActions : public test::ServersShell {
  protected:
    GuideController& guide() { return shell.guide(); }
    ImportController& import() { return shell.import_controller(); }
};

TEST_F(GuideActions, OpenAndCloseFollowTheWindowsFlag) {
    guide().open_guide();
    EXPECT_TRUE(window.show_guide());
    guide().close_guide();
    EXPECT_FALSE(window.show_guide());
}

TEST_F(GuideActions, AddFirstServerOpensTheEditorOnTheServersPage) {
    window.set_current_page(ui::Page::Settings);
    window.set_show_guide(true);
    guide().add_first_server();
    EXPECT_EQ(window.current_page(), ui::Page::Servers);
    EXPECT_TRUE(servers_area.show_server_editor());
    EXPECT_FALSE(window.show_guide());
}

TEST_F(GuideActions, ImportATableOpensAFreshServersImport) {
    // What an earlier sites import left behind.
    import().open_import_dialog(true);
    import().set_site_default_tags(QStringLiteral("typed"));
    import().set_server_default_ports(QStringLiteral("typed"));
    import().set_import_file_path(QStringLiteral("/tmp/sites.csv"));
    import().run_import(); // refused: nothing loaded
    // Makes sure the refused run left a status behind; otherwise the check for an empty status
    // further down would prove nothing. The dialog is closed next, so show_import() can be true
    // later only because import_table() opened it.
    ASSERT_EQ(import().import_status(), QStringLiteral("Load a file before importing"));
    import().close_import_dialog();
    window.set_current_page(ui::Page::Sites);
    window.set_show_guide(true);

    guide().import_table();
    EXPECT_EQ(window.current_page(), ui::Page::Servers);
    EXPECT_FALSE(window.show_guide());
    EXPECT_TRUE(import().show_import());
    EXPECT_FALSE(import().import_target_is_sites());
    EXPECT_EQ(import().server_default_ports(), QStringLiteral("443"))
        << "the servers' defaults start afresh";
    EXPECT_EQ(import().server_default_tags(), QStringLiteral("imported"));
    EXPECT_EQ(import().import_status(), QString());
    EXPECT_FALSE(import().import_loaded());
    EXPECT_EQ(import().import_file_path(), QString()) << "the path of the earlier import is gone";
}

} // namespace
} // namespace norva::ui
