import QtQuick
import QtTest
import Norva
import NorvaTest

// A server file with bad rows, from the Servers page: every problem is listed
// before anything is written, Import writes nothing, and the offer to import
// only the valid rows writes exactly those.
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
        name: "ImportBadRows"
        when: windowShown

        function open_dialog_with(file) {
            live.open()
            mouseClick(live.find("import_button"))
            const slot = live.find("import_dialog")
            tryVerify(() => slot.item !== null && slot.item.opened, 5000, "the dialog opens")
            live.type_into(findChild(slot.item, "path_field"), TestStore.data_file(file))
            mouseClick(findChild(slot.item, "load_button"))
            // The table is checked off the window's thread once it is read.
            tryVerify(() => Import.import_loaded && !Import.import_checking, 10000, Import.import_status)
            return slot
        }

        function test_bad_rows_are_all_listed_and_only_the_valid_ones_can_go_in() {
            const slot = open_dialog_with("import/servers-bad-rows.csv")
            const dialog = slot.item
            compare(findChild(dialog, "status_message").item.text, "4 of 8 rows cannot be imported")

            // Import: nothing is written, and the dialog lists every problem.
            mouseClick(findChild(dialog, "import_button"))
            tryVerify(() => !Import.import_running, 10000)
            compare(TestStore.server_names(false), [], "the refusal wrote nothing")
            verify(slot.active, "the dialog stays open")
            const list = findChild(findChild(dialog, "mapping_list").item, "check_list")
            verify(list, "the problems are shown")
            tryVerify(() => list.count === 4)
            const names = []
            for (let i = 0; i < list.count; ++i)
                names.push(list.itemAtIndex(i).Accessible.name.split(":")[0])
            compare(names, ["Row 3, IP Address", "Row 4, Ports", "Row 5, Name", "Row 6, Tags"])

            const skip = findChild(dialog, "skip_invalid_button")
            compare(skip.text, "Import the 4 valid rows and skip 4")
            mouseClick(skip)
            tryVerify(() => !Import.import_running, 10000)
            compare(App.status_text, "Imported 4 rows: 4 added, 0 updated, 0 skipped as duplicates, 4 skipped as invalid")
            compare(App.status_is_error, false)
            verify(!slot.active, "the dialog closed")
            compare(TestStore.server_names(false), ["web-01", "10.0.0.11", "web-01-again", "db-01"])
        }

    }
}
