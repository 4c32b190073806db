#include "ui/common/store_watch.hpp"

#include "import/import_connection.hpp"
#include "support/fake_platform.hpp"
#include "support/outside_write.hpp"
#include "support/store_notices.hpp"
#include "support/temp_dir.hpp"
#include "ui/app/shell.hpp"
#include "ui/common/page.hpp"
#include "ui/common/workspace.hpp"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <numeric>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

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

/// What a write of another program looks like: SQLite of another process, through Python's
/// own binding of it.
int write_from_another_process(const std::filesystem::path& file, std::string_view sql) {
    return QProcess::execute(QStringLiteral("/usr/bin/python3"),
                             {QStringLiteral("-c"),
                              QStringLiteral("import sqlite3, sys\n"
                                             "c = sqlite3.connect(sys.argv[1], timeout=5)\n"
                                             "c.executescript(sys.argv[2])\n"
                                             "c.close()\n"),
                              QString::fromStdString(file.string()),
                              QString::fromUtf8(sql.data(), sql.size())});
}

/// Where the store of a case lies.
enum class Kind { File, ReadOnlyFile, LinkedFile, Memory };

/// A workspace over a store, watched with timers moved by hand only.
struct WatchedStore {
    explicit WatchedStore(Kind kind) : workspace(open(kind, dir)) {}

    static Store open(Kind kind, const test::TempDir& dir) {
        if (kind == Kind::Memory)
            return open_memory_store().value();
        if (kind == Kind::LinkedFile) {
            // The data folder holds a link to a file in another folder, where SQLite keeps the
            // log.
            const std::filesystem::path elsewhere = dir.path() / "synced";
            { (void)open_store_in(elsewhere).value(); }
            std::filesystem::create_directory(dir.path() / "data");
            std::filesystem::create_symlink(elsewhere / kStoreFileName,
                                            dir.path() / "data" / kStoreFileName);
            return open_store_in(dir.path() / "data").value();
        }
        if (kind == Kind::ReadOnlyFile) {
            // Made first, then marked read-only for everyone: the window opens it for reading.
            { (void)open_store_in(dir.path()).value(); }
            std::filesystem::permissions(dir.path(),
                                         std::filesystem::perms::owner_write |
                                             std::filesystem::perms::group_write |
                                             std::filesystem::perms::others_write,
                                         std::filesystem::perm_options::remove);
        }
        return open_store_in(dir.path()).value();
    }
    ~WatchedStore() {
        std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
    }

    [[nodiscard]] std::filesystem::path file() const { return dir.path() / kStoreFileName; }

    test::TempDir dir;
    Workspace workspace;
    test::ManualTimers timers;
    StoreWatch watch{workspace, timers};
};

/// A write or a non-write, by one writer or another, and how often the watch must tell it.
struct WatchCase {
    const char* name;
    Kind kind;
    std::function<void(WatchedStore&)> act;
    int changes;
};

const std::vector<WatchCase>& watch_cases() {
    static const std::vector<WatchCase> cases = {
        {"this window's own write", Kind::File,
         [](WatchedStore& s) { write(s.workspace.store(), kAddServer); }, 1},
        {"another connection of this process", Kind::File,
         [](WatchedStore& s) {
             ASSERT_EQ(test::write_from_outside(s.file(), std::string(kAddServer)), 0);
         },
         1},
        {"another process", Kind::File,
         [](WatchedStore& s) { ASSERT_EQ(write_from_another_process(s.file(), kAddServer), 0); },
         1},
        // The checkpoint writes the file and empties the log: touches that bring no new data.
        {"another connection's write, then its checkpoint", Kind::File,
         [](WatchedStore& s) {
             ASSERT_EQ(test::write_from_outside(s.file(), std::string(kAddServer) +
                                                              "; PRAGMA wal_checkpoint(TRUNCATE)"),
                       0);
         },
         1},
        {"the file replaced by a restore, then written by another program", Kind::File,
         [](WatchedStore& s) {
             const std::filesystem::path staged = s.dir.path() / "norva.db.restoring";
             ASSERT_TRUE(s.workspace.store().db().run("VACUUM INTO ?", staged.string()));
             ASSERT_TRUE(s.workspace.store().release_file_for_replacement());
             std::filesystem::rename(staged, s.file());
             s.workspace.replace_store(open_store_in(s.dir.path()).value());
             ASSERT_EQ(write_from_another_process(s.file(), kAddServer), 0);
         },
         1},
        {"another program's write to a store reached through a link", Kind::LinkedFile,
         [](WatchedStore& s) {
             ASSERT_EQ(
                 write_from_another_process(s.dir.path() / "synced" / kStoreFileName, kAddServer),
                 0);
         },
         1},
        {"the demo's own write", Kind::Memory,
         [](WatchedStore& s) { write(s.workspace.store(), kAddServer); }, 1},
        // The in-memory store lends its connection to an import's thread.
        {"an import into the demo, on its thread", Kind::Memory,
         [](WatchedStore& s) {
             const ImportConnection connection(s.workspace.store());
             std::thread import([&connection] {
                 const Result<int> ran = connection.run<int>(true, [](Store& store) -> Result<int> {
                     NORVA_CHECK(store.db().exec(std::string(kAddServer)));
                     NORVA_CHECK(store.db().exec(std::string(kAddServer)));
                     return 2;
                 });
                 EXPECT_TRUE(ran.has_value());
             });
             import.join();
         },
         1},
        {"this window's transaction that writes nothing", Kind::File,
         [](WatchedStore& s) {
             write(s.workspace.store(), "BEGIN IMMEDIATE; "
                                        "UPDATE server_records SET name = name WHERE 0; COMMIT");
         },
         0},
        {"another program's transaction that writes nothing", Kind::File,
         [](WatchedStore& s) {
             ASSERT_EQ(write_from_another_process(s.file(), "BEGIN IMMEDIATE; COMMIT"), 0);
         },
         0},
        {"the demo's transaction that writes nothing", Kind::Memory,
         [](WatchedStore& s) { write(s.workspace.store(), "BEGIN IMMEDIATE; COMMIT"); }, 0},
        {"a read-only store written by another program", Kind::ReadOnlyFile,
         [](WatchedStore& s) {
             ASSERT_TRUE(s.workspace.store().is_read_only());
             ASSERT_EQ(test::write_from_outside(s.file(), std::string(kAddServer)), 0);
         },
         1},
        {"a read-only store's refused write", Kind::ReadOnlyFile,
         [](WatchedStore& s) {
             EXPECT_FALSE(s.workspace.store().db().exec(std::string(kAddServer)).has_value());
         },
         0},
    };
    return cases;
}

