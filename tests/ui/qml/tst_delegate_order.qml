import QtQuick
import QtTest
import Norva

// Rows a view sets aside for reuse: out of the Tab order and hidden, though the hiding waits
// for the frame that shows the change.
Item {
    id: root
    width: 400
    height: 600

    ListModel {
        id: rows_model
    }

    ListView {
        id: view
        anchors.fill: parent
        model: rows_model
        reuseItems: true
        delegate: Item {
            id: row
            required property int index
            required property string name
            width: view.width
            height: 20
            Component.onCompleted: DelegateOrder.keep_in_index_order(row)
            ListView.onPooled: DelegateOrder.set_aside(row)
            ListView.onReused: DelegateOrder.show_again(row)
            Item {
                objectName: "cell"
                width: 20
                height: 20
                activeFocusOnTab: true
            }
        }
    }

    TestCase {
        name: "DelegateOrder"
        when: windowShown

        function init() {
            rows_model.clear()
            for (let i = 0; i < 20; ++i)
                rows_model.append({ name: "row " + i })
            view.forceLayout()
            waitForRendering(view)
        }

        function row_of(item) {
            for (; item; item = item.parent)
                if (item.parent === view.contentItem)
                    return item
            return null
        }

        function cell_of(index) {
            return findChild(view.itemAtIndex(index), "cell")
        }

        // Rows removed after the focused one are set aside; a Tab pressed before any frame
        // shows the change must go on to the row that follows now, not into one set aside.
        function test_tab_right_after_a_change_skips_rows_set_aside() {
            const first = cell_of(0)
            first.forceActiveFocus()
            verify(first.activeFocus)
            const set_aside = [1, 2, 3, 4, 5].map(i => view.itemAtIndex(i))
            rows_model.remove(1, 5)
            view.forceLayout()
            keyClick(Qt.Key_Tab)
            const row = row_of(root.Window.activeFocusItem)
            verify(row)
            verify(set_aside.indexOf(row) < 0, "Tab went into a row set aside")
            compare(row.name, "row 6")
            // The rows set aside are hidden once the frame is shown.
            tryVerify(() => set_aside.every(r => !r || !r.visible), 1000)
        }

        // Without input in between, the rows set aside are hidden after the frame.
        function test_rows_set_aside_are_hidden_after_the_frame() {
            const set_aside = [10, 11].map(i => view.itemAtIndex(i))
            rows_model.remove(10, 2)
            view.forceLayout()
            tryVerify(() => set_aside.every(r => !r.visible), 1000)
            verify(view.itemAtIndex(10).visible)
        }

        // The row a view tells its model to keep: the one whose delegate holds the focus,
        // also after the list scrolled it to another place; none while the focus is elsewhere.
        function test_the_focused_row_is_the_row_of_the_focused_delegate() {
            root.forceActiveFocus()
            compare(DelegateOrder.focused_row(view), -1)
            cell_of(3).forceActiveFocus()
            compare(DelegateOrder.focused_row(view), 3)
            view.positionViewAtIndex(5, ListView.Beginning)
            compare(DelegateOrder.focused_row(view), 3)
            row_of(cell_of(6)).forceActiveFocus()
            compare(DelegateOrder.focused_row(view), 6)
            compare(DelegateOrder.focused_row(null), -1)
        }
    }
}
