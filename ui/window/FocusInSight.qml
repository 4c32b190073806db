import QtQuick

// Keeps the control that holds the keyboard focus inside a scrolling page or
// panel in sight: when Tab (or anything else) moves the focus to a control the
// viewport does not show, the Flickable scrolls just far enough to show it,
// with a small margin. A screen reader's user and a keyboard user then see the
// control they are on. Declared inside the page, it watches its window.
Item {
    id: helper

    required property Flickable flickable
    // Room left above and below the control.
    property real margin: 12

    function holds(item) {
        for (let p = item; p; p = p.parent)
            if (p === flickable.contentItem)
                return true
        return false
    }

    function reveal(item) {
        if (!item || !flickable || !holds(item))
            return
        // Focus targets of the drawn controls are thin strips: show the control.
        const shown = item.height > 0 ? item : item.parent
        const top = shown.mapToItem(flickable.contentItem, 0, 0).y
        const bottom = top + shown.height
        const most = Math.max(0, flickable.contentHeight - flickable.height)
        if (top - margin < flickable.contentY)
            flickable.contentY = Math.max(0, Math.min(most, top - margin))
        else if (bottom + margin > flickable.contentY + flickable.height)
            flickable.contentY = Math.max(0, Math.min(most, bottom + margin - flickable.height))
    }

    Connections {
        target: helper.flickable ? helper.flickable.Window.window : null
        function onActiveFocusItemChanged() {
            helper.reveal(helper.flickable.Window.activeFocusItem)
        }
    }
}
