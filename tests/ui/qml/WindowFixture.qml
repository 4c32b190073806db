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
        App.current_page = 0
        App.listed_server_count = 0
        App.listed_site_count = 0
        App.demo_active = false
        App.copied_notice = ""
        App.show_guide = false
        App.show_ports_dialog = false
        App.show_hosting_details = false
        App.show_server_editor = false
        App.show_site_editor = false
        App.show_checklist = false
        App.show_import = false
        App.pending_hide_server_id = 0
        App.pending_hide_site_id = 0
        App.edit_cell_column_index = -1
        App.credentials_unlocked = false
        App.appearance_open = false
        App.appearance_preview_pending = false
        App.appearance_status = ""
        App.appearance_status_is_error = false
        App.status_text = ""
        App.status_is_error = false
        App.theme_index = 0
        App.font_size_step = 2
        App.table_density = 1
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

    // The top-left corner of an element in window coordinates.
    function position(item) {
        const p = item.mapToItem(null, 0, 0)
        return [p.x, p.y]
    }
}
