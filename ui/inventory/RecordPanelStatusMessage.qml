import QtQuick
import Norva

// The window's status line at the end of the record panel: green after a
// success, red after a failure.
BodyText {
    objectName: "status_message_text"
    text: App.status_text
    textFormat: Text.PlainText
    wrapMode: Text.WordWrap
    color: {
        if (App.status_is_error)
            return AppTheme.dark ? Qt.rgba(255 / 255, 180 / 255, 172 / 255, 1) : Qt.rgba(163 / 255, 58 / 255, 50 / 255, 1)
        return AppTheme.dark ? Qt.rgba(139 / 255, 220 / 255, 199 / 255, 1) : Qt.rgba(22 / 255, 113 / 255, 94 / 255, 1)
    }
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
