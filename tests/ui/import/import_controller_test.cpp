/*
 * Drives the import dialog's controller as the window would: open the dialog, load a file, adjust
 * mapping or defaults, run, then compare the controller's properties, the window's status line and
 * the rows in the store. Reading and writing happen off the window thread, so the tests wait in
 * QTest::qWaitFor for results, and a reader that can be held shut keeps a load pending while
 * something else happens. A loaded table arms the import; reopening, another path, a failed load,
 * a committed import or a switch of store disarms it, after which a run only leaves the kLoadFirst
 * message. One test drives ImportFileLoader on its own, with a reader that throws.
 */
#include "import_actions_fixture.hpp"

#include "db/settings.hpp"
#include "support/inventory_fixture.hpp"

#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace norva::ui {
namespace {

using namespace test_import;

// Every default is edited before the dialog opens, so the expected values can only come from the
// reset. Both kinds are checked in both passes: opening for servers must reset the site defaults
// as well, and the other way round.
TEST_F(ImportActions, OpeningResetsTheDialogAndBothKindsDefaults) {
    struct Case {
        bool sites;
    };
    // The second pass opens a dialog that the first pass left open, so the reset must not depend
    // on it having been closed.
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.sites ? "sites" : "servers");
        import().set_import_status(QStringLiteral("Imported 3 rows"));
        import().set_import_loaded(true);
        import().set_import_file_path(QStringLiteral("/tmp/earlier.csv"));
        // The setters share one signature, so a single loop over member pointers edits all nine
        // defaults. A default added to the controller belongs in this list too: unedited, it would
        // match its expected value in the first pass even if opening did not reset it.
        for (auto set :
             {&ImportController::set_server_default_name,
              &ImportController::set_server_default_ip_address,
              &ImportController::set_server_default_ports,
              &ImportController::set_server_default_environment,
              &ImportController::set_server_default_status,
              &ImportController::set_server_default_tags,
              &ImportController::set_site_default_environment,
              &ImportController::set_site_default_status, &ImportController::set_site_default_tags})
            (import().*set)(QStringLiteral("edited"));
        import().open_import_dialog(c.sites);
        EXPECT_EQ(import().import_target_is_sites(), c.sites);
        EXPECT_EQ(import().import_status(), QString());
        EXPECT_FALSE(import().import_loaded());
        EXPECT_TRUE(import().show_import());
        EXPECT_EQ(import().import_file_path(), "/tmp/earlier.csv") << "the path stays";
        // Comparing whole lists shows all the fields at once when one differs. The server
        // environment is "Production" while the site one below is "production"; the case is part
        // of what is checked.
        EXPECT_EQ(
            (QStringList{import().server_default_name(), import().server_default_ip_address(),
                         import().server_default_ports(), import().server_default_environment(),
                         import().server_default_status(), import().server_default_tags()}),
            (QStringList{"", "", "443", "Production", "Active", "imported"}));
        EXPECT_EQ((QStringList{import().site_default_environment(), import().site_default_status(),
                               import().site_default_tags()}),
                  (QStringList{"production", "Active", ""}));
    }
}

TEST_F(ImportActions, CancelClosesTheDialogOnly) {
    // A table is loaded first, so there is something that cancelling could wrongly write.
    open_and_load(false, kServersCsv);
    import().close_import_dialog();
    EXPECT_FALSE(import().show_import());
    EXPECT_TRUE(stored_servers().empty());
}

// Follows one read from start to display: pending first, then delivered through the event loop,
// with the proposed mapping filled in for the user.
TEST_F(ImportActions, AFileIsReadOffTheWindowThreadAndShownWithItsProposedMapping) {
    import().open_import_dialog(false);
    start_load(write("servers.csv", kServersCsv));
    // These checks must come before the wait below, which processes events and so lets the result
    // in.
    EXPECT_TRUE(import().import_loading()) << "the read is under way when the handler returns";
    EXPECT_FALSE(import().import_loaded());
    // An ASSERT, because the checks after it mean nothing without a table.
    ASSERT_TRUE(QTest::qWaitFor([this] { return import().import_loaded(); }, 10000));

    EXPECT_FALSE(import().import_loading());
    // The size is asserted first because front() on an empty vector is undefined.
    ASSERT_EQ(reader->threads().size(), 1u);
    EXPECT_NE(reader->threads().front(), std::this_thread::get_id());
    EXPECT_EQ(import().import_row_count(), 2);
    // Without custom columns in the store the list has 8 fixed places (Skip to Tags), 10 suggested
    // fields and "New custom column": 8 + 10 + 1 = 19.
    EXPECT_EQ(import().import_target_labels().size(), 19);
    const QList<ui::ImportColumnRow> rows = import().import_mapping_rows_list();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[1].header, "IP");
    EXPECT_EQ(rows[1].examples, "10.0.0.1 | 10.0.0.2");
    EXPECT_EQ(rows[3].examples, "web");
    // Places in that list: 1 is Name, 2 IP Address, 3 Ports and 7 Tags.
    EXPECT_EQ(shown_targets(), (std::vector<int>{1, 2, 3, 7}));
    EXPECT_EQ(import().import_status(), QString());
}

