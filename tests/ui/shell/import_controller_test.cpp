/*
 * Tests the import of servers and sites from a table file by driving an ImportController through
 * the window's own calls: open the dialog, load a file, change the column mapping, run the import.
 * Files are read on another thread, so the fixture supplies a reader that can be held at a gate,
 * and the tests run the event loop until the result has arrived. The file dialogs give answers set
 * in advance. Results are checked in the window's state and in an in-memory store. A thread
 * through the tests is that a loaded table is dropped after a committed import, a reopened dialog
 * or a switch of store.
 */
#include "areas/ports_area_double.hpp"
#include "db/settings.hpp"
#include "import/read_import_file.hpp"
#include "inventory/inventory_controller.hpp"
#include "servers/servers.hpp"
#include "servers/servers_controller.hpp"
#include "shell/import_controller.hpp"
#include "shell/import_mapping.hpp"
#include "shell/navigation.hpp"
#include "shell/workspace.hpp"
#include "sites/sites.hpp"
#include "support/fake_platform.hpp"
#include "support/temp_dir.hpp"
#include "window/app_window_state.hpp"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace norva::shell {
namespace {

// The quotes keep "80, 443" in one cell in spite of its comma, and web-2 ends with an empty Tags
// cell. The mapping test depends on the two rows, the four columns and that empty cell.
const std::string kServersCsv = "Name,IP,Ports,Tags\n"
                                "web-1,10.0.0.1,443,web\n"
                                "web-2,10.0.0.2,\"80, 443\",\n";
const QString kLoadFirst = QStringLiteral("Load a file before importing");

// Answers at once with what the test has put into table or target. An empty optional means that
// the user cancelled, and both start out that way. The suggested file names are recorded in the
// order they were offered.
class FakeDialogs final : public ImportFileDialogs {
  public:
    std::optional<QString> choose_table() override { return table; }
    std::optional<QString> choose_csv_target(const QString& suggested_name) override {
        suggested.append(suggested_name);
        return target;
    }
    std::optional<QString> table;
    std::optional<QString> target;
    QStringList suggested;
};

/// Reads files as the program does, on whatever thread asks; a file whose name starts with
/// "slow" waits until the test opens the gate.
class GatedReader {
  public:
    // Called on the loader's thread. Waiting on the condition releases the mutex, so the test can
    // still call open() and threads() meanwhile. The lock is given up before the file is read, so
    // that a held read does not stop another one from finishing.
    ImportResult<ImportTable> read(const std::filesystem::path& path) {
        {
            std::unique_lock lock(m_mutex);
            m_threads.push_back(std::this_thread::get_id());
            if (path.filename().string().starts_with("slow"))
                m_opened.wait(lock, [this] { return m_open; });
        }
        ImportResult<ImportTable> table = read_import_file(path);
        // Raised only after the file has been read, so a count of 2 means that both reads are
        // over, though a result may still be on its way to the window.
        ++m_finished;
        return table;
    }
    // The gate never closes again, so a "slow" file read after this does not wait.
    void open() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_opened.notify_all();
    }
    int finished() const { return m_finished; }
    // Returns a copy made under the lock, so the caller can look through it while another read
    // adds its thread.
    std::vector<std::thread::id> threads() {
        std::lock_guard lock(m_mutex);
        return m_threads;
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
    // Atomic because finished() is polled from the test's thread without taking the mutex.
    std::atomic<int> m_finished = 0;
    std::vector<std::thread::id> m_threads;
};

// Puts an ImportController on a real window, workspace and Servers page; the file dialogs and the
// reader are the parts the tests control.
class ImportActions : public testing::Test {
  protected:
    ImportActions() {
        auto fake = std::make_unique<FakeDialogs>();
        // Taken before the fake is moved into the controller, which owns it from then on, so this
        // pointer is good only as long as the controller is.
        dialogs = fake.get();
        // The function holds its own shared reference to the reader, so a read still running while
        // the fixture is torn down does not lose it.
        auto loader = std::make_unique<ImportFileLoader>(
            [reader = reader](const std::filesystem::path& path) { return reader->read(path); },
            nullptr);
        controller = std::make_unique<ImportController>(window, workspace, servers, std::move(fake),
                                                        std::move(loader));
        // The fixture has no Sites page, so a counter takes the place of its rebuild.
        controller->set_sites_refresh([this]() -> Status {
            ++sites_refreshes;
            return {};
        });
    }
    // The destructor's body runs before any member is destroyed, so the reader is still there to
    // be opened.
    ~ImportActions() override {
        // A read left waiting would hold the thread pool at exit.
        reader->open();
    }

