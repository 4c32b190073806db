pragma Singleton
import QtQuick

// The window's theme record: one instance per engine, shared by the window and
// every popup it opens. The window copies its `theme_index` and `font_size_step`
// in here; every colour and text size of the program is a binding on these two.
QtObject {
    property int theme_index: 0
    property int font_size_step: 2

    // Integer preferences are compared like the rest of the window's bindings:
    // as doubles within 1e-6, so a stray fractional write cannot pick a theme.
    function is_value(value, constant) {
        return Math.abs(value - constant) < 1e-6
    }

    // Picks the column of the current theme. Only the themes whose column can
    // differ from Field Atlas are tested; anything else falls back to Field Atlas.
    function pick(field_atlas, slate, sand, contrast, dark) {
        if (is_value(theme_index, 4))
            return dark
        if (is_value(theme_index, 1))
            return slate
        if (is_value(theme_index, 2))
            return sand
        if (is_value(theme_index, 3))
            return contrast
        return field_atlas
    }

    // The standard widgets' colour scheme: dark exactly for the Dark theme,
    // whatever the operating system prefers.
    readonly property bool dark: is_value(theme_index, 4)

    readonly property color border_color: pick("#aebfb1", "#aebfb1", "#aebfb1", "#52645b", "#65798e")
    readonly property color page_background: pick("#eef1eb", "#e5edf8", "#f2e7d5", "#ffffff", "#141b23")
    readonly property color header_background: pick("#183c32", "#203f71", "#634426", "#000000", "#101720")
    readonly property color muted_text: pick("#52645b", "#485d79", "#6c563e", "#52645b", "#bbc9d7")
    readonly property color accent: pick("#245947", "#285a98", "#705027", "#000000", "#a5d9ca")
    readonly property color subtle_background: pick("#e7ede5", "#dce8fa", "#edddc3", "#e7ede5", "#273442")
    readonly property color selected_background: pick("#dceee8", "#cbdff9", "#e9d5b1", "#dceee8", "#314a60")
    readonly property color surface: pick("#fbfcf9", "#f4f8ff", "#fff8ec", "#fbfcf9", "#1e2833")
    readonly property color text_color: pick("#203c30", "#1e3557", "#49331e", "#000000", "#edf2f7")

    // The same colours under the names the shared controls and grids use.
    readonly property color secondary_text_color: muted_text
    readonly property color accent_color: accent
    readonly property color accent_soft_color: subtle_background
    readonly property color accent_muted_color: selected_background
    readonly property color surface_color: surface
    readonly property color background_color: page_background

    // Fixed colours shared by several controls; they only tell light from dark.
    readonly property color focus_color: dark ? "#8bdcc7" : "#0f7665"
    readonly property color grid_accent: dark ? "#8bdcc7" : "#16715e"
    readonly property color grid_line: dark ? "#526477" : "#b0bfb4"

    // Base text size in logical pixels: 12, 13 and 15 for the steps 1 to 3
    // (the jump from 13 to 15 is intended). Every text adds a fixed offset.
    readonly property real base_size: font_size_step < 3 ? font_size_step + 11 : 2 * font_size_step + 9
    // Size of a text that sets none of its own.
    readonly property real default_text_size: base_size + 1
    // Least height of a form's text field, choice list or button.
    readonly property real control_height: Math.max(40, base_size + 24)
}