// Two reads overlap and the older one ends last; its late result must not replace the newer table.
TEST_F(ImportActions, OnlyTheLatestReadIsShown) {
    import().open_import_dialog(false);
    // The reader holds this file until open() is called, so the next load starts and finishes
    // while this read is pending.
    start_load(write("slow.csv", "Name,IP\nold,10.0.0.9\n"));
    load(write("servers.csv", kServersCsv));
    ASSERT_EQ(import().import_row_count(), 2);

    reader->open();
    // Both reads are counted, so reaching 2 proves that the held one really ended and had its
    // chance to deliver.
    ASSERT_TRUE(QTest::qWaitFor([this] { return reader->finished() == 2; }, 10000));
    QTest::qWait(50); // the superseded result would arrive now
    // The slow file has 2 columns and 1 row, so 4 columns and 2 rows show that the newer table is
    // still there.
    EXPECT_EQ(import().import_mapping_rows_list().size(), 4);
    EXPECT_EQ(import().import_row_count(), 2);
    EXPECT_FALSE(import().import_loading());
}

TEST_F(ImportActions, ReopeningTheDialogForgetsTheTableAndAnyReadUnderWay) {
    open_and_load(false, kServersCsv);
    // This read starts on top of a loaded table, so reopening has two things to drop: the table
    // and the pending result.
    start_load(write("slow.csv", "Name,IP\nold,10.0.0.9\n"));
    import().open_import_dialog(false);
    // Checked before the reader is released: reopening itself must end the loading state, not the
    // end of the read.
    EXPECT_FALSE(import().import_loading());
    reader->open();
    ASSERT_TRUE(QTest::qWaitFor([this] { return reader->finished() == 2; }, 10000));
    QTest::qWait(50);
    EXPECT_FALSE(import().import_loaded());

    // Even when something shows the flag again, the old table is gone.
    import().set_import_loaded(true);
    // The run has to look at the table and not only at the flag, which anyone can set.
    run_import();
    EXPECT_EQ(import().import_status(), kLoadFirst);
    EXPECT_TRUE(stored_servers().empty());
}

TEST_F(ImportActions, ACommittedImportClosesTheDialogAndCannotBeRunTwice) {
    // Shown beforehand so that its closing by the import can be seen.
    window.set_show_guide(true);
    open_and_load(false, kServersCsv);
    run_import();

    EXPECT_EQ(window.status_text(), "Imported 2 rows: 2 added, 0 updated, 0 skipped as "
                                    "duplicates, 0 skipped as invalid");
    EXPECT_FALSE(window.status_is_error());
    EXPECT_FALSE(import().show_import());
    EXPECT_FALSE(import().import_loaded());
    EXPECT_FALSE(window.show_guide());
    EXPECT_EQ(servers.server_rows_list().size(), 2) << "the Servers page was rebuilt";

    // The status is what proves that the second run was refused: the count alone could also stay
    // at 2 if the same addresses were merged as duplicates.
    run_import();
    EXPECT_EQ(import().import_status(), kLoadFirst);
    EXPECT_EQ(stored_servers().size(), 2u);
}

