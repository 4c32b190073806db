import QtQuick
import QtTest
import Norva
import NorvaTest

// The Servers page's toolbar: its texts in each mode, the heading size, what
// each control writes and invokes, the search field and the accessible names.
Item {
    id: root
    width: 1280
    height: 800

    Item {
        id: host
        width: root.width
        height: root.height
    }

    Component {
        id: page_component
        ServersPage {}
    }

    TestCase {
        name: "ServersToolbar"
        when: windowShown

        function init() {
            Servers.reset_to_starting_values()
            Servers.clear_calls()
            Servers.show_server_editor = false
            Servers.put("show_hidden_servers", false)
            Servers.put("hidden_server_count", 0)
            Servers.put("server_tag_filter", "")
            App.font_size_step = 2
            App.fit_columns_on_open = false
            App.site_fit_columns_on_open = true
            Servers.server_grid_scroll_x = 0
            App.put("environment_choice_labels", ["Production", "Staging"])
            App.put("status_choice_labels", ["Active", "Retired"])
            App.put("status_text", "")
            App.put("status_is_error", false)
            TestServers.set_server_rows([])
            TestServers.record()
            TestServers.clear()
        }

        function make_page() {
            const page = createTemporaryObject(page_component, host)
            verify(page)
            return page
        }

        function test_texts_data() {
            return [
                { tag: "active, no filter", hidden: false, filter: "", count: 0,
                  heading: "Servers", tag_button: "Filter tags", toggle: "Hidden (0)" },
                { tag: "active, filtered by db", hidden: false, filter: "db", count: 3,
                  heading: "Servers tagged db", tag_button: "db", toggle: "Hidden (3)" },
                { tag: "hidden with a filter still set", hidden: true, filter: "db", count: 12,
                  heading: "Hidden servers", tag_button: "db", toggle: "Back to active" },
                { tag: "hidden, no filter", hidden: true, filter: "", count: 1,
                  heading: "Hidden servers", tag_button: "Filter tags", toggle: "Back to active" },
            ]
        }

        function test_texts(data) {
            Servers.put("show_hidden_servers", data.hidden)
            Servers.put("server_tag_filter", data.filter)
            Servers.put("hidden_server_count", data.count)
            const page = make_page()
            const title = findChild(page, "page_title")
            compare(title.text, data.heading)
            compare(TestAccess.name(title), data.heading)
            compare(findChild(page, "tag_filter_button").text, data.tag_button)
            compare(TestAccess.name(findChild(page, "tag_filter_button")), data.tag_button)
            compare(findChild(page, "hidden_toggle_button").text, data.toggle)
        }

        function test_heading_size_data() {
            return [
                { tag: "step 1", step: 1, size: 25 },
                { tag: "step 2", step: 2, size: 28 },
                { tag: "step 3", step: 3, size: 30 },
            ]
        }

        function test_heading_size(data) {
            App.font_size_step = data.step
            const title = findChild(make_page(), "page_title")
            compare(title.font.pixelSize, data.size)
            compare(title.font.weight, 750)
            compare([title.x, title.y], [0, 0])
        }

        function test_control_geometry() {
            const page = make_page()
            const at = name => {
                const item = findChild(page, name)
                return [item.x, item.y, item.width, item.height]
            }
            compare(at("new_server_button"), [0, 40, 126, 32])
            compare(at("tag_filter_button"), [134, 40, 160, 32])
            compare(at("hidden_toggle_button"), [1072 - 132, -4, 132, 32])
            compare(at("actions_row"), [0, 82, 1072, 36])
            compare(at("search_field"), [0, 126, 1072, 32])
            compare(findChild(page, "search_field").placeholderText, "Search every field")
            compare(findChild(page, "search_field").text, "")
            // The second row packs its controls at the left, 8 px apart.
            const import_button = findChild(page, "import_button")
            const fit = findChild(page, "fit_columns_button")
            const check = findChild(page, "auto_fit_check")
            compare(import_button.x, 0)
            fuzzyCompare(fit.x, import_button.width + 8, 1)
            fuzzyCompare(check.x, fit.x + fit.width + 8, 1)
            fuzzyCompare(import_button.width, import_button.label_width + 24, 1)
            verify(check.height >= 36)
        }

        function test_new_server_opens_a_blank_form_data() {
            return [
                { tag: "with choices", environments: ["Staging", "Production"], statuses: ["Planned"],
                  environment: "Staging", status: "Planned" },
                { tag: "empty choice lists", environments: [], statuses: [], environment: "", status: "" },
            ]
        }

        function test_new_server_opens_a_blank_form(data) {
            App.put("environment_choice_labels", data.environments)
            App.put("status_choice_labels", data.statuses)
            Servers.put("editing_server_id", 44)
            Servers.server_name = "old"
            Servers.server_ip_address = "1.2.3.4"
            Servers.put("server_ports", "22")
            Servers.server_purpose = "old"
            Servers.server_tags = "a, b"
            App.put("status_text", "Could not save")
            App.put("status_is_error", true)
            const page = make_page()
            mouseClick(findChild(page, "new_server_button"))
            // The area empties the form (tested with its controller) and opens the editor.
            compare(TestServers.calls, [["new_server"]])
            Servers.show_server_editor = true
            compare(page.width, 628)
        }

        function test_hidden_toggle_asks_for_the_other_list() {
            const page = make_page()
            mouseClick(findChild(page, "hidden_toggle_button"))
            Servers.put("show_hidden_servers", true)
            mouseClick(findChild(page, "hidden_toggle_button"))
            compare(TestServers.calls, [["choose_hidden_servers", true], ["choose_hidden_servers", false]])
        }

        function test_import_opens_the_server_import() {
            mouseClick(findChild(make_page(), "import_button"))
            compare(Import.calls, [["open_import_dialog", false]])
        }

        function test_fit_columns_scrolls_back() {
            Servers.server_grid_scroll_x = -240
            mouseClick(findChild(make_page(), "fit_columns_button"))
            compare(TestServers.calls, [["fit_server_columns"]])
            compare(Servers.server_grid_scroll_x, 0)
        }

        function test_auto_fit_on_open() {
            const page = make_page()
            const check = findChild(page, "auto_fit_check")
            compare(check.checked, false)
            compare(check.text, "Auto-fit on open")
            compare(TestAccess.name(check), "Auto-fit on open")
            compare(TestAccess.role(check), 0x2C) // check box

            // Checking saves both flags (sites unchanged), fits and scrolls back.
            Servers.server_grid_scroll_x = -90
            mouseClick(check)
            compare(App.fit_columns_on_open, true)
            compare(TestServers.calls, [["set_fit_columns_on_open", true, true], ["fit_server_columns"]])
            compare(Servers.server_grid_scroll_x, 0)

            // Unchecking only saves.
            TestServers.clear()
            Servers.server_grid_scroll_x = -90
            mouseClick(check)
            compare(App.fit_columns_on_open, false)
            compare(TestServers.calls, [["set_fit_columns_on_open", false, true]])
            compare(Servers.server_grid_scroll_x, -90)

            // The window's flag drives the box, also after the user clicked it
            // (a failed save puts the flag back).
            App.fit_columns_on_open = true
            compare(check.checked, true)
            App.fit_columns_on_open = false
            compare(check.checked, false)
        }

        function test_search_sends_every_change() {
            const page = make_page()
            const field = findChild(page, "search_field")
            field.forceActiveFocus()
            // The area mirrors each text it is sent, as the controller does.
            for (const key of [Qt.Key_D, Qt.Key_B, Qt.Key_Backspace, Qt.Key_Backspace, Qt.Key_Return]) {
                keyClick(key)
                Servers.put("server_search_text", field.text)
            }
            compare(TestServers.calls, [["server_search_changed", "d"], ["server_search_changed", "db"],
                                        ["server_search_changed", "d"], ["server_search_changed", ""]])
        }

        // A screen reader hears what the field is for, empty or not, and what it holds.
        function test_search_field_is_named() {
            const page = make_page()
            const field = findChild(page, "search_field")
            compare(TestAccess.role(field), 0x2A) // editable text
            compare(TestAccess.name(field), "Search servers")
            field.forceActiveFocus()
            keyClick(Qt.Key_D)
            keyClick(Qt.Key_B)
            compare(TestAccess.name(field), "Search servers")
            compare(TestAccess.value_text(field), "db")
        }

        // A page built again shows the search its grid is still built from, and
        // the area emptying it (another store) empties the field; neither is a
        // change of the user's, so nothing is sent back.
        function test_the_field_shows_the_area_search() {
            Servers.put("server_search_text", "db")
            const page = make_page()
            const field = findChild(page, "search_field")
            compare(field.text, "db")
            Servers.put("server_search_text", "")
            compare(field.text, "")
            compare(TestServers.calls, [])
        }

        function test_buttons_are_accessible() {
            const page = make_page()
            const names = ["new_server_button", "tag_filter_button", "hidden_toggle_button", "import_button",
                           "fit_columns_button"]
            const expected = ["New server", "Filter tags", "Hidden (0)", "Import servers", "Fit columns"]
            for (let i = 0; i < names.length; ++i) {
                const button = findChild(page, names[i])
                compare(TestAccess.name(button), expected[i])
                compare(TestAccess.role(button), 0x2B) // push button
                compare(TestAccess.state(button, "checkable"), "false")
            }
            compare(TestAccess.press(findChild(page, "fit_columns_button")), true)
            compare(TestServers.calls, [["fit_server_columns"]])
        }
    }
}
