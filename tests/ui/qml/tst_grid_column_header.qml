import QtQuick
import QtQuick.Controls
import QtTest
import Norva
import NorvaTest

// GridColumnHeader and its tooltip: what it shows for each sort state, the sort
// cycle by every route (with the grid feeding the key back), the inert actions
// column, keys that travel on, resize drags and the tooltip bubble.
Item {
    id: root
    width: 800
    height: 300

    property var passed_keys: []
    Keys.onPressed: event => {
        if (event.key !== Qt.Key_Tab)
            passed_keys.push(event.key)
    }

    // A grid stand-in: it stores each requested key and feeds it back, as the
    // page's sort handler does.
    property int grid_sort_key: 0

    Component {
        id: header_component
        GridColumnHeader {
            x: 20
            y: 20
            width: 150
            height: 34
            title: "STATUS"
            ascending_key: 8
            descending_key: 9
            sort_key: root.grid_sort_key
            property var requests: []
            property var widths: []
            onSort_requested: key => {
                requests.push(key)
                root.grid_sort_key = key
            }
            onResize_requested: width => widths.push(width)
            // The width count when each drag ended.
            property var finished: []
            onResize_finished: finished.push(widths.length)
        }
    }

    TestCase {
        name: "GridColumnHeader"
        when: windowShown

        function init() {
            root.passed_keys = []
            root.grid_sort_key = 0
            root.forceActiveFocus()
            mouseMove(root, 790, 290)
            // Tooltips open after a short rest here, not the program's 500 ms.
            UiDelays.tooltip = 50
        }

        function cleanup() {
            UiDelays.tooltip = 500
            AppTheme.theme_index = 0
            AppTheme.font_size_step = 2
        }

        function make(props) {
            const header = createTemporaryObject(header_component, root, props || {})
            verify(header)
            return header
        }

        function open_popups() {
            const shown = []
            const children = root.Overlay.overlay.children
            for (let i = 0; i < children.length; ++i)
                if (children[i].visible)
                    shown.push(children[i])
            return shown
        }

        // The actions column has both keys at -1; a grid key of -1 must not make it sorted.
        function test_sort_state_data() {
            return [
                { tag: "ascending", asc: 8, desc: 9, key: 8, sorted: true, mark: "↑",
                  label: "STATUS, sorted ascending", tooltip: "Ascending · Click for descending", next: 9 },
                { tag: "descending", asc: 8, desc: 9, key: 9, sorted: true, mark: "↓",
                  label: "STATUS, sorted descending", tooltip: "Descending · Click for ascending", next: 8 },
                { tag: "sorted by another column", asc: 8, desc: 9, key: 2, sorted: false, mark: "↕",
                  label: "STATUS, not sorted", tooltip: "Click to sort ascending · Numbers sort by value", next: 8 },
                { tag: "first column ascending", asc: 0, desc: 1, key: 0, sorted: true, mark: "↑",
                  label: "STATUS, sorted ascending", tooltip: "Ascending · Click for descending", next: 1 },
                { tag: "actions column", asc: -1, desc: -1, key: 0, sorted: false, mark: null,
                  label: "STATUS, not sorted", tooltip: null, next: -1 },
                { tag: "actions column, grid key -1", asc: -1, desc: -1, key: -1, sorted: false, mark: null,
                  label: "STATUS, not sorted", tooltip: null, next: -1 },
            ]
        }

        function test_sort_state(data) {
            root.grid_sort_key = data.key
            const header = make({ ascending_key: data.asc, descending_key: data.desc })
            compare(header.sorted, data.sorted)
            compare(TestAccess.name(header), data.label)
            compare(TestAccess.role(header), 0x19) // QAccessible::ColumnHeader
            compare(String(header.color), data.sorted ? "#dceee8" : "#e7ede5")
            const title = findChild(header, "title")
            compare(String(title.color), data.sorted ? "#16715e" : "#52645b")
            compare(TestAccess.name(title), "STATUS")
            const mark = findChild(header, "sort_mark").item
            if (data.mark === null) {
                verify(!mark)
                verify(!findChild(header, "resize_handle").item)
                compare(title.width, 150 - 16)
                compare(header.Accessible.description, "Table actions column")
            } else {
                compare(mark.text, data.mark)
                compare(TestAccess.name(mark), data.mark)
                compare(String(mark.color), data.sorted ? "#16715e" : "#52645b")
                verify(title.width < 150 - 38, "the title leaves room for the mark")
                compare(header.tooltip_text, data.tooltip)
                compare(header.next_key, data.next)
                compare(header.Accessible.description,
                        "Activate to change sort direction. Use Fit columns to resize without a pointer.")
            }
        }

        function test_sort_cycle_data() {
            return [
                { tag: "pointer", route: "pointer" },
                { tag: "space", route: Qt.Key_Space },
                { tag: "return", route: Qt.Key_Return },
                { tag: "enter", route: Qt.Key_Enter },
                { tag: "accessibility", route: "accessibility" },
            ]
        }

        // Unsorted, then ascending, descending, ascending: never back to unsorted.
        function test_sort_cycle(data) {
            root.grid_sort_key = 2
            const header = make()
            for (let i = 0; i < 3; ++i) {
                if (data.route === "pointer")
                    mouseClick(header, 40, 17)
                else if (data.route === "accessibility")
                    verify(TestAccess.press(header))
                else {
                    findChild(header, "focus_scope").forceActiveFocus()
                    keyClick(data.route)
                }
            }
            compare(header.requests, [8, 9, 8])
            compare(findChild(header, "sort_mark").item.text, "↑")
            compare(root.passed_keys, [])
        }

        // Without the grid feeding the key back nothing changes on screen.
        function test_header_never_changes_the_key_itself() {
            const header = make({ sort_key: 2 })
            mouseClick(header, 40, 17)
            mouseClick(header, 40, 17)
            compare(header.requests, [8, 8])
            compare(header.sort_key, 2)
            compare(findChild(header, "sort_mark").item.text, "↕")
        }

        function test_actions_column_is_inert() {
            const header = make({ title: "ACTIONS", ascending_key: -1, descending_key: -1, width: 116 })
            const before = String(header.color)
            mouseMove(header, 40, 17)
            compare(String(header.color), before)
            mouseClick(header, 40, 17)
            mouseClick(header, 110, 17)
            TestAccess.press(header)
            header.forceActiveFocus()
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            compare(header.requests, [])
            compare(header.widths, [])
            // Not in the Tab chain: Tab from the page goes past it.
            root.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(!header.has_focus)
            compare(header.enabled, false)
        }

        function test_focus_and_other_keys() {
            const header = make()
            root.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(header.has_focus)
            compare(header.border.width, 2)
            compare(String(header.border.color), "#0f7665")
            keyClick(Qt.Key_Escape)
            keyClick(Qt.Key_Left)
            compare(root.passed_keys, [Qt.Key_Escape, Qt.Key_Left])
            compare(header.requests, [])
        }

        function test_hover_and_press_colours() {
            const header = make({ sort_key: 2 })
            mouseMove(header, 40, 17)
            compare(String(header.color), "#aebfb1")
            mousePress(header, 40, 17)
            compare(String(header.color), "#aebfb1")
            mouseRelease(header, 40, 17)
            mouseMove(root, 790, 290)
            compare(String(header.color), "#e7ede5")
        }

        function test_dark_theme_data() {
            return [
                { tag: "sorted", key: 8, background: "#314a60", title: "#8bdcc7" },
                { tag: "not sorted", key: 2, background: "#273442", title: "#bbc9d7" },
            ]
        }

        function test_dark_theme(data) {
            AppTheme.theme_index = 4
            root.grid_sort_key = data.key
            const header = make()
            compare(String(header.color), data.background)
            compare(String(findChild(header, "title").color), data.title)
            compare(String(findChild(header, "separator").color), "#65798e")
            compare(String(header.border.color), "#8bdcc7")
        }

        function test_text_sizes() {
            AppTheme.font_size_step = 3
            const header = make()
            compare(findChild(header, "title").font.pixelSize, 12)
            compare(findChild(header, "sort_mark").item.font.pixelSize, 18)
            header.font_size = 20
            compare(findChild(header, "title").font.pixelSize, 20)
        }

        // A title cut short ends a clear gap before its sort mark at every text size and
        // for every mark ("IP ADDRESS↕" read as one word at size 3).
        function test_long_title_keeps_a_gap_before_its_mark_data() {
            const rows = []
            for (const step of [0, 1, 2, 3])
                for (const [mark, key] of [["↕", 2], ["↑", 8], ["↓", 9]])
                    rows.push({ tag: "size " + step + " " + mark, step: step, key: key, mark: mark })
            return rows
        }

        function test_long_title_keeps_a_gap_before_its_mark(data) {
            AppTheme.font_size_step = data.step
            root.grid_sort_key = data.key
            const header = make({ title: "A VERY LONG CUSTOM COLUMN NAME INDEED",
                                  font_size: AppTheme.base_size })
            const title = findChild(header, "title")
            const mark = findChild(header, "sort_mark").item
            compare(mark.text, data.mark)
            verify(title.truncated)
            const glyph_left = mark.mapToItem(header, 0, 0).x + (mark.width - mark.implicitWidth) / 2
            verify(title.x + title.width + 6 <= glyph_left + 0.01,
                   "title ends at " + (title.x + title.width) + ", mark starts at " + glyph_left)
            AppTheme.font_size_step = 1
        }

        // Each move reports the current width plus the distance dragged, unclamped;
        // the end of the drag is reported once, after its last width.
        function test_resize_drag() {
            const header = make()
            const handle = findChild(header, "resize_handle").item
            verify(handle)
            mouseMove(handle, 5, 17)
            compare(String(handle.color), "#aebfb1")
            compare(String(findChild(handle, "grip").color), "#16715e")
            mousePress(handle, 5, 17)
            mouseMove(handle, 25, 17)
            mouseMove(handle, -200, 17)
            compare(header.finished, [])
            mouseRelease(handle, -200, 17)
            compare(header.widths, [170, -55])
            compare(header.finished, [2])
            compare(header.width, 150)
            // A move after the release reports nothing.
            mouseMove(handle, 8, 17)
            compare(header.widths.length, 2)
            compare(header.finished, [2])
            compare(header.requests, [])
        }

        // When the grid feeds each width back, the edge follows the pointer.
        function test_resize_follows_fed_back_width() {
            const header = make()
            header.resize_requested.connect(width => header.width = width)
            const handle = findChild(header, "resize_handle").item
            const start = handle.mapToItem(root, 5, 17)
            mousePress(root, start.x, start.y)
            mouseMove(root, start.x + 10, start.y)
            mouseMove(root, start.x + 30, start.y)
            mouseRelease(root, start.x + 30, start.y)
            compare(header.widths, [160, 180])
            compare(header.width, 180)
        }

        function test_tooltip() {
            root.grid_sort_key = 2
            const header = make()
            const area = findChild(header, "tooltip_area")
            // Continuous movement never opens it.
            UiDelays.tooltip = 300
            for (let i = 0; i < 6; ++i) {
                mouseMove(header, 20 + i * 5, 15)
                wait(90)
            }
            verify(!header.popup_id)

            mouseMove(header, 50, 15)
            tryVerify(() => header.popup_id !== null, 1500)
            const popup = header.popup_id
            compare(popup.text, "Click to sort ascending · Numbers sort by value")
            // 8 px below the pointer, relative to the tooltip area (7 px into the header).
            compare([popup.x, popup.y], [43, 23])
            compare(open_popups().length, 1)

            // A click leaves it open; its text follows the fed-back key.
            mouseClick(header, 50, 15)
            verify(popup.opened)
            compare(popup.text, "Ascending · Click for descending")
            compare(String(popup.background.color), "#f0f0f0")
            compare(String(popup.contentItem.color), "#e6000000")
            AppTheme.theme_index = 4
            compare(String(popup.background.color), "#2c2c2c")
            compare(String(popup.contentItem.color), "#ffffff")

            mouseMove(root, 790, 290)
            verify(!header.popup_id)
            tryVerify(() => open_popups().length === 0)
        }

        function test_no_tooltip_on_actions_column() {
            const header = make({ ascending_key: -1, descending_key: -1 })
            mouseMove(header, 50, 15)
            wait(200)
            verify(!header.popup_id)
            compare(open_popups().length, 0)
        }
    }
}
