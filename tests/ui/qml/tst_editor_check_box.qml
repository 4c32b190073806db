import QtQuick
import QtTest
import Norva
import NorvaTest

// EditorCheckBox: a click, Space and both accessibility actions reach its
// user through `toggled_to`, the flag the user writes back shows in the box,
// and a disabled box reacts to nothing.
Item {
    id: root
    width: 400
    height: 200

    // Stands for the window property the editor links the box to.
    QtObject {
        id: holder
        property bool flag: false
        property var reports: []
    }

    Component {
        id: box_component
        EditorCheckBox {
            x: 20
            y: 20
            width: 300
            height: 32
            text: "Edit access account (optional)"
            value: holder.flag
            onToggled_to: checked => {
                holder.reports.push(checked)
                holder.flag = checked
            }
        }
    }

    TestCase {
        name: "EditorCheckBox"
        when: windowShown

        function init() {
            holder.flag = false
            holder.reports = []
            root.forceActiveFocus()
        }

        function make(props) {
            const box = createTemporaryObject(box_component, root, props || {})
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
                verify(TestAccess.press(box))
            } else {
                verify(TestAccess.act(box, "toggle"))
            }
        }

        function test_every_route_reaches_the_flag_data() {
            return ["click", "space", "accessible press", "accessible toggle"].map(
                route => ({ tag: route, route: route }))
        }

        // The route a screen reader takes by default (toggle) used to tick the
        // box on screen and never tell the editor.
        function test_every_route_reaches_the_flag(data) {
            const box = make()
            activate(box, data.route)
            compare(holder.reports, [true])
            compare(holder.flag, true)
            compare(box.checked, true)
            compare(TestAccess.state(box, "checked"), "true")
            activate(box, data.route)
            compare(holder.reports, [true, false])
            compare(box.checked, false)
            // A flag put back from outside still shows.
            holder.flag = true
            compare(box.checked, true)
        }

        function test_a_disabled_box_does_nothing_data() {
            return ["click", "space", "accessible press"].map(route => ({ tag: route, route: route }))
        }

        function test_a_disabled_box_does_nothing(data) {
            const box = make({ enabled: false })
            if (data.route === "accessible press")
                TestAccess.press(box)
            else
                activate(box, data.route)
            TestAccess.act(box, "toggle")
            compare(holder.reports, [])
            compare(box.checked, false)
            compare(TestAccess.state(box, "disabled"), "true")
        }

        function test_accessibility() {
            const box = make()
            compare(TestAccess.role(box), 0x2C) // check box
            compare(TestAccess.name(box), "Edit access account (optional)")
            compare(TestAccess.state(box, "checkable"), "true")
        }
    }
}
