import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Norva

// The saved access account of the open entry, behind two 30-second steps:
// unlocking fills the window's account texts until the shell re-locks them,
// and "Show saved account" shows them in clear until the window's own timer
// clears it. The block holds no secret itself.
Column {
    id: block

    required property InventoryPageState page

    readonly property bool available: App.window_ready
    readonly property bool unlocked: App.account_user_name !== "" || App.account_secret !== ""

    spacing: 8

    Text {
        objectName: "account_heading"
        width: block.width
        text: "Saved access account (protected)"
        textFormat: Text.PlainText
        color: AppTheme.text_color
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    AppButton {
        objectName: "unlock_button"
        width: Math.max(Math.min(block.width, label_width + 28), 28)
        height: 36
        text: "Unlock saved account (30 sec)"
        fit_to_label: true
        enabled: block.available
        onClicked: App.invoke_unlock_credentials()
    }
    RowLayout {
        width: block.width
        height: 36
        spacing: 8

        AppButton {
            objectName: "copy_user_button"
            Layout.fillHeight: true
            text: "Copy user"
            fit_to_label: true
            onClicked: Clipboard.copy_secret(false)
        }
        AppButton {
            objectName: "copy_password_button"
            Layout.fillHeight: true
            text: "Copy password"
            fit_to_label: true
            onClicked: Clipboard.copy_secret(true)
        }
        Item {
            Layout.fillWidth: true
        }
    }
    AppCheckBox {
        objectName: "show_account"
        width: block.width
        text: "Show saved account"
        enabled: block.available && block.unlocked
        checked: App.credentials_unlocked
        onToggled: App.credentials_unlocked = checked
    }
    Loader {
        objectName: "account_fields"
        active: App.credentials_unlocked
        visible: active
        width: block.width
        sourceComponent: Column {
            spacing: 8
            DetailField {
                width: block.width // qmllint disable unqualified
                label: "Username"
                value: App.account_user_name
            }
            DetailField {
                width: block.width // qmllint disable unqualified
                label: "Password"
                value: App.account_secret
            }
        }
    }
    Text {
        objectName: "clipboard_note"
        width: block.width
        text: "Clipboard history may retain copied secrets."
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: AppTheme.secondary_text_color
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
