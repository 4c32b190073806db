import QtQuick
import Norva

// The 14 px handle at the right edge of a grid column header. It reports each
// pointer move of a drag as the distance from the press, and the drag's end;
// the header turns them into requested widths.
Rectangle {
    id: handle
    objectName: "GridHeaderPart"

    signal dragged(real distance)
    signal drag_ended()

    readonly property bool engaged: drag_area.pressed || drag_area.containsMouse

    color: engaged ? AppTheme.border_color : "transparent"
    Accessible.ignored: true

    Rectangle {
        objectName: "grip"
        x: 11
        y: 6
        width: 2
        height: Math.max(0, handle.height - 12)
        color: handle.engaged ? AppTheme.grid_accent : AppTheme.border_color
    }

    MouseArea {
        id: drag_area
        objectName: "drag_area"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.SizeHorCursor
        acceptedButtons: Qt.LeftButton
        property real press_x: 0
        onPressed: mouse => press_x = mouse.x
        // Both x in the handle's coordinates; the handle follows the width
        // the grid feeds back, so the edge tracks the pointer.
        onPositionChanged: mouse => {
            if (pressed)
                handle.dragged(mouse.x - press_x)
        }
        // The widths are stored once per drag, when it ends; a drag the window
        // takes away (a popup grabbing the pointer) ends it too.
        onReleased: handle.drag_ended()
        onCanceled: handle.drag_ended()
    }
}