// Every writer's commit is told once, without a timer of the window's moving: the store's own
// connection tells of its commits, the system of any other connection's writes to the files,
// and the data version tells which touches were writes. Looks after a touch that showed no
// new data change nothing then.
TEST(StoreWatch, TellsEachWriterOnceAndNoWriteNever) {
    const milliseconds settle_looks =
        std::accumulate(std::begin(kSettleLooks), std::end(kSettleLooks), milliseconds(0));
    for (const WatchCase& c : watch_cases()) {
        SCOPED_TRACE(c.name);
        WatchedStore s(c.kind);
        // What opening the store touched is told before the case begins.
        QTest::qWait(100);
        s.timers.advance(settle_looks);
        // The one timer that runs is the day's, set to the next midnight: nothing looks at the
        // store on a beat.
        const auto running = s.timers.only_running();
        ASSERT_TRUE(running.has_value());
        EXPECT_GT(running->interval, kUnwatchedStoreLookInterval);

        QSignalSpy changed(&s.workspace, &Workspace::store_changed);
        const milliseconds before = s.timers.now();
        c.act(s);
        if (c.changes > 0) {
            EXPECT_TRUE(changed.wait(5000));
        }
        QTest::qWait(200);
        EXPECT_EQ(s.timers.now(), before) << "told with no timer moved";
        s.timers.advance(settle_looks);
        QTest::qWait(50);
        EXPECT_EQ(changed.count(), c.changes);
    }
}

// A touch while another connection holds the write lock is looked at again for as long as the
// writer works, since what it writes is published only at the end of its commit; once nobody
// writes, nothing looks again.
TEST(StoreWatch, LooksAgainOnlyWhileAnotherWriterIsAtWork) {
    WatchedStore s(Kind::File);
    QTest::qWait(100);
    s.timers.advance(
        std::accumulate(std::begin(kSettleLooks), std::end(kSettleLooks), milliseconds(0)));
    ASSERT_EQ(s.timers.pending(), 1U) << "the day's timer alone";
    sql::Db other = sql::Db::open(s.file().string(), sql::kOpenReadWrite).value();
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
    QSignalSpy changed(&s.workspace, &Workspace::store_changed);
    // What the writer's first write to the log looks like from outside.
    const std::filesystem::path log = write_ahead_log_path(s.workspace.store().db());
    std::filesystem::last_write_time(log, std::filesystem::file_time_type::clock::now());
    QTest::qWait(100);
    EXPECT_EQ(s.timers.pending(), 2U) << "a look to come while the writer works";
    s.timers.advance(std::chrono::seconds(10));
    EXPECT_EQ(s.timers.pending(), 2U);
    EXPECT_EQ(changed.count(), 0);

    ASSERT_TRUE(other.exec("INSERT INTO sites (name, url) VALUES ('Docs', 'https://docs.example');"
                           "COMMIT"));
    EXPECT_TRUE(changed.wait(5000));
    QTest::qWait(100);
    EXPECT_EQ(s.timers.pending(), 1U) << "no writer at work: nothing more to look at";
    EXPECT_EQ(changed.count(), 1);
}

