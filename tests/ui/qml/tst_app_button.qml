import QtQuick
import QtQuick.Layouts
import QtTest
import Norva
import NorvaTest

// AppButton: colours by state and theme, activation by every route, the order
// of `checked` and `clicked`, keys, focus and what assistive technology sees.
Item {
    id: root
    width: 400
    height: 200

    // Keys the button does not handle travel on to the enclosing item.
    property var passed_keys: []
    focus: true
    Keys.onPressed: event => {
        if (event.key !== Qt.Key_Shift && event.key !== Qt.Key_Control)
            passed_keys.push(event.key)
    }

    Component {
        id: button_component
        AppButton {
            x: 20
            y: 20
            width: 120
            height: 36
            text: "Save"
            property var events: []
            onCheckedChanged: events.push("checked " + checked)
            onClicked: events.push("clicked " + checked)
        }
    }

    TestCase {
        name: "AppButton"
        when: windowShown

        function init() {
            root.passed_keys = []
            root.forceActiveFocus()
            mouseMove(root, 390, 190)
        }

        function cleanup() {
            AppTheme.theme_index = 0
            AppTheme.font_size_step = 2
        }

        function make(props) {
            const button = createTemporaryObject(button_component, root, props || {})
            verify(button)
            return button
        }

        function colours(button) {
            const label = findChild(button, "label")
            return [String(button.color), String(button.border.color), String(label.color)]
        }

        // state: how the button is put into the row's state before reading it.
        function test_colours_data() {
            const rows = []
            const themes = ["Field Atlas", "Slate", "Sand", "Contrast", "Dark"]
            // [state, props, backgrounds per theme, border (light, dark), labels per theme]
            const table = [
                ["idle", {}, ["#dce8df", "#d5e4fa", "#e9d8ba", "#dce8df", "#34485c"],
                    ["#718579", "#8aa2b8"], ["#203c30", "#1e3557", "#49331e", "#000000", "#edf2f7"]],
                ["hovered", {}, ["#ccdcd0", "#bfd5f5", "#ddc69e", "#ccdcd0", "#425c76"],
                    ["#718579", "#8aa2b8"], ["#203c30", "#1e3557", "#49331e", "#000000", "#edf2f7"]],
                ["pressed", {}, ["#bdd0c2", "#bdd0c2", "#bdd0c2", "#bdd0c2", "#4b6885"],
                    ["#718579", "#8aa2b8"], ["#203c30", "#1e3557", "#49331e", "#000000", "#edf2f7"]],
                ["idle", { primary: true }, ["#245947", "#285a98", "#705027", "#000000", "#a5d9ca"],
                    ["#718579", "#8aa2b8"], ["#ffffff", "#ffffff", "#ffffff", "#ffffff", "#132c26"]],
                ["hovered", { primary: true }, ["#1b4838", "#1e467a", "#573b1b", "#1b4838", "#c1ecdf"],
                    ["#718579", "#8aa2b8"], ["#ffffff", "#ffffff", "#ffffff", "#ffffff", "#132c26"]],
                ["pressed", { checkable: true, checked: true }, ["#123829", "#123829", "#123829", "#123829", "#88c6b4"],
                    ["#718579", "#8aa2b8"], ["#ffffff", "#ffffff", "#ffffff", "#ffffff", "#132c26"]],
                ["idle", { enabled: false, primary: true }, ["#e4e8e3", "#e4e8e3", "#e4e8e3", "#e4e8e3", "#2b3541"],
                    ["#bdc8be", "#bdc8be"], ["#68756b", "#68756b", "#68756b", "#68756b", "#9caebf"]],
                ["idle", { flat: true }, ["#00000000", "#00000000", "#00000000", "#00000000", "#00000000"],
                    ["#00000000", "#00000000"], ["#203c30", "#1e3557", "#49331e", "#000000", "#edf2f7"]],
                ["hovered", { flat: true }, ["#ccdcd0", "#bfd5f5", "#ddc69e", "#ccdcd0", "#425c76"],
                    ["#718579", "#8aa2b8"], ["#203c30", "#1e3557", "#49331e", "#000000", "#edf2f7"]],
                // A disabled flat button keeps the disabled fill but shows no border.
                ["idle", { flat: true, enabled: false }, ["#e4e8e3", "#e4e8e3", "#e4e8e3", "#e4e8e3", "#2b3541"],
                    ["#00000000", "#00000000"], ["#68756b", "#68756b", "#68756b", "#68756b", "#9caebf"]],
            ]
            for (const [state, props, backgrounds, borders, labels] of table) {
                for (let t = 0; t < 5; ++t) {
                    rows.push({
                        tag: themes[t] + " " + state + " " + JSON.stringify(props),
                        theme: t, state: state, props: props,
                        expected: [backgrounds[t], borders[t === 4 ? 1 : 0], labels[t]],
                    })
                }
            }
            return rows
        }

        function test_colours(data) {
            AppTheme.theme_index = data.theme
            const button = make(data.props)
            if (data.state === "hovered")
                mouseMove(button, 10, 10)
            if (data.state === "pressed")
                mousePress(button, 10, 10)
            compare(colours(button), data.expected)
            compare(button.border.width, 1)
            if (data.state === "pressed")
                mouseRelease(button, 10, 10)
        }

        function test_disabled_ignores_every_route() {
            const button = make({ checkable: true })
            const spy = createTemporaryObject(spy_component, root, { target: button })
            // Give it focus first, as a user would have, then disable it.
            button.take_focus()
            verify(button.has_focus)
            button.enabled = false
            verify(!button.has_focus)

            mouseClick(button)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Enter)
            TestAccess.press(button)
            button.activate()
            compare(spy.count, 0)
            compare(button.checked, false)
            compare(button.events, [])
        }

        function test_checkable_order_data() {
            return [
                { tag: "pointer", route: "pointer" },
                { tag: "space", route: Qt.Key_Space },
                { tag: "return", route: Qt.Key_Return },
                { tag: "enter", route: Qt.Key_Enter },
                { tag: "accessibility", route: "accessibility" },
            ]
        }

        function activate_by(button, route) {
            if (route === "pointer") {
                mouseClick(button)
            } else if (route === "accessibility") {
                verify(TestAccess.press(button))
            } else {
                button.take_focus()
                keyClick(route)
            }
        }

        function test_checkable_order(data) {
            const button = make({ checkable: true })
            activate_by(button, data.route)
            activate_by(button, data.route)
            // The handler always sees the value the activation just produced.
            compare(button.events, ["checked true", "clicked true", "checked false", "clicked false"])
        }

        function test_plain_button_does_not_toggle(data) {
            const button = make({})
            mouseClick(button)
            keyClick(Qt.Key_Space)
            compare(button.events, ["clicked false", "clicked false"])
        }

        function test_keys_handled_and_passed_on() {
            const button = make({})
            button.take_focus()
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Space, Qt.ShiftModifier)
            keyClick(Qt.Key_Return, Qt.ControlModifier)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_Escape)
            compare(button.events.length, 4)
            compare(root.passed_keys, [Qt.Key_A, Qt.Key_Escape])
        }

        function test_focus_border_and_ring() {
            const button = make({ flat: true })
            compare(findChild(button, "focus_ring").item, null)
            button.take_focus()
            verify(button.has_focus)
            compare(button.border.width, 2)
            compare(String(button.border.color), "#0f7665")
            const ring = findChild(button, "focus_ring")
            verify(ring.item)
            compare([ring.x, ring.y, ring.width, ring.height], [-3, -3, 126, 42])
            compare(ring.item.border.width, 2)
            compare(ring.item.radius, 7)
            AppTheme.theme_index = 4
            compare(String(button.border.color), "#8bdcc7")
            compare(String(ring.item.border.color), "#8bdcc7")
            root.forceActiveFocus()
            compare(ring.item, null)
            compare(button.border.width, 1)
        }

        function test_click_takes_focus() {
            const button = make({})
            mouseClick(button)
            verify(button.has_focus)
        }

        function test_label_moves_down_while_pressed() {
            const button = make({})
            const label = findChild(button, "label")
            compare([label.x, label.y, label.width, label.height], [5, 0, 110, 36])
            mousePress(button, 10, 10)
            compare([label.y, label.height], [1, 35])
            mouseRelease(button, 10, 10)
            compare(label.y, 0)
        }

        function test_label_size_follows_step() {
            const button = make({})
            const label = findChild(button, "label")
            compare(label.font.pixelSize, 13)
            compare(label.font.weight, 600)
            const width_at_13 = button.label_width
            AppTheme.font_size_step = 3
            compare(label.font.pixelSize, 15)
            verify(button.label_width > width_at_13)
        }

        function test_long_text_wraps() {
            const button = make({ width: 80, height: 60, text: "Restore ignored suggestions" })
            const label = findChild(button, "label")
            verify(label.lineCount > 1)
            compare(label.truncated, false)
        }

        function test_layout_constraints() {
            const button = make({ text: "" })
            compare(button.Layout.minimumWidth, 28)
            compare(button.Layout.preferredWidth, 24)
            compare(button.Layout.maximumWidth, 100000)
            button.text = "Fit columns"
            verify(button.label_width > 0)
            compare(button.Layout.preferredWidth, button.label_width + 24)
            button.fit_to_label = true
            compare(button.Layout.maximumWidth, button.label_width + 28)
        }

        function test_accessibility() {
            const button = make({ text: "Close" })
            compare(TestAccess.role(button), 0x2B) // QAccessible::Button
            compare(TestAccess.name(button), "Close")
            button.accessible_label = "Close guide"
            compare(TestAccess.name(button), "Close guide")
            compare(TestAccess.state(button, "checkable"), "false")
            button.checkable = true
            button.checked = true
            compare(TestAccess.state(button, "checkable"), "true")
            compare(TestAccess.state(button, "checked"), "true")
            // Assistive technology hears whether the button can be used, the same
            // for a plain and a checkable one.
            for (const checkable of [true, false]) {
                button.checkable = checkable
                button.enabled = true
                compare(TestAccess.state(button, "disabled"), "false")
                compare(TestAccess.state(button, "focusable"), "true")
                button.enabled = false
                compare(TestAccess.state(button, "disabled"), "true")
                compare(TestAccess.state(button, "focusable"), "false")
            }
            button.enabled = true
            // The label is part of the button's node, not a node of its own.
            const names = TestAccess.names_in_window(button)
            verify(names.indexOf("Close guide") >= 0)
            compare(names.indexOf("Close"), -1)
        }

        Component { id: spy_component; SignalSpy { signalName: "clicked" } }
    }
}
