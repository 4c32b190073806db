import QtQuick
import QtQuick.Controls

// The modal frame of the Ports dialog and of the hosting-server details: it
// covers the whole window, dims it at alpha 0x66, takes every pointer event
// that misses the content (a click outside never closes it) and reports
// Escape. It opens as soon as it is built; the window destroys it to close it.
// Keys the focused control does not use come to the Escape handler here. When
// it goes, the focus goes back to the control that opened it ("Ports"), where
// that still stands. To assistive technology the frame is one modal dialog
// named `dialog_name` (the program's accessibility makes its popup that node).
Item {
    id: overlay

    // What a screen reader calls the dialog: its title.
    property string dialog_name: ""

    // Where the keyboard focus was when the frame opened.
    property Item focus_before: null

    // The content, laid over the backdrop.
    default property alias content: layer.data
    readonly property bool opened: popup.opened

    // Escape reached the frame; the owner clears its flag.
    signal escape_pressed()
    // The popup is on screen: the owner gives its Close button the focus.
    signal shown()

    Popup {
        id: popup
        parent: Overlay.overlay
        x: 0
        y: 0
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        padding: 0
        closePolicy: Popup.NoAutoClose
        focus: true
        background: null
        onOpened: overlay.shown()
        // The popup's own item is the dialog's one node to assistive technology (the
        // program's accessibility names it and makes it modal); an attached object makes it
        // a node also where the toolkit gives it none.
        Component.onCompleted: {
            const item = popup.contentItem.parent
            if (item)
                item.Accessible.role = Accessible.Dialog
        }

        // Declared as the popup's content (not as its deferred contentItem), so
        // the content of the owner can be placed into `layer` at creation.
        FocusScope {
            // While the frame is open, assistive technology's actions on the
            // window's controls outside it do nothing, as its keys and clicks
            // do not reach them (see the program's drawn controls).
            readonly property bool holds_window_modal: true

            anchors.fill: parent
            focus: true
            // Compared by key and by its text, U+001B; modifiers are not looked at.
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Escape || event.text === "\u001b") {
                    event.accepted = true
                    overlay.escape_pressed()
                }
            }

            Rectangle {
                objectName: "backdrop"
                anchors.fill: parent
                color: Qt.rgba(0, 0, 0, 0x66 / 255)
                MouseArea {
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.AllButtons
                    onWheel: wheel => wheel.accepted = true
                }
            }

            Item {
                id: layer
                anchors.fill: parent
            }
        }
    }

    Component.onCompleted: {
        focus_before = Window.activeFocusItem
        popup.open()
    }
    Component.onDestruction: {
        const previous = focus_before
        if (previous && previous.visible && previous.enabled)
            previous.forceActiveFocus(Qt.OtherFocusReason)
    }
}
