import QtQuick
import QtTest
import Norva
import NorvaTest

// MaskedTextField: named for assistive technology, which reads only mask
// characters while the field masks (value and text interface alike), the
// plain text once the user shows it; typing and a text set by assistive
// technology both reach its user; a disabled field is reported so.
Item {
    id: root
    width: 400
    height: 200

    QtObject {
        id: holder
        property string secret: "correct horse"
        property var edits: []
    }

    Component {
        id: field_component
        MaskedTextField {
            x: 20
            y: 20
            width: 300
            accessible_name: "Service password"
            placeholderText: "Password"
            value: holder.secret
            onEdited: text => {
                holder.edits.push(text)
                holder.secret = text
            }
        }
    }

    TestCase {
        name: "MaskedTextField"
        when: windowShown

        function init() {
            holder.secret = "correct horse"
            holder.edits = []
        }

        function make(props) {
            const field = createTemporaryObject(field_component, root, props || {})
            verify(field)
            return field
        }

        function test_masked_text_reaches_assistive_technology_only_as_masks() {
            const field = make()
            const dots = field.passwordCharacter.repeat(13)
            compare(TestAccess.name(field), "Service password")
            compare(TestAccess.role(field), 0x2A) // editable text
            compare(TestAccess.state(field, "passwordEdit"), "true")
            compare(TestAccess.value_text(field), dots)
            compare(TestAccess.text_interface(field, 0, 13), dots + "|13|" + dots)
            compare(TestAccess.text_interface(field, 2, 5), dots.slice(0, 3) + "|13|" + dots)
            const spoken = TestAccess.names_in_window(field).join(" ")
            verify(spoken.indexOf("correct") < 0, spoken)
        }

        // Shown on screen, the text is no secret to a screen reader either.
        function test_an_unmasked_field_reads_as_typed() {
            const field = make({ masked: false })
            compare(TestAccess.state(field, "passwordEdit"), "false")
            compare(TestAccess.value_text(field), "correct horse")
            compare(TestAccess.text_interface(field, 0, 7), "correct|13|correct horse")
            field.masked = true
            compare(TestAccess.value_text(field), field.passwordCharacter.repeat(13))
        }

        function test_typing_and_assistive_text_both_reach_the_user() {
            const field = make()
            holder.secret = ""
            field.forceActiveFocus()
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_B)
            compare(holder.edits, ["a", "ab"])
            verify(TestAccess.set_text(field, "xyz"))
            compare(holder.edits, ["a", "ab", "xyz"])
            compare(TestAccess.value_text(field), field.passwordCharacter.repeat(3))
            // The user's text emptied from outside empties the field.
            holder.secret = ""
            compare(field.text, "")
        }

        function test_a_disabled_field_is_reported_and_takes_no_text() {
            const field = make({ enabled: false })
            compare(TestAccess.state(field, "disabled"), "true")
            compare(TestAccess.state(field, "focusable"), "false")
            TestAccess.set_text(field, "xyz")
            compare(holder.edits, [])
            field.enabled = true
            compare(TestAccess.state(field, "disabled"), "false")
        }
    }
}
