import QtQuick
import Norva

// The import dialog's own message: every text the shell puts here is a
// failure (a file that cannot be read, a refused import), so it has one colour.
Text {
    width: 530
    text: Import.import_status
    textFormat: Text.PlainText
    wrapMode: Text.WordWrap
    font.pixelSize: AppTheme.base_size - 3
    color: AppTheme.dark ? "#ffb4ac" : "#a33a32"
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
