#include "shell/shell.hpp"

#include "support/fake_platform.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

namespace norva::shell {
namespace {

// Every callback whose page exists reaches a controller; the others are listed so that a
// page that joins marks its callbacks served in the table.
TEST(Shell, EveryServedCallbackHasAReceiver) {
    Workspace workspace(open_memory_store().value());
    ui::AppWindowState window{nullptr};
    test::FakePlatform platform;
    Shell shell(window, workspace, platform.services());

    // The callbacks that wait for their pages, for the test log.
    const QStringList unreceived = window.unreceived_callbacks();
    RecordProperty("unreceived", unreceived.join(QLatin1Char(' ')).toStdString());
    for (const QString& name : ui::AppWindowCallbacks::served_callback_names())
        EXPECT_FALSE(unreceived.contains(name)) << name.toStdString() << " has no receiver";
    for (const QString& name : window.received_callbacks())
        EXPECT_TRUE(ui::AppWindowCallbacks::served_callback_names().contains(name))
            << name.toStdString() << " is received but marked as waiting for its page";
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
}

TEST(Shell, AWritableStoreLoadsWithAnEmptyStatusLine) {
    Workspace workspace(open_memory_store().value());
    ASSERT_FALSE(workspace.store().is_read_only());
    ui::AppWindowState window{nullptr};
    test::FakePlatform platform;
    Shell shell(window, workspace, platform.services());
    ASSERT_TRUE(shell.load().has_value());
    EXPECT_EQ(window.status_text(), QString());
}

} // namespace
} // namespace norva::shell
