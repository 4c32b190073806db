import QtQuick
import QtTest
import Norva
import NorvaTest

// The Projects and Operations views: their rows, the priority colours, the
// value controls, and that every row can be scrolled to.
TestCase {
    id: test_case
    name: "ValueViews"
    when: windowShown

    WindowFixture { id: fixture; test_case: test_case }

    function init() {
        fixture.reset_state()
    }

    function open_view(page, slot) {
        App.put("current_page", page)
        const window = fixture.open_window(1240, 800)
        const view = findChild(fixture.find(window, slot).item, "content")
        verify(view)
        return view
    }

    function projects(count) {
        const rows = []
        for (let i = 0; i < count; ++i)
            rows.push({ name: "Project " + i, description: "d", start_at: "soon", priority: "P1", launch_at: "later" })
        return rows
    }

    function test_priority_colours_data() {
        return [
            { tag: "P0", priority: "P0", light: "#a33a32", dark: "#ffb4ac" },
            { tag: "P1", priority: "P1", light: "#76501d", dark: "#f4cf8e" },
            { tag: "P2", priority: "P2", light: "#1f5d99", dark: "#1f5d99" },
            { tag: "P3", priority: "P3", light: "#16715e", dark: "#8bdcc7" },
            { tag: "lower-case p0", priority: "p0", light: "#16715e", dark: "#8bdcc7" },
        ]
    }

    function test_priority_colours(data) {
        Settings.put("project_rows", [{ name: "Web", priority: data.priority }])
        const view = open_view(10, "projects_view")
        const cell = findChild(findChild(view, "project_list"), "priority_cell")
        verify(cell)
        compare(cell.text, data.priority)
        compare(String(cell.color), data.light)
        App.theme_index = 4
        compare(String(cell.color), data.dark)
    }

    function test_every_project_can_be_reached() {
        Settings.put("project_rows", projects(40))
        const view = open_view(10, "projects_view")
        const list = findChild(view, "project_list")
        verify(list.contentHeight > list.height, "forty rows do not fit")
        const controls = findChild(view, "priority_controls")
        verify(list.y + list.height <= controls.y, "the rows run under the priority controls")
        list.positionViewAtEnd()
        const last = list.itemAtIndex(39)
        verify(last, "the last project was never built")
        const top = last.mapToItem(list, 0, 0).y
        verify(top >= 0 && top + last.height <= list.height + 0.5, "the last project is out of sight")
    }

    function test_every_operation_can_be_reached() {
        const rows = []
        for (let i = 0; i < 30; ++i)
            rows.push({ publish_at: "Publish in " + i + " days", media: "X", channel: "news" })
        Settings.put("operation_rows", rows)
        const view = open_view(11, "operations_view")
        const list = findChild(view, "operation_list")
        list.positionViewAtEnd()
        verify(list.itemAtIndex(29))
    }

    function test_value_controls_data() {
        return [
            { tag: "priorities", page: 10, slot: "projects_view", controls: "priority_controls",
              values: "priority_options", chosen: "chosen_priority_option", entry: "new_priority_option",
              add: "add_priority_option", remove: "delete_priority_option", choice_x: 120 },
            { tag: "media", page: 11, slot: "operations_view", controls: "media_controls",
              values: "media_options", chosen: "chosen_media_option", entry: "new_media_option",
              add: "add_media_option", remove: "delete_media_option", choice_x: 120 },
        ]
    }

    function values(labels) {
        return labels.map(label => ({ text: label, key: label }))
    }

    function test_value_controls(data) {
        Settings.put(data.values, values(["A", "B", "C"]))
        Settings.put(data.chosen, "A")
        Settings.put(data.entry, " typed ")
        const view = open_view(data.page, data.slot)
        const controls = findChild(view, data.controls)
        compare(controls.y, view.height - 84)
        const choice = findChild(controls, "value_choice")
        compare(choice.mapToItem(view, 0, 0).x, data.choice_x)
        compare(choice.currentText, "A")
        choice.activated(2)
        compare(Settings[data.chosen], "C", "a pick is kept by its label")
        compare(choice.currentText, "C")
        mouseClick(findChild(controls, "add_value"))
        mouseClick(findChild(controls, "remove_value"))
        compare(Settings.calls, [[data.add], [data.remove]], "each takes the field and the choice it owns")
        compare(findChild(controls, "value_field").text, " typed ")
        Settings.put(data.entry, "")
        compare(findChild(controls, "value_field").text, "")
        // The caption ends before the drop-down and above the hint, whatever the text size,
        // and is shown whole.
        const caption = findChild(controls, "caption")
        const hint = findChild(controls, "hint")
        for (const step of [1, 2, 3]) {
            App.font_size_step = step
            verify(caption.mapToItem(view, caption.width, 0).x <= data.choice_x)
            verify(!caption.truncated, "the caption is cut at text size " + step)
            verify(caption.y + caption.height <= hint.y, "the caption runs into the hint")
        }
    }

    // While the chosen value is not listed the box says so, and Remove, which
    // would act on a value the box does not show, waits for a choice.
    function test_remove_waits_for_a_listed_choice(data) {
        Settings.put(data.values, values(["A", "B"]))
        Settings.put(data.chosen, "gone")
        const view = open_view(data.page, data.slot)
        const controls = findChild(view, data.controls)
        const choice = findChild(controls, "value_choice")
        const remove = findChild(controls, "remove_value")
        compare(choice.shown_text, "Choose…")
        verify(!choice.contentItem.truncated, "the box says so in full")
        verify(!remove.enabled)
        mouseClick(remove)
        compare(Settings.calls, [])
        choice.activated(1)
        compare(Settings[data.chosen], "B")
        verify(remove.enabled)
    }

    function test_remove_waits_for_a_listed_choice_data() {
        return test_value_controls_data()
    }

    // A start text wider than its column is elided, not run into the
    // priority beside it.
    function test_a_long_value_ends_within_its_column() {
        Settings.put("project_rows", [{ name: "Web", description: "d",
            start_at: "Started 266 days ago", priority: "P1", launch_at: "later" }])
        App.font_size_step = 3
        const view = open_view(10, "projects_view")
        const priority = findChild(findChild(view, "project_list"), "priority_cell")
        const start = Array.from(priority.parent.children).find(child => child.text === "Started 266 days ago")
        verify(start)
        verify(start.truncated)
        verify(start.x + start.contentWidth <= priority.x)
    }
}
