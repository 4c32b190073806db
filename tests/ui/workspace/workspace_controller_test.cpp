/*
 * Checks the workspace actions of the window: moving between pages, opening, resetting and leaving
 * the demo, making backups and restoring them. The fixture holds a user store on disk with one
 * server and seeds the demo with a different one, so the server names tell which store is in use.
 * Backups and restores finish away from the calling code, so a test starts one, waits until it has
 * reported, and then looks at the status, the lists and the folder. Refused actions are checked
 * for what they say and for leaving the store as it was.
 */
#include "ui/app/shell.hpp"

#include "db/backups.hpp"
#include "db/options.hpp"
#include "db/restore.hpp"
#include "db/settings.hpp"
#include "servers/servers.hpp"
#include "support/fake_platform.hpp"
#include "support/read_refusal.hpp"
#include "support/recording_page.hpp"
#include "support/temp_dir.hpp"
#include "ui/common/page.hpp"

#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace norva::ui {
namespace {

namespace fs = std::filesystem;

// Keeps just the displayed texts, which is what the tests look for in the settings lists.
QStringList labels_of(const QList<ChoiceRow>& rows) {
    QStringList labels;
    for (const ChoiceRow& row : rows)
        labels.append(row.text);
    return labels;
}

class WorkspaceActions : public testing::Test {
  protected:
    // The five pages share one recorder. An entry is logged with its page number, as in "enter 4",
    // while a switch of store is expected just once as "switched", although the recorder is
    // registered five times.
    WorkspaceActions() {
        // A stand-in for the controllers of the pages other than Servers.
        for (int page : {1, 4, 5, 6, 7})
            shell.navigation().register_page(page, other_pages);
    }

    // These are the names the Servers page shows; server_names() reads them from the store. Tests
    // that check both see whether the page followed the store.
    QStringList grid_names() const {
        QStringList names;
        for (const ui::ServerRow& row : servers_area.server_rows_list())
            names.append(row.name);
        return names;
    }

    // Runs as the initializer of `workspace`, when few members exist yet, so it may use `temp` but
    // nothing declared after `workspace`. Its checks are EXPECT because it returns a value.
    Store open_user_store() {
        Result<Store> store = open_store_in(temp / "data");
        EXPECT_TRUE(store.has_value());
        ServerInput server;
        server.name = "user-db";
        server.ip_address = "10.0.0.9";
        server.ports = "22";
        server.environment = "Production";
        server.status = "Active";
        server.tags = {"core"};
        auto saved = save_server(*store, std::nullopt, server, std::nullopt);
        EXPECT_TRUE(saved.has_value()) << error_structured(saved.error());
        return std::move(*store);
    }

    // The shell calls this when the demo is opened and when it is reset. A call is counted even if
    // it then fails, and a failing one stops before it writes anything.
    Status seed(Store& demo) {
        ++seeds;
        if (fail_seed)
            return fail(invalid("seeding failed"));
        ServerInput server;
        server.name = "demo-web";
        server.ip_address = "192.0.2.10";
        server.ports = "443";
        server.environment = "Production";
        server.status = "Active";
        server.tags = {"core"};
        NORVA_CHECK(save_server(demo, std::nullopt, server, std::nullopt));
        if (refuse_demo_work) {
            // The refusal starts after the server is saved, so the seeding itself succeeds and the
            // trouble appears when a page reads its work. It is kept in a member so that it
            // outlasts this call and a test can lift it.
            work_refusal.emplace(demo.db(), "work_items");
            work_refusal->refuse_now();
        }
        return {};
    }

    /// Wait until the backup or restore under way has reported.
    void wait_for_copies() {
        // Waiting this way keeps handling events, which the window needs to take the result of the
        // copy. The limit of 20000 ms turns a copy that never reports into a failure instead of a
        // hang.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return !shell.workspace_controller().backup_running(); }, 20000));
    }

    // Writes to whichever store the workspace has in use now, without going through the Servers
    // page or its editor.
    void save_user_server(const std::string& name) {
        ServerInput server;
        server.name = name;
        server.ip_address = "10.0.0.30";
        server.ports = "22";
        server.environment = "Production";
        server.status = "Active";
        server.tags = {"core"};
        auto saved = save_server(workspace.store(), std::nullopt, server, std::nullopt);
        ASSERT_TRUE(saved.has_value()) << error_structured(saved.error());
    }

    std::vector<std::string> server_names() {
        std::vector<std::string> names;
        const std::vector<ServerRecord> servers = list_servers(workspace.store(), false).value();
        for (const ServerRecord& server : servers)
            names.push_back(server.name);
        return names;
    }

