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
    // long the window stood still. The bound is far above a frame, so a machine
    // busy with other tests does not fail it, and far below the seconds the
    // window froze for while it laid out a whole 20 MB cell; the time itself
    // is measured by the import dialog's benchmark.
    readonly property int stall_bound: 1000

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

        // Loads `csv` through the dialog of a fresh window and gives the dialog once
        // its table is loaded and checked, and the longest the window stood still.
        function load_timed(name, csv) {
            const path = TestStore.write_file(name, csv)
            verify(path !== "")
            live.open()
            mouseClick(live.find("import_button"))
            const slot = live.find("import_dialog")
            tryVerify(() => slot.item !== null && slot.item.opened, 5000, "the dialog opens")
            const dialog = slot.item
            Import.import_file_path = path
            beat.begin()
            mouseClick(findChild(dialog, "load_button"))
            tryVerify(() => Import.import_loaded && !Import.import_checking, 30000, Import.import_status)
            // Its mapping drawn too.
            wait(50)
            beat.stop()
            return { slot: slot, dialog: dialog, stall: beat.longest }
        }

        // 20,000,000 characters, within the 20 MiB an import file may hold.
        function long_text() {
            return "x".repeat(20000000)
        }

        function test_a_20_mb_cell_loads_with_the_window_answering() {
            const loaded = load_timed("long-cell.csv",
                "Name,IP Address,Ports,Notes\nweb-01,10.0.0.1,22," + long_text() + "\n"
                + "web-02,10.0.0.2,22,short\n")
            const dialog = loaded.dialog
            mouseClick(findChild(dialog, "problems_view_button"))
            const list = findChild(findChild(dialog, "mapping_list").item, "check_list")
            tryVerify(() => list !== null && list.count === 1, 5000)
            beat.begin()
            wait(100)
            beat.stop()
            verify(Math.max(loaded.stall, beat.longest) < root.stall_bound,
                   "the window stood still for " + Math.max(loaded.stall, beat.longest) + " ms")

            const value = list.itemAtIndex(0).Accessible.name
            verify(value.length < 500, "the problem is said cut: " + value.length + " characters")
            mouseClick(findChild(dialog, "columns_view_button"))
            compare(Import.import_mapping_rows.rowCount(), 4)

            // The import takes the valid row; the long cell's row is refused whole.
            mouseClick(findChild(dialog, "skip_invalid_button"))
            tryVerify(() => !loaded.slot.active, 20000, Import.import_status)
            compare(TestStore.server_names(false), ["web-02"])
        }

        // A header is a cell too: read, matched against the mapping kept for its
        // row and shown, cut, without holding the window up.
        function test_a_20_mb_header_loads_with_the_window_answering() {
            const loaded = load_timed("long-header.csv",
                "Name,IP Address,Ports," + long_text() + "\nweb-01,10.0.0.1,22,a\n")
            verify(loaded.stall < root.stall_bound, "the window stood still for " + loaded.stall + " ms")
            const stack = findChild(findChild(loaded.dialog, "mapping_list").item, "row_stack")
            const headers = []
            for (let i = 0; i < stack.children.length; ++i) {
                const header = findChild(stack.children[i], "header_text")
                if (header)
                    headers.push(header.text)
            }
            compare(headers.length, 4)
            compare(headers[3], "x".repeat(300) + "…", "the header is shown cut")
        }
    }
}