// The write is committed before the Servers page is rebuilt, so a failing rebuild can only add to
// the report. The status keeps the counts and is marked as an error.
TEST_F(ImportActions, AFailedRebuildAfterTheImportIsReportedWithoutUndoingIt) {
    open_and_load(false, kServersCsv);
    // From now on every rebuild of the Servers page fails.
    ASSERT_TRUE(workspace.store()
                    .db()
                    .exec("INSERT INTO asset_context (resource_type, resource_id, data) "
                          "VALUES ('business', 999, '{\"unknown\":1}')")
                    .has_value());
    // The broken row goes in after the load and before the run, so the load is not affected and
    // only the rebuild afterwards meets it.
    run_import();

    EXPECT_TRUE(window.status_is_error());
    // Only the beginning is compared; the reason after the colon comes from the failed rebuild and
    // is not fixed here.
    EXPECT_TRUE(window.status_text().startsWith("Imported 2 rows: 2 added, 0 updated, 0 skipped "
                                                "as duplicates, 0 skipped as invalid. The list "
                                                "could not be refreshed: "))
        << window.status_text().toStdString();
    EXPECT_FALSE(import().show_import());
    EXPECT_FALSE(import().import_loaded());
    // The table is dropped although the rebuild failed, so pressing Import again cannot repeat a
    // write that is already in the store.
    run_import();
    EXPECT_EQ(stored_servers().size(), 2u);
}

// Each case spoils a freshly loaded table in one way and runs it. A refusal must leave the dialog
// open, the table loaded, the user's choices in place and the store empty, so that the user can
// correct the mapping and try again.
TEST_F(ImportActions, ARefusedImportKeepsTheDialogAsItWas) {
    struct Case {
        const char* name;
        std::function<void(ImportController&)> change;
        QString message;
    };
    // The mapping cases use column and place indexes counted from 0. The list offers places 0 to
    // 18, so 19 is the first one past its end and is refused when the import runs, with a message
    // of its own.
    const std::vector<Case> cases = {
        {"no address at all",
         [](ImportController& w) {
             // Column 1 holds the addresses and place 0 is Skip, so only the default is left to
             // supply one.
             w.set_import_column_target(1, 0);
             // A default of blanks counts as no default at all.
             w.set_server_default_ip_address(QStringLiteral("  "));
         },
         "Import data is invalid: Map an IP Address column or set a default IP address"},
        {"both missing: the address is named",
         [](ImportController& w) {
             w.set_import_column_target(1, 0);
             // Addresses and ports are both missing now, and the expected message fixes the order
             // of the checks: address before ports.
             w.set_import_column_target(2, 0);
             w.set_server_default_ports(QString());
         },
         "Import data is invalid: Map an IP Address column or set a default IP address"},
        {"no ports at all",
         [](ImportController& w) {
             w.set_import_column_target(2, 0);
             w.set_server_default_ports(QStringLiteral(" "));
         },
         "Import data is invalid: Map a Ports column or set default ports"},
        {"a place past the choice list",
         [](ImportController& w) { w.set_import_column_target(3, 19); },
         "A column mapping is no longer valid"},
        {"a default the record check refuses",
         [](ImportController& w) {
             // With the address column skipped, the default goes into every row. It is not blank,
             // so the mapping check passes and the record check refuses each row, hence "2 of 2
             // rows".
             w.set_import_column_target(1, 0);
             w.set_server_default_ip_address(QStringLiteral("not-an-address"));
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open_and_load(false, kServersCsv);
        c.change(import());
        // The rows as the user left them, choices included.
        const auto rows = import().import_mapping_rows_list();
        run_import();
        // An empty message marks the case whose text runs on after the part that is checked.
        if (c.message.isEmpty())
            EXPECT_TRUE(import().import_status().startsWith("2 of 2 rows cannot be imported"))
                << import().import_status().toStdString();
        else
            EXPECT_EQ(import().import_status(), c.message);
        EXPECT_TRUE(import().show_import());
        EXPECT_TRUE(import().import_loaded());
        // Compared with the rows taken after the change: a refusal must not put the proposed
        // mapping back over the user's choices.
        EXPECT_EQ(import().import_mapping_rows_list(), rows);
        EXPECT_TRUE(stored_servers().empty());
    }
}

TEST_F(ImportActions, AutoMatchPutsTheProposalBackInTheStoredMappingToo) {
    // Afterwards the address and tags columns are set to Skip, two choices whose loss would show
    // in the stored records.
    open_and_load(false, kServersCsv);
    import().set_import_column_target(1, 0);
    import().set_import_column_target(3, 0);
    EXPECT_EQ(shown_targets(), (std::vector<int>{1, 0, 3, 0})) << "the rows show the choices";
    import().set_import_status(QStringLiteral("an old message"));
    import().refresh_import_preview();
    EXPECT_EQ(import().import_status(), QString());
    // The same places as directly after a load: the proposal replaces both choices.
    EXPECT_EQ(shown_targets(), (std::vector<int>{1, 2, 3, 7}));

    // The run shows which mapping the import itself uses. Had only the visible rows been restored,
    // the address column would still be skipped and, with an empty default address, the import
    // would be refused.
    run_import();
    const std::vector<ServerRecord> stored = stored_servers();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].ip_address, "10.0.0.1");
    EXPECT_EQ(stored[0].tags, std::vector<std::string>{"web"});
}

