#include "ui/app/shell.hpp"

#include "support/fake_platform.hpp"
#include "ui/common/page.hpp"
#include "ui/common/workspace.hpp"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>
#include <string_view>

namespace norva::ui {
namespace {

using std::chrono::milliseconds;

void write(Store& store, std::string_view sql) {
    const Status ran = store.db().exec(std::string(sql));
    ASSERT_TRUE(ran.has_value()) << error_structured(ran.error());
}

constexpr std::string_view kAddServer =
    "INSERT INTO server_records (name, purpose, ip_address, ports) "
    "VALUES ('db-07', 'db', '10.0.0.7', '22')";

// The watch looks through the timers it is given, and tells a write once, at its next look,
// whoever made it; a look that finds nothing new says nothing, and a switch of store is no
// write.
TEST(StoreWatch, TellsAWriteOnceAtItsNextLook) {
    test::ManualTimers timers;
    Workspace workspace(open_memory_store().value());
    const std::unique_ptr<Timer> watch = workspace.watch_store(timers);
    QSignalSpy changed(&workspace, &Workspace::store_changed);
    QSignalSpy looked(&workspace, &Workspace::store_looked_at);

    timers.advance(kStoreWatchInterval);
    EXPECT_EQ(changed.count(), 0) << "nothing written yet";
    write(workspace.store(), kAddServer);
    timers.advance(kStoreWatchInterval - milliseconds(1));
    EXPECT_EQ(changed.count(), 0) << "not before the next look";
    timers.advance(milliseconds(1));
    EXPECT_EQ(changed.count(), 1);
    timers.advance(kStoreWatchInterval * 3);
    EXPECT_EQ(changed.count(), 1) << "told once";
    EXPECT_EQ(looked.count(), 5);

    ASSERT_TRUE(workspace.open_demo(open_memory_store().value()));
    timers.advance(kStoreWatchInterval);
    EXPECT_EQ(changed.count(), 1) << "the switch is said by store_switched";
    write(workspace.store(), kAddServer);
    timers.advance(kStoreWatchInterval);
    EXPECT_EQ(changed.count(), 2) << "the demo's store is watched in its turn";
}

/// The shell over a store of its own, its timers moved by hand.
class FollowingTheStore : public testing::Test {
  protected:
    Workspace workspace{open_memory_store().value()};
    AppWindowState window{nullptr};
    test::FakePlatform platform;
    Shell shell{window, workspace, platform.services()};
};

// The sidebar's late count follows a write made anywhere, without the Due page being
// opened, at the watch's next look: the watch runs on the window's timers.
TEST_F(FollowingTheStore, TheLateCountFollowsAWriteAtTheNextLook) {
    shell.due().set_today_source([] { return std::string("2026-12-31"); });
    platform.timers.advance(kStoreWatchInterval);
    const int before = shell.due().overdue_count();
    write(workspace.store(), "INSERT INTO work_items (title, kind, status, priority, due_at) "
                             "VALUES ('Renew', 'task', 'inbox', 'P2', '2026-12-01')");
    EXPECT_EQ(shell.due().overdue_count(), before);
    platform.timers.advance(kStoreWatchInterval);
    EXPECT_EQ(shell.due().overdue_count(), before + 1);
}

// The Work editor's server choices follow a server written elsewhere while the page shows.
TEST_F(FollowingTheStore, TheWorkEditorsServersFollowAWriteAtTheNextLook) {
    window.navigate(Page::Work);
    shell.work().blank_editor();
    const auto offered = [this] {
        QStringList labels;
        for (const WorkScopeChoice& choice : shell.work().work_server_choices_list())
            labels.append(choice.label);
        return labels;
    };
    EXPECT_FALSE(offered().contains(QStringLiteral("db-07 · 10.0.0.7")));
    write(workspace.store(), kAddServer);
    platform.timers.advance(kStoreWatchInterval);
    EXPECT_TRUE(offered().contains(QStringLiteral("db-07 · 10.0.0.7")))
        << offered().join(", ").toStdString();
}

} // namespace
} // namespace norva::ui