    QString write(const std::string& name, const std::string& bytes) {
        test::write_file(dir / name, bytes);
        return QString::fromStdString((dir / name).string());
    }

    /// Open the dialog for the kind and load `bytes` as a CSV file, waiting for the read.
    void open_and_load(bool sites, const std::string& bytes) {
        window.invoke_open_import_dialog(sites);
        // Neither name starts with "slow", so this load never waits at the gate.
        load(write(sites ? "sites.csv" : "servers.csv", bytes));
    }

    void load(const QString& path) {
        window.invoke_load_import_file(path);
        // Waits for loading to end, not for a table to be loaded, because a failed read ends
        // loading too. A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window.import_loading(); }, 10000));
    }

    std::vector<ServerRecord> stored_servers() {
        return list_servers(workspace.store(), false).value();
    }

    // One number for each column of the file, in file order: its place in the list of targets,
    // where 0 is Skip.
    std::vector<int> shown_targets() const {
        std::vector<int> targets;
        for (const ui::ImportColumnRow& row : window.import_mapping_rows_list())
            targets.push_back(row.target);
        return targets;
    }

    // The order of these members matters. Each one is built from those above it, and destruction
    // runs backwards, so the controller goes before the reader, the Servers page, the window and
    // the workspace.
    test::TempDir dir;
    Workspace workspace{open_memory_store().value()};
    ui::AppWindowState window{nullptr};
    Navigation navigation{window};
    test::FakePlatform platform;
    ui::PortsAreaDouble ports{nullptr};
    ClipboardController clipboard{window, platform.services(), ports};
    InventoryController inventory{window, workspace, platform.services(), clipboard};
    ServersController servers{window, workspace, navigation, inventory};
    std::shared_ptr<GatedReader> reader = std::make_shared<GatedReader>();
    FakeDialogs* dialogs = nullptr;
    std::unique_ptr<ImportController> controller;
    int sites_refreshes = 0;
};

TEST_F(ImportActions, AFileIsReadOffTheWindowThreadAndShownWithItsProposedMapping) {
    window.invoke_open_import_dialog(false);
    window.invoke_load_import_file(write("servers.csv", kServersCsv));
    // Checked before the test runs the event loop again, so the table has had no chance to be
    // shown.
    EXPECT_TRUE(window.import_loading()) << "the read is under way when the handler returns";
    EXPECT_FALSE(window.import_loaded());
    ASSERT_TRUE(QTest::qWaitFor([this] { return window.import_loaded(); }, 10000));

    EXPECT_FALSE(window.import_loading());
    ASSERT_EQ(reader->threads().size(), 1u);
    EXPECT_NE(reader->threads().front(), std::this_thread::get_id());
    EXPECT_EQ(window.import_row_count(), 2);
    EXPECT_EQ(window.import_column_count(), 4);
    // Nineteen places, numbered 0 to 18. That makes 19 the first number past the end, which the
    // test of refused imports uses.
    EXPECT_EQ(window.import_target_labels().size(), 19);
    const QList<ui::ImportColumnRow> rows = window.import_mapping_rows_list();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[1].header, "IP");
    EXPECT_EQ(rows[1].examples, "10.0.0.1 | 10.0.0.2");
    // Only web-1 has a tag: the empty cell of web-2 adds neither an example nor a separator.
    EXPECT_EQ(rows[3].examples, "web");
    // Name, IP, Ports and Tags are matched by their headers to places 1, 2, 3 and 7.
    EXPECT_EQ(shown_targets(), (std::vector<int>{1, 2, 3, 7}));
    EXPECT_EQ(window.import_status(), QString());
}

