import QtQuick
import QtQuick.Controls
import Norva

// Stands in for a modal popup of the window until its own component exists:
// it covers the whole window, dims it, swallows clicks, closes on Escape and
// puts the keyboard focus on its button. The window creates one instance per
// opening and destroys it when the popup's flag turns false.
Item {
    id: host

    property string title
    property string close_label: "Close"
    // 0x66 for the window's modal popups, 0x33 for the appearance panel.
    property real backdrop_alpha: 0x66 / 255

    signal close_requested()

    readonly property bool opened: popup.opened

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
        onOpened: close_button.take_focus()

        contentItem: FocusScope { // qmllint disable deferred-property-id
            focus: true
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Escape) {
                    event.accepted = true
                    host.close_requested()
                }
            }

            Rectangle {
                anchors.fill: parent
                color: Qt.rgba(0, 0, 0, host.backdrop_alpha)
                MouseArea {
                    anchors.fill: parent
                    hoverEnabled: true
                }
            }

            Rectangle {
                objectName: "panel"
                anchors.centerIn: parent
                width: Math.min(parent.width - 40, 480)
                height: 160
                radius: 8
                color: AppTheme.surface

                PanelTitle {
                    x: 20
                    y: 18
                    text: host.title
                }

                AppButton {
                    id: close_button
                    objectName: "close_button"
                    x: parent.width - 88
                    y: parent.height - 52
                    width: 72
                    height: 36
                    text: "Close"
                    accessible_label: host.close_label
                    onClicked: host.close_requested()
                }
            }
        }
    }

    Component.onCompleted: popup.open()
}
