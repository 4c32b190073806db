import QtQuick
import QtTest
import QtQuick.Controls
import Norva
import NorvaTest

// DataTable: the sort cycle with the key fed back, column resizing by the
// handle, fit mode, the empty state, row selection and the row and hosting
// actions. The rows come from the window's inventory model.
Item {
    id: root
    width: 1100
    height: 500

    property int fed_key: -1
    property var sort_requests: []
    property var opened: []
    property var hosting: []

    Component {
        id: table_component
        DataTable {
            x: 0
            y: 0
            width: 1000
            height: 400
            columns: ["Name", "Servers", "Port", "Protocol", "Version", "Status"]
            rows: Inventory.inventory_rows
            sort_key: root.fed_key
            onSort_requested: key => {
                root.sort_requests.push(key)
                root.fed_key = key
            }
            onOpen_row: id => root.opened.push(id)
            onOpen_hosting_servers: (id, column) => root.hosting.push([id, column])
        }
    }

    TestCase {
        name: "DataTable"
        when: windowShown

        function init() {
            App.reset_to_starting_values()
            Inventory.reset_to_starting_values()
            AppTheme.theme_index = 0
            root.fed_key = -1
            root.sort_requests = []
            root.opened = []
            root.hosting = []
        }

        function make(props) {
            const table = createTemporaryObject(table_component, root, props || {})
            verify(table)
            return table
        }

        function rows_of(ids) {
            return ids.map(id => ({ cells: ["svc-" + id, "host-" + id, "443", "HTTPS", "1", "Checked"], id: id }))
        }

        function header(table, column) {
            const content = findChild(table, "header_content")
            for (let i = 0; i < content.children.length; ++i) {
                const child = content.children[i]
                if (child.column === column)
                    return child
            }
            return null
        }

        function body_rows(table) {
            const body = findChild(table, "body")
            const found = []
            for (let i = 0; i < body.contentItem.children.length; ++i) {
                const child = body.contentItem.children[i]
                if (child.row_id !== undefined)
                    found.push(child)
            }
            found.sort((a, b) => a.row_index - b.row_index)
            return found
        }

        // The row of the body that holds `item`, or null.
        function row_holding(body, item) {
            let row = item
            while (row && row.parent !== body.contentItem)
                row = row.parent
            return row
        }

        function in_sight(body, row) {
            return row.y >= body.contentY - 0.5 && row.y + row.height <= body.contentY + body.height + 0.5
        }

        // Only the rows in sight exist, so Down past the last one must bring the next
        // row into sight for the focus to go on through the rows, and Up back again.
        function test_arrows_walk_the_rows_past_the_edges_and_show_each() {
            TestInventory.set_rows(rows_of(Array.from({ length: 30 }, (_, i) => i + 1)))
            const table = make()
            const body = findChild(table, "body")
            verify(body.height < 12 * table.row_height, "more rows than the body shows")
            findChild(body_rows(table)[0], "row_action").take_focus()
            const walk = [[Qt.Key_Down, 16], [Qt.Key_Up, 3]]
            let expected = 0
            for (const [key, to] of walk) {
                while (expected !== to) {
                    expected += key === Qt.Key_Up ? -1 : 1
                    keyClick(key)
                    const row = row_holding(body, root.Window.activeFocusItem)
                    verify(row, "the focus stays in the rows at row " + expected)
                    compare(row.row_index, expected)
                    verify(in_sight(body, row), "row " + expected + " is in sight")
                }
            }
        }

        // A record brought into the table from elsewhere (restored from the hidden list) takes
        // the keyboard on its row's first cell, in sight even far below; one the table does
        // not hold leaves the focus where it is.
        function test_focus_record_data() {
            return [
                { tag: "the first row", id: 1, index: 0 },
                { tag: "far below the rows in sight", id: 28, index: 27 },
                { tag: "not listed", id: 99, index: -1 },
            ]
        }

        function test_focus_record(data) {
            TestInventory.set_rows(rows_of(Array.from({ length: 30 }, (_, i) => i + 1)))
            const table = make()
            const body = findChild(table, "body")
            const fit = findChild(table, "fit_columns_button")
            fit.forceActiveFocus()
            compare(table.focus_record(data.id), data.index >= 0)
            if (data.index < 0) {
                compare(root.Window.activeFocusItem, fit)
                return
            }
            const row = row_holding(body, root.Window.activeFocusItem)
            verify(row, "the focus is not in a row")
            compare(row.row_index, data.index)
            verify(in_sight(body, row), "the row is out of sight")
            compare(body_rows(table).filter(r => r.row_index === data.index).length, 1)
        }

        function test_sort_cycle_asks_ascending_then_descending() {
            TestInventory.set_rows(rows_of([1, 2]))
            const table = make()
            const title = findChild(header(table, 2), "title")
            compare(title.text, "Port")
            const button = findChild(header(table, 2), "sort_button")
            mouseClick(button)
            compare(root.sort_requests, [4])
            compare(title.text, "Port \u2191")
            mouseClick(button)
            compare(root.sort_requests, [4, 5])
            compare(title.text, "Port \u2193")
            mouseClick(button)
            compare(root.sort_requests, [4, 5, 4], "never back to unsorted")
            mouseClick(findChild(header(table, 0), "sort_button"))
            compare(root.sort_requests, [4, 5, 4, 0])
            compare(findChild(header(table, 2), "title").text, "Port")
        }

        // A screen reader hears the column and its sort direction, and the
        // press action sorts as a click does.
        function test_headers_name_their_sort_direction() {
            const table = make()
            const button = findChild(header(table, 2), "sort_button")
            compare(TestAccess.name(button), "Port, not sorted")
            verify(TestAccess.press(button))
            compare(root.sort_requests, [4])
            compare(TestAccess.name(button), "Port, sorted ascending")
            verify(TestAccess.press(button))
            compare(TestAccess.name(button), "Port, sorted descending")
            compare(TestAccess.name(findChild(header(table, 0), "sort_button")), "Name, not sorted")
        }

        // The caption stays readable under the pointer: the sort button's
        // hover fill is opaque, so where the caption is drawn the caption
        // must be the topmost part of the header, hovered or not.
        function test_the_caption_stays_while_the_pointer_is_over_it() {
            const table = make()
            for (const column of [0, 2]) {
                const cell = header(table, column)
                const title = findChild(cell, "title")
                const button = findChild(cell, "sort_button")
                mouseMove(button, 20, button.height / 2)
                tryCompare(button, "hovered", true)
                verify(Qt.colorEqual(button.color, "transparent") === false, "the fill is drawn")
                for (const x of [title.x + 2, title.x + 20, title.x + title.contentWidth - 2])
                    compare(cell.childAt(x, cell.height / 2), title, "column " + column + " at " + x)
            }
        }

        function test_key_zero_marks_the_first_column() {
            root.fed_key = 0
            const table = make()
            compare(findChild(header(table, 0), "title").text, "Name \u2191")
        }

        function test_resize_follows_the_pointer_and_freezes_the_other_columns() {
            const table = make()
            const before = [table.column_width(0), table.column_width(1), table.column_width(3)]
            const handle = findChild(header(table, 1), "resize_handle")
            mousePress(handle, 7, 10)
            compare(table.fit_columns, true, "a press alone changes nothing")
            mouseRelease(handle, 7, 10)
            compare(table.fit_columns, true)
            compare(table.column_width(1), before[1])

            // The pointer's path in the table's frame: the handle moves under it.
            const start = handle.mapToItem(table, 7, 10)
            mousePress(table, start.x, start.y)
            mouseMove(table, start.x + 30, start.y)
            mouseMove(table, start.x + 60, start.y)
            mouseRelease(table, start.x + 60, start.y)
            compare(table.fit_columns, false)
            fuzzyCompare(table.column_width(1), before[1] + 60, 0.5, "the edge stays under the pointer")
            fuzzyCompare(table.column_width(0), before[0], 0.5)
            fuzzyCompare(table.column_width(3), before[2], 0.5)

            table.width = 1080
            fuzzyCompare(table.column_width(0), before[0], 0.5, "fixed widths ignore the table's width")
        }

        function test_no_drag_makes_a_column_narrower_than_72() {
            const table = make()
            const handle = findChild(header(table, 2), "resize_handle")
            const start = handle.mapToItem(table, 7, 10)
            mousePress(table, start.x, start.y)
            mouseMove(table, start.x - 40, start.y)
            mouseMove(table, start.x - 400, start.y)
            mouseRelease(table, start.x - 400, start.y)
            compare(table.column_width(2), 72)
        }

        function test_fit_columns_returns_to_the_weights_and_the_left_edge() {
            const table = make({ width: 300 })
            const body = findChild(table, "body")
            TestInventory.set_rows(rows_of([1]))
            compare(table.column_width(0), 72, "every column keeps 72 in a narrow table")
            table.set_column_width(0, 300)
            body.contentX = 120
            mouseClick(findChild(table, "fit_columns_button"))
            compare(table.fit_columns, true)
            compare(body.contentX, 0)
            compare(table.column_width(0), 72)
        }

        // Fit columns fills the table and ends the actions column inside it, also where some
        // columns are held at 72 px: their pixels come out of the others' share. Only a
        // table too narrow for 72 px a column runs past its edge.
        function test_fit_ends_the_actions_column_inside_the_table_data() {
            return [
                { tag: "wide: every column by weight", width: 1000, held: [] },
                { tag: "narrow: small weights held at 72", width: 560, held: [2, 3, 4, 5] },
                { tag: "the last columns held", width: 640, held: [4, 5] },
                { tag: "too narrow for 72 a column", width: 400, held: [0, 1, 2, 3, 4, 5], overflow: true },
            ]
        }

        function test_fit_ends_the_actions_column_inside_the_table(data) {
            const table = make({ width: data.width })
            TestInventory.set_rows(rows_of([1]))
            let sum = 0
            for (let i = 0; i < 6; ++i) {
                const w = table.column_width(i)
                verify(w >= 72 - 0.01, "column " + i + " is " + w)
                if (data.held.indexOf(i) >= 0)
                    compare(w, 72, "column " + i)
                sum += w
            }
            if (data.overflow) {
                compare(sum, 6 * 72)
                return
            }
            // The columns take the room beside the actions column and the scroll bar.
            fuzzyCompare(sum, data.width - 106, 0.01)
            const action = findChild(body_rows(table)[0], "action_column")
            const right = action.mapToItem(table, action.width, 0).x
            // Inside the frame's border, with the vertical scroll bar's room beside it.
            verify(right <= data.width - 1 - 16 + 0.01, "the actions column ends at " + right)
        }

        function test_hidden_columns_take_no_width() {
            const table = make({ column_visible: [true, true, false, true, true, true] })
            compare(table.column_width(2), 0)
            verify(!header(table, 2).visible)
            // Its weight leaves the total: 894 shared by 2.5 + 2 + 1.5 + 1.3 + 1.3.
            fuzzyCompare(table.column_width(0), 894 * 2.5 / 8.6, 0.01)
            compare(table.column_width(6), 0, "no seventh column")
        }

        // The demo's short lists never show these bars, so the bridge cannot hear them there.
        function test_scroll_bars_name_what_the_table_lists() {
            const table = make({ table_name: "Services" })
            TestInventory.set_rows(rows_of(Array.from({ length: 40 }, (_, i) => i + 1)))
            const body = findChild(table, "body")
            tryVerify(() => body.ScrollBar.vertical.visible, 2000, "forty rows scroll")
            compare(body.ScrollBar.vertical.Accessible.name, "Services table, vertical scroll")
            compare(body.ScrollBar.horizontal.Accessible.name, "Services table, horizontal scroll")
        }

        function test_empty_state_comes_and_goes_with_the_rows() {
            const table = make()
            compare(findChild(table, "records_label").text, "0 records")
            let empty = findChild(table, "empty_state_text")
            verify(empty)
            compare(empty.height, 76)
            compare(empty.text, "No matching records.")
            verify(findChild(table, "actions_header").visible, "the headers stay")

            TestInventory.set_rows(rows_of([5]))
            tryVerify(() => findChild(table, "empty_state_text") === null)
            compare(findChild(table, "records_label").text, "1 record")
            TestInventory.set_rows([])
            tryVerify(() => findChild(table, "empty_state_text") !== null)
        }

        function test_rows_show_the_selection_and_report_their_action() {
            TestInventory.set_rows(rows_of([7, 3, 9]))
            const table = make({ selected_id: 3, row_action_label: "View" })
            const rows = body_rows(table)
            compare(rows.length, 3)
            compare(rows[0].color, AppTheme.surface_color)
            compare(rows[1].color, AppTheme.accent_muted_color)
            compare(rows[2].color, AppTheme.surface_color)
            table.selected_id = 0
            compare(rows[1].color, AppTheme.background_color)

            const action = findChild(rows[1], "row_action")
            compare(action.text, "View")
            compare(TestAccess.name(action), "View svc-3")
            mouseClick(action)
            compare(root.opened, [3])
            compare(table.selected_id, 0, "the row never selects itself")
        }

        function test_the_hosting_column_reports_row_and_column() {
            TestInventory.set_rows(rows_of([42]))
            const table = make()
            verify(findChild(table, "hosting_servers_cell") === null, "no link column by default")
            table.hosting_column = 1
            const link = findChild(table, "hosting_servers_cell")
            verify(link)
            compare(TestAccess.name(link), "View hosting servers for svc-42")
            mouseClick(link)
            compare(root.hosting, [[42, 1]])
            verify(TestAccess.press(link))
            compare(root.hosting.length, 2)
        }
    }
}
