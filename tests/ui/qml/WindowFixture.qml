import QtQuick
import QtTest
import Norva
import NorvaTest

// Builds the real top window for a test and puts the window state object back
// to its starting values between tests (the `App` singleton outlives them).
Item {
    id: fixture

    required property TestCase test_case

    Component {
        id: window_component
        AppWindow {}
    }

    function reset_state() {
        App.reset_to_starting_values()
        for (const area of [Sites, Import, Settings, Appearance, Guide, Workspace, Clipboard, Inventory, Work, Relationships, Servers, Ports, Due]) {
            area.reset_to_starting_values()
            area.clear_calls()
        }
        AppTheme.theme_index = 0
        AppTheme.font_size_step = 2
        TestShell.clear()
    }

    // A shown, active window of the given size.
    function open_window(width, height) {
        const window = test_case.createTemporaryObject(window_component, fixture,
                                                       { width: width || 1240, height: height || 800 })
        test_case.verify(window, "the window could not be built")
        window.visible = true
        window.requestActivate()
        test_case.tryCompare(window, "active", true)
        return window
    }

    function find(window, name) {
        const item = test_case.findChild(window.contentItem, name)
        test_case.verify(item, "no element " + name)
        return item
    }

    // An element among the visual children of `item` (at any depth), where
    // findChild cannot reach: the delegates of repeaters and lists.
    function find_visual(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        const kids = item.children || []
        for (let i = 0; i < kids.length; ++i) {
            const found = find_visual(kids[i], name)
            if (found)
                return found
        }
        return null
    }

    // The top-left corner of an element in window coordinates.
    function position(item) {
        const p = item.mapToItem(null, 0, 0)
        return [p.x, p.y]
    }
}
