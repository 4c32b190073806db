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
Item {
    id: line

    // The window state whose status line is shown; nothing while it is null.
    property AppWindowState app: App
    property bool shown: true

    implicitHeight: 24

    Loader {
        objectName: "status_line_text"
        anchors.fill: parent
        active: line.shown && !!line.app && line.app.status_text !== ""
        sourceComponent: StatusMessageText {
            elide: Text.ElideRight
            maximumLineCount: 1
            verticalAlignment: Text.AlignVCenter
        }
        // The message shows the window state's status for as long as it is loaded.
        onLoaded: {
            const message = item as StatusMessageText
            message.text = Qt.binding(() => line.app ? line.app.status_text : "")
            message.is_error = Qt.binding(() => !!line.app && line.app.status_is_error)
        }
    }
}