    test::TempDir temp;
    int seeds = 0;
    bool fail_seed = false;
    std::vector<std::string> calls;
    // open_user_store() needs `temp`, and the shell needs the workspace, window and platform, so
    // these members must keep their order.
    Workspace workspace{open_user_store()};
    ui::AppWindowState window{nullptr};
    test::FakePlatform platform;
    Shell shell{window, workspace, platform.services(), [this](Store& demo) { return seed(demo); }};
    ServersController& servers_area = shell.servers();
    test::RecordingPage other_pages{[this](std::string call) { calls.push_back(std::move(call)); }};
    bool refuse_demo_work = false;
    // Declared last and so destroyed first, while the workspace whose demo it acts on still
    // exists.
    std::optional<test::ReadRefusal> work_refusal;
};

struct NavigationCase {
    const char* name;
    int page;
    bool fit_servers;
    std::vector<std::string> calls;
};

// Found by GoogleTest through the argument's type, so a failure shows the case's name instead of
// the bytes of the struct.
void PrintTo(const NavigationCase& c, std::ostream* os) {
    *os << c.name;
}

class Navigate : public WorkspaceActions, public testing::WithParamInterface<NavigationCase> {};

TEST_P(Navigate, SwitchesThePageAndRunsItsEntryAction) {
    const NavigationCase& c = GetParam();
    window.set_fit_columns_on_open(c.fit_servers);
    // Starts away from the left edge, so that fitting the columns, which scrolls to 0, can be told
    // from leaving the grid alone.
    servers_area.set_server_grid_scroll_x(-40);
    window.set_status_text("Could not save");
    window.set_status_is_error(true);

    window.navigate(c.page);

    EXPECT_EQ(window.current_page(), c.page);
    EXPECT_EQ(calls, c.calls);
    // The Servers page's entry action fits the columns and scrolls back to the left edge.
    EXPECT_EQ(servers_area.server_grid_scroll_x(), c.page == 0 && c.fit_servers ? 0 : -40);
    EXPECT_EQ(window.status_text(), QString());
    EXPECT_TRUE(window.status_is_error()) << "only the text is cleared";
}

INSTANTIATE_TEST_SUITE_P(Pages, Navigate,
                         testing::Values(NavigationCase{"servers_fit", 0, true, {}},
                                         NavigationCase{"servers_as_saved", 0, false, {}},
                                         NavigationCase{"sites", 1, true, {"enter 1"}},
                                         NavigationCase{"settings", 2, true, {}},
                                         NavigationCase{"services", 4, false, {"enter 4"}},
                                         NavigationCase{"domains", 5, false, {"enter 5"}},
                                         NavigationCase{"businesses", 6, false, {"enter 6"}},
                                         NavigationCase{"connections", 7, false, {"enter 7"}},
                                         NavigationCase{"no_page", 3, true, {}}),
                         [](const testing::TestParamInfo<NavigationCase>& param_info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so the case names are written that way.
                             return std::string(param_info.param.name);
                         });

TEST_F(WorkspaceActions, DemoWorksOnItsOwnStoreAndExitBringsTheUserBack) {
    {
        // Stores theme 3 in the user's store. The window is set to 0 later, inside the demo, so
        // finding 3 after the exit proves that the preferences were read again.
        Preferences preferences = load_settings(workspace.store());
        preferences.theme_index = 3;
        ASSERT_TRUE(save_settings(workspace.store(), preferences).has_value());
    }
    shell.relationships().set_business_name(QStringLiteral("typed in the user's store"));
    // The demo opens on page 0, so starting from another page shows that the exit returns to where
    // the user was.
    window.set_current_page(2);

    shell.workspace_controller().open_demo();
    EXPECT_TRUE(window.demo_active());
    EXPECT_EQ(window.current_page(), 0);
    EXPECT_EQ(shell.relationships().business_name(), QString())
        << "the Relationships pages start afresh";
    EXPECT_EQ(window.status_text(),
              QStringLiteral("Demo workspace opened — real data is untouched"));
    EXPECT_EQ(server_names(), std::vector<std::string>{"demo-web"});
    EXPECT_EQ(grid_names(), QStringList{"demo-web"}) << "the Servers page shows the demo";
    EXPECT_TRUE(workspace.demo_open());
    EXPECT_EQ(calls, std::vector<std::string>{"switched"}) << "every other page rebuilds too";

    window.set_theme_index(0);
    shell.workspace_controller().exit_demo();
    EXPECT_FALSE(window.demo_active());
    EXPECT_EQ(window.current_page(), 2);
    EXPECT_EQ(window.status_text(), QStringLiteral("Returned to your workspace"));
    EXPECT_EQ(window.theme_index(), 3) << "the user's preferences are loaded again";
    EXPECT_EQ(server_names(), std::vector<std::string>{"user-db"});
    EXPECT_EQ(grid_names(), QStringList{"user-db"}) << "and the user's servers again after it";
    EXPECT_FALSE(workspace.demo_open());
}

// The switch has happened, and a page that could not read the new store says so after it.
TEST_F(WorkspaceActions, APageThatCannotBeRebuiltIsSaidAfterTheSwitch) {
    // Has to be set before the demo opens, because seed() reads it during the opening.
    refuse_demo_work = true;
    shell.workspace_controller().open_demo();
    EXPECT_TRUE(window.demo_active());
    EXPECT_TRUE(window.status_is_error());
    EXPECT_TRUE(window.status_text().startsWith(
        QStringLiteral("Demo workspace opened — real data is untouched. The page could not be "
                       "refreshed: ")))
        << window.status_text().toStdString();
    // Both steps are needed: the flag keeps the seeding of the reset from setting up a new
    // refusal, and lift() ends the one in force.
    refuse_demo_work = false;
    work_refusal->lift();
    shell.workspace_controller().reset_demo();
    EXPECT_EQ(window.status_text(), QStringLiteral("Demo reset"));
    EXPECT_FALSE(window.status_is_error());
}

TEST_F(WorkspaceActions, OpeningTheDemoTwiceDoesNothingTheSecondTime) {
    shell.workspace_controller().open_demo();
    // The text is emptied so that anything the second call reported would show.
    window.set_status_text("");
    shell.workspace_controller().open_demo();
    EXPECT_EQ(seeds, 1);
    EXPECT_EQ(window.status_text(), QString());
    shell.workspace_controller().exit_demo();
    // One exit is enough after two openings, because the second opening added nothing that has to
    // be undone.
    EXPECT_EQ(server_names(), std::vector<std::string>{"user-db"});
}

TEST_F(WorkspaceActions, AFailedSeedLeavesTheUserWorkspaceOpen) {
    fail_seed = true;
    shell.workspace_controller().open_demo();
    EXPECT_FALSE(window.demo_active());
    EXPECT_TRUE(window.status_is_error());
    // The reason returned by seed() reaches the status line word for word.
    EXPECT_EQ(window.status_text(), QStringLiteral("seeding failed"));
    EXPECT_EQ(server_names(), std::vector<std::string>{"user-db"});
}

TEST_F(WorkspaceActions, ResetAndExitOutsideTheDemoDoNothing) {
    window.set_status_text("kept");
    shell.workspace_controller().reset_demo();
    shell.workspace_controller().exit_demo();
    EXPECT_EQ(seeds, 0);
    EXPECT_EQ(window.status_text(), QStringLiteral("kept"));
    // Not even the pages are told: without a demo there is no switch, so nothing is rebuilt.
    EXPECT_TRUE(calls.empty());
}

TEST_F(WorkspaceActions, ResetRefillsTheDemo) {
    shell.workspace_controller().open_demo();
    // Drops the "switched" logged by the opening, so the one found below belongs to the reset.
    calls.clear();
    shell.workspace_controller().reset_demo();
    // One seeding for the opening and one for the reset.
    EXPECT_EQ(seeds, 2);
    EXPECT_TRUE(window.demo_active());
    EXPECT_EQ(window.status_text(), QStringLiteral("Demo reset"));
    EXPECT_EQ(calls, std::vector<std::string>{"switched"});
}

// The number of copies is held between 1 and 30: a setting of 0 keeps 1, 45 keeps 30, and 3 is
// used as it is.
TEST_F(WorkspaceActions, BackupKeepsTheClampedNumberOfCopies) {
    const fs::path folder = backups_folder(temp / "data" / "norva.db");
    struct Case {
        int retention;
        std::size_t kept;
    };
    for (const Case c : {Case{0, 1}, Case{45, 30}, Case{3, 3}}) {
        SCOPED_TRACE(c.retention);
        fs::create_directories(folder);
        // The 35 old files and the new backup make 36, more than the upper limit, so each case has
        // copies to remove: 35 for a setting of 0, 6 for 45 and 33 for 3.
        for (int n = 1; n <= 35; ++n)
            test::write_file(folder / ("norva-backup-" + std::to_string(n) + ".db"), "old");
        shell.settings().set_backup_retention(c.retention);
        shell.workspace_controller().create_backup();
        wait_for_copies();
        ASSERT_FALSE(window.status_is_error()) << window.status_text().toStdString();
        EXPECT_TRUE(window.status_text().startsWith(QStringLiteral("Backup created: ")));
        std::size_t kept = 0;
        // Counts by file name, so other files in the folder do not matter.
        for (const auto& entry : fs::directory_iterator(folder))
            kept += is_backup_file_name(entry.path().filename().string()) ? 1 : 0;
        EXPECT_EQ(kept, c.kept);
        // Each case starts from an empty folder; otherwise the backup made in this one would be
        // counted in the next.
        fs::remove_all(folder);
    }
}

// The copy is made away from the window's thread: the action returns at once, the button waits
// for it, and the outcome is said when it is done.
TEST_F(WorkspaceActions, ABackupRunsAwayFromTheWindowAndReportsWhenDone) {
    WorkspaceController& area = shell.workspace_controller();
    area.create_backup();
    // The window takes the outcome only while events are handled, and none are before the wait
    // below. The backup therefore still counts as running here, however fast the copy was.
    EXPECT_TRUE(area.backup_running());
    EXPECT_FALSE(window.status_text().startsWith(QStringLiteral("Backup created: ")));
    area.create_backup(); // a second request while the first runs is not a second copy
    wait_for_copies();
    ASSERT_FALSE(window.status_is_error()) << window.status_text().toStdString();
    EXPECT_TRUE(window.status_text().startsWith(QStringLiteral("Backup created: ")));
    // A single row also shows that the second request was dropped and not queued behind the first.
    EXPECT_EQ(area.backup_rows_list().size(), 1) << "the restore list shows the new copy";
}

TEST_F(WorkspaceActions, CopiesCutOffEarlierAreRemovedAtStart) {
    const fs::path folder = backups_folder(temp / "data" / "norva.db");
    fs::create_directories(folder);
    test::write_file(folder / "norva-backup-5.db.partial", "half");
    test::write_file(folder / "norva-backup-5.db.partial-journal", "half");
    test::write_file(temp / "data" / "norva.db.restoring", "staged");
    test::write_file(folder / "norva-backup-4.db", "kept");
    // Creating a second controller over the same workspace stands for a new start of the program.
    // The checks follow at once, so the leftovers must be gone by the end of the constructor,
    // while the finished copy stays.
    WorkspaceController started(window, workspace, shell.navigation(), shell.settings(), {});
    EXPECT_FALSE(fs::exists(folder / "norva-backup-5.db.partial"));
    EXPECT_FALSE(fs::exists(folder / "norva-backup-5.db.partial-journal"));
    EXPECT_FALSE(fs::exists(temp / "data" / "norva.db.restoring"));
    EXPECT_TRUE(fs::exists(folder / "norva-backup-4.db"));
}

TEST_F(WorkspaceActions, ARestoreBringsBackTheBackupsRowsAndKeepsTheReplacedStore) {
    WorkspaceController& area = shell.workspace_controller();
    area.create_backup();
    wait_for_copies();
    // This server is newer than the backup, so it must disappear from the restored store and still
    // be found in the copy kept of the replaced one.
    save_user_server("after-backup");
    // The page and the open editor are set up to part ways: the restore keeps the current page but
    // empties the editor.
    window.set_current_page(2);
    servers_area.set_editing_server_id(1);

    area.open_restore();
    ASSERT_TRUE(area.restore_open());
    ASSERT_EQ(area.backup_rows_list().size(), 1);
    // Taken before the restore, which adds a second row to the list.
    const QString chosen = area.backup_rows_list().front().file_name;
    area.restore_backup(); // not asked yet: nothing happens
    EXPECT_FALSE(area.backup_running());
    area.set_restore_choice(chosen);
    area.ask_restore();
    ASSERT_TRUE(area.restore_confirming());
    EXPECT_TRUE(area.restore_question().contains(chosen)) << "the question names the backup";

    area.restore_backup();
    // Now that the question has been asked, the same call starts the restore.
    EXPECT_TRUE(area.backup_running());
    // Saved once the worker has copied the store, before the window takes the result (no event
    // is handled here): the copy of the replaced store must still hold it.
    const fs::path folder = backups_folder(temp / "data" / "norva.db");
    // Under its unfinished name until the swap begins.
    auto kept_written = [&] {
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            // Cutting the 8 characters of ".partial" leaves the name the copy will have when
            // finished, and that name tells a copy of the replaced store from an ordinary backup.
            if (name.ends_with(".db.partial") &&
                is_pre_restore_file_name(name.substr(0, name.size() - 8)))
                return true;
        }
        return false;
    };
    // Sleeps between looks instead of waiting with QTest, because handling events would let the
    // window finish the restore before the next save. At most 2000 looks of 10 ms give it about 20
    // seconds.
    for (int waited = 0; !kept_written() && waited < 2000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(kept_written());
    // This save falls between the worker's copy and the swap. The kept copy must be brought up to
    // date with it, or the user would lose the server without a trace.
    save_user_server("during-restore");
    wait_for_copies();

    ASSERT_FALSE(window.status_is_error()) << window.status_text().toStdString();
    EXPECT_TRUE(window.status_text().startsWith(QStringLiteral("Backup restored: ") + chosen))
        << window.status_text().toStdString();
    EXPECT_EQ(server_names(), std::vector<std::string>{"user-db"});
    EXPECT_EQ(grid_names(), QStringList{"user-db"}) << "the pages are read again";
    EXPECT_EQ(servers_area.editing_server_id(), 0) << "the editors start afresh";
    EXPECT_EQ(window.current_page(), 2);
    EXPECT_FALSE(area.restore_open());

    QList<BackupListRow> rows = area.backup_rows_list();
    // One row is the backup that was chosen and the other is the copy of the replaced store.
    ASSERT_EQ(rows.size(), 2);
    const auto kept = std::find_if(rows.begin(), rows.end(), [](const BackupListRow& row) {
        return row.kind_text == QStringLiteral("Before a restore");
    });
    ASSERT_NE(kept, rows.end());
    // Opens the kept copy as a store of its own, so its rows are checked and not just its presence
    // in the list.
    Result<Store> replaced = open_store_reader(backups_folder(temp / "data" / "norva.db") /
                                               kept->file_name.toStdString());
    ASSERT_TRUE(replaced.has_value());
    std::vector<std::string> replaced_names;
    const std::vector<ServerRecord> replaced_servers = list_servers(*replaced, false).value();
    for (const ServerRecord& server : replaced_servers)
        replaced_names.push_back(server.name);
    // All three servers are there: the one in the backup, the one saved after it and the one saved
    // while the restore ran.
    EXPECT_EQ(replaced_names,
              (std::vector<std::string>{"user-db", "after-backup", "during-restore"}));

    // The restored store is the one in use: it saves.
    save_user_server("after-restore");
    EXPECT_EQ(server_names(), (std::vector<std::string>{"user-db", "after-restore"}));
}

TEST_F(WorkspaceActions, ARefusedRestoreSaysWhyAndKeepsTheStore) {
    const fs::path folder = backups_folder(temp / "data" / "norva.db");
    fs::create_directories(folder);
    // The file has the name of a backup but is no database, so it can be chosen and asked for, and
    // the refusal comes when its content is looked at.
    test::write_file(folder / "norva-backup-5.db", std::string(4096, 'x'));
    WorkspaceController& area = shell.workspace_controller();
    area.open_restore();
    area.set_restore_choice(QStringLiteral("norva-backup-5.db"));
    area.ask_restore();
    area.restore_backup();
    wait_for_copies();
    EXPECT_TRUE(area.restore_open()) << "the dialog stays with its reason";
    EXPECT_FALSE(area.restore_confirming());
    EXPECT_EQ(area.restore_message(),
              QStringLiteral("Backup database is invalid: The file is not a NORVA store"));
    EXPECT_EQ(server_names(), std::vector<std::string>{"user-db"});
    EXPECT_EQ(area.backup_rows_list().size(), 1) << "no copy of the store was kept for it";
}

// Another program reading the store would go on with the replaced file: the restore waits for
// nothing, says why, and leaves the store and the folder as they were.
TEST_F(WorkspaceActions, ARestoreIsRefusedWhileAnotherProgramReadsTheStore) {
    WorkspaceController& area = shell.workspace_controller();
    area.create_backup();
    wait_for_copies();
    save_user_server("after-backup");
    // A separate connection to the same file plays the other program.
    auto reader = sql::Db::open((temp / "data" / "norva.db").string(), sql::kOpenReadOnly);
    ASSERT_TRUE(reader.has_value());
    // A statement part-way through its rows holds its read.
    auto reading = reader->prepare("SELECT name FROM sqlite_schema");
    ASSERT_TRUE(reading.has_value());
    // The step must return a row: a statement that had run to its end would hold no read, and the
    // restore would have nothing to be refused for.
    ASSERT_TRUE(reading->step().value_or(false));

    area.open_restore();
    area.set_restore_choice(area.backup_rows_list().front().file_name);
    area.ask_restore();
    area.restore_backup();
    wait_for_copies();
    EXPECT_EQ(
        area.restore_message(),
        QStringLiteral("Another program is using the workspace file; close it and try again"));
    EXPECT_TRUE(area.restore_open());
    // The server saved after the backup is still there, which shows that the old store is in use.
    EXPECT_EQ(server_names(), (std::vector<std::string>{"user-db", "after-backup"}));
    EXPECT_FALSE(fs::exists(temp / "data" / "norva.db.restoring"));
    EXPECT_EQ(area.backup_rows_list().size(), 1) << "no copy of the store was kept for it";
    // The folder is searched as well as the list, so a copy left under an unfinished name is found
    // too.
    for (const auto& entry : fs::directory_iterator(backups_folder(temp / "data" / "norva.db")))
        EXPECT_FALSE(entry.path().filename().string().starts_with("pre-restore-"))
            << entry.path().filename().string();
}

// The restored store is watched as the first was: a log removed after the restore is told (and
// with it the read-only notice), and a store that holds the file's lock holds it still.
TEST_F(WorkspaceActions, AfterARestoreALostLogIsToldAgain) {
    WorkspaceController& area = shell.workspace_controller();
    area.create_backup();
    wait_for_copies();
    int refused = 0;
    QObject::connect(&workspace, &Workspace::store_refused, [&refused] { ++refused; });
    // The second round restores over a store that was itself restored, so the watch has to be set
    // up after each restore and not just after the first.
    for (int restore = 0; restore < 2; ++restore) {
        SCOPED_TRACE(restore == 0 ? "first restore" : "second restore");
        area.open_restore();
        area.set_restore_choice(area.backup_rows_list().back().file_name);
        area.ask_restore();
        area.restore_backup();
        wait_for_copies();
        ASSERT_FALSE(window.status_is_error()) << window.status_text().toStdString();
        // The save writes to the restored store, so that there is a log to remove. It is synced
        // before the log goes.
        save_user_server("after-restore-" + std::to_string(restore));
        workspace.store().wait_until_synced();
        fs::remove(temp / "data" / "norva.db-wal");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The store is looked at on each try, so the test does not depend on when the
                // watch would next do so.
                workspace.look_at_store();
                // Exactly one more refusal is expected per round: 1 in total after the first and 2
                // after the second.
                return refused == restore + 1;
            },
            5000));
        EXPECT_NE(error_message(*workspace.store().refusal()).find("removed"), std::string::npos);
    }
}

