import QtQuick

// The overlay of a modal dialog (see ModalFocusScope): it dims the whole
// window behind the dialog and takes every pointer event that misses the
// dialog's own content, wheel turns included, so a click beside the dialog
// never reaches the page behind it and never closes the dialog. Declared as
// the dialog's first element, it fills the dialog.
Rectangle {
    id: backdrop

    // How much the window behind darkens: 0x66 for dialogs that ask for a
    // decision, lighter for a panel whose changes show on the window.
    property real dimming: 0x66 / 255

    objectName: "backdrop"
    anchors.fill: parent
    color: Qt.rgba(0, 0, 0, dimming)

    MouseArea {
        objectName: "input_shield"
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => wheel.accepted = true
    }
}
