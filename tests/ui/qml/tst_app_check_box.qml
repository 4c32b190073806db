import QtQuick
import QtTest
import Norva
import NorvaTest

// AppCheckBox: activation by every route and the order of `checked` and
// `toggled`, a disabled box, the link to an outside flag surviving the user's
// clicks, its widths, and what assistive technology sees.
Item {
    id: root
    width: 400
    height: 200

    // Stands for the window property an embedder links the box to.
    QtObject {
        id: holder
        property bool flag: false
    }

    Component {
        id: box_component
        AppCheckBox {
            x: 20
            y: 20
            height: 32
            text: "Show full cell text on hover"
            property var events: []
            onCheckedChanged: events.push("checked " + checked)
            onToggled: events.push("toggled " + checked)
        }
    }

    Component {
        id: linked_component
        AppCheckBox {
            x: 20
            y: 20
            text: "Auto-fit on open"
            checked: holder.flag
            onToggled: holder.flag = checked
        }
    }

    TestCase {
        name: "AppCheckBox"
        when: windowShown

        function init() {
            holder.flag = false
            root.forceActiveFocus()
        }

        function make(component, props) {
            const box = createTemporaryObject(component, root, props || {})
            verify(box)
            return box
        }

        function activate(box, route) {
            if (route === "click") {
                mouseClick(box)
            } else if (route === "space") {
                box.forceActiveFocus()
                keyClick(Qt.Key_Space)
            } else if (route === "accessible press") {
                TestAccess.press(box)
            } else {
                TestAccess.act(box, "toggle")
            }
        }

        function test_activation_data() {
            return ["click", "space", "accessible press", "accessible toggle"].map(
                route => ({ tag: route, route: route }))
        }

        // Every route flips `checked` once and only then reports `toggled`.
        function test_activation(data) {
            const box = make(box_component)
            activate(box, data.route)
            compare(box.events, ["checked true", "toggled true"])
            activate(box, data.route)
            compare(box.events, ["checked true", "toggled true", "checked false", "toggled false"])
        }

        function test_a_disabled_box_does_nothing_data() {
            return test_activation_data()
        }

        function test_a_disabled_box_does_nothing(data) {
            const box = make(box_component, { enabled: false })
            activate(box, data.route)
            compare(box.events, [])
            compare(box.checked, false)
            compare(String(findChild(box, "label").color), String(AppTheme.muted_text))
            compare(TestAccess.state(box, "disabled"), "true")
            box.enabled = true
            compare(TestAccess.state(box, "disabled"), "false")
        }

        // The box shows the flag after the user has switched it, so a flag
        // put back from outside (a failed save) or reset shows again.
        function test_the_link_to_a_flag_outlives_the_clicks() {
            const box = make(linked_component)
            mouseClick(box)
            compare(holder.flag, true)
            holder.flag = false
            compare(box.checked, false)
            verify(TestAccess.press(box))
            compare(holder.flag, true)
            holder.flag = false
            compare(box.checked, false)
            holder.flag = true
            compare(box.checked, true)
        }

        // At its maximum width the label is whole; at its minimum the box,
        // the gap and the start of the label still show.
        function test_widths() {
            const box = make(box_component)
            const label = findChild(box, "label")
            verify(box.minimum_width < box.maximum_width)
            compare(box.implicitWidth, box.maximum_width)
            box.width = box.maximum_width
            compare(label.truncated, false)
            box.width = box.minimum_width
            compare(box.minimum_width, 18 + 8 + 40)
            compare(label.truncated, true)
        }

        function test_accessibility() {
            const box = make(box_component)
            compare(TestAccess.role(box), 0x2C) // check box
            compare(TestAccess.name(box), "Show full cell text on hover")
            compare(TestAccess.state(box, "checkable"), "true")
            compare(TestAccess.state(box, "checked"), "false")
            mouseClick(box)
            compare(TestAccess.state(box, "checked"), "true")
        }
    }
}