// A negative column or place counts as 0, while a column past the end changes nothing. The table
// has columns 0 to 3, so 4 is the first index outside it.
TEST_F(ImportActions, ColumnTargetsOutsideTheirRangeAreClampedOrIgnored) {
    open_and_load(false, kServersCsv);
    import().set_import_column_target(-4, -1); // column 0, Skip: names fall back
    import().set_import_column_target(4, 5);   // beyond the table: nothing
    run_import();
    const std::vector<ServerRecord> stored = stored_servers();
    ASSERT_EQ(stored.size(), 2u);
    // Column 0 was clamped to Skip, so no name is read from the file and the address stands in for
    // it.
    EXPECT_EQ(stored[0].name, "10.0.0.1");
    // Status still has its default, so the call for column 4 did not land on another column.
    EXPECT_EQ(stored[1].status, "Active");
}

// Import is armed only for the table read from the path the dialog shows: whatever puts
// another path there, or fails to read it, leaves nothing to import (nor a preview, problems or
// a row count of the table before) until a load succeeds.
TEST_F(ImportActions, ImportWaitsForALoadOfThePathShown) {
    // Every step starts from a loaded table with both preview and problems, and must leave the
    // dialog with nothing to import and nothing on show from that table.
    struct Case {
        const char* name;
        std::function<void()> step;
        QString status; // the dialog's message after the step
    };
    const std::vector<Case> cases{
        {"a refused load", [this] { load(QString::fromStdString((dir / "missing.csv").string())); },
         "Cannot read the selected file"},
        {"a refused load of the same path, now unreadable",
         [this] {
             // The file is emptied in place, so the path stays the same and only its content
             // fails. The earlier table must go even though the path still matches.
             write("servers.csv", "");
             load(import().import_file_path());
         },
         "The import file needs a header row and at least one data row"},
        {"an empty path loaded", [this] { load(QString()); }, "Cannot read the selected file"},
        {"a path typed", [this] { import().set_import_file_path("/tmp/other.csv"); }, ""},
        {"a file chosen",
         [this] {
             // The answer that the stubbed file dialog gives to choose_import_file.
             dialogs->table = QStringLiteral("/tmp/chosen.csv");
             import().choose_import_file();
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A row refused and a row new: the table has problems and a preview to forget.
        open_and_load(false, "Name,IP,Ports\nweb-1,10.0.0.1,443\nbad,10.0.0.999,22\n");
        // These make sure there is something to forget; without them the checks for empty lists
        // below could pass for nothing.
        ASSERT_TRUE(import().import_loaded());
        ASSERT_FALSE(import().import_preview_rows_list().isEmpty());
        ASSERT_FALSE(import().import_problem_rows_list().isEmpty());
        import().set_import_view(QStringLiteral("problems"));

        c.step();
        EXPECT_EQ(import().import_status(), c.status);
        EXPECT_FALSE(import().import_loaded());
        EXPECT_FALSE(import().import_loading());
        EXPECT_EQ(import().import_row_count(), 0);
        EXPECT_TRUE(import().import_mapping_rows_list().isEmpty());
        EXPECT_TRUE(import().import_preview_rows_list().isEmpty());
        EXPECT_TRUE(import().import_problem_rows_list().isEmpty());
        EXPECT_EQ(import().import_refusal_text(), QString());
        EXPECT_EQ(import().import_skip_text(), QString());
        // The view was set to "problems" above, so "columns" shows that it was reset along with
        // the table.
        EXPECT_EQ(import().import_view(), "columns");

        import().run_import_skipping_invalid();
        // Skipping invalid rows is a second way to start a write and has to be disarmed as well.
        EXPECT_FALSE(import().import_running());
        run_import();
        EXPECT_EQ(import().import_status(), kLoadFirst);
        EXPECT_TRUE(stored_servers().empty());
    }
    // A load that succeeds arms it again.
    load(write("good.csv", kServersCsv));
    // This load follows the last case without reopening the dialog: a successful load alone is
    // enough to arm the import again.
    ASSERT_TRUE(import().import_loaded());
    EXPECT_EQ(import().import_row_count(), 2);
    run_import();
    EXPECT_EQ(stored_servers().size(), 2u);
}

// Three ways to give up a pending read. Loading must end at once, without waiting for the reader,
// and the result that still arrives later must be thrown away.
TEST_F(ImportActions, AReadUnderWayIsDroppedByAPathTypedAStopOrCancel) {
    struct Case {
        const char* name;
        std::function<void(ImportController&)> step;
        bool shown; // the dialog stays open
    };
    const std::vector<Case> cases{
        {"a path typed", [](ImportController& c) { c.set_import_file_path("/tmp/other.csv"); },
         true},
        {"Stop reading", [](ImportController& c) { c.stop_import_load(); }, true},
        {"Cancel", [](ImportController& c) { c.close_import_dialog(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left the reader open; closing it again keeps this case's read pending.
        reader->close();
        // The counter runs on across the cases, so each one waits for one more than it started
        // with.
        const int finished = reader->finished();
        import().open_import_dialog(false);
        start_load(write("slow.csv", kServersCsv));
        ASSERT_TRUE(import().import_loading());
        c.step(import());
        EXPECT_FALSE(import().import_loading()) << "the dialog waits for nothing";
        EXPECT_EQ(import().show_import(), c.shown);
        reader->open();
        // The read is released and awaited although it was dropped; otherwise nothing would show
        // that a late result is ignored.
        ASSERT_TRUE(QTest::qWaitFor([&] { return reader->finished() == finished + 1; }, 10000));
        QTest::qWait(50); // the dropped result would arrive now
        EXPECT_FALSE(import().import_loaded());
        EXPECT_TRUE(import().import_mapping_rows_list().isEmpty());
    }
}

// Stopping a reload differs from typing another path: the table in memory still belongs to the
// path shown, so it stays loaded and can be imported.
TEST_F(ImportActions, StoppingAReadKeepsTheTableLoadedBeforeFromTheSamePath) {
    const QString path = write("slow.csv", kServersCsv);
    // Opened first, or the initial load of this file would be held back as well.
    reader->open();
    import().open_import_dialog(false);
    load(path);
    ASSERT_TRUE(import().import_loaded());
    // Closed again so that the second load of the same path is still pending when it is stopped.
    reader->close();
    import().load_import_file();
    ASSERT_TRUE(import().import_loading());
    import().stop_import_load();
    EXPECT_FALSE(import().import_loading());
    reader->open();
    // Two reads end in all: the first load and the stopped reload.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader->finished() == 2; }, 10000));
    EXPECT_TRUE(import().import_loaded());
    EXPECT_EQ(import().import_row_count(), 2);
    run_import();
    EXPECT_EQ(stored_servers().size(), 2u);
}

// However a read fails, it ends: the dialog never waits for a read that will not come.
TEST(ImportFileLoaderAlone, AReaderThatThrowsEndsInARefusal) {
    // The loader takes its reader as a function, so a throwing one can be put in without a file;
    // the path given to start() below is ignored by it.
    ImportFileLoader loader(
        [](const std::filesystem::path&, platform::ProcessStop&) -> ImportResult<ImportTable> {
            throw std::bad_alloc();
        },
        nullptr);
    // Stays empty until the signal arrives, which tells "no answer yet" from an answer that
    // carries an error.
    std::optional<ImportLoadOutcome> outcome;
    QObject::connect(&loader, &ImportFileLoader::loaded,
                     [&](const ImportLoadOutcome& loaded) { outcome = loaded; });
    loader.start("/tmp/huge.xlsx", false, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 10000));
    // The exception ends in the same message as a file that cannot be read.
    EXPECT_EQ(outcome->error, "Cannot read the selected file");
    // The loader must also be free again, or the dialog would go on showing a read under way.
    EXPECT_FALSE(loader.busy());
}

// A cell of any length is shown by its beginning, in the mapping's samples and the problems,
// while the import checks and writes the whole of it.
TEST_F(ImportActions, ALongCellIsShownCutAndCheckedWhole) {
    // Far above both limits in play: 300 characters shown and 2,048 allowed in a custom value.
    const std::string long_note(100000, 'x');
    open_and_load(false, "Name,IP,Ports,Notes\nweb-1,10.0.0.1,443," + long_note +
                             "\nweb-2,10.0.0.2,443,short\n");
    const QList<ImportColumnRow> rows = import().import_mapping_rows_list();
    ASSERT_EQ(rows.size(), 4);
    // The cut applies to each sample separately, before the samples are joined, so the second
    // row's "short" is still visible.
    EXPECT_EQ(rows[3].examples, QString(300, 'x') + "… | short");
    const QList<ImportProblemRow> problems = import().import_problem_rows_list();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].value, QString(300, 'x') + "…");
    // Rows are numbered as in the file, with the header as row 1, so the first data row is row 2.
    EXPECT_EQ(problems[0].sentence, "Row 2, Notes: \"" + QString(300, 'x') +
                                        "…\" - Custom values must be 2,048 characters or fewer");
    // Only web-2 is stored. The 300 characters on display would pass the limit of 2,048, so the
    // refusal of web-1 proves that the whole cell was checked.
    run_import_skipping();
    ASSERT_EQ(stored_servers().size(), 1u);
}

// The two rows differ in Status, one blank and one filled, to show when a site default is used and
// when the file's own value wins.
TEST_F(ImportActions, ASiteImportTakesTheSiteDefaultsAndRebuildsTheSitesPage) {
    import().open_import_dialog(true);
    // What is typed as server defaults never reaches a site.
    import().set_server_default_tags(QStringLiteral("server-tag"));
    import().set_server_default_status(QStringLiteral("Planned"));
    load(write("sites.csv", "Name,Title,URL,Status\n"
                            "Portal,x,https://portal.example.com,\n"
                            "Docs,y,https://docs.example.com,Retired\n"));
    // Sites have no custom columns, so the list is just places 0 to 6, Skip to Tags.
    EXPECT_EQ(import().import_target_labels().size(), 7);
    // Title also means a name, but Name came first and keeps place 1, so Title is set to Skip. URL
    // is 2 and Status 4.
    EXPECT_EQ(shown_targets(), (std::vector<int>{1, 0, 2, 4}));
    run_import();

    EXPECT_EQ(window.status_text(), "Imported 2 sites");
    EXPECT_EQ(sites_page.site_rows_list().size(), 2) << "the Sites page was rebuilt";
    EXPECT_FALSE(import().show_import());
    const std::vector<SiteRecord> sites = list_sites(workspace.store(), false).value();
    ASSERT_EQ(sites.size(), 2u);
    // The file has no Environment column, so this is the site default; the blank Status cell of
    // the first row takes its default in the same way.
    EXPECT_EQ(sites[0].environment, "production");
    EXPECT_EQ(sites[0].status, "Active");
    // A filled cell is kept as written.
    EXPECT_EQ(sites[1].status, "Retired");
    // Neither "server-tag" nor the server default "imported" reaches a site; the site default for
    // tags is empty.
    EXPECT_TRUE(sites[0].tags.empty());
}

// Both kinds of defaults are edited while the dialog is open for sites. Opening it for servers
// must discard them, and the stored record must carry the fresh server defaults.
TEST_F(ImportActions, AServerImportAfterASiteOpeningUsesTheServerDefaults) {
    import().open_import_dialog(true);
    import().set_site_default_tags(QStringLiteral("typed for sites"));
    import().set_server_default_ports(QStringLiteral("typed while the sites dialog was open"));
    // The guide and the Servers page open the dialog for servers the same way.
    open_and_load(false, "Name,IP\nweb-1,10.0.0.1\n");
    // The file has no Ports column, so the default decides; had the typed text survived, it would
    // have been taken for the ports.
    run_import();
    const std::vector<ServerRecord> stored = stored_servers();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].ports, "443");
    EXPECT_EQ(stored[0].tags, std::vector<std::string>{"imported"});
    EXPECT_EQ(stored[0].environment, "Production");
}

