import QtQuick
import QtQuick.Layouts
import Norva

// A service's protected access account: the unlock button and the remove choice
// while one is stored, the user name and secret fields (masked unless "Show
// account fields" is ticked) with their copy buttons. The fields edit the
// window's account form; the save decides from it what happens to the stored
// account. Without credential storage everything but the remove choice is off.
ColumnLayout {
    id: section

    readonly property bool storage: App.credential_storage_available
    readonly property bool has_saved_account: App.inventory_record.has_credentials
    readonly property int echo: App.credentials_unlocked ? TextInput.Normal : TextInput.Password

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
        signal edited(string text)
        signal copy_requested()
        spacing: 8
        Layout.fillWidth: true
        EditorTextField {
            objectName: account_row.field_name
            placeholderText: account_row.placeholder
            text: account_row.value
            onTextEdited: account_row.edited(text)
            enabled: section.storage // qmllint disable unqualified
            echoMode: section.echo // qmllint disable unqualified
            Layout.fillHeight: true
            Accessible.name: account_row.accessible_name
        }
        AppButton {
            objectName: account_row.button_name
            text: account_row.button_text
            flat: true
            fit_to_label: true
            enabled: section.storage // qmllint disable unqualified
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
        text: section.storage
              ? (windows ? "Protected for this Windows user. Device/profile changes require re-entering credentials. Metadata and notes are not encrypted."
                         : "Protected by your desktop keyring. Device/profile changes require re-entering credentials. Metadata and notes are not encrypted.")
              : (windows ? "Credential storage is available on Windows only. Keep secrets in your password manager on this platform."
                         : "Credential storage needs the desktop keyring, which is not available. Keep secrets in your password manager on this platform.")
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
        field_name: "user_field"
        placeholder: "Username"
        value: App.account_user_name
        accessible_name: "Service username"
        button_name: "copy_user_button"
        button_text: "Copy user"
        onEdited: text => App.account_user_name = text
        onCopy_requested: Clipboard.copy_secret(false)
    }
    AccountRow {
        objectName: "secret_row"
        field_name: "secret_field"
        placeholder: "Password"
        value: App.account_secret
        accessible_name: "Service password"
        button_name: "copy_secret_button"
        button_text: "Copy password"
        onEdited: text => App.account_secret = text
        onCopy_requested: Clipboard.copy_secret(true)
    }
    EditorCheckBox {
        objectName: "show_fields_box"
        text: "Show account fields"
        enabled: section.storage
        value: App.credentials_unlocked
        onToggled_to: checked => App.credentials_unlocked = checked
    }
    EditorBlock {
        objectName: "remove_block"
        active: section.has_saved_account
        sourceComponent: RemoveSavedAccountToggle {}
    }
    EditorNote {
        objectName: "closing_note"
        text: "Blank fields keep the saved account. Enter both fields to replace it. Clipboard history may retain copied secrets."
    }
}