TEST_F(ImportActions, OnlyTheLatestReadIsShown) {
    window.invoke_open_import_dialog(false);
    // Held at the gate because of its name, so it is certain to be unfinished when the second file
    // is loaded.
    window.invoke_load_import_file(write("slow.csv", "Name,IP\nold,10.0.0.9\n"));
    load(write("servers.csv", kServersCsv));
    ASSERT_EQ(window.import_row_count(), 2);

    reader->open();
    // The old read must be over before the short wait below; otherwise the test would pass just
    // because no late result existed yet.
    ASSERT_TRUE(QTest::qWaitFor([this] { return reader->finished() == 2; }, 10000));
    QTest::qWait(50); // the superseded result would arrive now
    // The held file has 2 columns and 1 row and the shown one has 4 and 2, so these counts tell
    // which table is on screen.
    EXPECT_EQ(window.import_mapping_rows_list().size(), 4);
    EXPECT_EQ(window.import_row_count(), 2);
    EXPECT_FALSE(window.import_loading());
}

TEST_F(ImportActions, ReopeningTheDialogForgetsTheTableAndAnyReadUnderWay) {
    open_and_load(false, kServersCsv);
    window.invoke_load_import_file(write("slow.csv", "Name,IP\nold,10.0.0.9\n"));
    window.invoke_open_import_dialog(false);
    // Loading ends with the reopening itself, while the read is still held at the gate.
    EXPECT_FALSE(window.import_loading());
    reader->open();
    ASSERT_TRUE(QTest::qWaitFor([this] { return reader->finished() == 2; }, 10000));
    QTest::qWait(50);
    EXPECT_FALSE(window.import_loaded());

    // Even when something shows the flag again, the old table is gone.
    window.set_import_loaded(true);
    window.invoke_run_import();
    EXPECT_EQ(window.import_status(), kLoadFirst);
    EXPECT_TRUE(stored_servers().empty());
}

TEST_F(ImportActions, ACommittedImportClosesTheDialogAndCannotBeRunTwice) {
    // Turned on so that the import has a guide to close.
    window.set_show_guide(true);
    open_and_load(false, kServersCsv);
    window.invoke_run_import();

    EXPECT_EQ(window.status_text(), "Imported 2 servers");
    EXPECT_FALSE(window.status_is_error());
    EXPECT_FALSE(window.show_import());
    EXPECT_FALSE(window.import_loaded());
    EXPECT_FALSE(window.show_guide());
    EXPECT_EQ(servers.server_rows_list().size(), 2) << "the Servers page was rebuilt";

    // The table went with the commit, so a second run has nothing to import and the count below
    // stays at 2.
    window.invoke_run_import();
    EXPECT_EQ(window.import_status(), kLoadFirst);
    EXPECT_EQ(stored_servers().size(), 2u);
}

TEST_F(ImportActions, AFailedRebuildAfterTheImportIsReportedWithoutUndoingIt) {
    open_and_load(false, kServersCsv);
    // From now on every rebuild of the Servers page fails.
    ASSERT_TRUE(workspace.store()
                    .db()
                    .exec("INSERT INTO asset_context (resource_type, resource_id, data) "
                          "VALUES ('business', 999, '{\"unknown\":1}')")
                    .has_value());
    // The servers are committed before the page is rebuilt. The message therefore has two parts,
    // the import that succeeded and the refresh that did not, and the dialog closes as after any
    // other success.
    window.invoke_run_import();

    EXPECT_TRUE(window.status_is_error());
    EXPECT_TRUE(window.status_text().startsWith("Imported 2 servers. The list could not be "
                                                "refreshed: "))
        << window.status_text().toStdString();
    EXPECT_FALSE(window.show_import());
    EXPECT_FALSE(window.import_loaded());
    // The table is dropped even though the rebuild failed; if it were kept, running again could
    // import the same rows twice.
    window.invoke_run_import();
    EXPECT_EQ(stored_servers().size(), 2u);
}