// A backup can go between its choice and the restore (removed by hand, pruned by a newer
// backup): when it is asked for or once asked, the refusal names it, the list drops it, and the
// store and the folder stay as they were.
enum class BackupGoes { BeforeTheQuestion, AfterTheQuestion, Never };

// `goes` says at which point the test deletes the chosen backup, if it does.
struct GoneBackupCase {
    const char* name;
    BackupGoes goes;
};

void PrintTo(const GoneBackupCase& c, std::ostream* os) {
    *os << c.name;
}

class GoneBackup : public WorkspaceActions, public testing::WithParamInterface<GoneBackupCase> {};

// The three cases run the same steps and differ only in when the file is removed.
TEST_P(GoneBackup, IsRefusedByNameAndChangesNothing) {
    const BackupGoes goes = GetParam().goes;
    WorkspaceController& area = shell.workspace_controller();
    area.create_backup();
    wait_for_copies();
    // Tells the two outcomes apart: the server is gone after a restore and still there after a
    // refusal.
    save_user_server("after-backup");
    const fs::path folder = backups_folder(temp / "data" / "norva.db");
    area.open_restore();
    ASSERT_EQ(area.backup_rows_list().size(), 1);
    const QString chosen = area.backup_rows_list().front().file_name;
    area.set_restore_choice(chosen);
    // Built from the name before the file is removed, since the refusal also clears the choice.
    const QString refusal =
        QStringLiteral("The backup %1 is no longer in the backups folder").arg(chosen);

    if (goes == BackupGoes::BeforeTheQuestion)
        fs::remove(folder / chosen.toStdString());
    area.ask_restore();
    // A file already gone is noticed when the restore is asked for, so the question never comes
    // up. The call to restore_backup() below then has nothing confirmed to act on, and the message
    // of the first refusal stays.
    EXPECT_EQ(area.restore_confirming(), goes != BackupGoes::BeforeTheQuestion);
    if (goes == BackupGoes::AfterTheQuestion)
        fs::remove(folder / chosen.toStdString());
    area.restore_backup();
    wait_for_copies();

    if (goes == BackupGoes::Never) {
        // The case where the file stays proves that these steps do restore, so the refusals in the
        // other two come from the missing file.
        EXPECT_FALSE(area.restore_open());
        EXPECT_EQ(server_names(), std::vector<std::string>{"user-db"});
        return;
    }
    EXPECT_EQ(area.restore_message(), refusal);
    EXPECT_TRUE(area.restore_open()) << "the dialog stays with its reason";
    EXPECT_FALSE(area.restore_confirming());
    EXPECT_EQ(area.restore_choice(), QString());
    EXPECT_TRUE(area.backup_rows_list().isEmpty()) << "the list follows the folder";
    EXPECT_FALSE(window.status_is_error()) << "the window's status line is not the dialog's";
    EXPECT_EQ(server_names(), (std::vector<std::string>{"user-db", "after-backup"}));
    EXPECT_FALSE(fs::exists(temp / "data" / "norva.db.restoring"));
    // The only backup was deleted by the test itself, so the folder should be empty, and any file
    // found was left by the refused restore.
    for (const auto& entry : fs::directory_iterator(folder))
        ADD_FAILURE() << entry.path().filename().string() << " left for a refused restore";
}

