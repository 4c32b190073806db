import QtQuick
import QtQuick.Controls
import Norva

// An invisible area that opens a tooltip popup once the pointer has rested on
// it for `delay` ms, at the pointer's x and 8 px below the pointer's y. Every
// move restarts the wait while no popup is shown; leaving the area or a
// drag-and-drop over it closes the popup at once. One popup per area at a time.
//
// The area takes no pointer input itself: it follows the hover of the mouse
// area it lies on (`source`), so that element's clicks, double clicks and hover
// work unchanged. (Qt Quick hands hover to one item of a stack only, so a
// listener of its own would take the hover away from the element below.)
//
// The popup is created as a child of the area and closed when the area is
// hidden or destroyed, so a tooltip never outlives the element it belongs to
// (for example a grid row rebuilt under the pointer).
Item {
    id: area

    // What to open: a component whose root is a Popup. It is created with x
    // and y set to the opening position unless `follow_pointer` is true, in
    // which case it receives `position` (a point) bound to the pointer.
    property Component popup_component
    property bool follow_pointer: false
    property int delay: UiDelays.tooltip

    // The mouse area whose pointer the tooltip follows; hover must be on.
    property MouseArea source: null

    property real pointer_x: 0
    property real pointer_y: 0
    readonly property bool hovered: source !== null && source.containsMouse && enabled
    property bool shown: false
    property var popup_handle: null

    function close_popup() {
        if (popup_handle) {
            const popup = popup_handle
            popup_handle = null
            popup.close()
            popup.destroy()
        }
    }

    function open_popup() {
        close_popup()
        if (!popup_component)
            return
        let popup
        if (follow_pointer) {
            popup = popup_component.createObject(area, {
                position: Qt.binding(() => Qt.point(area.pointer_x, area.pointer_y + 8))
            })
        } else {
            popup = popup_component.createObject(area, { x: area.pointer_x, y: area.pointer_y + 8 })
        }
        if (!popup)
            return
        popup_handle = popup
        shown = true
        const opened = popup as Popup
        opened.open()
    }

    // Back to idle: no pending wait, no popup.
    function dismiss() {
        wait.stop()
        shown = false
        close_popup()
    }

    function record() {
        const p = area.mapFromItem(source, source.mouseX, source.mouseY)
        pointer_x = p.x
        pointer_y = p.y
    }

    onHoveredChanged: {
        if (hovered) {
            record()
            wait.restart()
        } else {
            dismiss()
        }
    }

    Connections {
        target: area.source
        // Moves, presses and releases all report the pointer here.
        function onPositionChanged() {
            if (!area.hovered)
                return
            area.record()
            if (!area.shown)
                wait.restart()
        }
        function onPressed() {
            if (area.hovered)
                area.record()
        }
    }

    DropArea {
        anchors.fill: parent
        onEntered: area.dismiss()
        onPositionChanged: area.dismiss()
        onDropped: area.dismiss()
    }

    Timer {
        id: wait
        interval: area.delay
        repeat: false
        onTriggered: {
            if (area.hovered)
                area.open_popup()
        }
    }

    onVisibleChanged: {
        if (!visible)
            dismiss()
    }
    onEnabledChanged: {
        if (!enabled)
            dismiss()
    }
    // Created under a resting pointer (a value grown too wide), it starts waiting.
    Component.onCompleted: {
        if (hovered) {
            record()
            wait.restart()
        }
    }
    Component.onDestruction: dismiss()
}
