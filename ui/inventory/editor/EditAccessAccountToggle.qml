import Norva

// Opens the access account section of a service.
EditorCheckBox {
    text: "Edit access account (optional)"
}
