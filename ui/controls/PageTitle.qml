import QtQuick
import Norva

// The large one-line title at the top of a page.
Text {
    font.weight: 750
    font.pixelSize: AppTheme.base_size + 11
    color: AppTheme.text_color
    textFormat: Text.PlainText
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
