import QtQuick
import Norva

// A secondary explanation beside inputs; it wraps at word boundaries, so its
// height grows with the number of lines at the width its layout gives it.
Text {
    font.pixelSize: AppTheme.base_size - 1
    color: AppTheme.secondary_text_color
    wrapMode: Text.WordWrap
    textFormat: Text.PlainText
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