// The first argument, a prefix for the test names, is left empty, so they begin with the fixture's
// name.
INSTANTIATE_TEST_SUITE_P(
    , GoneBackup,
    testing::Values(GoneBackupCase{"removed_before_the_question", BackupGoes::BeforeTheQuestion},
                    GoneBackupCase{"removed_once_asked", BackupGoes::AfterTheQuestion},
                    GoneBackupCase{"still_there", BackupGoes::Never}),
    [](const testing::TestParamInfo<GoneBackupCase>& param_info) {
        return std::string(param_info.param.name);
    });

TEST_F(WorkspaceActions, OnlyAListedBackupCanBeAskedFor) {
    WorkspaceController& area = shell.workspace_controller();
    area.open_restore();
    // A path that leads out of the backups folder is never in the list. Asking for it brings up no
    // question and clears the choice.
    area.set_restore_choice(QStringLiteral("../norva.db"));
    area.ask_restore();
    EXPECT_FALSE(area.restore_confirming());
    EXPECT_EQ(area.restore_choice(), QString());
}

TEST_F(WorkspaceActions, TheDemoHasNoRestore) {
    shell.workspace_controller().open_demo();
    shell.workspace_controller().open_restore();
    // No dialog opens in the demo, so none of the later restore steps can be reached from there.
    EXPECT_FALSE(shell.workspace_controller().restore_open());
}

