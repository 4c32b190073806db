import Norva

// Puts the stored account into the editor's fields for 30 seconds.
AppButton {
    text: "Unlock saved account (30 sec)"
    flat: true
    fit_to_label: true
    enabled: Inventory.credential_storage_available
    onClicked: Inventory.unlock_credentials()
}