struct RefusalCase {
    const char* name;
    Kind kind;
    std::function<void(WatchedStore&)> lose;
};

// A store that stops taking writes is told once, as soon as it stops, with no timer of the
// window's moved: by the thread that finds the log lost, or by the write that found the store
// unusable. Writes refused after it tell nothing more.
TEST(StoreWatch, TellsARefusalOnceAsSoonAsItComes) {
    const std::vector<RefusalCase> cases = {
        {"the log removed by another program", Kind::File,
         [](WatchedStore& s) {
             write(s.workspace.store(), kAddServer);
             s.workspace.store().wait_until_synced();
             std::filesystem::remove(write_ahead_log_path(s.workspace.store().db()));
         }},
        {"a write that finds the store damaged", Kind::Memory,
         [](WatchedStore& s) {
             s.workspace.store().db().write_gate()->refuse(sql::misuse("the file is damaged"));
         }},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        WatchedStore s(c.kind);
        QSignalSpy refused(&s.workspace, &Workspace::store_refused);
        c.lose(s);
        EXPECT_TRUE(refused.wait(5000));
        EXPECT_FALSE(s.workspace.store().db().exec(std::string(kAddServer)).has_value());
        QTest::qWait(100);
        EXPECT_EQ(refused.count(), 1);
    }
}

// The demo's store is watched in its turn, and the user's again after it; a switch of store
// is no write.
TEST(StoreWatch, FollowsTheStoreInUse) {
    WatchedStore s(Kind::File);
    QTest::qWait(100);
    QSignalSpy changed(&s.workspace, &Workspace::store_changed);
    ASSERT_TRUE(s.workspace.open_demo(open_memory_store().value()));
    write(s.workspace.store(), kAddServer);
    EXPECT_TRUE(test::wait_for_store_change(s.workspace));
    ASSERT_TRUE(s.workspace.exit_demo());
    QTest::qWait(100);
    EXPECT_EQ(changed.count(), 1) << "the switches are said by store_switched";
    ASSERT_EQ(test::write_from_outside(s.file(), std::string(kAddServer)), 0);
    EXPECT_TRUE(test::wait_for_store_change(s.workspace));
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
// opened, once the watch has word of it.
TEST_F(FollowingTheStore, TheLateCountFollowsAWrite) {
    shell.due().set_today_source([] { return std::string("2026-12-31"); });
    test::deliver_queued_notices();
    const int before = shell.due().overdue_count();
    write(workspace.store(), "INSERT INTO work_items (title, kind, status, priority, due_at) "
                             "VALUES ('Renew', 'task', 'inbox', 'P2', '2026-12-01')");
    EXPECT_EQ(shell.due().overdue_count(), before) << "told after the commit, not inside it";
    ASSERT_TRUE(test::wait_for_store_change(workspace));
    EXPECT_EQ(shell.due().overdue_count(), before + 1);
}

// The turn of the day alone, with nothing written, makes an item due tomorrow late, on the
// Due list and the Work page's cards alike.
TEST_F(FollowingTheStore, TheTurnOfTheDayReckonsTheDueDatesAgain) {
    std::string today = "2026-12-31";
    shell.due().set_today_source([&today] { return today; });
    shell.work().set_today_source([&today] { return today; });
    write(workspace.store(), "INSERT INTO work_items (title, kind, status, priority, due_at) "
                             "VALUES ('Renew', 'task', 'inbox', 'P2', '2026-12-31')");
    ASSERT_TRUE(test::wait_for_store_change(workspace));
    window.navigate(Page::Work);
    shell.work().set_work_table_view(false);
    ASSERT_TRUE(shell.work().refresh().has_value());
    const int before = shell.due().overdue_count();
    const auto renew_label = [this] {
        for (const WorkCardRow& card : shell.work().work_cards_list())
            if (card.title == QStringLiteral("Renew"))
                return card.due_label;
        return QStringLiteral("no card");
    };
    const QString label_before = renew_label();
    ASSERT_NE(label_before, QStringLiteral("no card"));
    today = "2027-01-01";
    emit workspace.day_turned();
    EXPECT_EQ(shell.due().overdue_count(), before + 1);
    EXPECT_NE(renew_label(), label_before);
}

// The Work editor's server choices follow a server written elsewhere while the page shows.
TEST_F(FollowingTheStore, TheWorkEditorsServersFollowAWrite) {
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
    ASSERT_TRUE(test::wait_for_store_change(workspace));
    EXPECT_TRUE(offered().contains(QStringLiteral("db-07 · 10.0.0.7")))
        << offered().join(", ").toStdString();
}

} // namespace
} // namespace norva::ui