TEST_F(WorkspaceActions, TheDemoMakesNoBackups) {
    shell.workspace_controller().open_demo();
    // The request is refused with an error at once, so there is no copy to wait for.
    shell.workspace_controller().create_backup();
    EXPECT_TRUE(window.status_is_error());
    EXPECT_EQ(window.status_text(), QStringLiteral("Demo workspaces do not create disk backups"));
}

TEST_F(WorkspaceActions, AnEditorLeftOnADemoServerCannotSaveOverTheUsersServer) {
    // The user's server and the first demo server share the id 1.
    const std::int64_t user_id = list_servers(workspace.store(), false).value().front().id;
    shell.workspace_controller().open_demo();
    const std::int64_t demo_id = list_servers(workspace.store(), false).value().front().id;
    // The equal ids give the test its point: an editor that kept the demo's id would save over the
    // user's server. The test stops here if the two stores ever number their rows differently.
    ASSERT_EQ(demo_id, user_id);
    ASSERT_TRUE(shell.servers().open_record(ui::Page::Servers, demo_id).has_value());
    ASSERT_EQ(servers_area.editing_server_id(), demo_id);
    ASSERT_EQ(servers_area.server_name(), QStringLiteral("demo-web"));
    // Left unsaved, so the editor holds both an id and changed text when the demo is closed.
    servers_area.set_server_name("edited in the demo");

    shell.workspace_controller().exit_demo();
    // An id of 0 means that the editor is on no stored server, so the next save adds one.
    EXPECT_EQ(servers_area.editing_server_id(), 0);
    EXPECT_EQ(servers_area.server_name(), QString());
    EXPECT_EQ(servers_area.server_ip_address(), QString());

    // Whatever the user then saves from the editor is a new server.
    servers_area.set_server_name("typed after exit");
    servers_area.set_server_ip_address("10.0.0.20");
    servers_area.set_server_tags("core");
    servers_area.save_server();
    ASSERT_FALSE(window.status_is_error()) << window.status_text().toStdString();
    // "user-db" keeps its name and a second server appears, so the save did not touch the first.
    EXPECT_EQ(server_names(), (std::vector<std::string>{"user-db", "typed after exit"}));
}

