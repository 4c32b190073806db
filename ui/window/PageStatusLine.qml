import QtQuick
import Norva

// The window's status line at the foot of a page, for the outcomes of the
// page's own actions (a cell saved or refused, a server hidden, a copy that
// failed) while no editor of the page is open to repeat them. A page places it
// in the 24 px below its content and turns it off with `shown` while its
// editor, which shows the status itself, is open: a message is said once.
//
// One line; a longer text is elided on screen and read whole by assistive
// technology. The text is absent, not only hidden, while there is nothing to
// say.
//
// To assistive technology the line is one status bar that is always there,
// named by the message even while an editor shows it, where a screen reader
// finds the last outcome when asked for the status bar; the outcome itself is
// heard when it comes, once, from the window's alert (AnnouncementRegion).
Item {
    id: line

    property bool shown: true

    implicitHeight: 24

    Accessible.role: Accessible.StatusBar
    Accessible.name: App.status_text

    Loader {
        objectName: "status_line_text"
        anchors.fill: parent
        active: line.shown && App.status_text !== ""
        sourceComponent: StatusMessageText {
            text: App.status_text
            is_error: App.status_is_error
            elide: Text.ElideRight
            maximumLineCount: 1
            verticalAlignment: Text.AlignVCenter
            // The line itself is the status bar; this is its text.
            Accessible.role: Accessible.StaticText
        }
    }
}