TEST_F(ImportActions, TheStoredDuplicatePolicyDecidesAboutKnownAddresses) {
    Preferences preferences = load_settings(workspace.store());
    preferences.import_duplicate_policy = DuplicatePolicy::SkipExisting;
    // Saved to the store, where the import looks the policy up.
    ASSERT_TRUE(save_settings(workspace.store(), preferences).has_value());
    // The policy stored counts, not one shown on the Settings page and not saved yet.
    open_and_load(false, kServersCsv);
    run_import();
    // The same file again: both addresses are now known, so under SkipExisting both rows count as
    // duplicates and nothing is added or updated.
    open_and_load(false, kServersCsv);
    run_import();
    EXPECT_EQ(window.status_text(), "Imported 0 rows: 0 added, 0 updated, 2 skipped as "
                                    "duplicates, 0 skipped as invalid");
    EXPECT_EQ(stored_servers().size(), 2u);
}

// A mapping can name custom columns by their ids in the store, so a table prepared for one store
// must not be imported into another.
TEST_F(ImportActions, ASwitchOfTheStoreForgetsTheTable) {
    open_and_load(false, kServersCsv);
    // Replaces the workspace's store with an empty one in memory while the table is loaded.
    ASSERT_TRUE(workspace.open_demo(open_memory_store().value()));
    EXPECT_FALSE(import().import_loaded());
    import().set_import_loaded(true);
    // As after reopening, raising the flag by hand does not bring the table back.
    run_import();
    EXPECT_EQ(import().import_status(), kLoadFirst);
}

