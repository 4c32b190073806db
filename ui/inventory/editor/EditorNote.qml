import QtQuick
import QtQuick.Layouts
import Norva

// A wrapped secondary note of the record editor's sections, two pixels below the
// base text size.
Text {
    font.pixelSize: AppTheme.base_size - 2
    color: AppTheme.secondary_text_color
    wrapMode: Text.WordWrap
    textFormat: Text.PlainText
    Layout.fillWidth: true
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
