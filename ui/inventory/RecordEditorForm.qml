import QtQuick
import Norva

// Stands in the record panel's edit mode until the record editor takes its
// place.
Text {
    objectName: "record_editor_placeholder"
    height: implicitHeight
    text: "The record editor is not available yet."
    textFormat: Text.PlainText
    wrapMode: Text.WordWrap
    color: AppTheme.secondary_text_color
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
