import QtQuick
import QtTest
import Norva
import NorvaTest

// Saves the store refuses: nothing stored changes, the form or the dialog
// keeps what the user typed, and the refusal is shown in red where the user
// is working: in the editor's form, or, with the editor closed, in the
// page's status line under the grid.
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
        name: "RefusedSave"
        when: windowShown

        // One stored server for both cases, whichever runs first.
        function init() {
            if (TestStore.server_names(false).indexOf("db-01") < 0)
                verify(TestStore.add_server("db-01", "10.0.0.5", ["db"]))
        }

        function test_refused_editor_save() {
            live.open()
            const stored_ip = live.find("ip_address_cell", live.row_named("db-01")).text
            mouseClick(live.find("edit_action", live.row_named("db-01")).item)
            const editor = live.find("server_editor").item
            verify(editor)
            live.type_into(live.find("ip_address_field", editor), "10.0.0.300")
            mouseClick(live.find("save_button", editor))

            verify(App.status_is_error)
            verify(App.status_text !== "")
            const message = live.find("status_message", editor).item
            verify(message, "the editor shows the refusal")
            compare(message.text, App.status_text)
            compare(String(message.color), "#a33a32")
            compare(live.find("ip_address_field", editor).text, "10.0.0.300")
            compare(live.find("ip_address_cell", live.row_named("db-01")).text, stored_ip)
            compare(TestStore.server_names(false), ["db-01"])
            // The editor says it; the page does not say it twice.
            compare(live.status_line(), "")
        }

        function test_refused_cell_edit_with_the_editor_closed() {
            live.open()
            // Going to the page empties the status line, as every page change does.
            App.navigate(Page.Servers)
            Servers.show_server_editor = false
            const cell = live.find("ip_address_cell", live.row_named("db-01"))
            mouseDoubleClickSequence(cell)
            const dialog = live.find("cell_editor").item
            verify(dialog, "a double click opens the cell editor")
            live.type_into(live.find("value_field", dialog), "not an address")
            mouseClick(live.find("save_button", dialog))

            verify(live.find("cell_editor").item, "the dialog stays open")
            compare(live.find("value_field", dialog).text, "not an address")
            verify(App.status_is_error)
            verify(live.status_line() !== "", "the refusal is on screen")
            compare(live.status_line(), App.status_text)
            const line = live.find("status_line_text", live.page()).item
            compare(String(line.color), "#a33a32")
            compare(live.find("ip_address_cell", live.row_named("db-01")).text, "10.0.0.5")

            // A value the store takes closes the dialog and says so.
            live.type_into(live.find("value_field", dialog), "10.0.0.7")
            mouseClick(live.find("save_button", live.find("cell_editor").item))
            compare(live.find("cell_editor").item, null)
            compare(live.status_line(), "Cell saved")
            compare(live.find("ip_address_cell", live.row_named("db-01")).text, "10.0.0.7")
        }
    }
}
