import QtQuick
import QtTest
import Norva

// A table is one Tab stop: Tab enters it where the user left it (else at the first row in
// sight) and leaves it at once, both ways; the arrows, Home, End and the page keys move among
// its rows' stops and its header's, bringing the row into sight; every other key is the
// stop's own.
Item {
    id: root
    width: 400
    height: 300

    Item {
        id: before
        objectName: "before"
        width: 10
        height: 10
        activeFocusOnTab: true
    }

    Item {
        id: grid
        y: 20
        width: 400
        height: 220

        // Two stops in the header, three in each row.
        Row {
            id: header_row
            height: 20
            Repeater {
                model: 2
                Item {
                    required property int index
                    objectName: "h" + index
                    width: 20
                    height: 20
                    activeFocusOnTab: true
                }
            }
        }

        ListView {
            id: list
            y: 20
            width: 400
            // Ten rows in sight.
            height: 200
            clip: true
            model: 50
            delegate: Row {
                id: row
                required property int index
                height: 20
                Component.onCompleted: DelegateOrder.keep_in_index_order(row)
                Repeater {
                    model: 3
                    Item {
                        required property int index
                        objectName: "c" + index
                        width: 20
                        height: 20
                        activeFocusOnTab: true
                        Keys.onSpacePressed: root.spaces += 1
                    }
                }
            }
        }
    }

    Item {
        id: after
        objectName: "after"
        y: 280
        width: 10
        height: 10
        activeFocusOnTab: true
    }

    property int spaces: 0

    // Made afresh for each test, so that no test starts where another left the table.
    Component {
        id: keys_component
        TableKeys {
            table: grid
            view: list
            header: header_row
        }
    }

    TestCase {
        name: "TableKeys"
        when: windowShown

        function init() {
            verify(createTemporaryObject(keys_component, root))
            list.positionViewAtBeginning()
            root.spaces = 0
        }

        // Where the focus is: "before", "after", [row, stop] or ["header", stop].
        function place() {
            const item = root.Window.activeFocusItem
            if (!item)
                return null
            if (item === before || item === after)
                return item.objectName
            const stop = Number(item.objectName.slice(1))
            if (item.parent === header_row)
                return ["header", stop]
            return [item.parent.index, stop]
        }

        function focus_at(row, stop) {
            list.positionViewAtIndex(row, ListView.Contain)
            list.forceLayout()
            list.itemAtIndex(row).children[stop].forceActiveFocus()
        }

        function in_sight(row) {
            const item = list.itemAtIndex(row)
            return item !== null && item.y >= list.contentY - 0.5
                && item.y + item.height <= list.contentY + list.height + 0.5
        }

        function test_arrows_data() {
            return [
                { tag: "right", from: [3, 0], key: Qt.Key_Right, to: [3, 1] },
                { tag: "right at the row's end", from: [3, 2], key: Qt.Key_Right, to: [3, 2] },
                { tag: "left", from: [3, 2], key: Qt.Key_Left, to: [3, 1] },
                { tag: "left at the row's start", from: [3, 0], key: Qt.Key_Left, to: [3, 0] },
                { tag: "down keeps the place", from: [3, 2], key: Qt.Key_Down, to: [4, 2] },
                { tag: "down past the rows in sight", from: [9, 1], key: Qt.Key_Down, to: [10, 1] },
                { tag: "down on the last row", from: [49, 1], key: Qt.Key_Down, to: [49, 1] },
                { tag: "up", from: [4, 1], key: Qt.Key_Up, to: [3, 1] },
                { tag: "up from the first row to the header", from: [0, 1], key: Qt.Key_Up, to: ["header", 1] },
                { tag: "up to a header with fewer stops", from: [0, 2], key: Qt.Key_Up, to: ["header", 1] },
                { tag: "down from the header", from: ["header", 0], key: Qt.Key_Down, to: [0, 0] },
                { tag: "up on the header", from: ["header", 1], key: Qt.Key_Up, to: ["header", 1] },
                { tag: "home", from: [5, 2], key: Qt.Key_Home, to: [5, 0] },
                { tag: "end", from: [5, 0], key: Qt.Key_End, to: [5, 2] },
                { tag: "ctrl+end", from: [5, 1], key: Qt.Key_End, modifiers: Qt.ControlModifier, to: [49, 1] },
                { tag: "ctrl+home", from: [30, 1], key: Qt.Key_Home, modifiers: Qt.ControlModifier, to: [0, 1] },
                { tag: "page down", from: [2, 0], key: Qt.Key_PageDown, to: [11, 0] },
                { tag: "page down near the end", from: [45, 0], key: Qt.Key_PageDown, to: [49, 0] },
                { tag: "page up", from: [20, 2], key: Qt.Key_PageUp, to: [11, 2] },
                { tag: "page up near the start", from: [3, 2], key: Qt.Key_PageUp, to: [0, 2] },
            ]
        }

        function test_arrows(data) {
            if (data.from[0] === "header")
                header_row.children[data.from[1]].forceActiveFocus()
            else
                focus_at(data.from[0], data.from[1])
            keyClick(data.key, data.modifiers || Qt.NoModifier)
            compare(place(), data.to)
            if (data.to[0] !== "header")
                verify(in_sight(data.to[0]), "row " + data.to[0] + " is in sight")
        }

        function test_tab_enters_and_leaves_in_one_stop() {
            before.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            compare(place(), [0, 0], "Tab enters at the first row's first stop")
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            compare(place(), [2, 1])
            keyClick(Qt.Key_Tab)
            compare(place(), "after", "Tab leaves the table at once")
            keyClick(Qt.Key_Backtab)
            compare(place(), [2, 1], "Shift+Tab comes back where the table was left")
            keyClick(Qt.Key_Backtab)
            compare(place(), "before", "Shift+Tab leaves the table at once")
        }

        function test_tab_comes_back_to_a_row_scrolled_away() {
            focus_at(40, 2)
            after.forceActiveFocus()
            list.positionViewAtBeginning()
            keyClick(Qt.Key_Backtab)
            compare(place(), [40, 2])
            verify(in_sight(40), "the row left is in sight again")
        }

        // The stop's own keys reach it; the list's own Up and Down never move under the focus.
        function test_other_keys_are_the_stops_own() {
            focus_at(4, 1)
            keyClick(Qt.Key_Space)
            compare(root.spaces, 1)
            compare(place(), [4, 1])
            compare(list.currentIndex, 0)
            keyClick(Qt.Key_Down)
            compare(list.currentIndex, 0)
        }
    }
}
