import QtQuick
import Norva

// One navigation entry of the sidebar. It only reports `clicked`; the sidebar
// decides whether navigation is allowed and which page it asks for.
Item {
    id: entry

    property string label
    property bool current: false
    property real label_size: AppTheme.base_size

    signal clicked()

    width: 140
    height: 42
    activeFocusOnTab: true

    Accessible.role: Accessible.PageTab
    Accessible.name: label
    Accessible.onPressAction: entry.clicked()

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            entry.clicked()
        }
    }

    Rectangle {
        objectName: "background"
        anchors.fill: parent
        radius: 4
        color: entry.current || touch.containsMouse ? AppTheme.selected_background : "transparent"
        border.width: entry.activeFocus ? 2 : 0
        border.color: entry.activeFocus ? AppTheme.focus_color : AppTheme.border_color
    }

    Rectangle {
        objectName: "accent_bar"
        x: 0
        y: 8
        width: 3
        height: entry.height - 16
        radius: 2
        color: entry.current ? AppTheme.accent : "transparent"
    }

    Text {
        objectName: "label"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        x: 14
        width: entry.width - 20
        height: entry.height
        text: entry.label
        textFormat: Text.PlainText
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: entry.label_size
        font.weight: entry.current ? 750 : 500
        color: AppTheme.text_color
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            entry.forceActiveFocus()
            entry.clicked()
        }
    }
}
