import QtQuick
import Norva

// The window's status line repeated at the end of the site editor's form, so
// the outcome of a save shows where the user works: green for a success, red
// for a failure, in the regular weight. The editor creates it only while the
// status text is not empty.
StatusMessageText {
    is_error: App.status_is_error
    text: App.status_text
    font.weight: Font.Normal
    wrapMode: Text.WordWrap
    horizontalAlignment: Text.AlignLeft
    verticalAlignment: Text.AlignTop
}
