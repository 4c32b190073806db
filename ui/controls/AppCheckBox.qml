import QtQuick
import QtQuick.Layouts
import Norva

// The program's check box: a box with a tick and its label. Pointer, Space and
// the accessibility default action all run toggle(), which flips `checked` and
// then reports `toggled`. An embedder that drives `checked` from a window
// property writes the new value back in onToggled.
Item {
    id: box

    property string text: ""
    property bool checked: false

    signal toggled()

    readonly property bool has_focus: focus_element.activeFocus
    // The box, the gap and the label: what the check box needs at the least
    // and what it can use at the most.
    readonly property real minimum_width: 22 + 8 + Math.min(metrics.advanceWidth, 40)
    readonly property real maximum_width: 22 + 8 + metrics.advanceWidth + 4

    function toggle() {
        if (!enabled)
            return
        checked = !checked
        toggled()
    }

    implicitWidth: maximum_width
    implicitHeight: 32
    Layout.minimumWidth: minimum_width
    Layout.maximumWidth: maximum_width

    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: toggle()
    Accessible.onToggleAction: toggle()

    TextMetrics {
        id: metrics
        font: label.font
        text: box.text
    }

    Rectangle {
        objectName: "box"
        x: 0
        y: (box.height - 22) / 2
        width: 22
        height: 22
        radius: 4
        color: box.checked ? AppTheme.accent_color : AppTheme.surface
        border.width: box.has_focus ? 2 : 1
        border.color: box.has_focus ? AppTheme.focus_color : AppTheme.dark ? "#8aa2b8" : "#718579"

        Text {
            anchors.centerIn: parent
            visible: box.checked
            text: "\u2713"
            textFormat: Text.PlainText
            color: AppTheme.dark ? "#132c26" : "#ffffff"
            font.pixelSize: 15
            font.weight: 700
            Accessible.ignored: true
        }
    }

    Text {
        id: label
        objectName: "label"
        x: 30
        width: Math.max(0, box.width - 30)
        height: box.height
        text: box.text
        textFormat: Text.PlainText
        color: box.enabled ? AppTheme.text_color : AppTheme.muted_text
        font.pixelSize: AppTheme.base_size
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        Accessible.ignored: true
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: box.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: {
            focus_element.forceActiveFocus()
            box.toggle()
        }
    }

    Item {
        id: focus_element
        width: 0
        height: box.height
        activeFocusOnTab: true
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Space) {
                event.accepted = true
                box.toggle()
            }
        }
    }
}
