import QtQuick
import QtTest
import Norva
import NorvaTest

// The Inventory page with its record panel: which parts exist for services
// and domains in view, edit and add mode, the width rule, closing the panel,
// what the table's actions ask of the window and the offer to confirm every
// pending service at once.
Item {
    id: root
    width: 1400
    height: 800

    Item {
        id: host
        width: root.width
        height: root.height
    }

    Component {
        id: page_component
        InventoryPage {}
    }

    TestCase {
        name: "InventoryPage"
        when: windowShown

        function init() {
            App.reset_to_starting_values()
            Inventory.reset_to_starting_values()
            AppTheme.theme_index = 0
            AppTheme.font_size_step = 2
            host.width = root.width
            TestInventory.set_rows([])
            TestInventory.record()
            TestInventory.clear()
        }

        function make_page() {
            const page = createTemporaryObject(page_component, host)
            verify(page)
            return page
        }

        function open_record(id, kind) {
            Inventory.put("record_kind", kind)
            Inventory.put("record_id", id)
            Inventory.record_name = "entry " + id
            Inventory.inventory_panel_open = true
        }

        function part(page, name) {
            const loader = findChild(page, name)
            return loader && loader.active ? loader.item : null
        }

        function heading(page) {
            return findChild(page, "heading").text
        }

        function calls_named(name) {
            return TestInventory.calls.filter(call => call[0] === name)
        }

        // [kind, id, editing, heading, details, editor, edit, cancel, save]
        function test_panel_parts_for_each_mode_and_kind_data() {
            return [
                { tag: "view service", kind: 0, id: 7, editing: false, heading: "View service",
                  details: true, editor: false, edit: true, cancel: false, save: false },
                { tag: "edit service", kind: 0, id: 7, editing: true, heading: "Edit service",
                  details: false, editor: true, edit: false, cancel: true, save: true },
                { tag: "add service", kind: 0, id: 0, editing: true, heading: "Add service",
                  details: false, editor: true, edit: false, cancel: false, save: true },
                { tag: "view domain", kind: 1, id: 4, editing: false, heading: "View domain",
                  details: true, editor: false, edit: true, cancel: false, save: false },
                { tag: "edit domain", kind: 1, id: 4, editing: true, heading: "Edit domain",
                  details: false, editor: true, edit: false, cancel: true, save: true },
                { tag: "add domain", kind: 1, id: 0, editing: true, heading: "Add domain",
                  details: false, editor: true, edit: false, cancel: false, save: true },
                { tag: "a blank record is the add form", kind: 1, id: 0, editing: false,
                  heading: "Add domain", details: false, editor: true, edit: false, cancel: false,
                  save: true },
            ]
        }

        function test_panel_parts_for_each_mode_and_kind(data) {
            const page = make_page()
            open_record(data.id, data.kind)
            page.editing = data.editing
            compare(heading(page), data.heading)
            compare(part(page, "details_view") !== null, data.details, "details view")
            compare(part(page, "record_editor") !== null, data.editor, "editor")
            compare(part(page, "edit_record_button") !== null, data.edit, "Edit record")
            compare(part(page, "cancel_record_button") !== null, data.cancel, "Cancel")
            compare(part(page, "save_record_button") !== null, data.save, "Save record")
        }

        function test_details_hold_the_port_block_for_services_and_registration_for_domains() {
            const page = make_page()
            open_record(3, 0)
            const view = part(page, "details_view")
            verify(part(view, "port_block") !== null)
            verify(part(view, "domain_block") === null)
            Inventory.put("record_kind", 1)
            Inventory.inventory_panel_open = true
            const domain_view = part(page, "details_view")
            verify(part(domain_view, "port_block") === null)
            verify(part(domain_view, "domain_block") !== null)
            verify(findChild(domain_view, "linked_servers_heading").visible, "domains list servers too")
        }

        function test_edit_cancel_and_save_buttons() {
            const page = make_page()
            open_record(7, 0)
            mouseClick(part(page, "edit_record_button"))
            verify(page.editing)
            const save = part(page, "save_record_button")
            compare(save.text, "Save record")
            Inventory.put("record_pending_confirmation", true)
            compare(save.text, "Confirm service")
            mouseClick(save)
            compare(calls_named("save_inventory_entry").length, 1)
            verify(TestAccess.press(save))
            compare(calls_named("save_inventory_entry").length, 2, "the press action saves too")

            Inventory.put("show_hidden_inventory", true)
            verify(!save.enabled)
            mouseClick(save)
            TestAccess.press(save)
            compare(calls_named("save_inventory_entry").length, 2, "a hidden entry is not saved")

            mouseClick(part(page, "cancel_record_button"))
            compare(calls_named("open_inventory_entry"), [["open_inventory_entry", 7]])
            verify(!page.editing)

            // Edit record and Cancel answer assistive technology's press as well.
            Inventory.put("show_hidden_inventory", false)
            verify(TestAccess.press(part(page, "edit_record_button")))
            verify(page.editing)
            verify(TestAccess.press(part(page, "cancel_record_button")))
            compare(calls_named("open_inventory_entry").length, 2)
            verify(!page.editing)
        }

        // The area forgets the shown account itself when the panel closes (its own tests).
        function test_closing_the_panel_ends_editing() {
            const page = make_page()
            open_record(7, 0)
            page.editing = true
            Inventory.credentials_unlocked = true
            waitForRendering(page) // the editor form lays itself out before the click lands
            mouseClick(findChild(page, "close_button"))
            verify(!Inventory.inventory_panel_open)
            verify(!page.editing)
            Inventory.inventory_panel_open = true
            verify(part(page, "details_view") !== null, "it reopens on the details")
        }

        function test_a_switch_of_kind_closes_the_panel() {
            const page = make_page()
            open_record(7, 0)
            page.editing = true
            page.more_columns = true
            Inventory.put("record_kind", 1)
            verify(!Inventory.inventory_panel_open)
            verify(!page.editing)
            verify(page.more_columns, "the optional columns stay")
        }

        function test_a_narrow_page_shows_the_panel_alone() {
            host.width = 1308
            const page = make_page()
            open_record(7, 0)
            verify(part(page, "inventory_table") === null)
            compare(findChild(page, "record_panel").width, 1100)
            host.width = 1309
            verify(part(page, "inventory_table") !== null)
            compare(findChild(page, "record_panel").width, 440)
            tryCompare(findChild(page, "record_panel"), "x", 1101 - 440)
        }

        function test_the_status_line_shows_in_the_panel_in_its_colour() {
            const page = make_page()
            open_record(7, 0)
            verify(part(page, "status_message") === null)
            App.put("status_text", "Inventory saved")
            App.put("status_is_error", false)
            const message = part(page, "status_message")
            verify(message)
            compare(message.color, Qt.rgba(22 / 255, 113 / 255, 94 / 255, 1))
            App.put("status_is_error", true)
            compare(message.color, Qt.rgba(163 / 255, 58 / 255, 50 / 255, 1))
        }

        // With the panel closed, the page's own outcomes (an export) show in
        // the line below the page; with it open, only the panel says them.
        function test_the_page_status_line_shows_while_the_panel_is_closed() {
            App.put("status_text", "Exported 3 records without credentials")
            App.put("status_is_error", false)
            const page = make_page()
            const line = findChild(page, "status_line")
            compare([line.y, line.width, line.height], [page.height, page.width, 24])
            const text = findChild(line, "status_line_text").item
            verify(text)
            compare(text.text, "Exported 3 records without credentials")
            open_record(7, 0)
            compare(findChild(line, "status_line_text").item, null)
            verify(part(page, "status_message"))
        }

        function test_the_table_actions_reach_the_window() {
            const page = make_page()
            TestInventory.set_rows([{ cells: ["api", "db-1 (10.0.0.9)", "443", "HTTPS", "", "Checked", ""], id: 12 }])
            const table = findChild(page, "inventory_data_table")
            tryVerify(() => findChild(table, "row_action") !== null)
            const action = findChild(table, "row_action")
            compare(action.text, "View")
            page.editing = true
            mouseClick(action)
            compare(calls_named("open_inventory_entry"), [["open_inventory_entry", 12]])
            verify(Inventory.inventory_panel_open)
            verify(!page.editing, "View opens the details")

            Inventory.inventory_panel_open = false
            Inventory.put("show_hidden_inventory", true)
            compare(action.text, "Restore")
            mouseClick(action)
            compare(calls_named("hide_inventory_entry"), [["hide_inventory_entry", 12, false]])
            verify(!Inventory.inventory_panel_open, "Restore leaves the panel alone")

            mouseClick(findChild(table, "hosting_servers_cell"))
            compare(calls_named("show_hosting_servers"), [["show_hosting_servers", 12]])
        }

        function test_the_pending_services_can_be_confirmed_together_data() {
            return [
                { tag: "none pending", count: 0, kind: 0, hidden: false, text: "" },
                { tag: "one", count: 1, kind: 0, hidden: false, text: "Confirm 1 pending service",
                  question: "Confirm 1 pending service?" },
                { tag: "many", count: 12, kind: 0, hidden: false, text: "Confirm all 12 pending services",
                  question: "Confirm 12 pending services?" },
                { tag: "the Domains page", count: 12, kind: 1, hidden: false, text: "" },
                { tag: "the hidden records", count: 12, kind: 0, hidden: true, text: "" },
            ]
        }

        function test_the_pending_services_can_be_confirmed_together(data) {
            Inventory.put("pending_service_count", data.count)
            Inventory.put("record_kind", data.kind)
            Inventory.put("show_hidden_inventory", data.hidden)
            const page = make_page()
            const button = part(page, "confirm_pending_services")
            if (data.text === "") {
                compare(button, null, "nothing to offer")
                return
            }
            verify(button)
            compare(button.text, data.text)
            compare(TestAccess.name(button), data.text)

            // The press asks first, naming the count; Cancel writes nothing.
            mouseClick(button)
            let question = part(page, "confirm_pending_question")
            verify(question, "a question before every one is stamped as checked")
            compare(findChild(question, "title").text, data.question)
            verify(findChild(question, "body").text.indexOf(data.count === 1 ? "The pending service"
                                                           : "Each of the " + data.count) === 0)
            mouseClick(findChild(question, "cancel_button"))
            compare(part(page, "confirm_pending_question"), null)
            compare(calls_named("confirm_all_pending_services"), [])
            // Escape is Cancel.
            mouseClick(button)
            verify(part(page, "confirm_pending_question"))
            keyClick(Qt.Key_Escape)
            compare(part(page, "confirm_pending_question"), null)
            compare(calls_named("confirm_all_pending_services"), [])

            mouseClick(button)
            question = part(page, "confirm_pending_question")
            compare(findChild(question, "hide_button").text, "Confirm")
            mouseClick(findChild(question, "hide_button"))
            compare(calls_named("confirm_all_pending_services"), [["confirm_all_pending_services"]])
            compare(part(page, "confirm_pending_question"), null)
            // Once confirmed the offer goes.
            Inventory.put("pending_service_count", 0)
            compare(part(page, "confirm_pending_services"), null)
        }

        function test_sorting_asks_for_the_key_and_shows_the_kind_s_key() {
            const page = make_page()
            const table = findChild(page, "inventory_data_table")
            table.sort_requested(4)
            Inventory.put("record_kind", 1)
            table.sort_requested(3)
            compare(calls_named("sort_inventory"), [["sort_inventory", 4], ["sort_inventory", 3]])
            Inventory.put("service_sort", 4)
            Inventory.put("domain_sort", 3)
            compare(table.sort_key, 3)
            Inventory.put("record_kind", 0)
            compare(table.sort_key, 4)
        }

        function test_columns_per_kind_and_more_columns() {
            const page = make_page()
            const table = findChild(page, "inventory_data_table")
            const shown = () => [0, 1, 2, 3, 4, 5, 6].filter(c => table.column_width(c) > 0)
            compare(shown(), [0, 1, 2, 3, 5])
            Inventory.put("record_kind", 1)
            compare(shown(), [0, 1, 4, 5])
            compare(table.columns[1], "Origin servers")
            page.more_columns = true
            compare(shown(), [0, 1, 2, 3, 4, 5, 6])
        }

        function test_new_and_the_visibility_choice_reset_the_panel_of_the_kind() {
            const page = make_page()
            Inventory.put("record_kind", 1)
            mouseClick(findChild(page, "new_button"))
            compare(calls_named("inventory_panel_reset"), [["inventory_panel_reset"]])
            verify(Inventory.inventory_panel_open)
            verify(page.editing)

            page.show_hidden_records(true)
            compare(calls_named("choose_hidden_inventory"), [["choose_hidden_inventory", true]])
            // What the area's choice writes.
            Inventory.put("show_hidden_inventory", true)
            verify(part(page, "hidden_records_note") !== null)

            // Among hidden records a new one could not be saved: New is not offered
            // there, and the note and the button say where it is.
            const new_button = findChild(page, "new_button")
            verify(!new_button.enabled)
            compare(TestAccess.state(new_button, "disabled"), "true")
            compare(TestAccess.description(new_button), "New records are added from Active records.")
            verify(findChild(page, "hidden_note_text").text.indexOf("New records are added from Active records.") > 0)
            const resets = calls_named("inventory_panel_reset").length
            mouseClick(new_button)
            TestAccess.press(new_button)
            compare(calls_named("inventory_panel_reset").length, resets)
        }

        // The record visibility list: every entry spans the choice, and the entry the
        // arrow keys reach is drawn in the muted accent with the theme's text.
        function test_the_visibility_list_highlights_the_entry_in_reach() {
            const page = make_page()
            const choice = findChild(page, "visibility_choice")
            choice.forceActiveFocus()
            choice.popup.open()
            tryVerify(() => choice.popup.opened)
            const list = choice.popup.contentItem
            const entries = [0, 1].map(index => list.itemAtIndex(index))
            const highlights = () => entries.map(entry => entry.highlighted)
            compare(entries.map(entry => entry.width), [choice.width, choice.width])
            compare(highlights(), [true, false])
            keyClick(Qt.Key_Down)
            compare(choice.highlightedIndex, 1)
            compare(highlights(), [false, true])
            compare(String(entries[1].background.color), String(AppTheme.accent_muted_color))
            compare(String(entries[1].contentItem.color), String(AppTheme.text_color))
            compare(String(entries[0].background.color), String(AppTheme.surface_color))
            keyClick(Qt.Key_Up)
            compare(choice.highlightedIndex, 0)
            compare(highlights(), [true, false])
            choice.popup.close()
        }

        // The save dialog of an export offers a name, in the folder the area proposes (one
        // that is there).
        function test_the_export_dialog_proposes_a_file_name() {
            Inventory.put("export_folder", "file:///home/someone")
            const page = make_page()
            const dialog = findChild(page, "export_dialog")
            verify(dialog)
            compare(String(dialog.folder), "file:///home/someone")
            const proposed = String(dialog.currentFile)
            verify(proposed.endsWith("/norva-inventory.csv"), proposed)
            compare(proposed, String(dialog.folder) + "/norva-inventory.csv")
        }

        function test_each_search_edit_refreshes_once() {
            const page = make_page()
            const field = findChild(page, "search_field")
            field.forceActiveFocus()
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_B)
            compare(field.text, "ab")
            compare(calls_named("search_inventory"),
                    [["search_inventory", "a"], ["search_inventory", "ab"]])
        }

        // "No matching records." only where a search or the server filter narrows the
        // table; an empty list otherwise says that there is none yet, and how to add one.
        function test_the_empty_table_says_why_data() {
            return [
                { tag: "no service yet", kind: 0,
                  text: "No services yet. Choose New to add one." },
                { tag: "no domain yet", kind: 1,
                  text: "No domains yet. Choose New to add one." },
                { tag: "a blank search", kind: 0, search: "   ",
                  text: "No services yet. Choose New to add one." },
                { tag: "a search finds nothing", kind: 0, search: "zz",
                  text: "No matching records." },
                { tag: "the server filter finds nothing", kind: 1, filter: 4,
                  text: "No matching records." },
                { tag: "no hidden service", kind: 0, hidden: true,
                  text: "No hidden services." },
                { tag: "a search among hidden domains", kind: 1, hidden: true, search: "x",
                  text: "No matching records." },
            ]
        }

        function test_the_empty_table_says_why(data) {
            Inventory.put("record_kind", data.kind)
            Inventory.put("inventory_search", data.search ?? "")
            Inventory.put("inventory_server_filter", data.filter ?? 0)
            Inventory.put("show_hidden_inventory", data.hidden ?? false)
            const page = make_page()
            tryVerify(() => findChild(page, "empty_state_text") !== null)
            const empty = findChild(page, "empty_state_text")
            compare(empty.text, data.text)
            compare(TestAccess.name(empty), data.text)
        }

        function test_the_all_servers_chip_clears_the_filter() {
            const page = make_page()
            verify(part(page, "all_servers_chip") === null)
            Inventory.put("inventory_server_filter", 5)
            const chip = part(page, "all_servers_chip")
            verify(chip)
            tryVerify(() => chip.height >= 28)
            mouseClick(chip)
            compare(calls_named("clear_inventory_server_filter").length, 1)
            // What the area's action writes.
            Inventory.put("inventory_server_filter", 0)
            verify(part(page, "all_servers_chip") === null)
        }
    }
}