TEST_F(WorkspaceActions, EverySwitchEmptiesTheEditorsAndClosesIdBoundPopups) {
    // The order counts: reset and exit do nothing outside the demo, so opening has to come first
    // and the exit last.
    const std::vector<void (WorkspaceController::*)()> switches = {&WorkspaceController::open_demo,
                                                                   &WorkspaceController::reset_demo,
                                                                   &WorkspaceController::exit_demo};
    for (auto do_switch : switches) {
        // The state is filled in again for each switch, since the one before has just emptied it.
        servers_area.set_editing_server_id(1);
        servers_area.set_server_name("left open");
        window.set_edit_cell_column_index(2);
        window.set_edit_cell_record_id(1);
        window.set_edit_cell_text("cell");
        servers_area.set_pending_hide_server_id(1);
        shell.sites().set_pending_hide_site_id(1);
        (shell.workspace_controller().*do_switch)();
        EXPECT_EQ(servers_area.editing_server_id(), 0);
        EXPECT_EQ(servers_area.server_name(), QString());
        // The column goes back to -1 because 0 is a valid column, while for record ids 0 already
        // stands for none.
        EXPECT_EQ(window.edit_cell_column_index(), -1) << "the cell editor closes";
        EXPECT_EQ(window.edit_cell_record_id(), 0);
        EXPECT_EQ(window.edit_cell_text(), QString());
        EXPECT_EQ(servers_area.pending_hide_server_id(), 0);
        EXPECT_EQ(shell.sites().pending_hide_site_id(), 0);
    }
}

