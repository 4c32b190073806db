import QtQuick
import QtQuick.Layouts
import Norva

// The saved access account of the open entry: unlocking fills the area's
// account texts until the area's re-lock 30 seconds after the unlock, and "Show
// saved account" shows them in clear for at most 30 seconds, never past that
// re-lock. The block holds no secret itself.
Column {
    id: block

    readonly property bool available: App.window_ready
    readonly property bool unlocked: Inventory.account_user_name !== "" || Inventory.account_secret !== ""

    spacing: 8

    BodyText {
        objectName: "account_heading"
        width: block.width
        text: "Saved access account (protected)"
        textFormat: Text.PlainText
        color: AppTheme.text_color
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    // Said before the unlock is tried: a missing or locked keyring opens nothing.
    Loader {
        objectName: "storage_problem"
        active: Inventory.credential_storage_problem !== ""
        visible: active
        width: block.width
        sourceComponent: BodyText {
            text: Inventory.credential_storage_problem
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: AppTheme.dark ? "#f4cf8e" : "#76501d"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    AppButton {
        objectName: "unlock_button"
        width: Math.max(Math.min(block.width, label_width + 28), 28)
        height: 36
        text: "Unlock saved account (30 sec)"
        fit_to_label: true
        enabled: block.available
        onClicked: Inventory.unlock_credentials()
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
            onClicked: Inventory.copy_account_text(false)
        }
        AppButton {
            objectName: "copy_password_button"
            Layout.fillHeight: true
            text: "Copy password"
            fit_to_label: true
            onClicked: Inventory.copy_account_text(true)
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
        checked: Inventory.credentials_unlocked
        onToggled: Inventory.credentials_unlocked = checked
    }
    Loader {
        objectName: "account_fields"
        active: Inventory.credentials_unlocked
        visible: active
        width: block.width
        sourceComponent: Column {
            id: account_fields
            spacing: 8
            DetailField {
                width: account_fields.width
                label: "Username"
                value: Inventory.account_user_name
            }
            DetailField {
                width: account_fields.width
                label: "Password"
                value: Inventory.account_secret
            }
        }
    }
    BodyText {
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
