import QtQuick
import QtTest
import Norva
import NorvaTest

// Hiding a server asks first; Hide moves it to the hidden list in the store,
// and the outcome shows in the page's status line with the editor closed.
// Restoring it from the hidden list brings it back, and the page with it, to the
// active list.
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
        name: "HideAndRestore"
        when: windowShown

        function test_hide_then_restore() {
            verify(TestStore.add_server("web-01", "10.0.0.1", ["web"]))
            verify(TestStore.add_server("web-02", "10.0.0.2", ["web"]))
            live.open()
            compare(live.row_names(), ["web-01", "web-02"])

            // Cancel leaves everything as it was.
            mouseClick(live.find("hide_action", live.row_named("web-01")).item)
            mouseClick(live.find("cancel_button", live.find("hide_server_confirm").item))
            compare(live.find("hide_server_confirm").item, null)
            compare(TestStore.server_names(true), [])

            mouseClick(live.find("hide_action", live.row_named("web-01")).item)
            mouseClick(live.find("hide_button", live.find("hide_server_confirm").item))
            compare(live.find("hide_server_confirm").item, null)
            compare(TestStore.server_names(false), ["web-02"])
            compare(TestStore.server_names(true), ["web-01"])
            compare(live.row_names(), ["web-02"])
            compare(live.status_line(), "Server hidden")

            const hidden = live.find("hidden_toggle_button")
            compare(hidden.text, "Hidden (1)")
            mouseClick(hidden)
            compare(live.row_names(), ["web-01"])
            mouseClick(live.find("restore_action", live.row_named("web-01")).item)
            compare(TestStore.server_names(true), [])
            compare(TestStore.server_names(false), ["web-01", "web-02"])
            // The last hidden one restored: the grid is back on the active servers. (Where the
            // keyboard goes is read over the accessibility bridge, in a window that has it.)
            compare(live.row_names(), ["web-01", "web-02"])
            compare(hidden.text, "Hidden (0)")
            compare(live.status_line(), "Server restored")
        }
    }
}