TEST_F(WorkspaceActions, ValueListsAndViewsFollowTheStoreInUse) {
    // Fills the lists from the user's store before anything is added to them.
    ASSERT_TRUE(shell.load().has_value());
    shell.settings().set_new_priority_option("Mine");
    shell.settings().add_priority_option();
    shell.settings().set_new_media_option("Radio");
    shell.settings().add_media_option();
    // Kept to compare the whole list after the exit, which also catches an entry that came over
    // from the demo.
    const QStringList user_priorities = labels_of(shell.settings().priority_options_list());
    ASSERT_TRUE(user_priorities.contains(QStringLiteral("Mine")));

    shell.workspace_controller().open_demo();
    EXPECT_FALSE(
        labels_of(shell.settings().priority_options_list()).contains(QStringLiteral("Mine")));
    EXPECT_FALSE(
        labels_of(shell.settings().media_options_list()).contains(QStringLiteral("Radio")));
    // Added through the settings page, unlike the next entry, so the two ways into the demo's list
    // are both followed through the reset.
    shell.settings().set_new_media_option("Demo only");
    shell.settings().add_media_option();
    // Written past the window: a reset reads the lists from the demo store again.
    ASSERT_TRUE(workspace.store()
                    .db()
                    .exec("INSERT INTO media_options (label, position) VALUES ('Seeded', 99)")
                    .has_value());
    shell.workspace_controller().reset_demo();
    EXPECT_TRUE(
        labels_of(shell.settings().media_options_list()).contains(QStringLiteral("Seeded")));
    // A reset seeds the demo again but keeps the entries added to its value lists, so this one is
    // still there.
    EXPECT_TRUE(
        labels_of(shell.settings().media_options_list()).contains(QStringLiteral("Demo only")));

    shell.workspace_controller().exit_demo();
    // The full list is compared, so its order must be the same as before the demo too.
    EXPECT_EQ(labels_of(shell.settings().priority_options_list()), user_priorities);
    EXPECT_TRUE(labels_of(shell.settings().media_options_list()).contains(QStringLiteral("Radio")));
    EXPECT_FALSE(
        labels_of(shell.settings().media_options_list()).contains(QStringLiteral("Demo only")));
    // The expected number is read from the store now in use, so the settings page must have gone
    // back to the user's projects as well.
    EXPECT_EQ(shell.settings().project_rows_list().size(),
              list_project_plans(workspace.store())->size());
}

} // namespace
} // namespace norva::ui
