import QtQuick
import QtTest
import Norva
import NorvaTest

// What the window does when its state changes: popups opened by flags, the
// theme record kept in step, the sizes that follow the text size, the
// credential timer and the focus requests.
TestCase {
    id: test_case
    name: "WindowWatchers"
    when: windowShown

    WindowFixture { id: fixture; test_case: test_case }

    function init() {
        fixture.reset_state()
    }

    function popup_flags() {
        return [
            { tag: "guide", flag: "show_guide", slot: "guide", label: "Close guide" },
            { tag: "hosting details", owner: Ports, flag: "show_hosting_details", slot: "hosting_details",
              label: "Close" },
            { tag: "ports dialog", owner: Ports, flag: "show_ports_dialog", slot: "ports_dialog",
              label: "Close ports" },
        ]
    }

    // The double whose flag opens the popup: the window's, or the area's it belongs to.
    function owner_of(data) {
        return data.owner || App
    }

    function close_button_of(slot) {
        const button = findChild(slot.item, "close_button")
        verify(button, "the popup has no close button")
        return button
    }

    function test_nothing_opens_at_construction() {
        // Flags that are already set when the window is built are not acted on.
        App.put("show_guide", true)
        Ports.show_hosting_details = true
        Ports.show_ports_dialog = true
        Appearance.put("appearance_open", true)
        Import.put("show_import", true)
        const window = fixture.open_window()
        for (const name of ["guide", "hosting_details", "ports_dialog", "appearance", "import_dialog"])
            compare(fixture.find(window, name).item, null, name)
    }

    function test_flag_opens_its_popup_once_data() {
        return popup_flags()
    }

    function test_flag_opens_its_popup_once(data) {
        const window = fixture.open_window()
        const slot = fixture.find(window, data.slot)
        owner_of(data).put(data.flag, true)
        const first = slot.item
        verify(first)
        tryVerify(() => first.opened)
        const close = close_button_of(slot)
        compare(TestAccess.name(close), data.label)
        tryVerify(() => close.has_focus)

        // Writing true again changes nothing: the same instance stays.
        owner_of(data).put(data.flag, true)
        verify(slot.item === first)

        owner_of(data).put(data.flag, false)
        compare(slot.item, null)

        // A later opening builds a fresh instance.
        owner_of(data).put(data.flag, true)
        verify(slot.item)
        owner_of(data).put(data.flag, false)
        compare(slot.item, null)
    }

    function test_escape_asks_to_close_the_guide_and_focus_returns_to_its_button() {
        const window = fixture.open_window()
        fixture.find(window, "guide_button").clicked()
        compare(Guide.calls, [["open_guide"]])
        App.put("show_guide", true)
        const slot = fixture.find(window, "guide")
        tryVerify(() => slot.item && close_button_of(slot).has_focus)
        keyClick(Qt.Key_Escape)
        compare(Guide.calls, [["open_guide"], ["close_guide"]])
        App.put("show_guide", false)
        compare(slot.item, null)
        verify(fixture.find(window, "guide_button").has_focus)
    }

    function test_guide_button_asks_for_the_guide_by_pointer() {
        const window = fixture.open_window()
        mouseClick(fixture.find(window, "guide_button"))
        compare(Guide.calls, [["open_guide"]])
    }

    function test_appearance_cancel_and_refocus() {
        const window = fixture.open_window()
        App.theme_index = 1
        const appearance_button = fixture.find(window, "appearance_button")
        mouseClick(appearance_button)
        compare(Appearance.calls, [["open_appearance"]])
        Appearance.put("appearance_open", true)
        const slot = fixture.find(window, "appearance")
        verify(slot.item)
        // The popup opens with the focus on Cancel.
        tryVerify(() => findChild(slot.item, "cancel_button").has_focus)
        compare(TestAccess.name(close_button_of(slot)), "Close appearance")

        // The live preview reaches the theme record at once.
        App.theme_index = 4
        App.font_size_step = 3
        compare(AppTheme.theme_index, 4)
        compare(AppTheme.base_size, 15)

        keyClick(Qt.Key_Escape)
        compare(Appearance.calls, [["open_appearance"], ["cancel_appearance"]])
        // What the controller puts back reaches the theme record as well.
        App.theme_index = 1
        App.font_size_step = 2
        Appearance.put("appearance_open", false)
        compare([AppTheme.theme_index, AppTheme.base_size], [1, 13])
        compare(slot.item, null)
        verify(appearance_button.has_focus)
    }

    function test_open_popup_recolours_with_the_theme() {
        const window = fixture.open_window()
        App.put("show_guide", true)
        const panel = findChild(fixture.find(window, "guide").item, "panel")
        verify(panel)
        compare(String(panel.color), "#fbfcf9")
        App.theme_index = 4
        compare(String(panel.color), "#1e2833")
    }

    function test_theme_follows_the_window_data() {
        return [
            { tag: "Slate", index: 1, dark: false, window_colour: "#efefef", background: "#e5edf8" },
            { tag: "Contrast", index: 3, dark: false, window_colour: "#efefef", background: "#ffffff" },
            { tag: "Dark", index: 4, dark: true, window_colour: "#353535", background: "#141b23" },
        ]
    }

    function test_theme_follows_the_window(data) {
        const window = fixture.open_window()
        App.theme_index = data.index
        compare(AppTheme.theme_index, data.index)
        compare(AppTheme.font_size_step, 2)
        compare(AppTheme.dark, data.dark)
        compare(String(window.palette.window), data.window_colour)
        compare(String(window.color), data.background)
        App.theme_index = 0
        compare(String(window.palette.window), "#efefef")
    }

    function test_size_step_alone_changes_no_colour() {
        const window = fixture.open_window()
        App.font_size_step = 3
        compare(AppTheme.font_size_step, 3)
        compare(AppTheme.base_size, 15)
        compare(AppTheme.theme_index, 0)
        compare(String(window.color), "#eef1eb")
    }

    function test_theme_read_at_construction() {
        App.theme_index = 2
        App.font_size_step = 1
        fixture.open_window()
        compare([AppTheme.theme_index, AppTheme.font_size_step], [2, 1])
    }

    function test_control_heights_data() {
        return [
            { tag: "step 1 compact", step: 1, density: 0, control: 40, row: 36 },
            { tag: "step 2 compact", step: 2, density: 0, control: 40, row: 37 },
            { tag: "step 3 compact", step: 3, density: 0, control: 40, row: 39 },
            { tag: "step 2 comfy", step: 2, density: 1, control: 40, row: 42 },
            { tag: "step 3 roomy", step: 3, density: 2, control: 40, row: 50 },
            { tag: "step 1 unknown density", step: 1, density: 7, control: 40, row: 50 },
        ]
    }

    function test_control_heights(data) {
        const window = fixture.open_window()
        App.font_size_step = data.step
        App.table_density = data.density
        compare(window.control_height, data.control)
        compare(window.table_row_height, data.row)
    }

    function test_focus_requests_go_to_the_servers_entry() {
        const window = fixture.open_window()
        const servers = fixture.find(window, "nav_servers")
        fixture.find(window, "appearance_button").take_focus()
        App.focus_navigation()
        verify(servers.activeFocus)
    }
}