TEST_F(ImportActions, ARefusedImportKeepsTheDialogAsItWas) {
    struct Case {
        const char* name;
        std::function<void(ui::AppWindowState&)> change;
        QString message;
    };
    // Each case changes a freshly loaded servers file so that the import is refused. An empty
    // message marks the case of which only the beginning is compared.
    const std::vector<Case> cases = {
        {"no address at all",
         [](ui::AppWindowState& w) {
             // Column 1 is IP and target 0 is Skip. The number in the default's name is the
             // target's place, 2 for the address and 3 for the ports, so blanking default 2 as
             // well leaves no source for an address.
             w.invoke_set_import_column_target(1, 0);
             w.set_import_default_2(QStringLiteral("  "));
         },
         "Import data is invalid: Map an IP Address column or set a default IP address"},
        {"both missing: the address is named",
         [](ui::AppWindowState& w) {
             w.invoke_set_import_column_target(1, 0);
             w.invoke_set_import_column_target(2, 0);
             w.set_import_default_3(QString());
         },
         "Import data is invalid: Map an IP Address column or set a default IP address"},
        {"no ports at all",
         [](ui::AppWindowState& w) {
             w.invoke_set_import_column_target(2, 0);
             w.set_import_default_3(QStringLiteral(" "));
         },
         "Import data is invalid: Map a Ports column or set default ports"},
        {"a place past the choice list",
         [](ui::AppWindowState& w) { w.invoke_set_import_column_target(3, 19); },
         "A column mapping is no longer valid"},
        {"a default the record check refuses",
         [](ui::AppWindowState& w) {
             // The mapping itself is fine here, since a default address is given. The refusal
             // comes later, when the records made from the rows are checked.
             w.invoke_set_import_column_target(1, 0);
             w.set_import_default_2(QStringLiteral("not-an-address"));
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening and loading again gives each case the proposed mapping and the standard
        // defaults, so nothing carries over from the case before.
        open_and_load(false, kServersCsv);
        c.change(window);
        // The rows as the user left them, choices included.
        const auto rows = window.import_mapping_rows_list();
        window.invoke_run_import();
        // The header counts as row 1, so the first server, web-1, is reported as Row 2.
        if (c.message.isEmpty())
            EXPECT_TRUE(window.import_status().startsWith("Import data is invalid: Row 2"))
                << window.import_status().toStdString();
        else
            EXPECT_EQ(window.import_status(), c.message);
        EXPECT_TRUE(window.show_import());
        EXPECT_TRUE(window.import_loaded());
        EXPECT_EQ(window.import_mapping_rows_list(), rows);
        // web-1 and web-2 share the bad default in the last case, but in none of them may even a
        // part of the file be stored.
        EXPECT_TRUE(stored_servers().empty());
    }
}

TEST_F(ImportActions, AutoMatchPutsTheProposalBackInTheStoredMappingToo) {
    open_and_load(false, kServersCsv);
    window.invoke_set_import_column_target(1, 0);
    window.invoke_set_import_column_target(3, 0);
    EXPECT_EQ(shown_targets(), (std::vector<int>{1, 0, 3, 0})) << "the rows show the choices";
    // An old message, put there to show that matching again also clears the status.
    window.set_import_status(QStringLiteral("an old message"));
    window.invoke_refresh_import_preview();
    EXPECT_EQ(window.import_status(), QString());
    EXPECT_EQ(shown_targets(), (std::vector<int>{1, 2, 3, 7}));

    // Running the import shows that the mapping behind the rows was restored too. If only the rows
    // had been put back, the Tags column would still be skipped and web-1 would not get its tag.
    window.invoke_run_import();
    const std::vector<ServerRecord> stored = stored_servers();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].ip_address, "10.0.0.1");
    EXPECT_EQ(stored[0].tags, std::vector<std::string>{"web"});
}

