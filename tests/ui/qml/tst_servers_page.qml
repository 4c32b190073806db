import QtQuick
import QtTest
import Norva
import NorvaTest

// The Servers page as a whole: where it stands in a 1280 x 800 window with and
// without the server editor, the table frame, the header that moves with the
// rows, the rows that exist only in sight, keyboard travel through rows out of
// sight, the requests of rows and cells, and the empty state.
Item {
    id: root
    width: 1280
    height: 800

    // The window's page host: it covers the whole window.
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
        id: test_case
        name: "ServersPage"
        when: windowShown

        function init() {
            Servers.reset_to_starting_values()
            Servers.clear_calls()
            App.put("current_page", 0)
            Servers.show_server_editor = false
            Servers.put("show_hidden_servers", false)
            Servers.put("has_servers", true)
            Servers.put("hidden_server_count", 0)
            Servers.put("listed_server_count", 0)
            Servers.put("server_tag_filter", "")
            Servers.put("server_tag_options", [])
            Servers.put("custom_column_names", [])
            Servers.put("server_column_widths", [160, 140, 0, 130, 110, 220, 170])
            Servers.put("server_grid_fill_width", 930)
            Servers.put("server_table_width", 1046)
            Servers.put("server_sort", 0)
            Servers.server_grid_scroll_x = 0
            App.table_density = 1
            App.show_cell_tooltips = true
            Servers.pending_hide_server_id = 0
            Servers.put("editing_server_id", 0)
            App.put("status_text", "Saved")
            App.put("status_is_error", true)
            AppTheme.theme_index = 0
            AppTheme.font_size_step = 2
            TestServers.set_server_rows([])
            TestServers.record()
            TestServers.clear()
        }

        function make_page() {
            const page = createTemporaryObject(page_component, host)
            verify(page)
            return page
        }

        function servers(count, first_id) {
            const rows = []
            for (let i = 0; i < count; ++i) {
                const id = (first_id || 1) + i
                rows.push({ id: id, name: "srv-" + id, ip_address: "10.0.0." + (id % 250),
                            ports: "22, 443", environment: "Production", status: "Active",
                            purpose: "web", tags: "db, edge", custom_values: [] })
            }
            return rows
        }

        // The rows the view shows; the rows it has set aside for reuse are hidden.
        function shown_rows(view) {
            return built_rows(view).filter(row => row.visible)
        }

        function fill(rows) {
            TestServers.set_server_rows(rows)
            Servers.put("listed_server_count", rows.length)
        }

        function geometry(item) {
            return [item.x, item.y, item.width, item.height]
        }

        function built_rows(view) {
            const rows = []
            const children = view.contentItem.children
            for (let i = 0; i < children.length; ++i)
                if (children[i].index !== undefined)
                    rows.push(children[i])
            return rows
        }

        function focus_cell(cell) {
            findChild(cell, "focus_target").forceActiveFocus()
        }

        function focused_row(page) {
            const view = findChild(page, "rows_scroll_view")
            for (let item = page.Window.activeFocusItem; item; item = item.parent)
                if (item.parent === view.contentItem)
                    return item
            return null
        }

        function test_geometry_data() {
            return [
                { tag: "editor closed", editor: false, width: 1072 },
                { tag: "editor open", editor: true, width: 628 },
            ]
        }

        function test_geometry(data) {
            Servers.show_server_editor = data.editor
            const page = make_page()
            compare(page.page_width, data.width)
            compare(geometry(page), [184, 80, data.width, 696])
            compare(geometry(findChild(page, "table_frame")), [0, 162, data.width, 534])
            compare(geometry(findChild(page, "header_strip")), [1, 1, data.width - 2, 35])
            compare(findChild(page, "header_strip").clip, true)
            compare(geometry(findChild(page, "rows_scroll_view")), [1, 36, data.width - 2, 497])
            const header = findChild(page, "grid_header")
            compare(geometry(header), [0, 0.5, 1046, 34])
            compare(findChild(page, "search_field").width, data.width)
            compare(findChild(page, "hidden_toggle_button").x, data.width - 132)
        }

        function test_editor_narrows_and_restores_the_page() {
            const page = make_page()
            Servers.show_server_editor = true
            compare(page.width, 628)
            Servers.show_server_editor = false
            compare(page.width, 1072)
        }

        function test_frame_colours_follow_the_theme() {
            const frame = findChild(make_page(), "table_frame")
            compare(String(frame.color), "#fbfcf9")
            compare(String(frame.border.color), "#aebfb1")
            compare(frame.border.width, 1)
            AppTheme.theme_index = 4
            compare(String(frame.color), "#1e2833")
            compare(String(frame.border.color), "#65798e")
        }

        function test_header_and_rows_scroll_together() {
            Servers.put("server_column_widths", [300, 300, 0, 300, 300, 300, 300])
            Servers.put("server_grid_fill_width", 1800)
            Servers.put("server_table_width", 1916)
            fill(servers(3))
            Servers.server_grid_scroll_x = -200
            const page = make_page()
            const header = findChild(page, "grid_header")
            const view = findChild(page, "rows_scroll_view")
            compare(header.x, -200)
            compare(view.contentX, 200)
            compare(view.contentWidth, 1916)
            compare(view.itemAtIndex(0).width, 1916)
            verify(findChild(page, "horizontal_scroll_bar").visible)
            verify(!findChild(page, "vertical_scroll_bar").visible)

            // The user scrolls the rows: the window and the header follow.
            view.contentX = 350
            compare(Servers.server_grid_scroll_x, -350)
            compare(header.x, -350)

            // A narrower table pulls the view back to the table's right end.
            Servers.put("server_table_width", 1300)
            compare(Servers.server_grid_scroll_x, -(1300 - 1070))
            compare(header.x, -(1300 - 1070))
            Servers.put("server_table_width", 1916)
            // Fit columns puts both back on the first column.
            mouseClick(findChild(page, "fit_columns_button"))
            compare(Servers.server_grid_scroll_x, 0)
            compare(view.contentX, 0)
            compare(header.x, 0)
        }

        // A refresh that rebuilds every row (a new sort) keeps the columns the user
        // scrolled to; only Fit columns goes back to the first one.
        function test_new_rows_keep_the_horizontal_position() {
            Servers.put("server_column_widths", [300, 300, 0, 300, 300, 300, 300])
            Servers.put("server_grid_fill_width", 1800)
            Servers.put("server_table_width", 1916)
            fill(servers(3))
            const page = make_page()
            const view = findChild(page, "rows_scroll_view")
            view.contentX = 350
            compare(Servers.server_grid_scroll_x, -350)
            fill(servers(3).reverse())
            compare(Servers.server_grid_scroll_x, -350)
            compare(view.contentX, 350)
            compare(findChild(page, "grid_header").x, -350)
        }

        function test_rows_stack_from_the_top() {
            fill(servers(3))
            const view = findChild(make_page(), "rows_scroll_view")
            compare(view.count, 3)
            for (let i = 0; i < 3; ++i) {
                const row = view.itemAtIndex(i)
                compare([row.x, row.y, row.height], [0, 42 * i, 42])
                compare(row.server.name, "srv-" + (i + 1))
            }
            compare(view.contentY, 0)
        }

        function test_rows_follow_the_model() {
            fill(servers(2))
            const view = findChild(make_page(), "rows_scroll_view")
            compare(view.count, 2)
            fill(servers(3, 40))
            compare(view.count, 3)
            compare(findChild(view.itemAtIndex(2), "name_cell").text, "srv-42")
            Servers.put("show_hidden_servers", true)
            verify(findChild(view.itemAtIndex(0), "restore_action").item)
            compare(findChild(view.itemAtIndex(0), "edit_action").item, null)
        }

        // Ten thousand servers build no more rows than fit in sight and the cache.
        function test_only_rows_in_sight_exist() {
            fill(servers(10000))
            const page = make_page()
            const view = findChild(page, "rows_scroll_view")
            compare(view.count, 10000)
            verify(built_rows(view).length <= 20, "built " + built_rows(view).length + " rows")
            compare(view.contentHeight, 420000)
            verify(findChild(page, "vertical_scroll_bar").visible)
            compare(findChild(page, "empty_state").item, null)

            view.positionViewAtEnd()
            const last = view.itemAtIndex(9999)
            verify(last)
            compare(findChild(last, "name_cell").text, "srv-10000")
            // The rows set aside are hidden once the next frame is swapped.
            tryVerify(() => shown_rows(view).length <= 20, 1000,
                      "shown " + shown_rows(view).length + " rows")
            // The rows that left are kept for reuse, never more than were in sight.
            verify(built_rows(view).length <= 40, "built " + built_rows(view).length + " rows")
        }

        // Down goes row by row past the bottom of the rows area, scrolling each focused row
        // into sight; Up comes back.
        function test_down_reaches_rows_out_of_sight() {
            fill(servers(200))
            const page = make_page()
            const view = findChild(page, "rows_scroll_view")
            focus_cell(findChild(view.itemAtIndex(0), "name_cell"))
            compare(focused_row(page).index, 0)

            for (let i = 0; i < 30; ++i)
                keyClick(Qt.Key_Down)
            const row = focused_row(page)
            verify(row)
            compare(row.index, 30)
            verify(row.y >= view.contentY && row.y + row.height <= view.contentY + view.height,
                   "row 30 is out of sight")

            for (let i = 0; i < 30; ++i)
                keyClick(Qt.Key_Up)
            compare(focused_row(page).index, 0)
            compare(view.contentY, 0)
        }

        // Rows that leave the view (a search shows other servers) take nothing along into
        // the rows shown next: no focus, no stale texts, no place out of index order.
        function test_rows_shown_for_other_servers_start_afresh() {
            fill(servers(200))
            const page = make_page()
            const view = findChild(page, "rows_scroll_view")
            focus_cell(findChild(view.itemAtIndex(2), "ip_address_cell"))
            verify(focused_row(page))
            fill(servers(150, 1000))
            compare(view.count, 150)
            // No cell keeps the focus of a cell that left.
            const focused = page.Window.activeFocusItem
            verify(!focused || focused.objectName !== "focus_target", "a cell kept the focus")
            const shown = shown_rows(view)
            verify(shown.length > 0)
            for (let i = 0; i < shown.length; ++i) {
                compare(findChild(shown[i], "name_cell").text, "srv-" + (1000 + shown[i].index))
                if (i > 0)
                    verify(shown[i].index > shown[i - 1].index, "rows out of index order")
            }
            focus_cell(findChild(view.itemAtIndex(0), "name_cell"))
            for (let i = 0; i < 12; ++i)
                keyClick(Qt.Key_Down)
            compare(focused_row(page).index, 12)
            compare(findChild(focused_row(page), "name_cell").text, "srv-1012")
        }

        // Rows changed by server id from the start, as the page's refreshes change them.
        function update(rows) {
            TestServers.update_server_rows(rows)
            Servers.put("listed_server_count", rows.length)
        }

        // The row holding the focus keeps its server and the focus wherever the update moves
        // that server, and the rows around it show their own servers.
        function test_focused_row_keeps_its_server() {
            update(servers(200))
            const page = make_page()
            const view = findChild(page, "rows_scroll_view")
            focus_cell(findChild(view.itemAtIndex(2), "ip_address_cell"))
            const rows = servers(5, 1000).concat(servers(1, 3), servers(100, 2000))
            update(rows)
            const row = focused_row(page)
            verify(row, "the focus left the rows")
            compare(row.index, 5)
            compare(findChild(row, "name_cell").text, "srv-3")
            compare(page.Window.activeFocusItem.parent.objectName, "ip_address_cell")
            // Rows set aside are hidden after the frame.
            tryVerify(() => shown_rows(view).every(
                          shown => findChild(shown, "name_cell").text === rows[shown.index]?.name),
                      1000, "a row shows another server")
        }

        // A search that replaces the servers in sight shows them in the rows already there:
        // none is made, set aside or shown again, so each keeps its place in the scene and
        // only its texts change.
        function test_a_search_shows_its_servers_in_the_rows_in_sight() {
            update(servers(200))
            const page = make_page()
            const view = findChild(page, "rows_scroll_view")
            const before = built_rows(view)
            verify(before.length > 0)
            const rows = servers(3, 1).concat(servers(150, 1000))
            update(rows)
            const after = built_rows(view)
            compare(after.length, before.length)
            for (let i = 0; i < after.length; ++i) {
                verify(before.indexOf(after[i]) >= 0, "a row was made for the search")
                verify(after[i].visible, "a row was set aside")
                compare(findChild(after[i], "name_cell").text, rows[after[i].index].name)
            }
            // The rows stay stacked in index order, the order of Tab and of assistive
            // technology.
            for (let i = 1; i < after.length; ++i)
                verify(after[i].index > after[i - 1].index, "rows out of index order")
        }

        // Tab order: the toolbar's controls, the sortable headers, then the rows.
        function test_focus_order() {
            fill(servers(1))
            const page = make_page()
            findChild(page, "new_server_button").take_focus()
            const names = []
            // The grid is one stop, entered at its first cell; the next Tab leaves it, here
            // round to the toolbar again.
            for (let i = 0; i < 9; ++i) {
                // The focus lands on the controls' inner focus targets.
                let item = page.Window.activeFocusItem
                while (item && ["", "focus_scope", "focus_target"].includes(item.objectName))
                    item = item.parent
                names.push(item ? item.objectName : "")
                keyClick(Qt.Key_Tab)
            }
            compare(names, ["new_server_button", "tag_filter_button", "hidden_toggle_button", "import_button",
                            "fit_columns_button", "auto_fit_check", "search_field", "name_cell",
                            "new_server_button"])
        }

        // A focused cell beyond the right edge scrolls the table sideways.
        function test_focus_scrolls_sideways() {
            Servers.put("server_column_widths", [300, 300, 0, 300, 300, 300, 300])
            Servers.put("server_grid_fill_width", 1800)
            Servers.put("server_table_width", 1916)
            fill(servers(2))
            const page = make_page()
            const view = findChild(page, "rows_scroll_view")
            const tags = findChild(view.itemAtIndex(0), "tags_cell")
            focus_cell(tags)
            // The Tags cell spans 1500..1800 of a 1070 px wide area, whose right 116 px the
            // pinned actions cover.
            compare(Servers.server_grid_scroll_x, -(1800 - (1070 - 116)))
            compare(findChild(page, "grid_header").x, -(1800 - (1070 - 116)))
            focus_cell(findChild(view.itemAtIndex(0), "name_cell"))
            compare(Servers.server_grid_scroll_x, 0)
        }

        // Scrolled to its right end, the grid shows the last column whole beside the
        // actions, also where the vertical scroll bar covers the rows' right end and
        // the columns are wider than the rows in sight by less than the bar.
        function test_the_last_column_ends_clear_of_the_pinned_actions_data() {
            return [
                { tag: "wider by less than the bar", fill: 952 },
                { tag: "wider than the grid", fill: 1800 },
                { tag: "well within the grid", fill: 700 },
            ]
        }

        function test_the_last_column_ends_clear_of_the_pinned_actions(data) {
            Servers.put("server_column_widths", [160, 140, 0, 130, 110, data.fill - 710, 170])
            Servers.put("server_grid_fill_width", data.fill)
            Servers.put("server_table_width", Math.max(816, data.fill + 116))
            fill(servers(60))
            const page = make_page()
            const view = findChild(page, "rows_scroll_view")
            verify(view.sight_width < view.width, "the vertical bar is shown")
            Servers.server_grid_scroll_x = -(view.contentWidth - view.width)
            const row = view.itemAtIndex(0)
            const tags = findChild(row, "tags_cell")
            const actions = findChild(row, "actions_slot")
            verify(tags.x + tags.width <= actions.x,
                   "Tags ends at " + (tags.x + tags.width) + ", the actions start at " + actions.x)
            verify(actions.x + actions.width <= -Servers.server_grid_scroll_x + view.sight_width,
                   "the actions stand clear of the bar")
        }

        function test_header_requests_reach_the_window() {
            fill(servers(1))
            const page = make_page()
            const header = findChild(page, "grid_header")
            mouseClick(findChild(header, "status_header"))
            header.resize_column(3, 250)
            header.resize_finished()
            compare(TestServers.calls, [["sort_server_grid", 8], ["resize_server_column", 3, 250],
                                        ["save_server_column_widths"]])
        }

        function test_cell_requests_reach_the_window() {
            fill(servers(1, 12))
            const page = make_page()
            const row = findChild(page, "rows_scroll_view").itemAtIndex(0)
            const environment = findChild(row, "environment_cell")
            mouseClick(environment)
            compare(TestServers.calls, [["copy_text", "Production", "Environment"]])

            TestServers.clear()
            focus_cell(environment)
            keyClick(Qt.Key_Return)
            compare(TestServers.calls, [["open_server_cell_editor", 12, 3, "Production"]])
        }

        function test_edit_fills_the_editor_form() {
            fill([{ id: 7, name: "db-1", ip_address: "10.1.1.1", ports: "5432", environment: "Staging",
                    status: "Maintenance", purpose: "database", tags: "db, core", custom_values: ["x"] }])
            Servers.server_name = "other"
            const page = make_page()
            const row = findChild(page, "rows_scroll_view").itemAtIndex(0)
            mouseClick(findChild(row, "edit_action").item)
            // The area fills the form from the row (tested with its controller).
            compare(TestServers.calls, [["edit_server", 7]])
            Servers.show_server_editor = true
            compare(page.width, 628)
        }

        function test_hide_asks_and_restore_acts() {
            fill(servers(2, 30))
            const page = make_page()
            const view = findChild(page, "rows_scroll_view")
            mouseClick(findChild(view.itemAtIndex(1), "hide_action").item)
            compare(Servers.pending_hide_server_id, 31)
            compare(TestServers.calls, [])

            Servers.put("show_hidden_servers", true)
            mouseClick(findChild(view.itemAtIndex(0), "restore_action").item)
            compare(TestServers.calls, [["restore_server", 30]])
        }

        // The page's status line, under the grid, while the editor is closed.
        function test_status_line_data() {
            return [
                { tag: "refusal", text: "Enter a valid IPv4 or IPv6 address", error: true, theme: 0,
                  editor: false, colour: "#a33a32" },
                { tag: "success", text: "Cell saved", error: false, theme: 0, editor: false, colour: "#16715e" },
                { tag: "refusal, Dark", text: "Server no longer exists", error: true, theme: 4, editor: false,
                  colour: "#ffb4ac" },
                { tag: "success, Dark", text: "Server hidden", error: false, theme: 4, editor: false,
                  colour: "#8bdcc7" },
                { tag: "editor open", text: "Server saved", error: false, theme: 0, editor: true, colour: "" },
                { tag: "nothing to say", text: "", error: true, theme: 0, editor: false, colour: "" },
            ]
        }

        function test_status_line(data) {
            App.put("status_text", data.text)
            App.put("status_is_error", data.error)
            Servers.show_server_editor = data.editor
            AppTheme.theme_index = data.theme
            const page = make_page()
            const line = findChild(page, "status_line")
            // In the 24 px below the grid, as wide as the page.
            compare(geometry(line), [0, page.height, page.width, 24])
            const text = findChild(line, "status_line_text").item
            if (data.colour === "") {
                compare(text, null)
                return
            }
            verify(text)
            compare(text.text, data.text)
            compare(String(text.color), data.colour)
            compare(text.font.weight, 650)
            compare(text.font.pixelSize, 13)
            compare(TestAccess.name(text), data.text)
            verify(text.y >= 0 && text.y + text.height <= 24)
        }

        // It follows the window live; a long text stays on one line, read whole.
        function test_status_line_follows_the_window() {
            App.put("status_text", "")
            const page = make_page()
            const slot = findChild(page, "status_line_text")
            compare(slot.item, null)
            App.put("status_text", "Enter at least one port")
            verify(slot.item)
            const text = slot.item
            App.put("status_is_error", false)
            compare(String(text.color), "#16715e")
            App.put("status_text", "Value is too long for this column. ".repeat(40))
            compare(text.lineCount, 1)
            verify(text.truncated)
            compare(TestAccess.name(text), App.status_text)
            Servers.show_server_editor = true
            compare(slot.item, null)
            Servers.show_server_editor = false
            verify(slot.item)
            App.put("status_text", "")
            compare(slot.item, null)
        }

        function test_empty_state_texts_data() {
            return [
                { tag: "empty store", hidden: false, has: false,
                  text: "No servers yet. Choose New server or import an Excel/CSV table." },
                { tag: "a search leaves nothing", hidden: false, has: true, search: "zz",
                  text: "No servers match the current filters." },
                { tag: "a tag leaves nothing", hidden: false, has: true, tag_filter: "db",
                  text: "No servers match the current filters." },
                { tag: "a blank search narrows nothing", hidden: false, has: true, search: "  ",
                  text: "Every server is hidden. Restore one from Hidden servers, or choose New server." },
                { tag: "every server hidden", hidden: false, has: true,
                  text: "Every server is hidden. Restore one from Hidden servers, or choose New server." },
                { tag: "hidden list, no hidden servers", hidden: true, has: false, text: "No hidden servers." },
                { tag: "hidden list, none hidden among active ones", hidden: true, has: true, text: "No hidden servers." },
                { tag: "hidden list, searched out", hidden: true, has: true, search: "zz",
                  text: "No hidden server matches the search." },
            ]
        }

        function test_empty_state_texts(data) {
            Servers.put("show_hidden_servers", data.hidden)
            Servers.put("has_servers", data.has)
            Servers.put("server_search_text", data.search ?? "")
            Servers.put("server_tag_filter", data.tag_filter ?? "")
            const page = make_page()
            const empty = findChild(page, "empty_state").item
            verify(empty)
            compare(empty.text, data.text)
            compare(TestAccess.name(empty), data.text)
            compare(TestAccess.role(empty), 0x29) // static text
            compare([empty.x, empty.y, empty.width], [40, 130, 992])
            compare(empty.parent.parent, findChild(page, "table_frame"))
            compare(empty.horizontalAlignment, Text.AlignHCenter)
            compare(empty.font.pixelSize, 13)
            compare(String(empty.color), "#52645b")
            // The header stays over the empty table.
            verify(findChild(page, "grid_header").visible)
        }

        function test_empty_state_comes_and_goes() {
            const page = make_page()
            const slot = findChild(page, "empty_state")
            verify(slot.item)
            verify(!findChild(page, "horizontal_scroll_bar").visible)
            fill(servers(1))
            compare(slot.item, null)
            fill([])
            verify(slot.item)
        }

        function test_empty_state_follows_page_and_theme() {
            Servers.put("has_servers", false)
            const page = make_page()
            const empty = findChild(page, "empty_state").item
            const one_line = empty.height
            Servers.show_server_editor = true
            compare(empty.width, 548)
            AppTheme.font_size_step = 3
            compare(empty.font.pixelSize, 15)
            AppTheme.theme_index = 4
            compare(String(empty.color), "#bbc9d7")
            // A page too narrow for the sentence wraps it, centred, and grows.
            host.width = 900
            verify(empty.width < empty.implicitWidth || empty.lineCount > 1)
            verify(empty.lineCount > 1)
            verify(empty.height > one_line)
            host.width = Qt.binding(() => root.width)
        }

        // Beside the editor in a 1000 px window the toolbar's actions take a second line
        // rather than run under the editor, and the search field and the grid make room.
        function test_the_actions_stay_on_the_page_beside_the_editor_data() {
            return [
                { tag: "1240, size 2", width: 1240, step: 2, editor: true },
                { tag: "1000, size 2", width: 1000, step: 2, editor: true },
                { tag: "1000, size 3", width: 1000, step: 3, editor: true },
                { tag: "1000, size 3, no editor", width: 1000, step: 3, editor: false },
            ]
        }

        function test_the_actions_stay_on_the_page_beside_the_editor(data) {
            host.width = data.width
            App.font_size_step = data.step
            Servers.show_server_editor = data.editor
            const page = make_page()
            const row = findChild(page, "actions_row")
            for (const name of ["import_button", "fit_columns_button", "auto_fit_check"]) {
                const item = findChild(page, name)
                const right = item.mapToItem(page, item.width, 0).x
                verify(right <= page.width + 0.5, name + " ends at " + right + " of " + page.width)
            }
            const search = findChild(page, "search_field")
            const frame = findChild(page, "table_frame")
            verify(search.mapToItem(page, 0, 0).y >= row.y + row.height + 8 - 0.5)
            verify(frame.y >= search.mapToItem(page, 0, 0).y + search.height)
            compare(frame.y + frame.height, page.height)
            host.width = Qt.binding(() => root.width)
            App.font_size_step = 2
        }
    }
}
