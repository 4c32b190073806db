#include "ui/app/shell.hpp"

#include "support/fake_platform.hpp"
#include "support/temp_dir.hpp"
#include "ui/common/page.hpp"

#include <gtest/gtest.h>

namespace norva::ui {
namespace {

// The shell serves the window's navigation while it lives, and only then.
TEST(Shell, ServesTheWindowsNavigationWhileItLives) {
    Workspace workspace(open_memory_store().value());
    ui::AppWindowState window{nullptr};
    test::FakePlatform platform;
    {
        Shell shell(window, workspace, platform.services());
        window.navigate(ui::Page::Sites);
        EXPECT_EQ(window.current_page(), ui::Page::Sites);
    }
    EXPECT_FALSE(window.has_navigator());
    window.navigate(ui::Page::Settings);
    EXPECT_EQ(window.current_page(), ui::Page::Sites) << "no shell, no page change";
}

TEST(Shell, AStoreThatCanOnlyBeReadIsSaidAtOnce) {
    test::TempDir folder;
    ASSERT_TRUE(open_store_in(folder.path()).has_value());
    // What SQLite falls back to for a file the user may not write.
    Result<sql::Db> read_only =
        sql::Db::open((folder.path() / "norva.db").string(), sql::kOpenReadOnly);
    ASSERT_TRUE(read_only.has_value());
    Workspace workspace(Store(folder.path() / "norva.db", std::move(*read_only)));
    ASSERT_TRUE(workspace.store().is_read_only());
    ui::AppWindowState window{nullptr};
    test::FakePlatform platform;
    Shell shell(window, workspace, platform.services());
    ASSERT_TRUE(shell.load().has_value());
    EXPECT_EQ(window.status_text(), kReadOnlyStoreMessage);
    EXPECT_TRUE(window.status_is_error());
    EXPECT_TRUE(window.store_read_only()) << "the notice shows";

    // The demo's store can be written; the user's file is read-only again once back.
    shell.workspace_controller().open_demo();
    ASSERT_TRUE(window.demo_active());
    EXPECT_FALSE(window.store_read_only());
    shell.workspace_controller().exit_demo();
    EXPECT_TRUE(window.store_read_only());
}

TEST(Shell, AWritableStoreLoadsWithAnEmptyStatusLine) {
    Workspace workspace(open_memory_store().value());
    ASSERT_FALSE(workspace.store().is_read_only());
    ui::AppWindowState window{nullptr};
    test::FakePlatform platform;
    Shell shell(window, workspace, platform.services());
    ASSERT_TRUE(shell.load().has_value());
    EXPECT_EQ(window.status_text(), QString());
    EXPECT_FALSE(window.store_read_only());
}

} // namespace
} // namespace norva::ui
