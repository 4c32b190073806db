import QtQuick
import QtQuick.Layouts
import QtTest
import Norva
import NorvaTest

// ResponsibilityToggle: closed at creation, opened and closed by every route of
// its button, the section created and destroyed with it, the button's width
// within the form, the form's layout below it, and what passes through.
Item {
    id: root
    width: 600
    height: 600

    // A stand-in for the section: fixed constraints, the toggle's inputs, and
    // the two requests a real section raises.
    Component {
        id: section_component
        Rectangle {
            objectName: "fake_section"
            property var responsibility
            property bool show_environment: true
            signal responsibility_edited(var record)
            signal open_documentation(string url)
            color: "transparent"
            Layout.minimumWidth: 160
            Layout.minimumHeight: 100
            Layout.preferredHeight: 120
        }
    }

    // A form as the editors build it: the toggle in a column, then what follows it.
    Component {
        id: form_component
        ColumnLayout {
            x: 10
            y: 10
            width: 400
            spacing: 0
            property alias toggle: toggle
            property alias below: below
            ResponsibilityToggle {
                id: toggle
                Layout.fillWidth: true
                section: section_component
            }
            Rectangle {
                id: below
                Layout.preferredHeight: 20
                Layout.fillWidth: true
            }
        }
    }

    Component {
        id: plain_toggle_component
        ResponsibilityToggle {
            x: 10
            y: 10
            width: 400
        }
    }

    TestCase {
        name: "ResponsibilityToggle"
        when: windowShown

        function init() {
            root.forceActiveFocus()
            mouseMove(root, 590, 590)
        }

        function make(props) {
            const form = createTemporaryObject(form_component, root, props || {})
            verify(form)
            return form
        }

        function button_of(toggle) {
            return findChild(toggle, "toggle_button")
        }

        function section_of(toggle) {
            return findChild(toggle, "section").item
        }

        function test_starts_closed() {
            const form = make()
            const button = button_of(form.toggle)
            compare(button.text, "Responsibility & references (optional)")
            compare(button.checked, false)
            compare(button.flat, true)
            verify(!section_of(form.toggle))
            tryCompare(button, "width", button.label_width + 28)
            compare([button.x, button.height], [0, 36])
            compare(form.below.y, 36)
            // Flat: no fill and no border until hovered.
            compare(String(button.color), "#00000000")
            compare(String(button.border.color), "#00000000")
        }

        function test_open_and_close_data() {
            return [
                { tag: "pointer", route: "pointer" },
                { tag: "space", route: Qt.Key_Space },
                { tag: "return", route: Qt.Key_Return },
                { tag: "accessibility", route: "accessibility" },
            ]
        }

        function activate(button, route) {
            if (route === "pointer") {
                mouseClick(button)
            } else if (route === "accessibility") {
                verify(TestAccess.press(button))
            } else {
                button.take_focus()
                keyClick(route)
            }
        }

        function test_open_and_close(data) {
            const form = make()
            const toggle = form.toggle
            const button = button_of(toggle)

            activate(button, data.route)
            compare(button.text, "Hide responsibility & references")
            compare(TestAccess.name(button), "Hide responsibility & references")
            compare(TestAccess.state(button, "checked"), "true")
            const section = section_of(toggle)
            verify(section)
            compare(toggle.open, true)
            // What follows moves down by the section and the gap.
            tryCompare(form.below, "y", 36 + 8 + 120)
            const corner = section.mapToItem(toggle, 0, 0)
            compare([corner.x, corner.y, section.width, section.height], [0, 44, 400, 120])

            activate(button, data.route)
            compare(button.text, "Responsibility & references (optional)")
            compare(TestAccess.state(button, "checked"), "false")
            compare(TestAccess.state(button, "checkable"), "true")
            verify(!section_of(toggle))
            tryCompare(form.below, "y", 36)
        }

        function test_button_width_data() {
            return [
                { tag: "wide form", width: 400, expected: "label" },
                { tag: "narrow form", width: 120, expected: 120 },
                { tag: "tiny form", width: 10, expected: 28 },
            ]
        }

        // As wide as its label + 28, within the form's width, never under 28.
        function test_button_width(data) {
            const form = make({ width: data.width })
            const button = button_of(form.toggle)
            const expected = data.expected === "label" ? button.label_width + 28 : data.expected
            tryCompare(button, "width", expected)
            if (data.expected === 120) {
                // The label wraps inside the narrowed button.
                verify(findChild(button, "label").lineCount > 1)
            }
        }

        // The toggle reports the button's height range, plus the section and the gap when open.
        function test_layout_constraints() {
            const form = make()
            const toggle = form.toggle
            compare(toggle.implicitHeight, 36)
            mouseClick(button_of(toggle))
            tryCompare(toggle, "implicitHeight", 36 + 8 + 120)
            verify(toggle.implicitWidth >= 160)
        }

        // The record and the switch go in; the section's requests come out.
        function test_passes_through() {
            const form = make()
            const toggle = form.toggle
            toggle.show_environment = false
            mouseClick(button_of(toggle))
            const section = section_of(toggle)
            compare(section.show_environment, false)
            toggle.show_environment = true
            compare(section.show_environment, true)
            toggle.responsibility.owner = "Network team"
            compare(section.responsibility.owner, "Network team")

            const edited = []
            const opened = []
            toggle.responsibility_edited.connect(record => edited.push(record))
            toggle.open_documentation.connect(url => opened.push(url))
            section.responsibility_edited({ owner: "ops" })
            section.open_documentation("https://wiki.example.org/db")
            compare(edited.length, 1)
            compare(opened, ["https://wiki.example.org/db"])
        }

        // Without a section of its own the toggle opens the shared section.
        function test_opens_the_responsibility_section_by_default() {
            const toggle = createTemporaryObject(plain_toggle_component, root, { show_environment: false })
            verify(toggle)
            mouseClick(button_of(toggle))
            const section = section_of(toggle)
            verify(section)
            verify(section.documentation_choices !== undefined)
            compare(section.show_environment, false)
            mouseClick(button_of(toggle))
            verify(!section_of(toggle))
        }

        function test_every_form_starts_closed() {
            const first = make()
            mouseClick(button_of(first.toggle))
            verify(section_of(first.toggle))
            const second = make({ y: 300 })
            compare(button_of(second.toggle).checked, false)
            verify(!section_of(second.toggle))
        }
    }
}
