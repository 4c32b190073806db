import QtQuick
import Norva

// The caption "Preview" over the sample table.
Text {
    text: "Preview"
    textFormat: Text.PlainText
    color: AppTheme.muted_text
    font.pixelSize: AppTheme.base_size
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
