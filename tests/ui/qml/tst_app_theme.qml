import QtQuick
import QtTest
import Norva

// The theme record's colour table and base text size.
TestCase {
    name: "AppTheme"

    readonly property var colour_names: ["border_color", "page_background", "header_background",
        "muted_text", "accent", "subtle_background", "selected_background", "surface", "text_color"]

    function cleanup() {
        AppTheme.theme_index = 0
        AppTheme.font_size_step = 2
    }

    function test_colours_data() {
        return [
            { tag: "0 Field Atlas", index: 0, dark: false, colours: ["#aebfb1", "#eef1eb", "#183c32",
                "#52645b", "#245947", "#e7ede5", "#dceee8", "#fbfcf9", "#203c30"] },
            { tag: "1 Slate", index: 1, dark: false, colours: ["#aebfb1", "#e5edf8", "#203f71",
                "#485d79", "#285a98", "#dce8fa", "#cbdff9", "#f4f8ff", "#1e3557"] },
            { tag: "2 Sand", index: 2, dark: false, colours: ["#aebfb1", "#f2e7d5", "#634426",
                "#6c563e", "#705027", "#edddc3", "#e9d5b1", "#fff8ec", "#49331e"] },
            { tag: "3 Contrast", index: 3, dark: false, colours: ["#52645b", "#ffffff", "#000000",
                "#52645b", "#000000", "#e7ede5", "#dceee8", "#fbfcf9", "#000000"] },
            { tag: "4 Dark", index: 4, dark: true, colours: ["#65798e", "#141b23", "#101720",
                "#bbc9d7", "#a5d9ca", "#273442", "#314a60", "#1e2833", "#edf2f7"] },
            // Values outside the five themes fall back to Field Atlas.
            { tag: "5 unknown", index: 5, dark: false, colours: ["#aebfb1", "#eef1eb", "#183c32",
                "#52645b", "#245947", "#e7ede5", "#dceee8", "#fbfcf9", "#203c30"] },
            { tag: "-1 unknown", index: -1, dark: false, colours: ["#aebfb1", "#eef1eb", "#183c32",
                "#52645b", "#245947", "#e7ede5", "#dceee8", "#fbfcf9", "#203c30"] },
        ]
    }

    function test_colours(data) {
        AppTheme.theme_index = data.index
        for (let i = 0; i < colour_names.length; ++i)
            compare(String(AppTheme[colour_names[i]]), data.colours[i], colour_names[i])
        compare(AppTheme.dark, data.dark)
        // The controls' names for the same colours follow the same theme.
        compare(String(AppTheme.secondary_text_color), data.colours[3])
        compare(String(AppTheme.accent_color), data.colours[4])
        compare(String(AppTheme.background_color), data.colours[1])
        compare(String(AppTheme.focus_color), data.dark ? "#8bdcc7" : "#0f7665")
    }

    function test_base_size_data() {
        return [
            { tag: "step 1", step: 1, base: 12 },
            { tag: "step 2", step: 2, base: 13 },
            { tag: "step 3 jumps to 15", step: 3, base: 15 },
        ]
    }

    function test_base_size(data) {
        AppTheme.font_size_step = data.step
        compare(AppTheme.base_size, data.base)
        compare(AppTheme.default_text_size, data.base + 1)
    }

    function test_defaults() {
        compare(AppTheme.theme_index, 0)
        compare(AppTheme.font_size_step, 2)
        compare(AppTheme.base_size, 13)
        compare(String(AppTheme.page_background), "#eef1eb")
        compare(String(AppTheme.text_color), "#203c30")
    }
}
