import QtQuick
import QtTest
import Norva
import NorvaTest

// The hosting-server details popup inside the real window: its panel, the
// text it shows and scrolls, how it closes and what assistive technology sees.
TestCase {
    id: test_case
    name: "HostingServerDetails"
    when: windowShown

    WindowFixture { id: fixture; test_case: test_case }

    function init() {
        fixture.reset_state()
    }

    function open_popup(text, width, height) {
        const window = fixture.open_window(width, height)
        Ports.put("hosting_details_text", text)
        Ports.show_hosting_details = true
        const slot = fixture.find(window, "hosting_details")
        tryVerify(() => slot.item && slot.item.opened)
        return { window: window, popup: slot.item, slot: slot }
    }

    function part(opened, name) {
        const item = findChild(opened.popup, name)
        verify(item, "no element " + name)
        return item
    }

    function in_window(item) {
        return item.mapToItem(null, 0, 0)
    }

    function test_panel_geometry_data() {
        return [
            { tag: "1000 x 800", w: 1000, h: 800, panel: [140, 90, 720, 620] },
            { tag: "1000 x 640", w: 1000, h: 640, panel: [140, 20, 720, 600] },
            { tag: "1240 x 800", w: 1240, h: 800, panel: [260, 90, 720, 620] },
        ]
    }

    function test_panel_geometry(data) {
        const opened = open_popup("No hosting servers assigned.", data.w, data.h)
        const panel = part(opened, "hosting_panel")
        const p = in_window(panel)
        compare([p.x, p.y, panel.width, panel.height], data.panel)
    }

    // Assistive technology meets one modal dialog named by its title.
    function test_the_panel_is_a_dialog_named_by_its_title() {
        const opened = open_popup("No hosting servers assigned.")
        compare(TestAccess.dialogs_around(part(opened, "hosting_title")),
                ["Hosting server details (modal)"])
    }

    function test_a_short_text_starts_at_the_top_left_data() {
        return [ { tag: "one line", text: "No hosting servers assigned." },
                 { tag: "lines of several lengths",
                   text: "web-01 (10.0.0.7)\nEnvironment: Production | Status: Active\n\nNo recorded events." } ]
    }

    // A short text reads like a long one: from the area's top-left corner,
    // laid out at the area's full width, not floated in its middle.
    function test_a_short_text_starts_at_the_top_left(data) {
        const opened = open_popup(data.text)
        const scroll = part(opened, "hosting_scroll")
        const text = part(opened, "hosting_text")
        compare(in_window(text).y, in_window(scroll).y)
        compare(in_window(text).x, in_window(scroll).x)
        compare(text.width, scroll.width)
        compare(text.lineCount, data.text.split("\n").length)
    }

    function test_a_long_text_wraps_and_scrolls_from_its_top() {
        const block = "web-01 (10.0.0.7)\nEnvironment: Production | Status: Active\nTags: core\nNotes: "
                      + "front end ".repeat(40) + "\n\nRecent history (up to 100 events):\nNo recorded events."
        const opened = open_popup([block, block, block, block].join("\n\n--------------------\n\n"))
        const scroll = part(opened, "hosting_scroll")
        const text = part(opened, "hosting_text")
        verify(text.width <= scroll.width)
        verify(text.lineCount > 4 * 7)
        verify(scroll.contentHeight > scroll.height)
        compare(text.y, 0)
        compare(in_window(text).y, in_window(scroll).y)
    }

    function test_new_text_replaces_the_old_in_place() {
        const opened = open_popup("first")
        Ports.put("hosting_details_text", "second")
        Ports.show_hosting_details = true
        verify(opened.slot.item === opened.popup)
        compare(part(opened, "hosting_text").text, "second")
    }

    function test_close_and_escape_data() {
        return [ { tag: "close button", how: "click" }, { tag: "escape", how: "escape" },
                 { tag: "space on the focused close", how: "space" },
                 { tag: "press action", how: "press" } ]
    }

    function test_close_and_escape(data) {
        const opened = open_popup("text")
        const close = part(opened, "close_button")
        tryVerify(() => close.has_focus)
        if (data.how === "click")
            mouseClick(close)
        else if (data.how === "escape")
            keyClick(Qt.Key_Escape)
        else if (data.how === "space")
            keyClick(Qt.Key_Space)
        else
            verify(TestAccess.press(close))
        compare(Ports.show_hosting_details, false)
        compare(opened.slot.item, null)
        compare(Ports.hosting_details_text, "text")
    }

    function test_backdrop_clicks_do_nothing() {
        const opened = open_popup("text")
        mouseClick(opened.window.contentItem, 20, 200)
        mouseClick(opened.window.contentItem, 1200, 780)
        compare(Ports.show_hosting_details, true)
        compare(App.current_page, 0)
    }

    function test_accessible_elements() {
        const opened = open_popup("web-01 (10.0.0.7)")
        const title = part(opened, "hosting_title")
        const close = part(opened, "close_button")
        const text = part(opened, "hosting_text")
        compare([TestAccess.role(title), TestAccess.name(title)], [Accessible.StaticText, "Hosting server details"])
        compare([TestAccess.role(close), TestAccess.name(close)], [Accessible.Button, "Close"])
        compare([TestAccess.role(text), TestAccess.name(text)], [Accessible.StaticText, "web-01 (10.0.0.7)"])
        // Fitted to its text, at the right end of a header of its preferred height.
        compare(close.height, 36)
        compare(close.width, close.label_width + 28)
        const panel = part(opened, "hosting_panel")
        fuzzyCompare(in_window(close).x + close.width, in_window(panel).x + panel.width - 20, 1)
    }

    function test_colours_follow_the_theme_data() {
        return [ { tag: "Sand", theme: 2, panel: "#fff8ec", text: "#49331e" },
                 { tag: "Dark", theme: 4, panel: "#1e2833", text: "#edf2f7" } ]
    }

    function test_colours_follow_the_theme(data) {
        const opened = open_popup("text")
        App.theme_index = data.theme
        compare(String(part(opened, "hosting_panel").color), data.panel)
        compare(String(part(opened, "hosting_text").color), data.text)
        compare(String(part(opened, "hosting_title").color), data.text)
    }
}
