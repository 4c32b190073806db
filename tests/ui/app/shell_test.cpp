#include "ui/app/shell.hpp"

#include "support/fake_platform.hpp"
#include "support/temp_dir.hpp"
#include "ui/common/page.hpp"

#include <QSignalSpy>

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

/// `servers` servers, named so that their sort by name is their order of insertion.
void add_servers(Workspace& workspace, int servers) {
    ASSERT_TRUE(workspace.store().db().run(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
        "INSERT INTO server_records (name, purpose, ip_address, ports) "
        "SELECT printf('web-%04d', i), 'Web', '10.0.' || (i / 250) || '.' || (i % 250 + 1), '22' "
        "FROM n",
        servers));
}

QStringList grid_names(ServersController& servers) {
    QStringList names;
    for (const ui::ServerRow& row : servers.server_rows_list())
        names.append(row.name);
    return names;
}

// The first frame gets only the rows a window has room for, counted as all of them; the rest
// follow after it, in place: rows inserted after those shown, which the view keeps.
TEST(Shell, TheFirstFrameGetsTheServerRowsItShowsAndTheRestFollowInPlace) {
    Workspace workspace(open_memory_store().value());
    add_servers(workspace, 1000);
    ui::AppWindowState window{nullptr};
    test::FakePlatform platform;
    Shell shell(window, workspace, platform.services());
    ASSERT_TRUE(shell.load_first_page().has_value());
    ServersController& servers = shell.servers();
    const QStringList first = grid_names(servers);
    ASSERT_GE(first.size(), 100) << "a tall window's rows";
    ASSERT_LT(first.size(), 1000);
    EXPECT_EQ(first.front(), "web-0001");
    EXPECT_EQ(servers.listed_server_count(), 1000);

    QSignalSpy resets(servers.server_rows(), &QAbstractItemModel::modelReset);
    QSignalSpy removals(servers.server_rows(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserts(servers.server_rows(), &QAbstractItemModel::rowsInserted);
    ASSERT_TRUE(shell.load_other_pages().has_value());
    const QStringList all = grid_names(servers);
    ASSERT_EQ(all.size(), 1000);
    EXPECT_EQ(all.mid(0, first.size()), first);
    EXPECT_EQ(all.back(), "web-1000");
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(removals.count(), 0);
    ASSERT_EQ(inserts.count(), 1);
    EXPECT_EQ(inserts.front().at(1).toInt(), first.size());
}

// Columns fitted on open are fitted to every row, not to the first screenful.
TEST(Shell, ColumnsFittedOnOpenSeeEveryServerRow) {
    Workspace workspace(open_memory_store().value());
    add_servers(workspace, 300);
    ASSERT_TRUE(workspace.store().db().exec(
        "UPDATE server_records SET purpose = 'A purpose far longer than any other in the list' "
        "WHERE name = 'web-0300'"));
    ASSERT_TRUE(workspace.store().db().exec(
        "INSERT OR REPLACE INTO app_settings (key, value) VALUES ('fit_columns_on_open', '1')"));
    ui::AppWindowState window{nullptr};
    test::FakePlatform platform;
    Shell shell(window, workspace, platform.services());
    ASSERT_TRUE(shell.load_first_page().has_value());
    ASSERT_TRUE(window.fit_columns_on_open());
    const QList<double> fitted_at_start = shell.servers().server_column_widths();
    ASSERT_TRUE(shell.load_other_pages().has_value());
    shell.servers().fit_columns_to_rows();
    EXPECT_EQ(fitted_at_start, shell.servers().server_column_widths());
}

} // namespace
} // namespace norva::ui
