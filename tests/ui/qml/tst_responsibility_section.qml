import QtQuick
import QtQuick.Layouts
import QtTest
import Norva
import NorvaTest

// The "Responsibility & references" section, hosted the way a form hosts it:
// bound to a window record (here the Relationships area's `business_responsibility`), each user edit
// written back whole. Its rows, the three conditional blocks, the two-way
// links, the documentation link's "Open", the check and its checker, sizes
// and colours, and what assistive technology sees.
Item {
    id: root
    width: 600
    height: 1400

    Component {
        id: section_component
        ResponsibilitySection {
            width: 400
            responsibility: Relationships.business_responsibility
            onResponsibility_edited: record => Relationships.business_responsibility = record
        }
    }

    // A form's toggle with the section inside, as the service editor has it.
    Component {
        id: toggle_component
        ResponsibilityToggle {
            width: 400
            responsibility: Relationships.business_responsibility
            section: Component { ResponsibilitySection {} }
            onResponsibility_edited: record => Relationships.business_responsibility = record
        }
    }

    SignalSpy { id: open_spy; signalName: "open_documentation" }

    TestCase {
        name: "ResponsibilitySection"
        when: windowShown

        // Puts the window record back to the empty record.
        function clear_record() {
            const record = Relationships.business_responsibility
            for (const field of ["owner", "backup_contact", "environment", "documentation", "source",
                                 "reviewer", "verification"])
                record[field] = ""
            record.documentation_state = 0
            record.mark_checked = false
        }

        function init() {
            clear_record()
            open_spy.clear()
            AppTheme.theme_index = 0
            AppTheme.font_size_step = 2
        }

        function make(props) {
            const section = createTemporaryObject(section_component, root, props || {})
            verify(section)
            open_spy.target = section
            settle(section)
            return section
        }

        function settle(section) {
            verify(waitForItemPolished(section))
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, "no element " + name)
            return found
        }

        function block(section, name) {
            return part(section, name).item
        }

        function type_into(field, text) {
            field.forceActiveFocus()
            field.cursorPosition = field.text.length
            for (const character of text)
                keyClick(character)
        }

        function test_empty_record() {
            const section = make()
            compare(part(section, "owner_field").text, "")
            compare(part(section, "owner_field").placeholderText, "Person, team or contact reference")
            compare(part(section, "backup_contact_field").placeholderText, "Who can cover for the maintainer?")
            compare(part(section, "source_field").placeholderText, "Import, colleague, ticket or reference")
            compare(part(section, "documentation_choice").displayText, "Not recorded")
            compare(part(section, "checked_box").checked, false)
            compare(part(section, "check_status").text, "Not checked")
            verify(block(section, "environment_block"))
            compare(block(section, "documentation_block"), null)
            compare(block(section, "checked_by_block"), null)
        }

        // Rows top to bottom, 8 px apart, as wide as the section.
        function test_row_order_data() {
            const before = ["title", "intro", "owner_caption", "owner_field", "backup_contact_caption",
                            "backup_contact_field"]
            const after = ["documentation_caption", "documentation_choice", "source_caption", "source_field",
                           "check_status", "checked_box", "check_hint"]
            return [
                { tag: "with environment", show: true, rows: before.concat(["environment_block"], after) },
                { tag: "without environment", show: false, rows: before.concat(after) },
            ]
        }

        function test_row_order(data) {
            const section = make({ show_environment: data.show })
            compare(block(section, "environment_block") !== null, data.show)
            let bottom = -8
            for (const name of data.rows) {
                const row = part(section, name)
                compare(row.y, bottom + 8, name)
                compare(row.width, 400, name)
                bottom = row.y + row.height
            }
            compare(section.implicitHeight, bottom)
        }

        function test_text_fields_edit_their_field_data() {
            return [
                { tag: "technical contact", field: "owner_field", key: "owner" },
                { tag: "backup contact", field: "backup_contact_field", key: "backup_contact" },
                { tag: "environment", block: "environment_block", field: "environment_field", key: "environment" },
                { tag: "information source", field: "source_field", key: "source" },
            ]
        }

        function test_text_fields_edit_their_field(data) {
            const record = Relationships.business_responsibility
            for (const key of ["owner", "backup_contact", "environment", "source"])
                record[key] = "was " + key
            record.documentation_state = 2
            const section = make()
            const container = data.block ? block(section, data.block) : section
            const field = part(container, data.field)
            compare(field.text, "was " + data.key)
            type_into(field, " x")
            // Only the edited field changes, untrimmed; the rest of the record stays.
            const now = Relationships.business_responsibility
            for (const key of ["owner", "backup_contact", "environment", "source"])
                compare(now[key], key === data.key ? "was " + key + " x" : "was " + key, key)
            compare(now.documentation_state, 2)
            // A record written by the form replaces the text.
            Relationships.business_responsibility[data.key] = "from the shell"
            compare(field.text, "from the shell")
        }

        function test_documentation_choice() {
            const section = make()
            const choice = part(section, "documentation_choice")
            compare([choice.textAt(0), choice.textAt(1), choice.textAt(2), choice.textAt(3)],
                    ["Not recorded", "Unknown", "Not applicable", "Link available"])
            // The arrows open the list and move through it; Return chooses.
            function pick(key, steps) {
                keyClick(key)
                tryCompare(choice.popup, "opened", true)
                for (let i = 0; i < steps; ++i)
                    keyClick(key)
                keyClick(Qt.Key_Return)
                tryCompare(choice.popup, "visible", false)
            }
            choice.forceActiveFocus()
            pick(Qt.Key_Down, 1)
            compare(Relationships.business_responsibility.documentation_state, 1)
            pick(Qt.Key_Down, 2)
            compare(Relationships.business_responsibility.documentation_state, 3)

            // "Link available" inserts the link row between the choice and
            // "Information source".
            const link = block(section, "documentation_block")
            verify(link)
            settle(section)
            const slot = part(section, "documentation_block")
            compare(slot.y, choice.y + choice.height + 8)
            compare(part(section, "source_caption").y, slot.y + slot.height + 8)
            type_into(part(link, "documentation_field"), "https://wiki")
            compare(Relationships.business_responsibility.documentation, "https://wiki")

            // Any other choice removes it; the link stays in the record.
            choice.forceActiveFocus()
            pick(Qt.Key_Up, 1)
            compare(Relationships.business_responsibility.documentation_state, 2)
            compare(block(section, "documentation_block"), null)
            compare(Relationships.business_responsibility.documentation, "https://wiki")
            Relationships.business_responsibility.documentation_state = 3
            compare(part(block(section, "documentation_block"), "documentation_field").text, "https://wiki")
        }

        function test_stored_availability_outside_the_choices() {
            Relationships.business_responsibility.documentation_state = 7
            const section = make()
            compare(part(section, "documentation_choice").currentIndex, -1)
            compare(block(section, "documentation_block"), null)
            Relationships.business_responsibility.documentation_state = -1
            compare(part(section, "documentation_choice").currentIndex, -1)
            Relationships.business_responsibility.documentation_state = 1
            compare(part(section, "documentation_choice").currentIndex, 1)
        }

        // "Open" is enabled by any text and hands it on exactly as typed; the
        // window's handler applies the link rule.
        function test_open_documentation_data() {
            return [
                { tag: "empty", link: "", enabled: false },
                { tag: "blank", link: "   ", enabled: true },
                { tag: "other scheme", link: "ftp://docs.example", enabled: true },
                { tag: "capital scheme and leading space", link: " HTTPS://docs.example", enabled: true },
                { tag: "credentials", link: "https://user@docs.example/runbook", enabled: true },
            ]
        }

        function test_open_documentation(data) {
            Relationships.business_responsibility.documentation_state = 3
            Relationships.business_responsibility.documentation = data.link
            const section = make()
            const link = block(section, "documentation_block")
            const open = part(link, "open_documentation_button")
            compare(open.enabled, data.enabled)
            mouseClick(open)
            compare(open_spy.count, data.enabled ? 1 : 0)
            if (data.enabled)
                compare(open_spy.signalArguments[0][0], data.link)
            compare(Relationships.business_responsibility.documentation, data.link)
        }

        function test_open_follows_typing() {
            Relationships.business_responsibility.documentation_state = 3
            const section = make()
            const link = block(section, "documentation_block")
            const field = part(link, "documentation_field")
            const open = part(link, "open_documentation_button")
            compare(field.placeholderText, "https://...")
            compare(open.enabled, false)
            type_into(field, "h")
            compare(open.enabled, true)
            keyClick(Qt.Key_Backspace)
            compare(open.enabled, false)
            // The field takes the row but for the button, which keeps its
            // preferred width, the label + 24.
            settle(link)
            compare(open.width, open.label_width + 24)
            fuzzyCompare(field.width + 8 + open.width, 400, 1)
        }

        function test_check_and_checker() {
            Relationships.business_responsibility.reviewer = ""
            const section = make()
            const box = part(section, "checked_box")
            mouseClick(box)
            compare(Relationships.business_responsibility.mark_checked, true)
            const checker = block(section, "checked_by_block")
            verify(checker)
            settle(section)
            const slot = part(section, "checked_by_block")
            compare(slot.y, box.y + box.height + 8)
            compare(part(section, "check_hint").y, slot.y + slot.height + 8)
            compare(checker.placeholderText, "Checked by (optional)")
            type_into(checker, "Ann")
            compare(Relationships.business_responsibility.reviewer, "Ann")

            // Unticking removes the field and keeps the name.
            mouseClick(box)
            compare(Relationships.business_responsibility.mark_checked, false)
            compare(block(section, "checked_by_block"), null)
            compare(Relationships.business_responsibility.reviewer, "Ann")
            mouseClick(box)
            compare(block(section, "checked_by_block").text, "Ann")

            // The form reloading the record after a save clears the box.
            Relationships.business_responsibility.mark_checked = false
            compare(box.checked, false)
            compare(block(section, "checked_by_block"), null)
        }

        function test_check_status_data() {
            return [
                { tag: "never checked", verification: "", shown: "Not checked" },
                { tag: "checked", verification: "Checked 2024-05-02 10:00:00 by Ann",
                  shown: "Checked 2024-05-02 10:00:00 by Ann" },
                { tag: "review due", verification: "Review due; last checked 2023-01-01 09:00:00",
                  shown: "Review due; last checked 2023-01-01 09:00:00" },
            ]
        }

        function test_check_status(data) {
            Relationships.business_responsibility.verification = data.verification
            const status = part(make(), "check_status")
            compare(status.text, data.shown)
            compare(TestAccess.name(status), data.shown)
        }

        // However narrow the section, its inputs keep 160 px, and the link
        // row its 160 px field beside a button of at least 28 px.
        function test_narrow_section() {
            Relationships.business_responsibility.mark_checked = true
            const section = make({ width: 100 })
            for (const name of ["owner_field", "backup_contact_field", "source_field", "documentation_choice"])
                compare(part(section, name).width, 160, name)
            compare(part(block(section, "environment_block"), "environment_field").width, 160)
            compare(block(section, "checked_by_block").width, 160)

            Relationships.business_responsibility.documentation_state = 3
            const link = block(section, "documentation_block")
            settle(section)
            settle(link)
            compare(part(link, "documentation_field").width, 160)
            compare(part(link, "open_documentation_button").width, 28)
        }

        function test_text_styles_data() {
            return [
                { tag: "step 1", step: 1, base: 12 },
                { tag: "step 2", step: 2, base: 13 },
                { tag: "step 3", step: 3, base: 15 },
            ]
        }

        function test_text_styles(data) {
            AppTheme.font_size_step = data.step
            const section = make()
            const title = part(section, "title")
            compare([title.font.pixelSize, title.font.weight], [data.base + 1, 700])
            for (const name of ["intro", "check_hint"])
                compare(part(section, name).font.pixelSize, data.base - 1, name)
            // Captions and the status line use the window's default text size.
            for (const name of ["owner_caption", "backup_contact_caption", "documentation_caption",
                                "source_caption", "check_status"])
                compare(part(section, name).font.pixelSize, AppTheme.default_text_size, name)
            compare(part(block(section, "environment_block"), "environment_caption").font.pixelSize,
                    AppTheme.default_text_size)
        }

        function test_colours_follow_the_theme_data() {
            return [
                { tag: "Field Atlas", theme: 0, text: "#203c30", secondary: "#52645b" },
                { tag: "Dark", theme: 4, text: "#edf2f7", secondary: "#bbc9d7" },
            ]
        }

        function test_colours_follow_the_theme(data) {
            const section = make()
            AppTheme.theme_index = data.theme
            for (const name of ["title", "owner_caption", "backup_contact_caption", "documentation_caption",
                                "source_caption"])
                compare(String(part(section, name).color), data.text, name)
            compare(String(part(block(section, "environment_block"), "environment_caption").color), data.text)
            for (const name of ["intro", "check_status", "check_hint"])
                compare(String(part(section, name).color), data.secondary, name)
        }

        function test_accessibility() {
            Relationships.business_responsibility.documentation_state = 3
            Relationships.business_responsibility.mark_checked = true
            const section = make()
            const environment = block(section, "environment_block")
            const link = block(section, "documentation_block")
            const expected = [
                [section, "title", Accessible.StaticText, "Responsibility & references"],
                [section, "owner_caption", Accessible.StaticText, "Technical contact"],
                [section, "owner_field", Accessible.EditableText, "Technical contact"],
                [section, "backup_contact_field", Accessible.EditableText, "Backup contact"],
                [environment, "environment_caption", Accessible.StaticText, "Environment"],
                [environment, "environment_field", Accessible.EditableText, "Resource environment"],
                [section, "documentation_choice", Accessible.ComboBox, "Documentation availability"],
                [link, "documentation_field", Accessible.EditableText, "Documentation URL"],
                [link, "open_documentation_button", Accessible.Button, "Open"],
                [section, "source_field", Accessible.EditableText, "Information source"],
                [section, "check_status", Accessible.StaticText, "Not checked"],
                [section, "checked_box", Accessible.CheckBox, "I checked this information"],
                [section, "check_hint", Accessible.StaticText,
                 "Save applies this check. Edits require a new check. This is not live monitoring."],
            ]
            for (const [container, name, role, label] of expected) {
                const item = part(container, name)
                compare(TestAccess.role(item), role, name)
                compare(TestAccess.name(item), label, name)
            }
            const checker = block(section, "checked_by_block")
            compare(TestAccess.role(checker), Accessible.EditableText)
            compare(TestAccess.name(checker), "Checked by")
            // The check box's default action toggles it like a click.
            const box = part(section, "checked_box")
            compare(TestAccess.state(box, "checkable"), "true")
            compare(TestAccess.state(box, "checked"), "true")
            verify(TestAccess.press(box))
            compare(Relationships.business_responsibility.mark_checked, false)
        }

        // Inside a form's toggle: the Environment field by default, and the
        // values survive closing and opening.
        function test_inside_a_toggle() {
            Relationships.business_responsibility.owner = "Ops"
            const toggle = createTemporaryObject(toggle_component, root)
            verify(toggle)
            const button = part(toggle, "toggle_button")
            mouseClick(button)
            let section = part(toggle, "section").item
            verify(block(section, "environment_block"))
            type_into(part(block(section, "environment_block"), "environment_field"), "Staging")
            compare(Relationships.business_responsibility.environment, "Staging")
            mouseClick(button)
            compare(part(toggle, "section").item, null)
            mouseClick(button)
            section = part(toggle, "section").item
            compare(part(section, "owner_field").text, "Ops")
            compare(part(block(section, "environment_block"), "environment_field").text, "Staging")
        }
    }
}
