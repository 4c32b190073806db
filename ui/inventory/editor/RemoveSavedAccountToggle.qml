import Norva

// The next save removes the stored account, whatever the fields hold. Usable
// even without credential storage.
EditorCheckBox {
    text: "Remove saved account on save"
    value: App.remove_saved_account
    onToggled_to: checked => App.remove_saved_account = checked
}
