import QtQuick
import Norva

// Explains the hidden-records list, under the table's filter row.
BodyText {
    objectName: "hidden_note_text"
    text: "Hidden records are kept here. Choose Restore to return one to the active list. "
          + "New records are added from Active records."
    textFormat: Text.PlainText
    color: AppTheme.secondary_text_color
    wrapMode: Text.WordWrap
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
