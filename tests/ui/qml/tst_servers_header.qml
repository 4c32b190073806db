import QtQuick
import QtTest
import Norva
import NorvaTest

// The servers grid header: its columns in order and at the rows' positions,
// the custom column headers, the sort keys each header asks for by click, key
// and accessibility action, the labels, resizing, ACTIONS and the filler.
Item {
    id: root
    width: 1600
    height: 200

    Component {
        id: header_component
        ServerGridHeader {
            x: 10
            y: 10
            widths: [160, 140, 0, 130, 110, 220, 170]
            columns_width: 930
            table_width: 1046
            sort_key: 0
        }
    }

    SignalSpy { id: sort_spy; signalName: "sort_changed" }
    SignalSpy { id: resize_spy; signalName: "resize_column" }
    SignalSpy { id: finished_spy; signalName: "resize_finished" }

    TestCase {
        name: "ServersGridHeader"
        when: windowShown

        readonly property var fixed: ["name_header", "ip_address_header", "environment_header", "status_header",
                                      "purpose_header", "tags_header"]

        function init() {
            AppTheme.theme_index = 0
            AppTheme.font_size_step = 2
        }

        function make(props) {
            const header = createTemporaryObject(header_component, root, props || {})
            verify(header)
            sort_spy.target = header
            resize_spy.target = header
            finished_spy.target = header
            sort_spy.clear()
            resize_spy.clear()
            finished_spy.clear()
            return header
        }

        // Two custom columns: widths 150 and 120 at entries 7 and 8.
        function with_custom(props) {
            const base = { widths: [160, 140, 0, 130, 110, 220, 170, 150, 120],
                           custom_column_names: ["Owner", "rack Id"], columns_width: 1200, table_width: 1316 }
            for (const key in props || {})
                base[key] = props[key]
            return make(base)
        }

        function custom(header, i) {
            const repeater = findChild(header, "custom_column_headers")
            return repeater.itemAt(i)
        }

        function column_by_title(header, title) {
            const row = findChild(header, "column_row")
            for (let i = 0; i < row.children.length; ++i)
                if (row.children[i].title === title)
                    return row.children[i]
            return null
        }

        function layout(header) {
            const row = findChild(header, "column_row")
            const out = []
            for (let i = 0; i < row.children.length; ++i) {
                const child = row.children[i]
                if (child.title !== undefined)
                    out.push([child.title, child.x, child.width])
            }
            return out
        }

        function test_columns_in_order() {
            const header = with_custom()
            compare(layout(header), [["NAME", 0, 160], ["IP ADDRESS", 160, 140], ["ENVIRONMENT", 300, 130],
                                     ["STATUS", 430, 110], ["PURPOSE", 540, 220], ["TAGS", 760, 170],
                                     ["Owner", 930, 150], ["rack Id", 1080, 120], ["ACTIONS", 1200, 116]])
            compare([header.width, header.height], [1316, 34])
            compare(findChild(header, "header_filler").width, 0)
            compare(custom(header, 0).height, 34)
            compare(String(header.color), "#e7ede5")
            compare(String(header.border.color), "#aebfb1")
        }

        function test_no_custom_columns() {
            const header = make()
            compare(layout(header).map(c => c[0]), ["NAME", "IP ADDRESS", "ENVIRONMENT", "STATUS", "PURPOSE",
                                                   "TAGS", "ACTIONS"])
            compare(column_by_title(header, "ACTIONS").x, 930)
        }

        function test_missing_widths_are_zero() {
            const header = make({ widths: [160, 140] })
            const columns = layout(header)
            compare(columns[2], ["ENVIRONMENT", 300, 0])
            compare(columns[6], ["ACTIONS", 300, 116])
        }

        function test_filler_width_data() {
            return [
                { tag: "30 px short of the table", columns: 700, table: 846, filler: 30 },
                { tag: "exactly the table", columns: 700, table: 816, filler: 0 },
                { tag: "wider than the table", columns: 900, table: 816, filler: 0 },
            ]
        }

        function test_filler_width(data) {
            const header = make({ columns_width: data.columns, table_width: data.table })
            const filler = findChild(header, "header_filler")
            compare(filler.width, data.filler)
            compare(filler.height, 34)
            compare(String(filler.color), "#b0bfb4")
            AppTheme.theme_index = 4
            compare(String(filler.color), "#526477")
        }

        function test_labels_data() {
            return [
                { tag: "environment ascending", key: 6, title: "ENVIRONMENT", label: "ENVIRONMENT, sorted ascending" },
                { tag: "environment descending", key: 7, title: "ENVIRONMENT", label: "ENVIRONMENT, sorted descending" },
                { tag: "name while environment sorts", key: 6, title: "NAME", label: "NAME, not sorted" },
                { tag: "ports key 4", key: 4, title: "STATUS", label: "STATUS, not sorted" },
                { tag: "ports key 5", key: 5, title: "NAME", label: "NAME, not sorted" },
                { tag: "first custom ascending", key: 14, title: "Owner", label: "Owner, sorted ascending" },
                { tag: "second custom descending", key: 17, title: "rack Id", label: "rack Id, sorted descending" },
                { tag: "beyond the custom columns", key: 20, title: "rack Id", label: "rack Id, not sorted" },
                { tag: "actions, key 0", key: 0, title: "ACTIONS", label: "ACTIONS, not sorted" },
                { tag: "actions, key 20", key: 20, title: "ACTIONS", label: "ACTIONS, not sorted" },
            ]
        }

        function test_labels(data) {
            const header = with_custom({ sort_key: data.key })
            const column = column_by_title(header, data.title)
            compare(TestAccess.name(column), data.label)
            compare(TestAccess.role(column), 0x19) // column header
        }

        function test_click_asks_for_a_key_data() {
            return [
                { tag: "environment unsorted", key: 0, title: "ENVIRONMENT", asks: 6 },
                { tag: "environment ascending", key: 6, title: "ENVIRONMENT", asks: 7 },
                { tag: "environment descending", key: 7, title: "ENVIRONMENT", asks: 6 },
                { tag: "name after environment", key: 7, title: "NAME", asks: 0 },
                { tag: "name ascending", key: 0, title: "NAME", asks: 1 },
                { tag: "tags with the ports key", key: 5, title: "TAGS", asks: 12 },
                { tag: "first custom", key: 0, title: "Owner", asks: 14 },
                { tag: "first custom ascending", key: 14, title: "Owner", asks: 15 },
                { tag: "second custom", key: 15, title: "rack Id", asks: 16 },
            ]
        }

        function test_click_asks_for_a_key(data) {
            const header = with_custom({ sort_key: data.key })
            mouseClick(column_by_title(header, data.title))
            compare(sort_spy.count, 1)
            compare(sort_spy.signalArguments[0][0], data.asks)
        }

        function test_keys_and_accessibility_sort() {
            const header = with_custom({ sort_key: 8 })
            const status = column_by_title(header, "STATUS")
            findChild(status, "focus_scope").forceActiveFocus()
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Enter)
            compare(TestAccess.press(column_by_title(header, "Owner")), true)
            compare(sort_spy.count, 4)
            compare([0, 1, 2, 3].map(i => sort_spy.signalArguments[i][0]), [9, 9, 9, 14])
        }

        function test_actions_cannot_be_sorted() {
            const header = with_custom({ sort_key: 0 })
            const actions = column_by_title(header, "ACTIONS")
            mouseClick(actions)
            TestAccess.press(actions)
            compare(sort_spy.count, 0)
            compare(actions.width, 116)
            compare(findChild(actions, "focus_scope").activeFocusOnTab, false)
            compare(findChild(actions, "resize_handle").item, null)
            compare(findChild(actions, "sort_mark").item, null)
        }

        // Tab walks the sortable headers left to right and skips ACTIONS.
        function test_focus_order() {
            const header = with_custom()
            findChild(column_by_title(header, "NAME"), "focus_scope").forceActiveFocus()
            const titles = []
            for (let i = 0; i < 8; ++i) {
                titles.push(header.Window.activeFocusItem.parent.title)
                keyClick(Qt.Key_Tab)
            }
            compare(titles, ["NAME", "IP ADDRESS", "ENVIRONMENT", "STATUS", "PURPOSE", "TAGS", "Owner", "rack Id"])
            verify(header.Window.activeFocusItem.parent.title !== "ACTIONS")
        }

        function test_resize_reports_the_column_data() {
            return [
                { tag: "name", title: "NAME", column: 0, width: 160 },
                { tag: "environment", title: "ENVIRONMENT", column: 3, width: 130 },
                { tag: "tags", title: "TAGS", column: 6, width: 170 },
                { tag: "first custom", title: "Owner", column: 7, width: 150 },
                { tag: "second custom", title: "rack Id", column: 8, width: 120 },
            ]
        }

        function test_resize_reports_the_column(data) {
            const header = with_custom()
            const handle = findChild(column_by_title(header, data.title), "resize_handle")
            mousePress(handle, 5, 10)
            mouseMove(handle, 35, 10)
            compare(finished_spy.count, 0)
            mouseRelease(handle, 35, 10)
            compare(finished_spy.count, 1)
            verify(resize_spy.count >= 1)
            const last = resize_spy.signalArguments[resize_spy.count - 1]
            compare([last[0], last[1]], [data.column, data.width + 30])
        }

        // Custom headers belong to positions: after the first column goes,
        // the second takes over its keys, width entry and resize number.
        function test_custom_headers_follow_positions() {
            const header = with_custom({ sort_key: 14 })
            header.custom_column_names = ["rack Id"]
            const only = custom(header, 0)
            compare(only.title, "rack Id")
            compare(only.width, 150)
            compare(TestAccess.name(only), "rack Id, sorted ascending")
            only.resize_requested(200)
            compare(resize_spy.signalArguments[0][0], 7)
        }
    }
}
