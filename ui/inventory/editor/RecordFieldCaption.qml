import QtQuick
import Norva

// The small upper-case caption above a field of the record editor and its
// sections ("NAME *", "PORT", ...): weight 650, one pixel below the base text
// size, in the full text colour. One line; the user sets the text and places it.
Text {
    font.weight: 650
    font.pixelSize: AppTheme.base_size - 1
    color: AppTheme.text_color
    textFormat: Text.PlainText
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
