import QtQuick
import QtTest
import Norva
import NorvaTest

// The import dialog: its two kinds with their default fields, the states
// nothing loaded / loaded / with a message / reading, the mapping rows and
// their choices, the buttons' callbacks and its place in the real window.
Item {
    id: root
    width: 1000
    height: 700

    // Stands for the page behind the dialog.
    MouseArea {
        id: behind
        anchors.fill: parent
        property int presses: 0
        onPressed: ++presses
    }

    Component {
        id: dialog_component
        ImportDialog {
            width: root.width
            height: root.height
        }
    }

    WindowFixture { id: fixture; test_case: test_case }

    TestCase {
        id: test_case
        name: "ImportDialog"
        when: windowShown

        readonly property var server_labels: ["Skip", "Name", "IP Address", "Ports", "Environment",
            "Status", "Purpose", "Tags", "Suggested field: Notes", "New custom column"]

        function init() {
            fixture.reset_state()
            behind.presses = 0
            TestImport.set_mapping_rows([])
            TestImport.clear()
        }

        function open(sites) {
            App.invoke_open_import_dialog(sites)
            const dialog = createTemporaryObject(dialog_component, root)
            verify(dialog)
            return dialog
        }

        // The element a conditional slot holds; null while the slot is empty.
        function slot_item(dialog, name) {
            const slot = findChild(dialog, name)
            verify(slot, "no slot " + name)
            return slot.active ? slot.item : null
        }

        function load(rows, row_count) {
            App.import_target_labels = server_labels
            TestImport.set_mapping_rows(rows)
            App.import_row_count = row_count
            App.import_loaded = true
        }

        function test_kinds_data() {
            return [
                { tag: "servers", sites: false, title: "Import servers",
                  hint: "IP Address and Ports are required. Optional data can become tags or custom columns.",
                  fields_hint: "Server fields: Name, IP Address, Ports, Environment, Status, Purpose, and Tags. Missing names use the IP address.",
                  shown: [["server_default_name", 24, 142, 210, "Default name (or uses IP)", ""],
                          ["server_default_ip_address", 244, 142, 210, "Default IP address", ""],
                          ["server_default_ports", 464, 142, 140, "Default ports", "443"],
                          ["server_default_environment", 24, 182, 210, "Default environment", "Production"],
                          ["server_default_status", 244, 182, 210, "Default status", "Active"],
                          ["server_default_tags", 464, 182, 140, "Default tags", "imported"]],
                  absent: ["site_default_environment", "site_default_status", "site_default_tags"] },
                { tag: "sites", sites: true, title: "Import sites",
                  hint: "Name and URL are required. Map source columns automatically or choose each destination.",
                  fields_hint: "Site fields: Name, URL, Environment, Status, Purpose, and Tags. Empty environment/status values use the defaults above.",
                  shown: [["site_default_environment", 24, 142, 210, "Default environment", "production"],
                          ["site_default_status", 244, 142, 210, "Default status", "Active"],
                          ["site_default_tags", 464, 142, 140, "Default tags", ""]],
                  absent: ["server_default_name", "server_default_ip_address", "server_default_ports",
                           "server_default_environment", "server_default_status", "server_default_tags"] },
            ]
        }

        function test_kinds(data) {
            const dialog = open(data.sites)
            compare(findChild(dialog, "title").text, data.title)
            compare(findChild(dialog, "requirement_hint").text, data.hint)
            compare(findChild(dialog, "fields_hint").text, data.fields_hint)
            for (const [name, x, y, width, placeholder, value] of data.shown) {
                const field = slot_item(dialog, name)
                verify(field, name + " is missing")
                const slot = findChild(dialog, name)
                compare([slot.x, slot.y, field.width, field.height], [x, y, width, 32], name)
                compare([field.placeholderText, field.text], [placeholder, value], name)
            }
            for (const name of data.absent)
                compare(slot_item(dialog, name), null, name + " should not exist")
        }

        function test_nothing_loaded() {
            App.import_file_path = "/data/last.xlsx"
            const dialog = open(false)
            const panel = findChild(dialog, "panel")
            compare([panel.x, panel.y, panel.width, panel.height, panel.radius], [120, 55, 760, 590, 6])
            compare(findChild(dialog, "path_field").text, "/data/last.xlsx")
            // A window smaller than the panel: centred, overhanging, not clamped.
            dialog.width = 700
            dialog.height = 500
            compare([panel.x, panel.y], [-30, -45])
            compare(findChild(dialog, "status_line").text, "Load a file to configure column mapping")
            compare(slot_item(dialog, "mapping_list"), null)
            compare(slot_item(dialog, "status_message"), null)
            compare(findChild(dialog, "auto_match_button").enabled, false)
            compare(findChild(dialog, "import_button").enabled, false)
            for (const name of ["template_button", "browse_button", "load_button", "cancel_button"])
                verify(findChild(dialog, name).enabled, name)
        }

        function test_reopening_forgets_a_load() {
            const first = open(false)
            load([["Name", "web-1", 1]], 1)
            App.import_status = "Cannot read the selected file"
            App.show_import = false
            first.destroy()
            const dialog = open(false)
            compare(findChild(dialog, "status_line").text, "Load a file to configure column mapping")
            compare(slot_item(dialog, "mapping_list"), null)
            compare(slot_item(dialog, "status_message"), null)
            compare(findChild(dialog, "import_button").enabled, false)
        }

        function test_loaded_rows() {
            const dialog = open(false)
            load([["Name", "web-1 | web-2", 1], ["Notes", "", 8], ["IP", "10.0.0.1", 2],
                  ["Ports", "443", 3]], 12)
            compare(findChild(dialog, "status_line").text, "12 rows ready · auto-matched where possible")
            verify(findChild(dialog, "auto_match_button").enabled)
            verify(findChild(dialog, "import_button").enabled)
            const list = slot_item(dialog, "mapping_list")
            verify(list)
            compare([list.width, list.height, list.border.width], [712, 208, 1])
            const stack = findChild(list, "row_stack")
            tryVerify(() => rows_of(dialog).length === 4)
            const rows = rows_of(dialog)
            compare(rows.map(r => r.y), [0, 62, 124, 186])
            compare(rows.map(r => r.height), [62, 62, 62, 62])
            compare(findChild(rows[0], "header_text").text, "Name")
            compare(findChild(rows[0], "sample_text").text, "web-1 | web-2")
            compare(findChild(rows[1], "sample_text").text, "No sample value")
            compare(rows.map(r => findChild(r, "target_choice").currentIndex), [1, 8, 2, 3])
            compare(findChild(rows[1], "target_choice").currentText, "Suggested field: Notes")
            const combo = findChild(rows[0], "target_choice")
            compare([combo.x, combo.y, combo.width, combo.height], [460, 13, 242, 36])
            // Four rows are taller than the list: the rows scroll.
            verify(stack.height > findChild(list, "scroll_view").height)
        }

        function rows_of(dialog) {
            const stack = findChild(slot_item(dialog, "mapping_list"), "row_stack")
            const rows = []
            for (let i = 0; i < stack.children.length; ++i)
                if (stack.children[i].header !== undefined)
                    rows.push(stack.children[i])
            return rows
        }

        function test_a_choice_goes_to_the_shell_until_the_next_records() {
            const dialog = open(false)
            load([["Name", "a", 1], ["Where", "10.0.0.1", 2]], 1)
            tryVerify(() => rows_of(dialog).length === 2)
            const combo = findChild(rows_of(dialog)[1], "target_choice")
            combo.forceActiveFocus()
            keyClick(Qt.Key_Down)
            compare(TestImport.calls, [["set_import_column_target", 1, 3]])
            compare(combo.currentIndex, 3, "the row shows the user's choice")

            // The shell keeps the choice in the row, then "Auto match" puts the proposal back:
            // the same row, its drop-down following the row's target both times.
            const row = rows_of(dialog)[1]
            TestImport.set_mapping_rows([["Name", "a", 1], ["Where", "10.0.0.1", 3]])
            compare(rows_of(dialog)[1], row)
            compare(combo.currentIndex, 3)
            TestImport.set_mapping_rows([["Name", "a", 1], ["Where", "10.0.0.1", 2]])
            compare(rows_of(dialog)[1], row, "a change of target keeps the row")
            compare(combo.currentIndex, 2, "the proposal shows")
            verify(combo.activeFocus, "the drop-down keeps the keyboard")
        }

        function test_defaults_write_their_properties() {
            const dialog = open(false)
            const ip = slot_item(dialog, "server_default_ip_address")
            mouseClick(ip)
            keyClick(Qt.Key_1)
            keyClick(Qt.Key_0)
            compare(App.import_default_2, "10")
            const tags = slot_item(dialog, "server_default_tags")
            tags.forceActiveFocus()
            tags.selectAll()
            keyClick(Qt.Key_Backspace)
            compare(App.import_default_1, "")
            // Loading another table leaves what was typed.
            load([["Name", "a", 1]], 1)
            compare([ip.text, App.import_default_2], ["10", "10"])
            // A value set by assistive technology is written back like typing.
            verify(TestAccess.set_text(slot_item(dialog, "server_default_ports"), "22, 8080"))
            compare(App.import_default_3, "22, 8080")
        }

        function test_buttons_invoke_their_callbacks() {
            const dialog = open(false)
            const path = findChild(dialog, "path_field")
            mouseClick(path)
            keyClick(Qt.Key_A)
            compare(App.import_file_path, "a")
            mouseClick(findChild(dialog, "template_button"))
            mouseClick(findChild(dialog, "browse_button"))
            mouseClick(findChild(dialog, "load_button"))
            mouseClick(findChild(dialog, "auto_match_button"))
            mouseClick(findChild(dialog, "import_button"))
            compare(TestImport.calls, [["save_import_template"], ["choose_import_file"],
                                       ["load_import_file", "a"]], "disabled buttons do nothing")
            load([["Name", "a", 1]], 1)
            mouseClick(findChild(dialog, "auto_match_button"))
            mouseClick(findChild(dialog, "import_button"))
            compare(TestImport.calls.slice(3), [["refresh_import_preview"], ["run_import"]])
            mouseClick(findChild(dialog, "cancel_button"))
            compare(App.show_import, false)
        }

        function test_message() {
            const dialog = open(false)
            App.import_status = "Import data is invalid: Map a Ports column or set default ports"
            const message = slot_item(dialog, "status_message")
            verify(message)
            compare([findChild(dialog, "status_message").x, findChild(dialog, "status_message").y,
                     message.width], [24, 498, 530])
            compare(message.text, App.import_status)
            compare(message.font.pixelSize, AppTheme.base_size - 3)
            compare(String(message.color), "#a33a32")
            AppTheme.theme_index = 4
            compare(String(message.color), "#ffb4ac")
            App.import_status = ""
            compare(slot_item(dialog, "status_message"), null)
        }

        function test_a_long_read_shows_that_it_is_busy() {
            const dialog = open(false)
            const line = findChild(dialog, "status_line")
            App.import_loading = true
            tryCompare(line, "text", "Reading the file…")
            verify(findChild(dialog, "busy_indicator").visible)
            App.import_loading = false
            compare(line.text, "Load a file to configure column mapping")
            verify(!findChild(dialog, "busy_indicator").visible)
            // While another file is read, the rows shown are on their way out: neither
            // Import nor Auto match acts on them.
            load([["Name", "a", 1]], 1)
            App.import_loading = true
            verify(!findChild(dialog, "import_button").enabled)
            verify(!findChild(dialog, "auto_match_button").enabled)
            App.import_loading = false
            verify(findChild(dialog, "import_button").enabled)
            verify(findChild(dialog, "auto_match_button").enabled)
        }

        function test_clicks_beside_the_panel_and_escape_do_nothing() {
            const dialog = open(false)
            mouseClick(root, 10, 10)
            keyClick(Qt.Key_Escape)
            compare(behind.presses, 0)
            compare(App.show_import, true)
        }

        function test_in_the_window() {
            const window = fixture.open_window()
            const slot = fixture.find(window, "import_dialog")
            App.invoke_open_import_dialog(true)
            verify(slot.active)
            const panel = findChild(slot.item, "panel")
            compare([panel.x, panel.y], [240, 105])
            compare(findChild(slot.item, "title").text, "Import sites")
            App.show_import = false
            verify(!slot.active)
        }
    }
}
