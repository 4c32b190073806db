import QtQuick
import Norva

// A text at the window's default size, for every text without a style of its
// own. The controls take the window's font, but a plain Text does not: left to
// itself it is drawn at the toolkit's size whatever the reader chose, so such
// texts are BodyText instead.
Text {
    font.pixelSize: AppTheme.default_text_size
    color: AppTheme.text_color
    textFormat: Text.PlainText
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