TEST_F(ImportActions, ColumnTargetsOutsideTheirRangeAreClampedOrIgnored) {
    open_and_load(false, kServersCsv);
    // Numbers that are too low are raised: column -4 and target -1 both become 0, so Name is
    // skipped and each server is named after its address. A column that is too high is ignored and
    // not lowered to the last one, which is 3.
    window.invoke_set_import_column_target(-4, -1); // column 0, Skip: names fall back
    window.invoke_set_import_column_target(4, 5);   // beyond the table: nothing
    window.invoke_run_import();
    const std::vector<ServerRecord> stored = stored_servers();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].name, "10.0.0.1");
    EXPECT_EQ(stored[1].status, "Active");
}

TEST_F(ImportActions, AFailedLoadKeepsTheTableLoadedBefore) {
    open_and_load(false, kServersCsv);
    const auto rows = window.import_mapping_rows_list();
    // This file was never written, so the read fails. The helper still returns, because loading
    // ends either way.
    load(QString::fromStdString((dir / "missing.csv").string()));
    EXPECT_EQ(window.import_status(), "Cannot read the selected file");
    EXPECT_TRUE(window.import_loaded());
    EXPECT_EQ(window.import_mapping_rows_list(), rows);
    load(QString());
    EXPECT_FALSE(window.import_status().isEmpty());

    // The failed loads left the first table usable as well as visible, and it can still be
    // imported.
    window.invoke_run_import();
    EXPECT_EQ(stored_servers().size(), 2u);
}

TEST_F(ImportActions, ASiteImportTakesTheSiteDefaultsAndRebuildsTheSitesPage) {
    // Title matches no site target and is proposed as Skip, the 0 in the list below. Portal has an
    // empty Status cell and so takes the default, while Docs brings its own.
    open_and_load(true, "Name,Title,URL,Status\n"
                        "Portal,x,https://portal.example.com,\n"
                        "Docs,y,https://docs.example.com,Retired\n");
    EXPECT_EQ(window.import_target_labels().size(), 7);
    EXPECT_EQ(shown_targets(), (std::vector<int>{1, 0, 2, 4}));
    window.invoke_run_import();

    EXPECT_EQ(window.status_text(), "Imported 2 sites");
    // Exactly one rebuild for the whole import, not one for each site.
    EXPECT_EQ(sites_refreshes, 1);
    EXPECT_FALSE(window.show_import());
    const std::vector<SiteRecord> sites = list_sites(workspace.store(), false).value();
    ASSERT_EQ(sites.size(), 2u);
    // The defaults differ by kind: sites get production in lower case and no tags, whereas servers
    // get Production and the tag imported.
    EXPECT_EQ(sites[0].environment, "production");
    EXPECT_EQ(sites[0].status, "Active");
    EXPECT_EQ(sites[1].status, "Retired");
    EXPECT_TRUE(sites[0].tags.empty());
}

TEST_F(ImportActions, AServerImportAfterASiteOpeningUsesTheServerDefaults) {
    window.invoke_open_import_dialog(true);
    // Both kinds use the same default fields. Without a reset on opening, this text would turn up
    // as the ports of the imported server, where 443 is expected.
    window.set_import_default_3(QStringLiteral("typed for sites"));
    // The guide and the Servers page open the dialog for servers the same way.
    open_and_load(false, "Name,IP\nweb-1,10.0.0.1\n");
    window.invoke_run_import();
    const std::vector<ServerRecord> stored = stored_servers();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].ports, "443");
    EXPECT_EQ(stored[0].tags, std::vector<std::string>{"imported"});
    EXPECT_EQ(stored[0].environment, "Production");
}

