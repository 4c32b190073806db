import QtQuick
import Norva

// The window's status line repeated at the end of the site editor's form, so
// the outcome of a save shows where the user works: green for a success, red
// for a failure. The editor creates it only while the status text is not
// empty.
Text {
    readonly property bool is_error: App.status_is_error

    text: App.status_text
    textFormat: Text.PlainText
    wrapMode: Text.WordWrap
    horizontalAlignment: Text.AlignLeft
    verticalAlignment: Text.AlignTop
    font.pixelSize: AppTheme.base_size
    color: is_error ? (AppTheme.dark ? "#ffb4ac" : "#a33a32")
                    : (AppTheme.dark ? "#8bdcc7" : "#16715e")
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
