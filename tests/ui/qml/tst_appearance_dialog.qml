import QtQuick
import QtTest
import Norva
import NorvaTest

// The Appearance popup over the real window: live preview, Apply, Cancel,
// Close and Escape, and where its panel sits.
TestCase {
    id: test_case
    name: "AppearanceDialog"
    when: windowShown

    WindowFixture { id: fixture; test_case: test_case }

    function init() {
        fixture.reset_state()
    }

    // The header's button asks the Appearance area to open the popup; the
    // double then does what the controller does.
    function open_dialog(window) {
        mouseClick(fixture.find(window, "appearance_button"))
        compare(Appearance.calls, [["open_appearance"]])
        Appearance.clear_calls()
        Appearance.put("appearance_open", true)
        const dialog = fixture.find(window, "appearance").item
        verify(dialog)
        tryVerify(() => dialog.opened)
        // The choices column places its rows when it is polished, before the first frame.
        waitForItemPolished(part(dialog, "choices_column"))
        return dialog
    }

    function part(dialog, name) {
        const item = findChild(dialog, name) || fixture.find_visual(findChild(dialog, "panel"), name)
        verify(item, "no element " + name)
        return item
    }

    function test_panel_geometry_data() {
        return [
            { tag: "1000 x 640", w: 1000, h: 640, panel: [360, 72, 620, 548], scroll: 348 },
            { tag: "1240 x 800", w: 1240, h: 800, panel: [600, 72, 620, 708], scroll: 508 },
        ]
    }

    function test_panel_geometry(data) {
        const window = fixture.open_window(data.w, data.h)
        const dialog = open_dialog(window)
        const panel = part(dialog, "panel")
        compare([panel.x, panel.y, panel.width, panel.height], data.panel)
        const scroll = part(dialog, "scroll_area")
        compare([scroll.x, scroll.y, scroll.height], [20, 100, data.scroll])
        const choices = part(dialog, "choices")
        compare(choices.height, 460)
        compare(choices.wide, false, "the popup always stacks its preview")
        compare(part(dialog, "apply_button").x, 620 - 128)
        compare(part(dialog, "cancel_button").x, 620 - 240)
    }

    function test_opening_focuses_cancel() {
        Appearance.put("appearance_preview_pending", true)
        const window = fixture.open_window()
        const dialog = open_dialog(window)
        tryVerify(() => part(dialog, "cancel_button").has_focus)
        compare(part(dialog, "footer").text, "Preview only · not saved yet.")
        compare(TestAccess.name(part(dialog, "close_button")), "Close appearance")
    }

    function test_footer_data() {
        return [
            { tag: "nothing yet", pending: false, status: "", error: false,
              text: "Your workspace updates as you choose.", light: "#52645b" },
            { tag: "a preview", pending: true, status: "", error: false,
              text: "Preview only · not saved yet.", light: "#52645b" },
            { tag: "saved", pending: false, status: "Preferences saved", error: false,
              text: "Preferences saved", light: "#52645b" },
            { tag: "an error before the preview", pending: true, status: "Database error: disk full",
              error: true, text: "Database error: disk full", light: "#a33a32" },
        ]
    }

    function test_footer(data) {
        const window = fixture.open_window()
        const dialog = open_dialog(window)
        Appearance.put("appearance_preview_pending", data.pending)
        Appearance.put("appearance_status", data.status)
        Appearance.put("appearance_status_is_error", data.error)
        const footer = part(dialog, "footer")
        compare(footer.text, data.text)
        compare(String(footer.color), data.light)
        if (data.error) {
            App.theme_index = 4
            compare(String(footer.color), "#ffb4ac", "the error colour of the Dark theme")
        }
    }

    function test_ways_to_cancel_data() {
        return [{ tag: "Cancel", way: "cancel_button" }, { tag: "Close", way: "close_button" },
                { tag: "Escape", way: "escape" }]
    }

    function test_ways_to_cancel(data) {
        App.theme_index = 1
        const window = fixture.open_window()
        const dialog = open_dialog(window)
        mouseClick(part(dialog, "theme_4"))
        mouseClick(part(dialog, "spacing_2"))
        compare([App.theme_index, App.table_density], [4, 2])
        compare(AppTheme.theme_index, 4, "the window restyles at once")
        compare(Appearance.calls, [["preview_changed"], ["preview_changed"]])
        Appearance.clear_calls()

        if (data.way === "escape")
            keyClick(Qt.Key_Escape)
        else
            mouseClick(part(dialog, data.way))
        compare(Appearance.calls, [["cancel_appearance"]])
        // The controller closes it; the focus goes back to the header's button.
        Appearance.put("appearance_open", false)
        verify(fixture.find(window, "appearance_button").has_focus)
    }

    function test_apply_asks_to_store() {
        const window = fixture.open_window()
        const dialog = open_dialog(window)
        mouseClick(part(dialog, "theme_3"))
        mouseClick(part(dialog, "apply_button"))
        compare(Appearance.calls, [["preview_changed"], ["apply_appearance"]])
        compare(App.theme_index, 3)
        Appearance.put("appearance_open", false)
        verify(fixture.find(window, "appearance_button").has_focus)
    }

    function test_the_backdrop_takes_clicks() {
        const window = fixture.open_window()
        const dialog = open_dialog(window)
        mouseClick(part(dialog, "backdrop"), 40, 300)
        compare(Appearance.calls, [])
        compare(TestShell.navigations, [])
    }

    function test_text_size_preview_enlarges_the_popup() {
        const window = fixture.open_window()
        const dialog = open_dialog(window)
        const slider = part(dialog, "text_size_slider")
        findChild(slider, "focus_element").forceActiveFocus()
        keyClick(Qt.Key_End)
        compare(App.font_size_step, 3)
        compare(part(dialog, "title").font.pixelSize, 22)
        compare(part(dialog, "choices").height, 480)
        keyClick(Qt.Key_Escape)
        compare(Appearance.calls[Appearance.calls.length - 1], ["cancel_appearance"])
    }
}
