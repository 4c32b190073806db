import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Norva

// A single-line input of the record editor: as wide as its row, never narrower
// than 160 px. Its user binds `text` to a field and writes every edit back in
// onTextEdited, exactly as typed, and names the field in a refused save by
// `error_key`, so the field says the refusal.
TextField {
    id: field

    property string error_key: ""

    Layout.fillWidth: true
    Layout.minimumWidth: 160

    FieldErrorReport {
        field: field
        key: field.error_key
    }
}
