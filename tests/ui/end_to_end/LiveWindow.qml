import QtQuick
import QtTest
import Norva

// The program's window over the live shell, for the end-to-end tests, and
// the few steps every test takes in it.
Item {
    id: fixture

    required property TestCase test_case
    property var window: null

    Component {
        id: window_component
        AppWindow {}
    }

    // The window at its preferred size, shown and active, with the guide
    // (which an empty store opens) closed.
    function open() {
        window = test_case.createTemporaryObject(window_component, fixture)
        test_case.verify(window, "the window could not be built")
        window.visible = true
        window.requestActivate()
        test_case.tryCompare(window, "active", true)
        Guide.close_guide()
        return window
    }

    function find(name, within) {
        const item = test_case.findChild(within || window.contentItem, name)
        test_case.verify(item, "no element " + name)
        return item
    }

    function page() {
        return find("content", find("servers_page").item)
    }

    // The rows as the grid shows them, by name.
    function row_names() {
        const view = find("rows_scroll_view")
        view.forceLayout()
        const names = []
        for (let i = 0; i < view.count; ++i) {
            const row = view.itemAtIndex(i)
            test_case.verify(row, "row " + i + " is not built")
            names.push(test_case.findChild(row, "name_cell").text)
        }
        return names
    }

    function row_named(name) {
        const view = find("rows_scroll_view")
        view.forceLayout()
        for (let i = 0; i < view.count; ++i) {
            const row = view.itemAtIndex(i)
            if (row && test_case.findChild(row, "name_cell").text === name)
                return row
        }
        test_case.fail("no row " + name + " among " + view.count + " rows: " + JSON.stringify(row_names()))
        return null
    }

    // The sites as the Sites grid shows them, by name.
    function site_names() {
        const view = find("sites_grid_body")
        view.forceLayout()
        const names = []
        for (let i = 0; i < view.count; ++i) {
            const row = view.itemAtIndex(i)
            test_case.verify(row, "site row " + i + " is not built")
            names.push(test_case.findChild(row, "name_cell").text)
        }
        return names
    }

    // Shows a page through its sidebar entry, as the user does.
    function show_page(entry) {
        test_case.mouseClick(find(entry))
    }

    // Types into a field as the user does: focus, select what is there, type.
    function type_into(field, text) {
        field.forceActiveFocus()
        field.selectAll()
        test_case.keyClick(Qt.Key_Backspace)
        for (const character of text)
            test_case.keyClick(character)
    }

    // The text of the page's status line; "" while it shows nothing.
    function status_line() {
        const slot = find("status_line_text", page())
        return slot.item ? slot.item.text : ""
    }
}
