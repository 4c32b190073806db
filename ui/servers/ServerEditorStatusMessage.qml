import QtQuick
import Norva

// The window's status line repeated at the end of the server editor's form,
// so the outcome of a save is read where the user works: green for a
// success, red for a failure. The editor creates it only while the status
// text is not empty.
Text {
    id: message

    property var app: null

    readonly property bool is_error: !!app && app.status_is_error

    text: app ? app.status_text : ""
    textFormat: Text.PlainText
    wrapMode: Text.WordWrap
    font.pixelSize: AppTheme.base_size
    font.weight: 650
    color: is_error ? (AppTheme.dark ? "#ffb4ac" : "#a33a32")
                    : (AppTheme.dark ? "#8bdcc7" : "#16715e")

    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
