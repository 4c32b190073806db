import QtQuick
import QtQuick.Controls
import QtTest
import Norva
import NorvaTest

// The "Edit cell" dialog: its texts and geometry, the field linked both ways to
// the edited value, Cancel, Save to the callback of the cell's grid, keys that
// do nothing, the keyboard it holds while open, and the scrim that keeps the
// pointer from the grid below.
Item {
    id: root
    width: 900
    height: 600

    // Something the dialog covers; it must never see the pointer.
    MouseArea {
        id: below
        anchors.fill: parent
        hoverEnabled: true
        property int presses: 0
        onPressed: presses += 1
    }

    Component {
        id: dialog_component
        CellEditorDialog {}
    }

    Component {
        id: app_dialog_component
        CellEditorDialog {}
    }

    TestCase {
        name: "CellEditorDialog"
        when: windowShown

        function init() {
            App.edit_cell_column_index = 3
            App.put("edit_cell_record_id", 4294967301)
            App.put("edit_cell_is_site", false)
            App.edit_cell_text = "Production"
            TestServers.record()
            TestServers.clear()
            Sites.clear_calls()
            below.presses = 0
            root.width = 900
            root.height = 600
        }

        function cleanup() {
            AppTheme.theme_index = 0
            AppTheme.font_size_step = 2
            App.edit_cell_column_index = -1
            App.edit_cell_text = ""
        }

        function make() {
            const dialog = createTemporaryObject(dialog_component, root)
            verify(dialog)
            return dialog
        }

        // A refusal of the value shows in the dialog, above its buttons, which move down for
        // it; a success or an empty line shows nothing there.
        function test_a_refusal_shows_with_the_cell_data() {
            return [
                { tag: "refusal", text: "Enter a URL beginning with http:// or https://", error: true, shown: true },
                { tag: "success", text: "Cell saved", error: false, shown: false },
                { tag: "nothing", text: "", error: true, shown: false },
            ]
        }

        function test_a_refusal_shows_with_the_cell(data) {
            App.put("status_text", data.text)
            App.put("status_is_error", data.error)
            const dialog = make()
            const refusal = findChild(dialog, "refusal")
            const cancel = findChild(dialog, "cancel_button")
            compare(refusal.visible, data.shown)
            if (data.shown) {
                compare(refusal.text, data.text)
                verify(cancel.y >= refusal.y + refusal.height)
            } else {
                compare(cancel.y, 128)
            }
            App.put("status_text", "")
            App.put("status_is_error", false)
        }

        function test_texts_and_layout() {
            const dialog = make()
            const title = findChild(dialog, "title")
            compare(title.text, "Edit cell")
            compare(TestAccess.name(title), "Edit cell")
            compare(title.font.pixelSize, 18)
            compare(title.font.weight, 700)
            compare([title.x, title.y], [24, 22])
            const cancel = findChild(dialog, "cancel_button")
            const save = findChild(dialog, "save_button")
            compare([TestAccess.name(cancel), TestAccess.name(save)], ["Cancel", "Save"])
            compare([cancel.x, cancel.y, cancel.width, cancel.height], [250, 128, 96, 36])
            compare([save.x, save.y, save.width, save.height], [360, 128, 96, 36])
            compare(save.primary, true)
            compare(cancel.primary, false)
            const field = findChild(dialog, "value_field")
            compare([field.x, field.y, field.width, field.height], [24, 64, 432, 40])
            compare(String(findChild(dialog, "scrim").color), "#66000000")
        }

        function test_box_is_centred_data() {
            return [
                { tag: "large window", width: 900, height: 600, x: 210, y: 205 },
                // Smaller than the box: it keeps its size and overhangs both edges equally.
                { tag: "small window", width: 400, height: 150, x: -40, y: -20 },
            ]
        }

        function test_box_is_centred(data) {
            root.width = data.width
            root.height = data.height
            const dialog = make()
            const box = findChild(dialog, "box")
            compare([box.x, box.y, box.width, box.height], [data.x, data.y, 480, 190])
            compare(box.radius, 6)
        }

        function test_colours_data() {
            return [
                { tag: "Field Atlas", theme: 0, box: "#fbfcf9", title: "#203c30" },
                { tag: "Sand", theme: 2, box: "#fff8ec", title: "#49331e" },
                { tag: "Dark", theme: 4, box: "#1e2833", title: "#edf2f7" },
            ]
        }

        function test_colours(data) {
            AppTheme.theme_index = data.theme
            const dialog = make()
            compare(String(findChild(dialog, "box").color), data.box)
            compare(String(findChild(dialog, "title").color), data.title)
        }

        function test_field_is_linked_both_ways() {
            const dialog = make()
            const field = findChild(dialog, "value_field")
            compare(field.text, "Production")
            field.forceActiveFocus()
            field.selectAll()
            keyClick(Qt.Key_S)
            keyClick(Qt.Key_Space)
            compare(App.edit_cell_text, "s ")
            // A value set on the window shows in the field, after typing too.
            App.edit_cell_text = "Staging"
            compare(field.text, "Staging")
        }

        function test_save_data() {
            return [
                { tag: "servers grid", site: false, typed: " db-01 ",
                  call: ["save_server_cell", 4294967301, 3, " db-01 "] },
                { tag: "sites grid", site: true, typed: "https://example.org",
                  call: ["save_site_cell", 4294967301, 3, "https://example.org"] },
                { tag: "empty value", site: false, typed: "",
                  call: ["save_server_cell", 4294967301, 3, ""] },
            ]
        }

        // The typed text, untrimmed, to the callback of the cell's grid only. The
        // dialog stays: closing is the handler's decision.
        function test_save(data) {
            App.put("edit_cell_is_site", data.site)
            const dialog = make()
            const field = findChild(dialog, "value_field")
            field.forceActiveFocus()
            field.selectAll()
            if (data.typed === "")
                keyClick(Qt.Key_Backspace)
            else
                keyClick(Qt.Key_X)
            App.edit_cell_text = data.typed
            mouseClick(findChild(dialog, "save_button"))
            compare(TestServers.calls.concat(Sites.calls), [data.call])
            compare(App.edit_cell_column_index, 3)
        }

        function test_keyboard_activation_of_buttons() {
            const dialog = make()
            findChild(dialog, "save_button").take_focus()
            keyClick(Qt.Key_Return)
            compare(TestServers.calls.length, 1)
            findChild(dialog, "cancel_button").take_focus()
            keyClick(Qt.Key_Space)
            compare(App.edit_cell_column_index, -1)
        }

        function test_cancel_keeps_the_other_values() {
            const dialog = make()
            const field = findChild(dialog, "value_field")
            field.forceActiveFocus()
            field.cursorPosition = field.text.length
            keyClick("Z")
            mouseClick(findChild(dialog, "cancel_button"))
            compare(App.edit_cell_column_index, -1)
            compare(App.edit_cell_text, "ProductionZ")
            compare(App.edit_cell_record_id, 4294967301)
            compare(App.edit_cell_is_site, false)
            compare(TestServers.calls, [])
        }

        // In the field Return and Enter save what is typed, as Save does, and
        // Escape closes without saving, as Cancel does; other keys only type.
        function test_keys_in_the_field_data() {
            return [
                { tag: "escape", key: Qt.Key_Escape, column: -1, calls: [] },
                { tag: "return", key: Qt.Key_Return, column: 3,
                  calls: [["save_server_cell", 4294967301, 3, "ProductionQ"]] },
                { tag: "enter", key: Qt.Key_Enter, column: 3,
                  calls: [["save_server_cell", 4294967301, 3, "ProductionQ"]] },
                { tag: "tab", key: Qt.Key_Tab, column: 3, calls: [] },
            ]
        }

        function test_keys_in_the_field(data) {
            const dialog = make()
            const field = findChild(dialog, "value_field")
            field.forceActiveFocus()
            field.cursorPosition = field.text.length
            keyClick("Q")
            keyClick(data.key)
            compare(App.edit_cell_column_index, data.column)
            compare(TestServers.calls, data.calls)
        }

        // A screen reader names the field the user types the value into.
        function test_field_is_named() {
            const dialog = make()
            compare(findChild(dialog, "value_field").Accessible.name, "Cell value")
        }

        // The dialog takes the keyboard from what it covers and puts it in the
        // text field, so typing edits the value at once; Tab runs round the
        // dialog's controls; closing gives the keyboard back.
        function test_opening_puts_the_keyboard_in_the_field_until_closed() {
            below.forceActiveFocus()
            const dialog = make()
            verify(!below.activeFocus)
            const field = findChild(dialog, "value_field")
            verify(field.activeFocus)
            for (const name of ["cancel_button", "save_button"]) {
                const control = findChild(dialog, name)
                verify(!(control.activeFocus || control.has_focus === true), name)
            }
            field.cursorPosition = field.text.length
            keyClick("X")
            compare(App.edit_cell_text, "ProductionX")
            verify(field.activeFocus)
            compare(App.edit_cell_column_index, 3)
            compare(TestServers.calls, [])
            keyClick(Qt.Key_Tab)
            verify(findChild(dialog, "cancel_button").has_focus)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            verify(field.activeFocus, "Tab goes round to the field")
            // A second open request while open changes the value, not the focus.
            App.edit_cell_text = "Staging"
            compare(field.text, "Staging")
            verify(field.activeFocus)
            dialog.destroy()
            wait(0)
            verify(below.activeFocus)
        }

        function test_scrim_absorbs_the_pointer() {
            const dialog = make()
            mouseClick(root, 20, 20)
            mouseClick(root, 880, 580)
            mouseWheel(root, 20, 20, 0, -120)
            compare(below.presses, 0)
            mouseMove(root, 30, 30)
            verify(!below.containsMouse)
            compare(App.edit_cell_column_index, 3)
            compare(TestServers.calls, [])
        }

        // Without a stand-in the dialog edits the window's own state.
        function test_edits_the_window_state_by_default() {
            App.edit_cell_column_index = 2
            App.edit_cell_text = "10.0.0.5"
            const dialog = createTemporaryObject(app_dialog_component, root)
            verify(dialog)
            const field = findChild(dialog, "value_field")
            compare(field.text, "10.0.0.5")
            field.forceActiveFocus()
            field.cursorPosition = field.text.length
            keyClick(Qt.Key_1)
            compare(App.edit_cell_text, "10.0.0.51")
            mouseClick(findChild(dialog, "cancel_button"))
            compare(App.edit_cell_column_index, -1)
            compare(App.edit_cell_text, "10.0.0.51")
        }
    }
}
