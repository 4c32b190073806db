import QtQuick
import QtTest
import Norva

// The window's last resort for a focus left on nothing, alone: no list's record
// focus and no form's hand-back takes part. A control that goes hands the focus
// to its nearest neighbour (same line first) on its page, or inside its dialog
// while that is open; a page replaced hands it to the new page's form, else its
// first control. A row of a list is a place, not nothing. Focus that is only on
// its way elsewhere (a list's current row changing, a page replaced by one whose
// field takes the focus) is never taken.
Item {
    id: root
    width: 600
    height: 400

    component Control: Rectangle {
        width: 20
        height: 20
        activeFocusOnTab: true
    }

    // What the window's page host is: each child one loader of a page.
    Item {
        id: area
        anchors.fill: parent

        Loader {
            id: page_slot
            anchors.fill: parent
            sourceComponent: line_page
        }
    }

    LostFocus {
        area: area
    }

    // Three controls: one to the left of the middle one, one nearer below it.
    Component {
        id: line_page
        Item {
            Control { objectName: "left"; x: 40; y: 100 }
            Control { objectName: "middle"; x: 100; y: 100 }
            Control { objectName: "below"; x: 100; y: 140 }
            Control { objectName: "far"; x: 500; y: 350 }
            // A list that is no Tab stop itself: its current row holds the focus.
            ListView {
                objectName: "rows"
                x: 300
                y: 200
                width: 100
                height: 100
                model: 4
                delegate: Control {
                    required property int index
                    objectName: "row_" + index
                    width: 100
                    focus: ListView.isCurrentItem
                }
            }
        }
    }

    // A page whose own field takes the focus as it comes.
    Component {
        id: own_field_page
        Item {
            Control { objectName: "own_first"; x: 10; y: 10 }
            Control { objectName: "own_field"; x: 10; y: 60; focus: true }
        }
    }

    Component {
        id: form_page
        Item {
            Control { objectName: "page_first"; x: 10; y: 10 }
            Item {
                readonly property bool focus_returns: true
                x: 300
                y: 10
                width: 200
                height: 100
                Control { objectName: "form_field"; x: 10; y: 10 }
            }
        }
    }

    Component {
        id: plain_page
        Item {
            Control { objectName: "plain_first"; x: 300; y: 300 }
            Control { objectName: "plain_second"; x: 340; y: 300 }
        }
    }

    // Over the page: a dialog whose controls stand away from where the page's are, with a
    // list whose current row holds the focus as the list has it.
    Component {
        id: dialog_component
        ModalFocusScope {
            dialog_name: "Check"
            Control { objectName: "dialog_left"; x: 420; y: 20 }
            Control { objectName: "dialog_right"; x: 520; y: 20 }
            Loader {
                objectName: "dialog_gone_slot"
                x: 90
                y: 100
                sourceComponent: Control { objectName: "dialog_gone" }
            }
            ListView {
                objectName: "dialog_list"
                x: 420
                y: 200
                width: 150
                height: 100
                activeFocusOnTab: true
                model: 5
                delegate: Rectangle {
                    required property int index
                    objectName: "line_" + index
                    width: 150
                    height: 20
                    focus: ListView.isCurrentItem
                }
            }
        }
    }

    TestCase {
        name: "LostFocus"
        when: windowShown

        readonly property string focused: {
            const item = root.Window.activeFocusItem
            return item ? item.objectName : ""
        }

        function control(name) {
            return findChild(area, name)
        }

        function settled() {
            // The rule looks once the window has settled: two turns of the event loop.
            for (let turn = 0; turn < 4; ++turn)
                wait(0)
        }

        function init() {
            // A fresh page each time: a test leaves its controls hidden or gone.
            page_slot.sourceComponent = null
            page_slot.sourceComponent = line_page
            control("middle").forceActiveFocus()
            settled()
            compare(focused, "middle")
        }

        function test_a_control_that_goes_hands_the_focus_to_its_neighbour_data() {
            return [
                // Below is nearer, but a control on the same line comes first.
                { tag: "hidden", gone: item => item.visible = false, lands: "left" },
                { tag: "disabled", gone: item => item.enabled = false, lands: "left" },
                { tag: "destroyed", gone: item => item.destroy(), lands: "left" },
            ]
        }

        function test_a_control_that_goes_hands_the_focus_to_its_neighbour(data) {
            data.gone(control("middle"))
            tryCompare(this, "focused", data.lands, 1000)
        }

        function test_a_page_replaced_hands_the_focus_to_what_it_opened_data() {
            return [
                { tag: "its form", page: form_page, lands: "form_field" },
                { tag: "its first control", page: plain_page, lands: "plain_first" },
            ]
        }

        function test_a_page_replaced_hands_the_focus_to_what_it_opened(data) {
            page_slot.sourceComponent = data.page
            tryCompare(this, "focused", data.lands, 1000)
        }

        function test_focus_on_its_way_elsewhere_is_left_alone_data() {
            return [
                { tag: "a list's current row changes",
                  start: () => control("row_0").forceActiveFocus(),
                  move: () => control("rows").currentIndex = 2, lands: "row_2" },
                { tag: "taken off one control and put on another",
                  move: () => { control("middle").focus = false; control("far").focus = true },
                  lands: "far" },
                { tag: "the page replaced by one whose field takes it",
                  move: () => page_slot.sourceComponent = own_field_page, lands: "own_field" },
            ]
        }

        function test_focus_on_its_way_elsewhere_is_left_alone(data) {
            if (data.start) {
                data.start()
                settled()
            }
            data.move()
            compare(focused, data.lands)
            settled()
            compare(focused, data.lands)
        }

        function test_focus_moved_elsewhere_is_left_alone() {
            control("far").forceActiveFocus()
            control("middle").visible = false
            settled()
            compare(focused, "far")
        }

        // The dialog's control that went stood next to the page's "middle": the focus stays
        // in the dialog all the same, on its nearest control, not behind it.
        function test_a_dialog_keeps_the_focus_of_its_control_that_went() {
            const dialog = createTemporaryObject(dialog_component, root)
            const gone = findChild(dialog, "dialog_gone")
            gone.forceActiveFocus()
            findChild(dialog, "dialog_gone_slot").active = false
            tryCompare(this, "focused", "dialog_left", 1000)
        }

        function test_a_row_of_a_list_in_a_dialog_keeps_the_focus_data() {
            return [
                { tag: "first row", row: 0 },
                { tag: "a later row", row: 3 },
            ]
        }

        function test_a_row_of_a_list_in_a_dialog_keeps_the_focus(data) {
            const dialog = createTemporaryObject(dialog_component, root)
            findChild(dialog, "dialog_left").forceActiveFocus()
            const list = findChild(dialog, "dialog_list")
            list.currentIndex = data.row
            list.forceActiveFocus()
            compare(focused, "line_" + data.row)
            settled()
            compare(focused, "line_" + data.row)
        }

        function test_a_dialog_that_closes_with_its_control_hands_the_focus_to_the_page() {
            const dialog = createTemporaryObject(dialog_component, root)
            findChild(dialog, "dialog_right").forceActiveFocus()
            // Nothing to give it back to: the control that opened the dialog went meanwhile.
            control("middle").visible = false
            dialog.destroy()
            tryCompare(this, "focused", "left", 1000)
        }
    }
}
