import QtQuick
import Norva

// The window's status line repeated at the end of the server editor's form,
// so the outcome of a save is read where the user works: green for a
// success, red for a failure. The editor creates it only while the status
// text is not empty.
StatusMessageText {
    id: message

    is_error: App.status_is_error
    text: App.status_text
    wrapMode: Text.WordWrap
}
