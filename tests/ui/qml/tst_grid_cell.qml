import QtQuick
import QtQuick.Controls
import QtTest
import Norva
import NorvaTest

// GridCell and its tooltip: copy and edit by every route, keys that travel on,
// what assistive technology hears, colours by theme, when a tooltip can open,
// the tooltip's box, and that no tooltip outlives its cell.
Item {
    id: root
    width: 800
    height: 400

    // Keys the cell does not handle travel on to the enclosing item.
    property var passed_keys: []
    Keys.onPressed: event => {
        if (event.key !== Qt.Key_Tab)
            passed_keys.push(event.key)
    }

    // Beyond 32 bits: ids must reach the editor unchanged.
    readonly property double big_id: 4294967301

    Component {
        id: cell_component
        GridCell {
            x: 20
            y: 20
            width: 200
            height: 42
            text: "10.0.0.5"
            label: "IP address"
            record_id: root.big_id
            column: 1
            property var events: []
            onCopy_requested: (text, label) => events.push(["copy", text, label])
            onEdit_requested: (record_id, column, text) => events.push(["edit", record_id, column, text])
        }
    }

    // A grid body as the pages build it: a view over a model of records.
    Component {
        id: list_component
        ListView {
            x: 20
            y: 100
            width: 300
            height: 200
            delegate: GridCell {
                required property string value
                width: 120
                height: 40
                text: value
                label: "Name"
            }
        }
    }

    ListModel { id: long_values; ListElement { value: "a rather long server name that cannot fit" } }
    ListModel { id: other_values; ListElement { value: "short" } }

    TestCase {
        name: "GridCell"
        when: windowShown

        function init() {
            root.passed_keys = []
            root.forceActiveFocus()
            mouseMove(root, 790, 390)
            // Tooltips open after a short rest here, not the program's 500 ms.
            UiDelays.tooltip = 50
        }

        function cleanup() {
            UiDelays.tooltip = 500
            AppTheme.theme_index = 0
            AppTheme.font_size_step = 2
        }

        function make(props) {
            const cell = createTemporaryObject(cell_component, root, props || {})
            verify(cell)
            return cell
        }

        function focus_cell(cell) {
            findChild(cell, "focus_target").forceActiveFocus()
            verify(cell.focused)
        }

        function open_popups() {
            const shown = []
            const children = root.Overlay.overlay.children
            for (let i = 0; i < children.length; ++i)
                if (children[i].visible)
                    shown.push(children[i])
            return shown
        }

        function test_activation_data() {
            return [
                { tag: "click copies", route: "click",
                  events: [["copy", "10.0.0.5", "IP address"]] },
                { tag: "space copies", route: Qt.Key_Space,
                  events: [["copy", "10.0.0.5", "IP address"]] },
                { tag: "accessibility press copies", route: "accessibility",
                  events: [["copy", "10.0.0.5", "IP address"]] },
                { tag: "return edits", route: Qt.Key_Return,
                  events: [["edit", 4294967301, 1, "10.0.0.5"]] },
                { tag: "enter edits", route: Qt.Key_Enter,
                  events: [["edit", 4294967301, 1, "10.0.0.5"]] },
                // Each click of a double click copies; the second release then edits.
                { tag: "double click copies twice, then edits", route: "double",
                  events: [["copy", "10.0.0.5", "IP address"], ["copy", "10.0.0.5", "IP address"],
                           ["edit", 4294967301, 1, "10.0.0.5"]] },
                { tag: "empty value: space still copies", route: Qt.Key_Space, text: "",
                  events: [["copy", "", "IP address"]] },
                { tag: "empty value: return still edits", route: Qt.Key_Return, text: "",
                  events: [["edit", 4294967301, 1, ""]] },
            ]
        }

        function test_activation(data) {
            const cell = make(data.text === undefined ? {} : { text: data.text })
            if (data.route === "click") {
                mouseClick(cell, 30, 20)
            } else if (data.route === "double") {
                mouseDoubleClickSequence(cell, 30, 20)
            } else if (data.route === "accessibility") {
                verify(TestAccess.press(cell))
            } else {
                focus_cell(cell)
                keyClick(data.route)
            }
            compare(cell.events, data.events)
            compare(root.passed_keys, [])
        }

        // The row may change what the cell shows; the request carries the current values.
        function test_requests_read_current_values() {
            const cell = make()
            cell.text = "10.0.0.9"
            cell.record_id = 77
            cell.column = 8
            cell.label = "Rack"
            focus_cell(cell)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            compare(cell.events, [["copy", "10.0.0.9", "Rack"], ["edit", 77, 8, "10.0.0.9"]])
        }

        function test_other_keys_travel_on() {
            const cell = make()
            focus_cell(cell)
            for (const key of [Qt.Key_Escape, Qt.Key_Down, Qt.Key_A])
                keyClick(key)
            compare(root.passed_keys, [Qt.Key_Escape, Qt.Key_Down, Qt.Key_A])
            compare(cell.events, [])
        }

        // A click copies but does not take the keyboard focus; Tab does.
        function test_focus_comes_from_the_keyboard() {
            const cell = make()
            mouseClick(cell, 30, 20)
            verify(!cell.focused)
            compare(cell.border.width, 0)
            keyClick(Qt.Key_Tab)
            verify(cell.focused)
            compare(cell.border.width, 2)
        }

        function test_accessibility_data() {
            return [
                { tag: "value", text: "10.0.0.5", name: "IP address: 10.0.0.5" },
                { tag: "empty value", text: "", name: "IP address: empty" },
            ]
        }

        function test_accessibility(data) {
            const cell = make({ text: data.text })
            compare(TestAccess.role(cell), 0x1D) // QAccessible::Cell
            compare(TestAccess.name(cell), data.name)
            compare(cell.Accessible.description, "Press Space to copy. Press Enter to edit.")
            compare(TestAccess.name(findChild(cell, "copy_glyph")), "⧉")
        }

        function test_colours_data() {
            const themes = ["Field Atlas", "Slate", "Sand", "Contrast", "Dark"]
            const hovered = ["#dceee8", "#cbdff9", "#e9d5b1", "#dceee8", "#314a60"]
            const texts = ["#203c30", "#1e3557", "#49331e", "#000000", "#edf2f7"]
            const rows = []
            for (let t = 0; t < 5; ++t) {
                const dark = t === 4
                rows.push({ tag: themes[t], theme: t, hovered: hovered[t], text: texts[t],
                            fixed: dark ? ["#8bdcc7", "#526477", "#8bdcc7"] : ["#16715e", "#b0bfb4", "#0f7665"] })
            }
            return rows
        }

        function test_colours(data) {
            AppTheme.theme_index = data.theme
            const cell = make()
            compare(String(cell.color), "#00000000")
            mouseMove(cell, 30, 20)
            verify(cell.hovered)
            compare(String(cell.color), data.hovered)
            compare(String(findChild(cell, "value").color), data.text)
            compare([String(findChild(cell, "copy_glyph").color), String(findChild(cell, "separator").color),
                     String(cell.border.color)], data.fixed)
            mouseMove(root, 790, 390)
            verify(!cell.hovered)
            compare(String(cell.color), "#00000000")
        }

        function test_text_sizes_follow_the_step() {
            AppTheme.font_size_step = 3
            const cell = make()
            compare(findChild(cell, "copy_glyph").font.pixelSize, 17)
            compare(findChild(cell, "value").font.pixelSize, 13)
        }

        function test_geometry_in_a_narrow_column() {
            const cell = make({ width: 20 })
            compare(findChild(cell, "value").width, 0)
            compare(findChild(cell, "copy_glyph").x, -8)
            compare(findChild(cell, "separator").x, 19)
        }

        // The host exists while the pointer is on the cell and the value is wider than
        // width - 38; with the pointer elsewhere there is none.
        function test_tooltip_possible_boundary() {
            const cell = make()
            const host = findChild(cell, "tooltip_host")
            const natural = cell.natural_width
            verify(natural > 0)
            mouseMove(cell, 5, 5)
            cell.width = natural + 38
            verify(!cell.tooltip_possible)
            verify(!host.item)
            compare(findChild(cell, "value").truncated, false)
            cell.width = natural + 37
            verify(cell.tooltip_possible)
            verify(host.item)
            mouseMove(root, 790, 390)
            verify(!host.item)
            mouseMove(cell, 5, 5)
            verify(host.item)
            compare(findChild(cell, "value").truncated, true)
            // The natural width is the whole value's, however narrow the cell and its elided text.
            cell.width = 40
            compare(cell.natural_width, natural)
            verify(cell.natural_height > 0)
            cell.tooltip_enabled = false
            verify(!host.item)
            cell.tooltip_enabled = true
            cell.text = ""
            verify(!host.item)
        }

        function test_tooltip_opens_after_rest_and_closes_on_leave() {
            const cell = make({ width: 60, text: "web-frontend-01.example.org" })
            verify(cell.tooltip_possible)
            mouseMove(cell, 10, 20)
            const host = findChild(cell, "tooltip_host").item

            // The program waits 500 ms; moving on keeps restarting the wait.
            UiDelays.tooltip = 500
            compare(host.delay, 500)
            UiDelays.tooltip = 300
            for (let i = 0; i < 6; ++i) {
                mouseMove(cell, 10 + i * 5, 20)
                wait(90)
            }
            verify(!host.shown)
            compare(open_popups().length, 0)

            mouseMove(cell, 40, 21)
            tryVerify(() => host.shown, 1500)
            const popup = host.popup_handle
            verify(popup.opened)
            const corner = popup.contentItem.parent.mapToItem(host, 0, 0)
            compare([corner.x, corner.y], [40, 29])
            compare(open_popups().length, 1)

            // The cell's own pointer handling works through the host.
            verify(cell.hovered)
            mouseClick(cell, 40, 21)
            compare(cell.events.length, 1)
            verify(host.shown)

            mouseMove(root, 790, 390)
            verify(!host.shown)
            verify(!host.popup_handle)
            tryVerify(() => open_popups().length === 0)
        }

        // Box width = natural width + 20, capped at 240; a longer value wraps inside that
        // width, breaking a word without spaces (an address, a tag list) where it must, and
        // the box grows downwards to hold every line.
        function test_tooltip_box_data() {
            return [
                { tag: "fits the box", text: "db-02.internal", lines: 1 },
                { tag: "wider than the box", text: "a value far too long for the tooltip box of two hundred forty px", lines: 2 },
                { tag: "no space to break at", text: "2001:0db8:85a3:0000:0000:8a2e:0370:7334,2001:0db8:85a3:0000:0000:8a2e:0370:7335", lines: 2 },
            ]
        }

        function test_tooltip_box(data) {
            const cell = make({ width: 40, text: data.text })
            mouseMove(cell, 20, 20)
            const host = findChild(cell, "tooltip_host").item
            tryVerify(() => host.shown, 1500)
            const popup = host.popup_handle
            const box = findChild(popup.background, "value_box")
            const value = findChild(box, "value_text")
            compare(box.width, Math.min(cell.natural_width + 20, 240))
            compare(value.text, data.text)
            compare(value.truncated, false)
            verify(value.lineCount >= data.lines, value.lineCount + " lines")
            verify(value.contentWidth <= value.width + 0.5)
            verify(box.height >= value.implicitHeight + 16 - 0.01)
            if (data.lines === 1)
                compare(box.height, 36)
            compare(TestAccess.name(value), data.text)
            // Centred across the popup frame; its first line where a one-line box stands.
            fuzzyCompare(box.x + box.width / 2, popup.width / 2, 0.01)
            fuzzyCompare(box.y + 18, popup.height / 2, 0.01)
            // Live values: the text size follows the cell.
            AppTheme.font_size_step = 3
            compare(value.font.pixelSize, 13)
            compare(box.width, Math.min(cell.natural_width + 20, 240))
            compare(value.truncated, false)
        }

        function test_tooltip_colours_data() {
            return [
                { tag: "Field Atlas", theme: 0, frame: "#f0f0f0", box: "#fbfcf9", border: "#aebfb1", text: "#203c30" },
                { tag: "Contrast", theme: 3, frame: "#f0f0f0", box: "#fbfcf9", border: "#52645b", text: "#000000" },
                { tag: "Dark", theme: 4, frame: "#2c2c2c", box: "#1e2833", border: "#65798e", text: "#edf2f7" },
            ]
        }

        function test_tooltip_colours(data) {
            AppTheme.theme_index = data.theme
            const cell = make({ width: 40, text: "storage-array-07" })
            mouseMove(cell, 20, 20)
            const host = findChild(cell, "tooltip_host").item
            tryVerify(() => host.shown, 1500)
            const frame = host.popup_handle.background
            const box = findChild(frame, "value_box")
            compare([String(frame.color), String(box.color), String(box.border.color),
                     String(findChild(box, "value_text").color)],
                    [data.frame, data.box, data.border, data.text])
        }

        function test_no_tooltip_when_disabled_or_fitting_data() {
            return [
                { tag: "value fits", props: { width: 300, text: "db" } },
                { tag: "tooltips off", props: { width: 40, text: "storage-array-07", tooltip_enabled: false } },
            ]
        }

        function test_no_tooltip_when_disabled_or_fitting(data) {
            const cell = make(data.props)
            mouseMove(cell, 20, 20)
            wait(200)
            compare(open_popups().length, 0)
        }

        // Rows rebuilt under the pointer take their tooltips with them.
        function test_tooltip_goes_with_its_cell_when_rows_are_rebuilt() {
            const list = createTemporaryObject(list_component, root, { model: long_values })
            verify(list)
            tryVerify(() => list.itemAtIndex(0) !== null)
            const cell = list.itemAtIndex(0)
            verify(cell.tooltip_possible)
            mouseMove(cell, 30, 20)
            tryVerify(() => open_popups().length === 1, 1500)

            list.model = other_values
            tryVerify(() => list.itemAtIndex(0) !== null && list.itemAtIndex(0).text === "short")
            tryVerify(() => open_popups().length === 0)
            // Still none once the pointer rests on the new row, whose value fits.
            wait(200)
            compare(open_popups().length, 0)
        }

        // A value that grows too wide under a resting pointer (a keystroke showing another
        // record in the row) makes the host there, and its tooltip opens without a move.
        function test_tooltip_opens_under_a_resting_pointer() {
            const cell = make({ width: 200, text: "db" })
            mouseMove(cell, 20, 20)
            verify(!findChild(cell, "tooltip_host").item)
            cell.text = "storage-array-07.internal.example"
            verify(findChild(cell, "tooltip_host").item)
            tryVerify(() => open_popups().length === 1, 1500)
        }

        // Widening the column under an open tooltip removes the host and its popup.
        function test_tooltip_goes_with_its_host() {
            const cell = make({ width: 40, text: "storage-array-07" })
            mouseMove(cell, 20, 20)
            tryVerify(() => open_popups().length === 1, 1500)
            cell.width = 400
            verify(!findChild(cell, "tooltip_host").item)
            tryVerify(() => open_popups().length === 0)
        }
    }
}
