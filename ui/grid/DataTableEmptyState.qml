import QtQuick
import Norva

// What a DataTable's body shows while it has no row to show.
BodyText {
    objectName: "empty_state_text"
    height: 76
    text: "No matching records."
    textFormat: Text.PlainText
    color: AppTheme.secondary_text_color
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.WordWrap
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
