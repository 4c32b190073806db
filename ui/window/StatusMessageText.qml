import QtQuick
import Norva

// The window's status text in the colour of its outcome: red while it reports
// a failure, green otherwise, each lighter on the Dark theme. Shared by the
// places that show the status line, so they read alike. Assistive technology
// hears each outcome once, from the window's alert (see AnnouncementRegion).
Text {
    property bool is_error: false

    textFormat: Text.PlainText
    font.pixelSize: AppTheme.base_size
    font.weight: 650
    color: is_error ? (AppTheme.dark ? "#ffb4ac" : "#a33a32")
                    : (AppTheme.dark ? "#8bdcc7" : "#16715e")

    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
