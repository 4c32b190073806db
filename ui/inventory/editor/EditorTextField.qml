import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A single-line input of the record editor: as wide as its row, never narrower
// than 160 px. Its user binds `text` to a field and writes every edit back in
// onTextEdited, exactly as typed.
TextField {
    Layout.fillWidth: true
    Layout.minimumWidth: 160
}
