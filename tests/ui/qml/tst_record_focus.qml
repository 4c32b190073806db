import QtQuick
import QtTest
import Norva
import NorvaTest

// A list of records keeps the keyboard focus with the record it is on, on the
// same control of its row and in sight, whatever the change of the rows; when
// the record leaves, its neighbour takes the focus; focus elsewhere is left
// alone; a dialog opened from a row gives the focus back to that record.
Item {
    id: root
    width: 400
    height: 300

    Item {
        id: elsewhere
        width: 10
        height: 10
        activeFocusOnTab: true
    }

    ListView {
        id: view
        y: 20
        width: 400
        // Ten rows in sight.
        height: 200
        model: Servers.server_rows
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
                objectName: "first"
                width: 10
                height: 20
                activeFocusOnTab: true
            }
            Item {
                objectName: "second"
                x: 20
                width: 10
                height: 20
                activeFocusOnTab: true
            }
        }

        RecordFocus {
            id: record_focus
            view: view
        }
    }

    // The control that takes the focus when the list's last row goes with it.
    Rectangle {
        id: back_switch
        x: 40
        width: 10
        height: 10
        Item {
            objectName: "back_switch_target"
            width: 10
            height: 10
            activeFocusOnTab: true
        }
    }

    Component {
        id: dialog_component
        ModalFocusScope {
            dialog_name: "Edit cell"
            Item {
                objectName: "dialog_field"
                width: 10
                height: 10
                focus: true
                activeFocusOnTab: true
            }
        }
    }

    TestCase {
        name: "RecordFocus"
        when: windowShown

        function rows_of(ids) {
            return ids.map(id => ({ id: id, name: "server " + id }))
        }

        function range(first, last) {
            const ids = []
            for (let id = first; id <= last; ++id)
                ids.push(id)
            return ids
        }

        function put_rows(ids) {
            Servers.put("server_rows", rows_of(ids))
        }

        function init() {
            record_focus.when_empty = null
            elsewhere.forceActiveFocus()
            put_rows([])
            put_rows(range(1, 30))
            view.positionViewAtBeginning()
            view.forceLayout()
        }

        function row_of(item) {
            for (; item; item = item.parent)
                if (item.parent === view.contentItem)
                    return item
            return null
        }

        function focus_on(id, part) {
            const place = Servers.server_rows.find("id", id)
            view.positionViewAtIndex(place, ListView.Contain)
            const target = findChild(view.itemAtIndex(place), part)
            target.forceActiveFocus()
            verify(target.activeFocus)
        }

        function focused_name() {
            const row = row_of(root.Window.activeFocusItem)
            return row ? row.name : ""
        }

        function in_sight(item) {
            const top = item.mapToItem(view, 0, 0).y
            return top >= 0 && top + item.height <= view.height
        }

        function expect_focus_on(name, part) {
            tryCompare(this, "focused_now", name + " / " + part, 1000)
            verify(in_sight(root.Window.activeFocusItem), "the focused record is in sight")
        }

        // "server 5 / second": the focused row's record and control.
        readonly property string focused_now: {
            const item = root.Window.activeFocusItem
            return item && row_of(item) ? row_of(item).name + " / " + item.objectName : ""
        }

        function test_the_focus_follows_its_record_data() {
            return [
                { tag: "reversed", focus: 5, after: range(1, 30).reverse(), name: "server 5" },
                { tag: "moved past the rows in sight", focus: 5,
                  after: range(1, 4).concat(range(6, 30), [5]), name: "server 5" },
                { tag: "rows inserted before it", focus: 5, after: [40, 41, 42].concat(range(1, 30)),
                  name: "server 5" },
                { tag: "rows before it removed", focus: 5, after: range(4, 30), name: "server 5" },
                { tag: "it leaves: the next row takes it", focus: 5,
                  after: range(1, 4).concat(range(6, 30)), name: "server 6" },
                { tag: "it leaves with the row before it", focus: 5,
                  after: range(1, 3).concat(range(6, 30)), name: "server 6" },
                { tag: "it leaves with the row after it", focus: 5,
                  after: range(1, 4).concat(range(7, 30)), name: "server 4" },
                { tag: "it leaves last: the row before takes it", focus: 30, after: range(1, 29),
                  name: "server 29" },
                { tag: "a filter keeps it among few", focus: 25, after: [3, 25, 27],
                  name: "server 25" },
            ]
        }

        function test_the_focus_follows_its_record(data) {
            focus_on(data.focus, "second")
            put_rows(data.after)
            expect_focus_on(data.name, "second")
        }

        function test_focus_elsewhere_is_left_alone() {
            focus_on(5, "first")
            elsewhere.forceActiveFocus()
            put_rows(range(1, 30).reverse())
            wait(50)
            verify(elsewhere.activeFocus)
        }

        // The last row restored from a hidden list: the control the list names for that takes
        // the focus (the control inside it that Tab reaches), not nothing.
        function test_the_last_row_gone_hands_the_focus_to_the_control_named() {
            record_focus.when_empty = back_switch
            focus_on(4, "second")
            put_rows([])
            tryVerify(() => findChild(back_switch, "back_switch_target").activeFocus, 1000)
        }

        // A save from a dialog moves the row that opened it: as the dialog closes and gives
        // the focus back to the row's control, that is the control of the same record.
        function test_a_dialog_gives_the_focus_back_to_its_record() {
            focus_on(3, "first")
            const dialog = createTemporaryObject(dialog_component, root)
            verify(findChild(dialog, "dialog_field").activeFocus)
            put_rows(range(1, 30).reverse())
            wait(50)
            verify(findChild(dialog, "dialog_field").activeFocus, "the dialog keeps the focus")
            dialog.destroy()
            expect_focus_on("server 3", "first")
        }

        // A hide confirmed in a dialog takes the record away: the neighbour takes the focus.
        function test_a_dialog_that_took_the_record_away_gives_the_focus_to_its_neighbour() {
            focus_on(3, "second")
            const dialog = createTemporaryObject(dialog_component, root)
            put_rows([1, 2].concat(range(4, 30)))
            dialog.destroy()
            expect_focus_on("server 4", "second")
        }
    }
}