TEST_F(ImportActions, ChoosingAFileFillsThePathUnlessCancelled) {
    import().set_import_file_path(QStringLiteral("/earlier.csv"));
    import().choose_import_file();
    // No answer has been set on the stubbed dialog yet, which counts as cancelling.
    EXPECT_EQ(import().import_file_path(), "/earlier.csv");
    dialogs->table = QStringLiteral("/home/me/servers.xlsx");
    import().choose_import_file();
    EXPECT_EQ(import().import_file_path(), "/home/me/servers.xlsx");
    EXPECT_FALSE(import().import_loading()) << "choosing loads nothing";
}

// Covers the three ends of saving a template: written to the chosen place, cancelled, and failed.
// Only the first and the last may change the window's status.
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
        import().open_import_dialog(c.sites);
        // The answer of the stubbed save dialog; the names offered to the user are collected in
        // its suggested list.
        dialogs->target = QString::fromStdString((dir / c.suggested).string());
        import().save_import_template();
        EXPECT_EQ(dialogs->suggested.last(), c.suggested);
        EXPECT_EQ(window.status_text(), c.message);
        const std::string saved = test::read_file(dir / c.suggested);
        // The saved file must equal the built-in template exactly, with nothing added or converted
        // on the way.
        EXPECT_EQ(saved, std::string(c.sites ? site_import_template() : server_import_template()));
        EXPECT_TRUE(import().show_import()) << "the dialog stays as it was";
    }

    // A known text, so that an unwanted message after cancelling would show.
    window.set_status_text(QStringLiteral("before"));
    dialogs->target.reset();
    import().save_import_template();
    EXPECT_EQ(window.status_text(), "before") << "cancelled";

    // The parent folder does not exist, so the write fails and has to be reported as an error.
    dialogs->target = QString::fromStdString((dir / "no-such-folder" / "t.csv").string());
    import().save_import_template();
    EXPECT_TRUE(window.status_is_error());
    EXPECT_FALSE(window.status_text().isEmpty());
}

