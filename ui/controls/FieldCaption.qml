import QtQuick
import Norva

// The small one-line caption above an input ("NAME *").
Text {
    font.weight: 700
    font.pixelSize: AppTheme.base_size - 2
    color: AppTheme.secondary_text_color
    textFormat: Text.PlainText
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
