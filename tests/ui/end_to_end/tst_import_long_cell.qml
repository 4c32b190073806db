import QtQuick
import QtTest
import Norva
import NorvaTest

// A file whose one cell is nearly as large as an import file may be: the
// window goes on answering while it is read, checked and shown, and the
// dialog shows the cell cut where the import keeps the whole of it.
Item {
    id: root
    width: 100
    height: 100

    LiveWindow {
        id: live
        test_case: test_case
    }

    // Beats of the window's event loop: the longest gap between two is how
    // long the window stood still.
    Timer {
        id: beat
        interval: 10
        repeat: true
        property real last: 0
        property real longest: 0
        onTriggered: {
            const now = Date.now()
            longest = Math.max(longest, now - last)
            last = now
        }
        function begin() {
            last = Date.now()
            longest = 0
            start()
        }
    }

    TestCase {
        id: test_case
        name: "ImportLongCell"
        when: windowShown

        function test_a_20_mb_cell_loads_with_the_window_answering() {
            // 20,000,000 characters, within the 20 MiB an import file may hold.
            const path = TestStore.write_file("long-cell.csv",
                "Name,IP Address,Ports,Notes\nweb-01,10.0.0.1,22," + "x".repeat(20000000) + "\n"
                + "web-02,10.0.0.2,22,short\n")
            verify(path !== "")
            live.open()
            mouseClick(live.find("import_button"))
            const slot = live.find("import_dialog")
            tryVerify(() => slot.item !== null && slot.item.opened, 5000, "the dialog opens")
            const dialog = slot.item
            findChild(dialog, "path_field").forceActiveFocus()
            Import.import_file_path = path
            beat.begin()
            mouseClick(findChild(dialog, "load_button"))
            // Loaded, checked, and its mapping and problems drawn.
            tryVerify(() => Import.import_loaded && !Import.import_checking, 30000, Import.import_status)
            mouseClick(findChild(dialog, "problems_view_button"))
            const list = findChild(findChild(dialog, "mapping_list").item, "check_list")
            tryVerify(() => list !== null && list.count === 1, 5000)
            wait(50)
            beat.stop()
            verify(beat.longest < 100, "the window stood still for " + beat.longest + " ms")

            const value = list.itemAtIndex(0).Accessible.name
            verify(value.length < 500, "the problem is said cut: " + value.length + " characters")
            mouseClick(findChild(dialog, "columns_view_button"))
            compare(Import.import_mapping_rows.rowCount(), 4)

            // The import takes the valid row; the long cell's row is refused whole.
            mouseClick(findChild(dialog, "skip_invalid_button"))
            tryVerify(() => !slot.active, 20000, Import.import_status)
            compare(TestStore.server_names(false), ["web-02"])
        }
    }
}
