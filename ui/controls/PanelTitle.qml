import QtQuick
import Norva

// The one-line title of a dialog or panel.
Text {
    font.weight: 750
    font.pixelSize: AppTheme.base_size + 4
    color: AppTheme.text_color
    textFormat: Text.PlainText
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
