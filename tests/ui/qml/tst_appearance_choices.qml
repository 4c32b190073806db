import QtQuick
import QtTest
import Norva
import NorvaTest

// The appearance choices on their own: the two arrangements, the option
// buttons, and every way of choosing a text size, including the inputs that
// could divide by a zero track or carry a value that is not a number.
Item {
    id: root
    width: 1400
    height: 700

TestCase {
    id: test_case
    name: "AppearanceChoices"
    when: windowShown

    Component {
        id: choices_component
        AppearanceChoices {
            property var picks: []
            height: 480
            function note(pick) {
                picks = picks.concat([pick])
            }
            onTheme_index_edited: value => { note(["theme", value]); theme_index = value }
            onFont_size_step_edited: value => { note(["step", value]); font_size_step = value }
            onTable_density_edited: value => { note(["density", value]); table_density = value }
            onChoice_changed: note(["changed"])
        }
    }

    function init() {
        AppTheme.theme_index = 0
        AppTheme.font_size_step = 2
    }

    function make(width, values) {
        const panel = createTemporaryObject(choices_component, root,
                                            Object.assign({ width: width }, values || {}))
        verify(panel)
        waitForItemPolished(find(panel, "choices_column"))
        return panel
    }

    function find(item, name) {
        return findChild(item, name) || find_visual(item, name)
    }

    function find_visual(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find_visual(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    function slider_of(panel) {
        return findChild(panel, "text_size_slider")
    }

    function test_arrangement_data() {
        return [
            { tag: "750 stacked", width: 750, wide: false, choices: 750 },
            { tag: "751 wide", width: 751, wide: true, choices: 413.05 },
            { tag: "popup 580", width: 580, wide: false, choices: 580 },
        ]
    }

    function test_arrangement(data) {
        const panel = make(data.width)
        compare(panel.choices_width, data.choices)
        compare(findChild(panel, "stacked_caption").item !== null, !data.wide)
        compare(findChild(panel, "stacked_table").item !== null, !data.wide)
        compare(findChild(panel, "side_preview").item !== null, data.wide)
    }

    function test_wide_preview_stays_inside_the_panel_data() {
        return [{ tag: "751", width: 751 }, { tag: "752", width: 752 }, { tag: "900", width: 900 },
                { tag: "1000", width: 1000 }, { tag: "1400", width: 1400 }]
    }

    function test_wide_preview_stays_inside_the_panel(data) {
        const panel = make(data.width)
        const side = findChild(panel, "side_preview")
        verify(side.x + side.width <= panel.width + 1e-9,
               "the preview reaches " + (side.x + side.width) + " in a panel of " + panel.width)
        verify(side.width > 0)
        // Where there is room it keeps its 42 %.
        if (data.width >= 1000)
            compare(side.width, 0.42 * data.width)
    }

    function test_options_show_the_current_value() {
        const panel = make(600, { theme_index: 4, table_density: 7 })
        const themes = [0, 1, 2, 3, 4].map(i => find(panel, "theme_" + i))
        // Each theme reads the same on screen and to a screen reader.
        compare(themes.map(button => button.text), ["Field Atlas", "Slate", "Sand", "Contrast", "Dark"])
        compare(themes.map(button => TestAccess.name(button)), themes.map(button => "Color: " + button.text))
        compare(TestAccess.state(themes[0], "checkable"), "true")
        compare([0, 1, 2, 3, 4].map(i => themes[i].checked), [false, false, false, false, true])
        const spacing = [0, 1, 2].map(i => find(panel, "spacing_" + i))
        compare(TestAccess.name(spacing[0]), "Row spacing: Compact")
        compare(spacing.map(button => button.checked), [false, false, false])
        compare(panel.preview_row_height, 50)

        // A click on the chosen theme still reports a change.
        mouseClick(themes[4])
        compare(panel.picks, [["theme", 4], ["changed"]])
        mouseClick(spacing[1])
        compare(panel.table_density, 1)
        compare(panel.preview_row_height, 42)
    }

    function test_caption_names_the_step_data() {
        return [
            { tag: "1", step: 1, text: "Text size: Small / 1 of 3" },
            { tag: "2", step: 2, text: "Text size: Medium / 2 of 3" },
            { tag: "3", step: 3, text: "Text size: Large / 3 of 3" },
            { tag: "9 shown as 3", step: 9, text: "Text size: Large / 3 of 3" },
        ]
    }

    function test_caption_names_the_step(data) {
        const panel = make(600, { font_size_step: data.step })
        compare(findChild(panel, "text_size_caption").text, data.text)
        compare(TestAccess.value(slider_of(panel)), Math.min(data.step, 3))
    }

    function test_pointer_picks_the_nearest_step_data() {
        // A panel of 544 px: a 500 px track from x = 22.
        return [
            { tag: "far left", x: 0, step: 1 },
            { tag: "just before the first border", x: 146, step: 1 },
            { tag: "the first border", x: 147, step: 2 },
            { tag: "the second border", x: 397, step: 3 },
            { tag: "far right", x: 543, step: 3 },
        ]
    }

    function test_pointer_picks_the_nearest_step(data) {
        const panel = make(544)
        const slider = slider_of(panel)
        mousePress(slider, data.x, 30)
        mouseRelease(slider, data.x, 30)
        compare(panel.picks, [["step", data.step], ["changed"]])
        verify(findChild(slider, "focus_element").activeFocus, "a press focuses the slider")
    }

    function test_dragging_reports_every_move() {
        const panel = make(544)
        const slider = slider_of(panel)
        mousePress(slider, 30, 30)
        mouseMove(slider, 40, 30)
        mouseMove(slider, 300, 30)
        mouseRelease(slider, 300, 30)
        compare(panel.picks.filter(p => p[0] === "changed").length, 3)
        compare(panel.font_size_step, 2)
    }

    function test_keys_step_within_the_range_data() {
        return [
            { tag: "right at 3", step: 3, key: Qt.Key_Right, result: 3 },
            { tag: "up", step: 1, key: Qt.Key_Up, result: 2 },
            { tag: "left at 1", step: 1, key: Qt.Key_Left, result: 1 },
            { tag: "down", step: 3, key: Qt.Key_Down, result: 2 },
            { tag: "home", step: 3, key: Qt.Key_Home, result: 1 },
            { tag: "end", step: 1, key: Qt.Key_End, result: 3 },
        ]
    }

    function test_keys_step_within_the_range(data) {
        const panel = make(600, { font_size_step: data.step })
        findChild(slider_of(panel), "focus_element").forceActiveFocus()
        keyClick(data.key)
        compare(panel.picks, [["step", data.result], ["changed"]])
        keyClick(Qt.Key_A)
        compare(panel.picks.length, 2, "other keys pass by")
    }

    function test_assistive_technology_sets_the_step_data() {
        return [
            { tag: "2.5 rounds up", value: "2.5", picks: [["step", 3], ["changed"]] },
            { tag: "0 clamps to 1", value: "0", picks: [["step", 1], ["changed"]] },
            { tag: "9 clamps to 3", value: 9, picks: [["step", 3], ["changed"]] },
            { tag: "a word", value: "large", picks: [] },
            { tag: "nan", value: "nan", picks: [] },
            { tag: "inf", value: "inf", picks: [] },
            { tag: "not a number", value: NaN, picks: [] },
            { tag: "infinity", value: Infinity, picks: [] },
            { tag: "empty", value: "", picks: [] },
        ]
    }

    function test_assistive_technology_sets_the_step(data) {
        const panel = make(600, { font_size_step: 2 })
        const slider = slider_of(panel)
        verify(TestAccess.set_value(slider, data.value))
        compare(panel.picks, data.picks)
        compare(TestAccess.value(slider), panel.font_size_step, "the value follows the step again")
        verify(isFinite(findChild(slider, "thumb").x))
    }

    function test_assistive_technology_steps() {
        const panel = make(600, { font_size_step: 3 })
        const slider = slider_of(panel)
        compare(TestAccess.name(slider), "Text size control")
        verify(TestAccess.act(slider, "increase"))
        verify(TestAccess.act(slider, "decrease"))
        compare(panel.picks, [["step", 3], ["changed"], ["step", 2], ["changed"]])
    }

    function test_a_slider_without_track_stays_finite_data() {
        return [{ tag: "0", width: 0 }, { tag: "30", width: 30 }, { tag: "44", width: 44 }]
    }

    function test_a_slider_without_track_stays_finite(data) {
        const panel = make(data.width, { font_size_step: 3 })
        const slider = slider_of(panel)
        const thumb = findChild(slider, "thumb")
        verify(isFinite(thumb.x), "thumb at " + thumb.x)
        for (const mark of ["step_mark_1", "step_mark_2", "step_mark_3"])
            verify(isFinite(find(slider, mark).x), mark)
        compare(findChild(slider, "track").width, 0)
        mousePress(slider, 1, 30)
        mouseRelease(slider, 1, 30)
        verify(TestAccess.set_value(slider, "2"))
        const steps = panel.picks.filter(p => p[0] === "step").map(p => p[1])
        verify(steps.every(s => s === 1 || s === 2 || s === 3), "steps " + steps)
    }

    function test_current_step_mark_is_bold() {
        const panel = make(600, { font_size_step: 2 })
        const slider = slider_of(panel)
        const weights = ["step_mark_1", "step_mark_2", "step_mark_3"].map(
            name => find(find(slider, name), "step_label").font.weight)
        compare(weights, [500, 750, 500])
        const sizes = ["step_mark_1", "step_mark_2", "step_mark_3"].map(
            name => find(find(slider, name), "step_label").font.pixelSize)
        compare(sizes, [12, 13, 15])
        compare(find(slider, "step_mark_3").x, 556)
        compare(findChild(slider, "thumb").x, 10 + 278)
    }

    function test_preview_follows_density_and_theme_data() {
        return [{ tag: "stacked", width: 600, slot: "stacked_table" },
                { tag: "wide", width: 1000, slot: "side_preview" }]
    }

    // The sample rows lie under the 36 px header band, as wide as the table.
    function sample_rows_geometry(table) {
        return Array.from(table.children).filter(child => child.objectName === "sample_row")
            .map(row => [row.y, row.width, row.height])
    }

    function test_preview_follows_density_and_theme(data) {
        const panel = make(data.width, { table_density: 0 })
        const table = find_visual(findChild(panel, data.slot).item, "header_band").parent
        compare(table.height, 104)
        compare(sample_rows_geometry(table), [[36, table.width, 34], [70, table.width, 34]])
        panel.table_density = 2
        compare(table.height, 136)
        compare(sample_rows_geometry(table), [[36, table.width, 50], [86, table.width, 50]])
        verify(table.width > 0)
        AppTheme.theme_index = 4
        compare(String(table.color), "#1e2833")
        compare(String(findChild(table, "header_band").color), "#273442")
    }
}
}
