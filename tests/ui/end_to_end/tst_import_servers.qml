import QtQuick
import QtTest
import Norva
import NorvaTest

// Importing a small CSV file from the Servers page: Import, the file's path
// typed, Load file, the proposed mapping shown, Import; the dialog closes and
// the servers are in the store and in the grid, empty cells taking the
// dialog's defaults.
Item {
    id: root
    width: 100
    height: 100

    LiveWindow {
        id: live
        test_case: test_case
    }

    TestCase {
        id: test_case
        name: "ImportServers"
        when: windowShown

        function test_import_a_csv_file() {
            live.open()
            mouseClick(live.find("import_button"))
            const slot = live.find("import_dialog")
            tryVerify(() => slot.item !== null && slot.item.opened, 5000, "the dialog opens")
            const dialog = slot.item
            compare(findChild(dialog, "title").text, "Import servers")

            live.type_into(findChild(dialog, "path_field"), TestStore.data_file("import/servers-small.csv"))
            mouseClick(findChild(dialog, "load_button"))
            // The file is read on a worker thread.
            tryVerify(() => Import.import_loaded, 10000, Import.import_status)
            compare(findChild(dialog, "status_line").text, "2 rows ready · auto-matched where possible")
            compare(Import.import_mapping_rows.rowCount(), 4)

            // Pressed while the table may still be checked (off the window's thread), Import
            // goes on once the check is in; the write runs on a thread of its own, and the
            // dialog waits for both.
            mouseClick(findChild(dialog, "import_button"))
            tryVerify(() => !slot.active, 10000, "the dialog closes once the import is in")
            compare(App.status_is_error, false, App.status_text)
            compare(App.status_text, "Imported 2 rows: 2 added, 0 updated, 0 skipped as duplicates, 0 skipped as invalid")
            compare(TestStore.server_names(false), ["web-01", "db-01"])
            compare(live.row_names(), ["db-01", "web-01"], "the grid sorts by name")
        }

        // What the dialog shows is what Import takes: after a refused load, or a
        // path typed since, there is nothing to import until a load succeeds.
        function test_a_refused_load_leaves_nothing_to_import() {
            const csv = "Name,IP Address,Ports\nweb-01,10.0.0.1,22\ndb-01,10.0.0.2,5432\n"
            const path = TestStore.write_file("servers.csv", csv)
            live.open()
            mouseClick(live.find("import_button"))
            const slot = live.find("import_dialog")
            tryVerify(() => slot.item !== null && slot.item.opened, 5000, "the dialog opens")
            const dialog = slot.item
            const import_button = findChild(dialog, "import_button")
            const status_line = findChild(dialog, "status_line")
            const load = () => {
                mouseClick(findChild(dialog, "load_button"))
                tryVerify(() => !Import.import_loading && !Import.import_checking, 10000)
            }

            live.type_into(findChild(dialog, "path_field"), path)
            load()
            compare(status_line.text, "2 rows ready · auto-matched where possible")
            verify(import_button.enabled)

            // The same path, no longer readable: the table read before is gone.
            TestStore.write_file("servers.csv", "")
            load()
            compare(Import.import_status, "The import file needs a header row and at least one data row")
            compare(status_line.text, "Load a file to configure column mapping")
            verify(!import_button.enabled)
            compare(findChild(dialog, "mapping_list").item, null)
            verify(!findChild(dialog, "preview_view_button").visible)

            // Another path typed after a good load: nothing to import before it is loaded.
            TestStore.write_file("servers.csv", csv)
            load()
            verify(import_button.enabled)
            live.type_into(findChild(dialog, "path_field"), TestStore.data_file("import/no-such-file.csv"))
            verify(!import_button.enabled)
            compare(status_line.text, "Load a file to configure column mapping")
            load()
            compare(Import.import_status, "Cannot read the selected file")
            verify(!import_button.enabled)
            // Even asked for directly, the import has no table.
            Import.run_import()
            tryVerify(() => !Import.import_running, 10000)
            compare(Import.import_status, "Load a file before importing")
            mouseClick(findChild(dialog, "cancel_button"))
            compare(TestStore.server_names(false), [])
        }

        function test_a_file_that_cannot_be_read_is_said_in_the_dialog() {
            live.open()
            mouseClick(live.find("import_button"))
            const slot = live.find("import_dialog")
            tryVerify(() => slot.item !== null)
            live.type_into(findChild(slot.item, "path_field"), TestStore.data_file("import/no-such-file.csv"))
            mouseClick(findChild(slot.item, "load_button"))
            tryVerify(() => Import.import_status !== "", 10000)
            compare(Import.import_status, "Cannot read the selected file")
            verify(!findChild(slot.item, "import_button").enabled)
            mouseClick(findChild(slot.item, "cancel_button"))
            verify(!slot.active)
            compare(TestStore.server_names(false), [])
        }
    }
}
