import QtQuick
import QtQuick.Controls
import QtTest
import Norva
import NorvaTest

// The access account section inside the record editor: when it exists, its
// conditional parts, masking and the window's 30-second plain view, what its
// buttons ask of the window, and the state without credential storage.
Item {
    id: root
    width: 600
    height: 1600

    property bool account: true

    Component {
        id: form_component
        RecordEditorForm {
            width: 420
            edit_access_account: root.account
            onEdit_access_account_toggled: open => root.account = open
        }
    }

    TestCase {
        id: test_case
        name: "RecordEditorAccount"
        when: windowShown

        function init() {
            App.reset_to_starting_values()
            Inventory.reset_to_starting_values()
            Inventory.put("credential_storage_available", true)
            TestRecordEditor.clear()
            TestRecordEditor.set_host_choices([])
            root.account = true
        }

        function make(fields) {
            for (const key in fields)
                Inventory.put("record_" + key, fields[key])
            const form = createTemporaryObject(form_component, root)
            verify(form)
            verify(waitForItemPolished(form))
            return form
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, "no element " + name)
            return found
        }

        function section(form) {
            return part(form, "account_block").item
        }

        function test_parts_per_record_data() {
            return [
                { tag: "new service", fields: { kind: 0, id: 0 }, section: true, saved: false },
                { tag: "service without account", fields: { kind: 0, id: 4 }, section: true, saved: false },
                { tag: "service with account", fields: { kind: 0, id: 4, has_credentials: true },
                  section: true, saved: true },
                { tag: "domain, flag set", fields: { kind: 1, id: 4, has_credentials: true },
                  section: false, saved: false },
            ]
        }

        function test_parts_per_record(data) {
            const form = make(data.fields)
            const block = findChild(form, "account_block")
            compare(block !== null && block.item !== null, data.section)
            if (!data.section)
                return
            compare(part(section(form), "unlock_block").item !== null, data.saved)
            compare(part(section(form), "remove_block").item !== null, data.saved)
            for (const name of ["account_caption", "protection_note", "user_field", "secret_field",
                                "show_fields_box", "closing_note"])
                part(section(form), name)
        }

        function test_fields_are_masked_until_shown_then_mask_again_after_thirty_seconds() {
            Inventory.account_user_name = "ops"
            Inventory.account_secret = "hunter2"
            const form = make({ kind: 0, id: 4, has_credentials: true })
            const user = part(section(form), "user_field")
            const secret = part(section(form), "secret_field")
            compare(user.echoMode, TextInput.Password)
            compare(secret.echoMode, TextInput.Password)
            verify(secret.displayText !== "hunter2")

            mouseClick(part(section(form), "show_fields_box"))
            verify(Inventory.credentials_unlocked)
            compare(user.echoMode, TextInput.Normal)
            compare(secret.displayText, "hunter2")

            // The area's re-lock ends the showing.
            Inventory.credentials_unlocked = false
            verify(!part(section(form), "show_fields_box").checked)
            compare(secret.echoMode, TextInput.Password)

            // Shown again, and hidden by the box itself.
            mouseClick(part(section(form), "show_fields_box"))
            verify(Inventory.credentials_unlocked)
            compare(secret.echoMode, TextInput.Normal)
            mouseClick(part(section(form), "show_fields_box"))
            compare(secret.echoMode, TextInput.Password)
            verify(!Inventory.credentials_unlocked)
        }

        function test_typing_edits_the_window_account_form() {
            const form = make({ kind: 0, id: 0 })
            const secret = part(section(form), "secret_field")
            secret.forceActiveFocus()
            keyClick(Qt.Key_X)
            keyClick(Qt.Key_Y)
            compare(Inventory.account_secret, "xy")
            compare(Inventory.account_user_name, "")
        }

        function test_buttons_ask_the_window() {
            const form = make({ kind: 0, id: 4, has_credentials: true })
            mouseClick(part(section(form), "copy_user_button"))
            mouseClick(part(section(form), "copy_secret_button"))
            mouseClick(part(section(form), "unlock_block").item)
            compare(TestRecordEditor.calls, [["copy_account_text", false], ["copy_account_text", true],
                                             ["unlock_credentials"]])
            mouseClick(part(section(form), "remove_block").item)
            verify(Inventory.remove_saved_account)
        }

        function test_unlocked_texts_show_in_the_fields() {
            const form = make({ kind: 0, id: 4, has_credentials: true })
            Inventory.account_user_name = "saved-user"
            Inventory.account_secret = "saved-secret"
            compare(part(section(form), "user_field").text, "saved-user")
            compare(part(section(form), "secret_field").text, "saved-secret")
            compare(part(section(form), "secret_field").echoMode, TextInput.Password)
        }

        function test_the_values_outlive_the_section() {
            const form = make({ kind: 0, id: 4, has_credentials: true })
            Inventory.account_secret = "typed"
            Inventory.remove_saved_account = true
            mouseClick(part(form, "account_toggle_block").item)
            verify(!root.account)
            compare(findChild(form, "account_block").item, null)
            mouseClick(part(form, "account_toggle_block").item)
            compare(part(section(form), "secret_field").text, "typed")
            verify(part(section(form), "remove_block").item.checked)
        }

        function test_without_credential_storage_only_removal_works() {
            Inventory.put("credential_storage_available", false)
            const form = make({ kind: 0, id: 4, has_credentials: true })
            const s = section(form)
            compare(part(s, "protection_note").text,
                    "Credential storage needs the desktop keyring, which is not available. Keep secrets in your password manager on this platform.")
            for (const name of ["user_field", "secret_field", "copy_user_button", "copy_secret_button",
                                "show_fields_box"])
                verify(!part(s, name).enabled, name + " is enabled")
            verify(!part(s, "unlock_block").item.enabled)
            verify(part(s, "remove_block").item.enabled)
            mouseClick(part(s, "copy_secret_button"))
            compare(TestRecordEditor.calls, [])
        }

        // A missing or locked keyring is said in place of the protection note;
        // the fields, the unlock and the copies stay usable.
        function test_an_unusable_keyring_is_said_up_front() {
            const problem = "The desktop keyring is locked, so access accounts cannot be saved or opened until it is unlocked. What is stored stays as it is."
            Inventory.put("credential_storage_problem", problem)
            const form = make({ kind: 0, id: 4, has_credentials: true })
            const s = section(form)
            const note = part(s, "protection_note")
            compare(note.text, problem)
            compare(TestAccess.name(note), problem)
            verify(note.y < part(s, "user_row").y, "before the fields")
            for (const name of ["user_field", "secret_field", "copy_user_button", "copy_secret_button",
                                "show_fields_box"])
                verify(part(s, name).enabled, name + " is disabled")
            const unlock = part(s, "unlock_block").item
            compare(TestAccess.state(unlock, "disabled"), "false")
            verify(TestAccess.press(unlock))
            compare(TestRecordEditor.calls, [["unlock_credentials"]])

            Inventory.put("credential_storage_problem", "")
            compare(note.text.indexOf("Protected by your desktop keyring"), 0)
        }

        function test_protection_note_with_storage() {
            const form = make({ kind: 0 })
            compare(part(section(form), "protection_note").text,
                    "Protected by your desktop keyring. Device/profile changes require re-entering credentials. Metadata and notes are not encrypted.")
            compare(part(section(form), "protection_note").font.pixelSize, AppTheme.base_size - 2)
        }

        function test_accessible_names() {
            const form = make({ kind: 0, id: 4, has_credentials: true })
            compare(TestAccess.name(part(section(form), "user_field")), "Service username")
            compare(TestAccess.name(part(section(form), "secret_field")), "Service password")
            // Masked, the fields give a screen reader their mask characters only.
            Inventory.account_user_name = "saved-user"
            Inventory.account_secret = "saved-secret"
            const user = part(section(form), "user_field")
            const secret = part(section(form), "secret_field")
            compare(TestAccess.value_text(user), user.passwordCharacter.repeat(10))
            compare(TestAccess.value_text(secret), secret.passwordCharacter.repeat(12))
            compare(TestAccess.name(part(section(form), "unlock_block").item), "Unlock saved account (30 sec)")
        }
    }
}
