import QtQuick
import Norva

// One value of a Projects or Operations row. A value wider than its column
// ends in an ellipsis before the next column starts; assistive technology
// reads it whole.
ElidedText {
    height: 56
    verticalAlignment: Text.AlignVCenter
    textFormat: Text.PlainText
    font.pixelSize: AppTheme.base_size
    color: AppTheme.text_color
    clip: true
    elide: Text.ElideRight
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
