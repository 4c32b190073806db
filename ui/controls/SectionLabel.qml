import QtQuick
import Norva

// A spaced label heading a group of settings or options.
Text {
    font.weight: 700
    font.pixelSize: AppTheme.base_size - 2
    font.letterSpacing: 1
    color: AppTheme.secondary_text_color
    textFormat: Text.PlainText
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
