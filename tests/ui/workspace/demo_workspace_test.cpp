/*
 * Opens the demo through the shell with the real demo data and checks what the window then shows,
 * through reset and exit, and where preferences saved in the demo end up. The user's own store
 * starts empty in a temporary folder, so a row or a setting that leaks out of the demo is seen at
 * once after the exit.
 */
#include "ui/app/shell.hpp"

#include "demo/demo_servers.hpp"
#include "demo/demo_topology.hpp"
#include "support/fake_platform.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

namespace norva::ui {
namespace {

// The store is moved out of the result, which is why a failed opening is reported first.
Store open_empty_user_store(const test::TempDir& temp) {
    Result<Store> store = open_store_in(temp / "data");
    EXPECT_TRUE(store.has_value());
    return std::move(*store);
}

/// A shell over an empty user store whose demo is the real demo data, not a stand-in seeder.
struct DemoShell {
    // The folder comes first because opening the store needs it, and it is destroyed last.
    test::TempDir temp;
    Workspace workspace{open_empty_user_store(temp)};
    ui::AppWindowState window{nullptr};
    test::FakePlatform platform;
    Shell shell{window, workspace, platform.services(), seed_demo_topology};
};

// The demo workspace as the program opens it.
TEST(DemoWorkspace, OpensAndResetsWithItsFictionalEstate) {
    DemoShell demo;
    ui::AppWindowState& window = demo.window;
    Shell& shell = demo.shell;
    ServersController& servers_area = shell.servers();

    shell.workspace_controller().open_demo();
    ASSERT_TRUE(window.demo_active()) << window.status_text().toStdString();
    ASSERT_EQ(servers_area.server_rows_list().size(), 8);
    QStringList names;
    for (const ui::ServerRow& row : servers_area.server_rows_list())
        names.append(row.name);
    // Together with the size of 8 above, this checks the names themselves and not just their
    // number.
    for (const char* demo_name : kDemoServerNames)
        EXPECT_TRUE(names.contains(QString::fromUtf8(demo_name))) << demo_name;

    shell.workspace_controller().reset_demo();
    EXPECT_FALSE(window.status_is_error()) << window.status_text().toStdString();
    EXPECT_EQ(servers_area.server_rows_list().size(), 8);

    shell.workspace_controller().exit_demo();
    EXPECT_FALSE(window.demo_active());
    EXPECT_TRUE(servers_area.server_rows_list().isEmpty()) << "the user's store was never touched";
}

// A choice saved in the demo goes with it, so the message must not promise more than that.
TEST(DemoWorkspace, PreferencesSavedInTheDemoSayTheyStayThere) {
    DemoShell demo;
    ui::AppWindowState& window = demo.window;
    Shell& shell = demo.shell;

    shell.workspace_controller().open_demo();
    ASSERT_TRUE(window.demo_active()) << window.status_text().toStdString();
    // Any index but 0 would do: the user's store has no saved theme, so 0 after the exit shows
    // that its own setting is back.
    window.set_theme_index(4);
    shell.settings().save_preferences();
    EXPECT_FALSE(window.status_is_error());
    EXPECT_EQ(window.status_text(), QStringLiteral("Preferences saved in the demo workspace; your "
                                                   "own workspace keeps its own"));

    shell.workspace_controller().exit_demo();
    EXPECT_EQ(window.theme_index(), 0) << "the demo's choice reached the user's workspace";
    shell.settings().save_preferences();
    EXPECT_EQ(window.status_text(), QStringLiteral("Preferences saved"));
}

} // namespace
} // namespace norva::ui
