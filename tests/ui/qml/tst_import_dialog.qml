import QtQuick
import QtTest
import Norva
import NorvaTest

// The import dialog: its two kinds with their default fields, the states
// nothing loaded / loaded / with a message / reading, the mapping rows and
// their choices, the check's problems and preview with the offer to skip the
// refused rows, the buttons' callbacks and its place in the real window.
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

    // Where the dialog is built; it fills it, as it fills the window.
    Item {
        id: host
    }

    Component {
        id: dialog_component
        ImportDialog {}
    }

    WindowFixture { id: fixture; test_case: test_case }

    ActionSpy { id: target_spy; area: Import; action: "set_import_column_target" }

    readonly property var problems: [
        { place: 0, row: 297, column: "IP Address", value: "10.0.0.999",
          reason: "Enter a valid IPv4 or IPv6 address",
          sentence: "Row 297, IP Address: \"10.0.0.999\" - Enter a valid IPv4 or IPv6 address" },
        { place: 1, row: 298, column: "Ports", value: "70000",
          reason: "Ports must be numbers from 1 to 65535, separated by commas",
          sentence: "Row 298, Ports: \"70000\" - Ports must be numbers from 1 to 65535, separated by commas" },
        // A value that looks like markup is shown as it was read.
        { place: 2, row: 299, column: "Name", value: "<b>web</b>",
          reason: "Server name must be 160 characters or fewer",
          sentence: "Row 299, Name: \"<b>web</b>\" - Server name must be 160 characters or fewer" },
    ]

    TestCase {
        id: test_case
        name: "ImportDialog"
        when: windowShown

        readonly property var server_labels: ["Skip", "Name", "IP Address", "Ports", "Environment",
            "Status", "Purpose", "Tags", "Suggested field: Notes", "New custom column"]

        function init() {
            fixture.reset_state()
            behind.presses = 0
            target_spy.clear()
            host.width = root.width
            host.height = root.height
        }

        // What the Import area does when the dialog opens (see
        // ImportController::open_import_dialog): a fresh dialog of the kind.
        function open(sites) {
            Import.put("import_status", "")
            Import.put("import_loaded", false)
            Import.put("import_target_is_sites", sites)
            Import.put("show_import", true)
            const dialog = createTemporaryObject(dialog_component, host)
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
            Import.put("import_target_labels", server_labels)
            // By column, as the Import area hands them over.
            TestImport.set_mapping_rows(rows)
            Import.put("import_row_count", row_count)
            Import.put("import_loaded", true)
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
            Import.put("import_file_path", "/data/last.xlsx")
            const dialog = open(false)
            const panel = findChild(dialog, "panel")
            compare([panel.x, panel.y, panel.width, panel.height, panel.radius], [120, 55, 760, 590, 6])
            compare(findChild(dialog, "path_field").text, "/data/last.xlsx")
            // A window smaller than the panel: centred, overhanging, not clamped.
            host.width = 700
            host.height = 500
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
            Import.put("import_status", "Cannot read the selected file")
            Import.put("show_import", false)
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
            compare([combo.x, combo.y, combo.width, combo.height], [426, 13, 276, 36])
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
            tryCompare(combo.popup, "opened", true)
            keyClick(Qt.Key_Down)
            compare(target_spy.signalArguments, [], "moving through the list chooses nothing")
            keyClick(Qt.Key_Return)
            compare(target_spy.signalArguments, [[1, 3]])
            compare(combo.currentIndex, 2, "the row shows the target the shell keeps")

            // The shell keeps the choice in the row, then "Auto match" puts the proposal back:
            // the same row, its drop-down following the row's target both times.
            const row = rows_of(dialog)[1]
            TestImport.set_mapping_rows([["Name", "a", 1], ["Where", "10.0.0.1", 3]])
            compare(rows_of(dialog)[1], row)
            compare(combo.currentIndex, 3, "the row shows the user's choice")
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
            compare(Import.server_default_ip_address, "10")
            const tags = slot_item(dialog, "server_default_tags")
            tags.forceActiveFocus()
            tags.selectAll()
            keyClick(Qt.Key_Backspace)
            compare(Import.server_default_tags, "")
            // Loading another table leaves what was typed.
            load([["Name", "a", 1]], 1)
            compare([ip.text, Import.server_default_ip_address], ["10", "10"])
            // A value set by assistive technology is written back like typing.
            verify(TestAccess.set_text(slot_item(dialog, "server_default_ports"), "22, 8080"))
            compare(Import.server_default_ports, "22, 8080")
        }

        function test_filled_defaults_keep_their_captions_data() {
            return [
                { tag: "server name", sites: false, field: "server_default_name", caption: "Name" },
                { tag: "server address", sites: false, field: "server_default_ip_address", caption: "IP address" },
                { tag: "server ports", sites: false, field: "server_default_ports", caption: "Ports" },
                { tag: "server environment", sites: false, field: "server_default_environment", caption: "Environment" },
                { tag: "server status", sites: false, field: "server_default_status", caption: "Status" },
                { tag: "server tags", sites: false, field: "server_default_tags", caption: "Tags" },
                { tag: "site environment", sites: true, field: "site_default_environment", caption: "Environment" },
                { tag: "site status", sites: true, field: "site_default_status", caption: "Status" },
                { tag: "site tags", sites: true, field: "site_default_tags", caption: "Tags" },
            ]
        }

        // A placeholder goes once the field holds a value (three start filled):
        // the caption at the field's left edge still names it, beside the text.
        function test_filled_defaults_keep_their_captions(data) {
            Import.put(data.field, "")
            const dialog = open(data.sites)
            const field = slot_item(dialog, data.field)
            const caption = findChild(field, "caption")
            verify(caption, "the field has a caption")
            verify(!caption.visible, "an empty field is named by its placeholder")
            Import.put(data.field, "Staging")
            compare(field.text, "Staging")
            verify(caption.visible)
            compare(caption.text, data.caption)
            verify(caption.x >= 0 && caption.x + caption.width <= field.leftPadding,
                   "the caption stands before the text, not over it")
            verify(caption.y >= 0 && caption.y + caption.height <= field.height)
            compare(TestAccess.name(field), field.placeholderText)
            // Typed away, the placeholder names the field again.
            field.forceActiveFocus()
            field.selectAll()
            keyClick(Qt.Key_Backspace)
            compare(Import[data.field], "")
            verify(!caption.visible)
        }

        // A read that takes a moment can be stopped from the dialog.
        function test_a_long_read_can_be_stopped() {
            const dialog = open(false)
            const stop = findChild(dialog, "stop_load_button")
            verify(!stop.visible)
            Import.put("import_loading", true)
            tryVerify(() => stop.visible)
            mouseClick(stop)
            compare(Import.calls, [["stop_import_load"]])
            Import.put("import_loading", false)
            verify(!stop.visible)
            // A check that takes a moment is no read: nothing to stop.
            load([["Name", "a", 1]], 1)
            Import.put("import_checking", true)
            tryCompare(findChild(dialog, "status_line"), "text", "Checking the rows…")
            verify(!stop.visible)
            Import.put("import_checking", false)
        }

        // What a row repeats (a server of the store, an earlier row) is said on a
        // line of its own under the row, in the colour of its mark.
        function test_the_preview_says_what_a_row_repeats() {
            const dialog = open(false)
            load([["Name", "a", 1]], 1)
            const base = { ip_address: "10.0.0.11", ports: "22", environment: "Production",
                           status: "Active", tags: "imported" }
            Import.put("import_preview_rows", [
                Object.assign({ row: 2, fate: "add_duplicate", mark: "New duplicate", name: "web-01",
                                note: "exists: web-01 · 10.0.0.11",
                                sentence: "Row 2, New duplicate, exists: web-01 · 10.0.0.11: web-01" }, base),
                Object.assign({ row: 3, fate: "add", mark: "New", name: "web-03", note: "",
                                sentence: "Row 3, New: web-03" }, base)])
            mouseClick(findChild(dialog, "preview_view_button"))
            const list = findChild(slot_item(dialog, "mapping_list"), "check_list")
            tryVerify(() => list.count === 2)
            const [noted, plain] = [list.itemAtIndex(0), list.itemAtIndex(1)]
            compare(findChild(noted, "note_line").count, 1, "the row has a note")
            const note = findChild(noted, "note_line").itemAt(0)
            compare(note.text, "exists: web-01 · 10.0.0.11")
            compare(note.textFormat, Text.PlainText)
            compare(String(note.color), "#76501d")
            verify(noted.height > plain.height, "the note has a line of its own")
            verify(note.width > 400, "the note is not squeezed into the mark's column")
            compare(findChild(plain, "note_line").count, 0)
            compare(TestAccess.name(noted), "Row 2, New duplicate, exists: web-01 · 10.0.0.11: web-01")
        }

        function test_buttons_invoke_their_callbacks() {
            const dialog = open(false)
            const path = findChild(dialog, "path_field")
            mouseClick(path)
            keyClick(Qt.Key_A)
            compare(Import.import_file_path, "a")
            mouseClick(findChild(dialog, "template_button"))
            mouseClick(findChild(dialog, "browse_button"))
            mouseClick(findChild(dialog, "load_button"))
            mouseClick(findChild(dialog, "auto_match_button"))
            mouseClick(findChild(dialog, "import_button"))
            compare(Import.calls, [["save_import_template"], ["choose_import_file"],
                                   ["load_import_file"]], "disabled buttons do nothing")
            load([["Name", "a", 1]], 1)
            mouseClick(findChild(dialog, "auto_match_button"))
            mouseClick(findChild(dialog, "import_button"))
            compare(Import.calls.slice(3), [["refresh_import_preview"], ["run_import"]])
            mouseClick(findChild(dialog, "cancel_button"))
            compare(Import.calls.slice(5), [["close_import_dialog"]])
        }

        function test_message() {
            const dialog = open(false)
            Import.put("import_status", "Import data is invalid: Map a Ports column or set default ports")
            const message = slot_item(dialog, "status_message")
            verify(message)
            compare([findChild(dialog, "status_message").x, findChild(dialog, "status_message").y,
                     message.width], [24, 498, 530])
            compare(message.text, Import.import_status)
            compare(message.font.pixelSize, AppTheme.base_size - 3)
            compare(String(message.color), "#a33a32")
            AppTheme.theme_index = 4
            compare(String(message.color), "#ffb4ac")
            Import.put("import_status", "")
            compare(slot_item(dialog, "status_message"), null)
        }

        function test_a_long_check_shows_that_it_is_busy() {
            const dialog = open(false)
            const line = findChild(dialog, "status_line")
            const busy = findChild(dialog, "busy_indicator")
            Import.put("import_loading", true)
            tryCompare(line, "text", "Reading the file…")
            // The read ends and the check begins as the Import area does it, in one go: the
            // wait shows throughout, saying what is waited for.
            load([["Name", "a", 1]], 1)
            Import.put("import_loading", false)
            Import.put("import_checking", true)
            compare(line.text, "Checking the rows…")
            wait(20)
            compare(line.text, "Checking the rows…")
            verify(busy.visible)
            // Import stays offered: a press goes on once the check is in.
            verify(findChild(dialog, "import_button").enabled)
            Import.put("import_checking", false)
            compare(line.text, "1 rows ready · auto-matched where possible")
            verify(!busy.visible)
            tryVerify(() => !dialog.busy_shown)
            // A check that takes a moment says so; a quick one never flickers.
            Import.put("import_checking", true)
            compare(line.text, "1 rows ready · auto-matched where possible")
            tryCompare(line, "text", "Checking the rows…")
            Import.put("import_checking", false)
        }

        function test_a_long_read_shows_that_it_is_busy() {
            const dialog = open(false)
            const line = findChild(dialog, "status_line")
            Import.put("import_loading", true)
            tryCompare(line, "text", "Reading the file…")
            const busy = findChild(dialog, "busy_indicator")
            verify(busy.visible)
            // Seen, not only visible: some of its pixels stand out from the dialog.
            wait(300)
            const shot = grabImage(busy)
            const corner = shot.pixel(0, 0)
            let drawn = 0
            for (let x = 0; x < busy.width; ++x)
                for (let y = 0; y < busy.height; ++y)
                    if (!Qt.colorEqual(shot.pixel(x, y), corner))
                        ++drawn
            verify(drawn > 20, "the busy indicator draws " + drawn + " pixels")
            Import.put("import_loading", false)
            compare(line.text, "Load a file to configure column mapping")
            verify(!findChild(dialog, "busy_indicator").visible)
            // While another file is read, the rows shown are on their way out: neither
            // Import nor Auto match acts on them.
            load([["Name", "a", 1]], 1)
            Import.put("import_loading", true)
            verify(!findChild(dialog, "import_button").enabled)
            verify(!findChild(dialog, "auto_match_button").enabled)
            Import.put("import_loading", false)
            verify(findChild(dialog, "import_button").enabled)
            verify(findChild(dialog, "auto_match_button").enabled)
        }

        function test_the_room_of_the_inventory_is_said_once_loaded() {
            const dialog = open(false)
            const note = findChild(dialog, "room_note")
            const room = "Only 1,666 of 4,000 rows fit in the inventory: each port of a new server adds a pending service, and 5,000 of its 5,000 entries are free. Import fewer rows or ports."
            Import.put("import_room_text", room)
            verify(!note.visible, "nothing is loaded yet")
            load([["Name", "a", 1], ["IP", "10.0.0.1", 2]], 4000)
            verify(note.visible)
            compare(note.text, room)
            compare(TestAccess.name(note), room)
            // The rows start below the note and end where they always end.
            const slot = findChild(dialog, "mapping_list")
            verify(slot.y >= note.y + note.height, "the rows start below the note")
            compare(slot.y + slot.height, 484)
            verify(findChild(dialog, "import_button").enabled, "the user may still try")
            Import.put("import_room_text", "")
            verify(!note.visible)
            compare([slot.y, slot.height], [276, 208])
        }

        function test_a_running_write_shows_its_progress_and_offers_nothing_else() {
            const dialog = open(false)
            load([["Name", "a", 1]], 4000)
            const import_button = findChild(dialog, "import_button")
            import_button.take_focus()
            keyClick(Qt.Key_Space)
            compare(Import.calls, [["run_import"]])
            Import.put("import_progress_text", "Importing… 1,200 of 4,000 rows")
            Import.put("import_running", true)
            compare(findChild(dialog, "status_line").text, "Importing… 1,200 of 4,000 rows")
            verify(findChild(dialog, "busy_indicator").visible)
            for (const name of ["cancel_button", "import_button", "load_button", "browse_button",
                                "auto_match_button", "template_button"]) {
                const control = findChild(dialog, name)
                verify(!control.enabled, name)
                compare(TestAccess.state(control, "disabled"), "true", name + " is reported disabled")
            }
            verify(!findChild(dialog, "path_field").enabled)
            // The keyboard stays in the dialog while it waits.
            verify(dialog.is_inside(dialog.Window.activeFocusItem) || dialog.activeFocus,
                   "the focus left the dialog")
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Escape)
            mouseClick(findChild(dialog, "cancel_button"))
            compare(Import.calls, [["run_import"]], "nothing acts while the write runs")
            compare(behind.presses, 0)
            // A refusal ends the wait: the dialog is usable again.
            Import.put("import_running", false)
            Import.put("import_progress_text", "")
            Import.put("import_status", "Import data is invalid: Row 3: Enter a valid IP address")
            verify(findChild(dialog, "cancel_button").enabled)
            compare(findChild(dialog, "status_line").text, "4000 rows ready · auto-matched where possible")
        }

        function test_clicks_beside_the_panel_and_escape_do_nothing() {
            const dialog = open(false)
            mouseClick(root, 10, 10)
            keyClick(Qt.Key_Escape)
            compare(behind.presses, 0)
            compare(Import.calls, [])
            // The keyboard stays inside the dialog: Tab runs round its own controls.
            keyClick(Qt.Key_Tab)
            verify(dialog.is_inside(dialog.Window.activeFocusItem), "Tab left the dialog")
        }

        // The check's problems as a screen reader meets them: a list named by
        // the count line, one item per problem whose name is the whole problem,
        // and the count said as a status line.
        function test_the_problems_are_read_as_a_list_of_sentences() {
            const dialog = open(false)
            load([["Name", "a", 1], ["IP Address", "10.0.0.1", 2]], 300)
            Import.put("import_problem_rows", root.problems)
            Import.put("import_refusal_text", "3 of 300 rows cannot be imported")
            const switch_button = findChild(dialog, "problems_view_button")
            verify(switch_button.visible)
            compare(switch_button.text, "Problems (3)")
            mouseClick(switch_button)
            compare(Import.import_view, "problems", "the choice is the view's own state")
            const list = findChild(slot_item(dialog, "mapping_list"), "check_list")
            verify(list, "the problems replace the columns")
            compare(TestAccess.role(list), 0x21) // QAccessible::List
            compare(TestAccess.name(list), "Problems: 3 of 300 rows cannot be imported")
            tryVerify(() => list.count === 3)
            for (let i = 0; i < 3; ++i) {
                const item = list.itemAtIndex(i)
                compare(TestAccess.role(item), 0x22, "item " + i) // QAccessible::ListItem
                compare(TestAccess.name(item), root.problems[i].sentence)
            }
            // On screen each field in its column, plain text.
            const third = list.itemAtIndex(2)
            const shown = []
            for (let i = 0; i < third.children.length; ++i)
                if (third.children[i].textFormat !== undefined) {
                    compare(third.children[i].textFormat, Text.PlainText)
                    shown.push(third.children[i].text)
                }
            compare(shown, ["299", "Name", "<b>web</b>", "Server name must be 160 characters or fewer"])
            // The arrow keys move the focus from problem to problem.
            list.forceActiveFocus()
            verify(list.itemAtIndex(0).activeFocus)
            keyClick(Qt.Key_Down)
            verify(list.itemAtIndex(1).activeFocus, "the second problem has the focus")
            // The count line is a status line, in the message's place.
            const message = slot_item(dialog, "status_message")
            compare(message.text, "3 of 300 rows cannot be imported")
            compare(TestAccess.role(message), 0x17) // QAccessible::StatusBar
            compare(TestAccess.name(message), message.text)
            // A refusal's own message takes the place; without problems the list goes.
            Import.put("import_status", "3 of 300 rows cannot be imported. Nothing was imported: correct the file, or import only the valid rows.")
            compare(message.text, Import.import_status)
            Import.put("import_problem_rows", [])
            verify(!switch_button.visible)
            verify(findChild(slot_item(dialog, "mapping_list"), "row_stack"), "the columns are back")
        }

        function test_the_offer_to_skip_the_refused_rows_data() {
            return [
                { tag: "no refused rows", sites: false, text: "", shown: false },
                { tag: "some refused", sites: false, text: "Import the 295 valid rows and skip 5", shown: true },
                { tag: "one valid row", sites: false, text: "Import the 1 valid row and skip 299", shown: true },
                { tag: "sites are never split", sites: true, text: "Import the 295 valid rows and skip 5", shown: false },
            ]
        }

        function test_the_offer_to_skip_the_refused_rows(data) {
            const dialog = open(data.sites)
            load([["Name", "a", 1]], 300)
            Import.put("import_skip_text", data.text)
            const button = findChild(dialog, "skip_invalid_button")
            compare(button.visible, data.shown)
            if (!data.shown)
                return
            compare(button.text, data.text)
            compare(TestAccess.name(button), data.text)
            verify(button.x + button.width < findChild(dialog, "cancel_button").x, "beside Cancel, not under it")
            mouseClick(button)
            compare(Import.calls, [["run_import_skipping_invalid"]])
            Import.put("import_loading", true)
            verify(!button.enabled, "not while another file is read")
        }

        function test_the_preview_marks_each_row_data() {
            return [
                { tag: "new", fate: "add", mark: "New", color: "#16715e" },
                { tag: "default name", fate: "add", mark: "New, default name", color: "#16715e" },
                { tag: "update", fate: "update", mark: "Updates existing", color: "#76501d" },
                { tag: "new duplicate", fate: "add_duplicate", mark: "New duplicate", color: "#76501d" },
                { tag: "duplicate", fate: "duplicate", mark: "Skipped as duplicate", color: String(AppTheme.secondary_text_color) },
                { tag: "refused", fate: "refused", mark: "Refused", color: "#a33a32" },
            ]
        }

        function test_the_preview_marks_each_row(data) {
            const dialog = open(false)
            load([["Name", "a", 1]], 1)
            Import.put("import_preview_rows", [{ row: 2, fate: data.fate, mark: data.mark, name: "web-1",
                                                 ip_address: "10.0.0.1", ports: "443", environment: "Production",
                                                 status: "Active", tags: "imported",
                                                 sentence: "Row 2, " + data.mark + ": web-1" }])
            verify(!findChild(dialog, "problems_view_button").visible)
            mouseClick(findChild(dialog, "preview_view_button"))
            const list = findChild(slot_item(dialog, "mapping_list"), "check_list")
            tryVerify(() => list.count === 1)
            const item = list.itemAtIndex(0)
            compare(TestAccess.name(item), "Row 2, " + data.mark + ": web-1")
            let mark = null
            for (let i = 0; i < item.children.length; ++i)
                if (item.children[i].text === data.mark)
                    mark = item.children[i]
            verify(mark, "the mark is shown")
            compare(String(mark.color), data.color)
        }

        function test_a_recalled_mapping_says_so() {
            const dialog = open(false)
            load([["Name", "a", 1]], 12)
            Import.put("import_mapping_recalled", true)
            compare(findChild(dialog, "status_line").text, "12 rows ready · the mapping last used for these columns")
            Import.put("import_mapping_recalled", false)
            compare(findChild(dialog, "status_line").text, "12 rows ready · auto-matched where possible")
        }

        function test_in_the_window() {
            const window = fixture.open_window()
            const slot = fixture.find(window, "import_dialog")
            Import.put("import_target_is_sites", true)
            Import.put("show_import", true)
            verify(slot.active)
            const panel = findChild(slot.item, "panel")
            compare([panel.x, panel.y], [240, 105])
            compare(findChild(slot.item, "title").text, "Import sites")
            Import.put("show_import", false)
            verify(!slot.active)
        }

        // From the Servers page's Import button by keyboard: the dialog takes the
        // keyboard, Tab and Shift+Tab stay inside it whatever the number of
        // presses, Space on the last focused control never reaches the page, and
        // closing it gives the focus back to the button that opened it.
        function test_in_the_window_the_dialog_holds_the_keyboard() {
            const window = fixture.open_window(1024, 640)
            const slot = fixture.find(window, "import_dialog")
            const opener = fixture.find(window, "import_button")
            opener.take_focus()
            keyClick(Qt.Key_Space)
            compare(Import.calls, [["open_import_dialog", false]])
            Import.put("show_import", true) // as the area does
            verify(slot.active)
            const dialog = slot.item
            tryVerify(() => dialog.opened)
            verify(window.activeFocusItem === dialog || dialog.is_inside(window.activeFocusItem),
                   "the focus went into the dialog")
            const page = App.current_page
            for (let i = 0; i < 40; ++i) {
                keyClick(Qt.Key_Tab, i % 3 === 2 ? Qt.ShiftModifier : Qt.NoModifier)
                verify(dialog.is_inside(window.activeFocusItem),
                       "Tab " + i + " left the dialog for " + window.activeFocusItem)
            }
            keyClick(Qt.Key_Escape)
            compare(App.current_page, page, "no key reached the sidebar")
            // Nor does a screen reader's press on an entry under the backdrop.
            verify(TestAccess.press(fixture.find(window, "nav_sites")))
            compare(TestShell.navigations, [], "the page behind switched")
            verify(slot.active)
            Import.put("show_import", false)
            verify(!slot.active)
            verify(opener.has_focus, "the focus is back on the opener")
        }

        // The first-run guide never opens over the import dialog (it would take
        // the keyboard from it); it shows once the dialog has closed.
        function test_in_the_window_the_guide_waits_for_the_import_dialog() {
            const window = fixture.open_window(1024, 640)
            const guide = fixture.find(window, "guide")
            const slot = fixture.find(window, "import_dialog")
            Import.put("show_import", true)
            App.put("show_guide", true)
            verify(!guide.active)
            verify(slot.item.is_inside(window.activeFocusItem) || window.activeFocusItem === slot.item)
            Import.put("show_import", false)
            verify(guide.active)
            App.put("show_guide", false)
            verify(!guide.active)
        }
    }
}