TEST_F(ImportActions, TheStoredDuplicatePolicyDecidesAboutKnownAddresses) {
    // The stored set is loaded and changed in one field, so that saving it leaves the other
    // preferences as they were.
    Preferences preferences = load_settings(workspace.store());
    preferences.import_duplicate_policy = DuplicatePolicy::SkipExisting;
    ASSERT_TRUE(save_settings(workspace.store(), preferences).has_value());
    // The window's copy of the preference is not what counts.
    window.set_import_duplicate_policy(0);
    open_and_load(false, kServersCsv);
    window.invoke_run_import();
    // The first import stores both servers. The second finds both addresses known and skips them,
    // which gives 0 imported and still 2 stored.
    open_and_load(false, kServersCsv);
    window.invoke_run_import();
    EXPECT_EQ(window.status_text(), "Imported 0 servers");
    EXPECT_EQ(stored_servers().size(), 2u);
}

TEST_F(ImportActions, ASwitchOfTheStoreForgetsTheTable) {
    open_and_load(false, kServersCsv);
    // Only the workspace is called here, so the controller has to learn of the switch by itself
    // and let go of the table.
    ASSERT_TRUE(workspace.open_demo(open_memory_store().value()));
    EXPECT_FALSE(window.import_loaded());
    // Forced back on to show that the table itself is gone and not just the window's flag for it.
    window.set_import_loaded(true);
    window.invoke_run_import();
    EXPECT_EQ(window.import_status(), kLoadFirst);
}

TEST_F(ImportActions, ChoosingAFileFillsThePathUnlessCancelled) {
    window.set_import_file_path(QStringLiteral("/earlier.csv"));
    // The fake has no table set yet, which counts as cancelled, so the earlier path has to stay.
    window.invoke_choose_import_file();
    EXPECT_EQ(window.import_file_path(), "/earlier.csv");
    dialogs->table = QStringLiteral("/home/me/servers.xlsx");
    window.invoke_choose_import_file();
    EXPECT_EQ(window.import_file_path(), "/home/me/servers.xlsx");
    EXPECT_FALSE(window.import_loading()) << "choosing loads nothing";
}

TEST_F(ImportActions, TemplatesAreSavedWhereTheUserSays) {
    struct Case {
        bool sites;
        const char* suggested;
        const char* message;
    };
    for (const Case& c : {Case{false, "norva-server-template.csv",
                               "Saved CSV template. Required columns: IP Address and Ports."},
                          Case{true, "norva-site-template.csv",
                               "Saved CSV template. Required columns: Name and URL."}}) {
        SCOPED_TRACE(c.suggested);
        // The kind of template follows from how the dialog was last opened, so it is opened again
        // for each case.
        window.invoke_open_import_dialog(c.sites);
        dialogs->target = QString::fromStdString((dir / c.suggested).string());
        window.invoke_save_import_template();
        EXPECT_EQ(dialogs->suggested.last(), c.suggested);
        EXPECT_EQ(window.status_text(), c.message);
        const std::string saved = test::read_file(dir / c.suggested);
        EXPECT_EQ(saved, std::string(c.sites ? site_import_template() : server_import_template()));
        EXPECT_TRUE(window.show_import()) << "the dialog stays as it was";
    }

    window.set_status_text(QStringLiteral("before"));
    // Without a target the save counts as cancelled and must not touch the status line.
    dialogs->target.reset();
    window.invoke_save_import_template();
    EXPECT_EQ(window.status_text(), "before") << "cancelled";

    // The folder does not exist, so the file cannot be created. The test asks only for some error
    // message, not for its wording.
    dialogs->target = QString::fromStdString((dir / "no-such-folder" / "t.csv").string());
    window.invoke_save_import_template();
    EXPECT_TRUE(window.status_is_error());
    EXPECT_FALSE(window.status_text().isEmpty());
}

} // namespace
} // namespace norva::shell
