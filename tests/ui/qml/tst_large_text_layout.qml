import QtQuick
import QtTest
import Norva
import NorvaTest

// At the smallest window the program allows its width to be paired with
// (1024 × 640) and at every text size, Large included: the import dialog's
// texts push what follows them down instead of lying over it, and no button
// caption wraps or hides under a scroll bar (the import dialog, the
// Appearance panel, the Settings page's managed choices).
TestCase {
    id: test_case
    name: "LargeTextLayout"
    when: windowShown

    WindowFixture { id: fixture; test_case: test_case }

    function init() {
        fixture.reset_state()
    }

    function sizes_data() {
        return [{ tag: "small", step: 1 }, { tag: "default", step: 2 }, { tag: "large", step: 3 }]
    }

    function open_at(step) {
        const window = fixture.open_window(1024, 640)
        App.font_size_step = step
        AppTheme.font_size_step = step
        return window
    }

    // An element's box in window coordinates.
    function box(item) {
        const p = item.mapToItem(null, 0, 0)
        return { top: p.y, bottom: p.y + item.height, left: p.x, right: p.x + item.width }
    }

    function below(upper, lower, what) {
        verify(box(upper).bottom <= box(lower).top + 0.5,
               what + ": " + box(upper).bottom + " > " + box(lower).top)
    }

    function one_line(button, what) {
        const label = findChild(button, "label")
        compare(label.lineCount, 1, what + " wraps")
        verify(label.implicitWidth <= label.width + 0.5, what + " is cut")
    }

    function test_import_dialog_data() {
        const rows = []
        for (const size of sizes_data())
            for (const sites of [false, true])
                rows.push({ tag: size.tag + (sites ? " sites" : " servers"), step: size.step, sites: sites })
        return rows
    }

    function test_import_dialog(data) {
        const window = open_at(data.step)
        Import.put("import_target_is_sites", data.sites)
        Import.put("import_target_labels", ["Skip", "Name", "IP Address", "Ports"])
        Import.put("import_mapping_rows", [{ header: "Name", examples: "web-1", column: 0, target: 1 },
                                           { header: "IP", examples: "10.0.0.1", column: 1, target: 2 }])
        Import.put("import_row_count", 4000)
        Import.put("import_loaded", true)
        Import.put("import_room_text", "Only 1,666 of 4,000 rows fit in the inventory: each port of a new server adds a pending service, and 3,332 of its 5,000 entries are free. Import fewer rows or ports.")
        Import.put("import_status", "Import data is invalid: Row 3: Enter a valid IP address")
        Import.put("show_import", true)
        const dialog = fixture.find(window, "import_dialog").item
        const part = name => {
            const found = findChild(dialog, name)
            verify(found, "no " + name)
            return found
        }
        const panel = part("panel")
        one_line(part("template_button"), "Save CSV template")
        verify(box(part("requirement_hint")).right <= box(part("template_button")).left)
        below(part("title"), part("requirement_hint"), "the title over the hint")
        below(part("requirement_hint"), part("path_field"), "the hint over the path field")
        below(part("path_field"), part("defaults_caption"), "the path over the defaults' caption")
        below(part("defaults_caption"), part(data.sites ? "site_default_environment" : "server_default_name"),
              "the caption over the defaults")
        below(part(data.sites ? "site_default_tags" : "server_default_tags"), part("fields_hint"),
              "the defaults over the fields hint")
        below(part("fields_hint"), part("status_line"), "the fields hint over the rows ready line")
        below(part("status_line"), part("room_note"), "the rows ready line over the room")
        below(part("room_note"), part("mapping_list"), "the room over the rows")
        below(part("mapping_list"), part("status_message"), "the rows over the message")
        below(part("status_message").item, part("cancel_button"), "the message over the buttons")
        const scroll = findChild(part("mapping_list").item, "scroll_view")
        below(scroll, part("status_message"), "the rows' scrolling over the message")
        for (const name of ["browse_button", "load_button", "auto_match_button", "cancel_button", "import_button"])
            one_line(part(name), name)
        verify(box(panel).bottom <= window.height && box(panel).top >= 0)
    }

    function test_appearance_panel_data() {
        return sizes_data()
    }

    function test_appearance_panel(data) {
        const window = open_at(data.step)
        Appearance.put("appearance_open", true)
        const dialog = fixture.find(window, "appearance").item
        const scroll = findChild(dialog, "scroll_area")
        const bar = findChild(dialog, "scroll_bar")
        const choices = findChild(dialog, "choices")
        for (const name of ["theme_4", "spacing_2", "theme_0", "spacing_0"]) {
            const button = fixture.find_visual(choices, name)
            verify(button, "no " + name)
            one_line(button, name)
            verify(box(button).right <= box(scroll).right)
            if (bar.visible)
                verify(box(button).right <= box(bar).left, name + " lies under the scroll bar")
        }
        if (data.step === 3)
            verify(bar.visible, "the large text scrolls at this height")
    }

    function test_managed_choices_data() {
        return sizes_data()
    }

    function test_managed_choices(data) {
        const window = open_at(data.step)
        App.put("current_page", 2)
        for (const kind of ["environment", "status", "tag"]) {
            const button = fixture.find(window, "add_" + kind)
            const field = fixture.find(window, kind + "_field")
            one_line(button, "add " + kind)
            verify(box(field).right <= box(button).left, kind + ": the field runs under its button")
        }
        compare(fixture.find(window, "add_status").width, fixture.find(window, "add_tag").width,
                "the buttons share one width")
    }
}
