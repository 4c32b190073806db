import QtQuick
import QtQuick.Layouts
import Norva

// A service's protected access account: the unlock button and the remove choice
// while one is stored, the user name and secret fields (masked unless "Show
// account fields" is ticked) with their copy buttons. The fields edit the
// Inventory area's account form; the save decides from it what happens to the stored
// account. Without credential storage everything but the remove choice is off;
// with a keyring that cannot be used now the note says so up front.
ColumnLayout {
    id: section

    readonly property bool storage: Inventory.credential_storage_available
    // Why the keyring cannot be used right now; empty while it can.
    readonly property string problem: Inventory.credential_storage_problem
    readonly property bool has_saved_account: Inventory.record_has_credentials
    readonly property int echo: Inventory.credentials_unlocked ? TextInput.Normal : TextInput.Password

    spacing: 8

    // A field with its copy button, taking the width the button leaves.
    component AccountRow: RowLayout {
        id: account_row
        property string value
        property string placeholder
        property string field_name
        property string accessible_name
        property string button_name
        property string button_text
        required property bool storage
        required property int echo
        signal edited(string text)
        signal copy_requested()
        spacing: 8
        Layout.fillWidth: true
        MaskedTextField {
            objectName: account_row.field_name
            placeholderText: account_row.placeholder
            accessible_name: account_row.accessible_name
            value: account_row.value
            onEdited: text => account_row.edited(text)
            enabled: account_row.storage
            masked: account_row.echo !== TextInput.Normal
            Layout.fillHeight: true
        }
        AppButton {
            objectName: account_row.button_name
            text: account_row.button_text
            flat: true
            fit_to_label: true
            enabled: account_row.storage
            Layout.fillHeight: true
            Layout.minimumHeight: 28
            Layout.preferredHeight: 36
            onClicked: account_row.copy_requested()
        }
    }

    RecordFieldCaption { objectName: "account_caption"; text: "ACCESS ACCOUNT (OPTIONAL)"; Layout.fillWidth: true }
    EditorNote {
        objectName: "protection_note"
        // Off Windows the account is sealed with a key kept in the desktop
        // keyring, so the note names the keyring instead of the Windows user.
        readonly property bool windows: Qt.platform.os === "windows"
        // A keyring that is missing or locked is said here, before anything
        // is typed, instead of only when the save fails. The fields stay usable:
        // an unlock can be tried again once the keyring is back.
        text: section.problem !== "" ? section.problem
              : section.storage
              ? (windows ? "Protected for this Windows user. Device/profile changes require re-entering credentials. Metadata and notes are not encrypted."
                         : "Protected by your desktop keyring. Device/profile changes require re-entering credentials. Metadata and notes are not encrypted.")
              : (windows ? "Credential storage is available on Windows only. Keep secrets in your password manager on this platform."
                         : "Credential storage needs the desktop keyring, which is not available. Keep secrets in your password manager on this platform.")
        color: section.problem !== "" ? (AppTheme.dark ? "#f4cf8e" : "#76501d") : AppTheme.secondary_text_color
    }
    EditorBlock {
        objectName: "unlock_block"
        active: section.has_saved_account
        Layout.fillWidth: false
        Layout.minimumHeight: item ? 28 : 0
        Layout.preferredHeight: item ? 36 : 0
        Layout.preferredWidth: item ? Math.max(Math.min((item as AppButton).label_width + 28, section.width), 28) : 0
        sourceComponent: UnlockSavedAccountButton {}
    }
    AccountRow {
        objectName: "user_row"
        storage: section.storage
        echo: section.echo
        field_name: "user_field"
        placeholder: "Username"
        value: Inventory.account_user_name
        accessible_name: "Service username"
        button_name: "copy_user_button"
        button_text: "Copy user"
        onEdited: text => Inventory.account_user_name = text
        onCopy_requested: Inventory.copy_account_text(false)
    }
    AccountRow {
        objectName: "secret_row"
        storage: section.storage
        echo: section.echo
        field_name: "secret_field"
        placeholder: "Password"
        value: Inventory.account_secret
        accessible_name: "Service password"
        button_name: "copy_secret_button"
        button_text: "Copy password"
        onEdited: text => Inventory.account_secret = text
        onCopy_requested: Inventory.copy_account_text(true)
    }
    AppCheckBox {
        objectName: "show_fields_box"
        text: "Show account fields"
        enabled: section.storage
        checked: Inventory.credentials_unlocked
        onToggled: Inventory.credentials_unlocked = checked
    }
    // The next save removes the stored account, whatever the fields hold.
    // Usable even without credential storage.
    EditorBlock {
        objectName: "remove_block"
        active: section.has_saved_account
        sourceComponent: AppCheckBox {
            text: "Remove saved account on save"
            checked: Inventory.remove_saved_account
            onToggled: Inventory.remove_saved_account = checked
        }
    }
    EditorNote {
        objectName: "closing_note"
        text: "Blank fields keep the saved account. Enter both fields to replace it. Clipboard history may retain copied secrets."
    }
}
