import QtQml
import QtQuick
import Norva

// Keeps the record panel's status message where the user reads it: a new
// text or outcome that follows the user's own act in the panel, and the
// outcome of every save, scrolls the panel so that the whole message is in
// view, with the panel's bottom padding below it. A message from elsewhere
// (a dialog's "Preferences saved") leaves the panel where the user put it.
// The message settles its height and place only after the panel's column has
// laid it out, so each new height or place is revealed again, until the user
// scrolls.
QtObject {
    id: reveal

    // The panel's scrolled area and the status message's slot in its content.
    property Flickable view: null
    property Item message: null
    property real bottom_margin: 14
    // The panel: the user acts in it while its keyboard focus is inside, or
    // shortly after pressing in it (a pressed row can be gone by the time
    // its outcome is shown).
    property Item scope: null
    property bool pressed_recently: false

    function focus_inside() {
        let item = scope ? scope.Window.activeFocusItem : null
        while (item && item !== scope)
            item = item.parent
        return item !== null
    }

    function user_acted() {
        return pressed_recently || focus_inside()
    }

    property bool revealing: false
    // Set while this object moves the view, so that only the user's own
    // scrolling ends the revealing.
    property bool moving_view: false

    function start() {
        revealing = true
        // Qt 6.4's qmllint reads Qt.callLater as a value, not as the method it is.
        // qmllint disable type
        Qt.callLater(show)
        // qmllint enable type
    }

    function show() {
        if (!revealing || !view || !message || !message.visible)
            return
        const top = message.mapToItem(view.contentItem, 0, 0).y
        const bottom = top + message.height
        let target = view.contentY
        if (bottom + bottom_margin > target + view.height)
            target = bottom + bottom_margin - view.height
        if (top < target)
            target = top
        target = Math.max(0, Math.min(target, Math.max(view.contentHeight, bottom + bottom_margin) - view.height))
        if (target === view.contentY)
            return
        moving_view = true
        view.contentY = target
        moving_view = false
    }

    readonly property Connections window_watch: Connections {
        target: App
        function onStatus_textChanged() {
            if (reveal.user_acted())
                reveal.start()
        }
        function onStatus_is_errorChanged() {
            if (reveal.user_acted())
                reveal.start()
        }
    }

    readonly property Connections message_watch: Connections {
        target: reveal.message
        function onHeightChanged() {
            reveal.show()
        }
        function onYChanged() {
            reveal.show()
        }
    }

    readonly property Connections view_watch: Connections {
        target: reveal.view
        function onContentYChanged() {
            if (!reveal.moving_view)
                reveal.revealing = false
        }
        function onContentHeightChanged() {
            reveal.show()
        }
        function onHeightChanged() {
            reveal.show()
        }
    }
}
