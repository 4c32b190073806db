import QtQuick
import Norva

// A DataTable cell's plain text: one line, 8 px in from both edges, elided.
ElidedText {
    property string cell_text: ""
    property real cell_width: 0
    property real row_height: 0

    objectName: "cell_text"
    x: 8
    width: Math.max(0, cell_width - 16)
    height: row_height
    text: cell_text
    textFormat: Text.PlainText
    font.pixelSize: AppTheme.base_size
    color: AppTheme.text_color
    verticalAlignment: Text.AlignVCenter
    elide: Text.ElideRight
    Accessible.role: Accessible.StaticText
    Accessible.name: cell_text
}
