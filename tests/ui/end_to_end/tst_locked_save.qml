import QtQuick
import QtTest
import Norva
import NorvaTest

// A save against another program's write lock on the store: the window waits
// a frame or two, not seconds, keeps what was typed and names the other
// program; the same save goes through once the lock is let go.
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
        name: "LockedSave"
        when: windowShown

        function init() {
            if (TestStore.server_names(false).indexOf("db-01") < 0)
                verify(TestStore.add_server("db-01", "10.0.0.5", ["db"]))
        }

        function cleanup() {
            TestStore.hold_write_lock(false)
        }

        function test_save_against_another_programs_lock() {
            live.open()
            mouseClick(live.find("edit_action", live.row_named("db-01")).item)
            const editor = live.find("server_editor").item
            verify(editor)
            live.type_into(live.find("ip_address_field", editor), "10.0.0.44")
            verify(TestStore.hold_write_lock(true))
            const started = Date.now()
            mouseClick(live.find("save_button", editor))
            const waited = Date.now() - started
            TestStore.hold_write_lock(false)

            verify(waited < 500, "the save waited " + waited + " ms")
            verify(App.status_is_error)
            verify(App.status_text.indexOf("another program is using the workspace file") >= 0,
                   App.status_text)
            verify(live.find("server_editor").item, "the editor stays open")
            compare(live.find("ip_address_field", editor).text, "10.0.0.44")
            compare(live.find("ip_address_cell", live.row_named("db-01")).text, "10.0.0.5")

            mouseClick(live.find("save_button", editor))
            compare(live.find("ip_address_cell", live.row_named("db-01")).text, "10.0.0.44")
        }
    }
}