// A table Import would refuse for its custom columns says so once it is loaded, and says no
// more of it once the mapping leaves enough of them out.
TEST_F(ImportActions, ALoadedTableOfTooManyCustomColumnsSaysSoAtOnce) {
    // Only the address column has a place of its own; the 40 "Field" headers match nothing and
    // each is proposed as a new custom column.
    std::string header = "IP";
    std::string row = "10.0.0.1";
    for (int c = 1; c <= 40; ++c) {
        header += ",Field " + std::to_string(c);
        row += ",v" + std::to_string(c);
    }
    open_and_load(false, header + "\n" + row + "\n");
    // The check runs on after the table is loaded, so its message can be compared only once
    // import_checking is false.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !import().import_checking(); }, 10000));
    const QString refusal = QStringLiteral("A server table can have at most 32 custom columns");
    EXPECT_EQ(import().import_status(), refusal);
    EXPECT_TRUE(import().import_loaded()) << "the user may still map the columns";

    // Skipping columns 33 to 40 leaves "Field 1" to "Field 32", exactly the 32 allowed. Each
    // change starts the check anew.
    for (int c = 33; c <= 40; ++c)
        import().set_import_column_target(c, 0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !import().import_checking(); }, 10000));
    EXPECT_EQ(import().import_status(), QString());
}

