import Norva

// Opens the relations section of a stored service.
EditorCheckBox {
    text: "Edit service relationships"
}
