import QtQuick
import QtTest
import Norva
import NorvaTest

// A list of records keeps the keyboard focus with the record it is on, on the
// same control of its row and in sight, whatever the change of the rows; when
// the record leaves, its neighbour takes the focus; focus elsewhere is left
// alone; a dialog opened from a row gives the focus back to that record. The
// list decides within the change itself: every case looks at the focus right
// after the change returns, with no turn of the event loop in between, and
// through both ways a list changes (row by row, by key, as a refresh or a
// filter does; and all rows at once).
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

    // Where the window opens a dialog: closing it lets go of the dialog at once.
    Loader {
        id: dialog_slot
        active: false
        anchors.fill: parent
        sourceComponent: dialog_component
    }

    // A side form opened from a row, which gives the focus back to its opener as it closes.
    Component {
        id: form_component
        Item {
            id: form
            readonly property bool focus_returns: true
            FormFocus {
                form: form
                first_field: form_field
            }
            Item {
                id: form_field
                objectName: "dialog_field"
                width: 10
                height: 10
                activeFocusOnTab: true
            }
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

        // "by key": rows removed, inserted and moved in place; "at once": every row anew.
        function change_rows(how, ids) {
            if (how === "by key")
                TestServers.update_server_rows(rows_of(ids))
            else
                put_rows(ids)
        }

        function init() {
            dialog_slot.active = false
            view.reuseItems = true
            record_focus.when_empty = null
            elsewhere.forceActiveFocus()
            put_rows([])
            // Set by key, so that a change by key goes row by row.
            change_rows("by key", range(1, 30))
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

        // At once: the list has decided by the time the change returns.
        function expect_focus_on(name, part) {
            compare(focused_now, name + " / " + part)
            verify(in_sight(root.Window.activeFocusItem), "the focused record is in sight")
            // And the view, laying the change out as the window draws, keeps it there.
            wait(0)
            compare(focused_now, name + " / " + part, "after the view laid the change out")
            verify(in_sight(root.Window.activeFocusItem), "the focused record stays in sight")
        }

        // "server 5 / second": the focused row's record and control.
        readonly property string focused_now: {
            const item = root.Window.activeFocusItem
            return item && row_of(item) ? row_of(item).name + " / " + item.objectName : ""
        }

        function test_the_focus_follows_its_record_data() {
            const cases = [
                { tag: "reversed", focus: 5, after: range(1, 30).reverse(), name: "server 5" },
                { tag: "moved past the rows in sight", focus: 5,
                  after: range(1, 4).concat(range(6, 30), [5]), name: "server 5" },
                { tag: "rows inserted before it", focus: 5, after: [40, 41, 42].concat(range(1, 30)),
                  name: "server 5" },
                { tag: "rows before it removed", focus: 5, after: range(4, 30), name: "server 5" },
                { tag: "the first row leaves: the next takes it", focus: 1, after: range(2, 30),
                  name: "server 2" },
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
            const both = []
            for (const how of ["by key", "at once"])
                for (const one of cases)
                    both.push(Object.assign({}, one, { tag: one.tag + ", " + how, how: how }))
            // A filter that hides it with its neighbours: row by row, the row that took its
            // place takes it (all at once, the list cannot tell which that was).
            both.push({ tag: "a filter hides it", how: "by key", focus: 7, after: [2, 9, 15],
                        name: "server 9" })
            // Rows that are made anew rather than reused (a list that lets its rows go).
            both.push({ tag: "it leaves, rows not reused", how: "by key", reuse: false, focus: 5,
                        after: range(1, 4).concat(range(6, 30)), name: "server 6" })
            both.push({ tag: "reversed, rows not reused", how: "by key", reuse: false, focus: 5,
                        after: range(1, 30).reverse(), name: "server 5" })
            return both
        }

        function test_the_focus_follows_its_record(data) {
            if (data.reuse === false) {
                view.reuseItems = false
                put_rows([])
                change_rows("by key", range(1, 30))
                view.forceLayout()
            }
            focus_on(data.focus, "second")
            change_rows(data.how, data.after)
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
        function test_the_last_row_gone_hands_the_focus_to_the_control_named_data() {
            return [{ tag: "by key", how: "by key" }, { tag: "at once", how: "at once" }]
        }

        function test_the_last_row_gone_hands_the_focus_to_the_control_named(data) {
            change_rows("by key", [4])
            record_focus.when_empty = back_switch
            focus_on(4, "second")
            change_rows(data.how, [])
            verify(findChild(back_switch, "back_switch_target").activeFocus)
        }

        // A dialog opened from a row holds the focus while the rows change; as it closes (the
        // window lets go of it at once) the focus goes to the row's record, or, when the change
        // took the record away (a hide confirmed in the dialog), to its neighbour.
        function test_a_dialog_that_closes_gives_the_focus_to_its_record_data() {
            return [
                { tag: "the record moved", how: "by key", focus: 3, part: "first",
                  after: range(1, 30).reverse(), name: "server 3" },
                { tag: "the record moved, all at once", how: "at once", focus: 3, part: "first",
                  after: range(1, 30).reverse(), name: "server 3" },
                { tag: "the record moved out of sight", how: "by key", focus: 3, part: "second",
                  after: [1, 2].concat(range(4, 30), [3]), name: "server 3" },
                { tag: "the record went", how: "by key", focus: 3, part: "second",
                  after: [1, 2].concat(range(4, 30)), name: "server 4" },
                { tag: "the record went, all at once", how: "at once", focus: 3, part: "second",
                  after: [1, 2].concat(range(4, 30)), name: "server 4" },
                { tag: "a form: the record moved", holder: form_component, how: "by key",
                  focus: 3, part: "first", after: range(1, 30).reverse(), name: "server 3" },
                { tag: "a form: the record went", holder: form_component, how: "by key",
                  focus: 3, part: "second", after: [1, 2].concat(range(4, 30)), name: "server 4" },
            ]
        }

        function test_a_dialog_that_closes_gives_the_focus_to_its_record(data) {
            dialog_slot.sourceComponent = data.holder || dialog_component
            focus_on(data.focus, data.part)
            dialog_slot.active = true
            const field = findChild(dialog_slot.item, "dialog_field")
            verify(field.activeFocus)
            change_rows(data.how, data.after)
            verify(field.activeFocus, "the dialog keeps the focus while it is open")
            dialog_slot.active = false
            expect_focus_on(data.name, data.part)
        }
    }
}