// The room text is a warning worked out from the current mapping and defaults. It follows every
// change to them, while the refusal by the import itself is separate.
TEST_F(ImportActions, ALoadedServersTableSaysHowManyRowsFitTheInventory) {
    // Four rows of one port each: each makes a pending service for its port and one for SSH.
    const std::string four = "Name,IP,Ports\n"
                             "a,10.0.0.1,443\nb,10.0.0.2,443\nc,10.0.0.3,443\nd,10.0.0.4,443\n";
    // Leaves 5 free entries. Each row needs 2, one for port 443 and one for SSH, so 2 rows take 4
    // and a third no longer fits.
    test::fill_inventory(workspace.store(), kPendingServiceInventoryLimit - 5);
    open_and_load(false, four);
    EXPECT_EQ(import().import_room_text(),
              "Only 2 of 4 rows fit in the inventory: each port of a new server adds a pending "
              "service, and 5 of its 5,000 entries are free. Import fewer rows or ports.");
    EXPECT_TRUE(import().import_loaded()) << "the user may still map and import";

    // With port 22 for every row only the SSH service is made per row: all four fit.
    import().set_server_default_ports(QStringLiteral("22"));
    import().set_import_column_target(2, 0);
    // Port 22 is the SSH service itself, so a row needs 1 entry and the four rows take 4 of the 5.
    EXPECT_EQ(import().import_room_text(), QString());
    import().refresh_import_preview();
    // The default "22" is still set, but the Ports column is mapped again and wins over it, so a
    // row needs 2 entries once more.
    EXPECT_FALSE(import().import_room_text().isEmpty()) << "the proposed mapping again";

    // The refusal of the import itself stays as it was.
    run_import();
    // The import is refused as a whole: the two rows that would fit are not written either.
    EXPECT_TRUE(import().import_status().startsWith("Import data is invalid: "))
        << import().import_status().toStdString();
    EXPECT_TRUE(stored_servers().empty());

    // Sites make no services; a new opening forgets the servers' text.
    open_and_load(true, "Name,URL\nshop,https://shop.example\n");
    EXPECT_EQ(import().import_room_text(), QString());
}

// While a write runs, the controller must ignore everything that would close the dialog, start a
// second write or read, or change the target kind. Progress is told from 0 up to the full count
// and then cleared.
TEST_F(ImportActions, TheWriteRunsOffTheWindowThreadAndTellsHowFarItIs) {
    std::string csv = "Name,IP,Ports\n";
    // Makes 450 distinct valid addresses: the third part is i / 200 and the last runs from 1 to
    // 200, so i = 449 gives 10.0.2.50.
    for (int i = 0; i < 450; ++i)
        csv += "web-" + std::to_string(i) + ",10.0." + std::to_string(i / 200) + "." +
               std::to_string(i % 200 + 1) + ",443\n";
    open_and_load(false, csv);
    // Collects every progress text in order, since most of them are replaced before the final wait
    // returns.
    QStringList progress;
    QObject::connect(&import(), &ImportController::import_progress_text_changed, &import(),
                     [this, &progress] { progress.append(import().import_progress_text()); });

    import().run_import();
    // No events are processed between the run and the checks down to the wait, so the end of the
    // write cannot reach the controller in between.
    EXPECT_TRUE(import().import_running()) << "the handler returns while the write runs";
    EXPECT_TRUE(import().show_import()) << "the dialog stays open and waits";
    EXPECT_EQ(import().import_progress_text(), "Importing\u2026 0 of 450 rows");
    import().close_import_dialog();
    EXPECT_TRUE(import().show_import()) << "Cancel waits for the write too";
    import().run_import(); // a second press while it runs starts nothing
    import().load_import_file();
    import().open_import_dialog(true);
    // A new read and a reopening for sites were both asked for above; both must have been ignored.
    EXPECT_FALSE(import().import_loading()) << "the store is the write's until it ends";
    EXPECT_FALSE(import().import_target_is_sites());

    ASSERT_TRUE(QTest::qWaitFor([this] { return !import().import_running(); }, 10000));
    EXPECT_EQ(window.status_text(), "Imported 450 rows: 450 added, 0 updated, 0 skipped as "
                                    "duplicates, 0 skipped as invalid");
    EXPECT_FALSE(import().show_import());
    EXPECT_EQ(stored_servers().size(), 450u);
    EXPECT_EQ(import().import_progress_text(), QString());
    // Checked before indexing from the end below, which needs at least two entries.
    ASSERT_GE(progress.size(), 3);
    EXPECT_TRUE(progress.contains("Importing\u2026 200 of 450 rows"))
        << progress.join("; ").toStdString();
    // The full count is told before the text is cleared, so the user sees the write reach its end.
    EXPECT_EQ(progress[progress.size() - 2], "Importing\u2026 450 of 450 rows");
    EXPECT_EQ(progress.last(), QString());
}

} // namespace
} // namespace norva::ui
