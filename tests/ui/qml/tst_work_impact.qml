import QtQuick
import QtTest
import Norva
import NorvaTest

// The work editor's impact review: each suggestion's "Ignore" and "Add",
// "Add all" / "Add shown", "Reset ignored", the depth toggle and kind filter,
// the next-step button, and the scope rows as check boxes.
Item {
    id: root
    width: 1280
    height: 800

    Item {
        id: host
        width: root.width
        height: root.height
    }

    // Tall enough for the whole panel, so every control is in sight.
    Component {
        id: editor_component
        WorkItemEditor {
            width: 1072
            height: 744
            window_width: 1280
        }
    }

    // As low as the editor is in a 1280 x 800 window.
    Component {
        id: low_editor_component
        WorkItemEditor {
            width: 1072
            height: 588
            window_width: 1280
        }
    }

    ActionSpy { id: ignore_spy; area: Work; action: "ignore_impact" }
    ActionSpy { id: add_spy; area: Work; action: "add_impact_to_scope" }
    ActionSpy { id: add_all_spy; area: Work; action: "add_scope_items" }
    ActionSpy { id: reset_spy; area: Work; action: "restore_ignored_impacts" }
    ActionSpy { id: depth_spy; area: Work; action: "choose_impact_depth" }
    ActionSpy { id: filter_spy; area: Work; action: "choose_impact_filter" }
    ActionSpy { id: step_spy; area: Work; action: "show_impact_suggestions" }
    ActionSpy { id: toggle_spy; area: Work; action: "toggle_work_asset_choice" }

    WindowFixture { id: fixture; test_case: test_case }

    TestCase {
        id: test_case
        name: "WorkImpact"
        when: windowShown

        function init() {
            fixture.reset_state()
            for (const spy of [ignore_spy, add_spy, add_all_spy, reset_spy, depth_spy, filter_spy,
                               step_spy, toggle_spy])
                spy.clear()
            Work.put("work_id", 3)
            Work.put("impact_suggestions", [
                { kind_label: "Certificate", label: "Shop · tls (certificate)",
                  reason: "within 2 relationship hops", asset_id: 31 },
                { kind_label: "Domain", label: "Shop · example.com (domain)",
                  reason: "within 1 relationship hop", asset_id: 32 }])
            Work.put("impact_total_count", 2)
            Work.put("impact_shown_count", 2)
        }

        function make_editor(component) {
            const editor = createTemporaryObject(component || editor_component, host)
            verify(editor)
            return editor
        }

        function cards_of(editor) {
            const strip = findChild(editor, "impact_suggestion_strip")
            const cards = []
            for (const child of Array.from(strip.contentItem.children))
                if (child.asset_id !== undefined)
                    cards.push(child)
            cards.sort((a, b) => a.x - b.x)
            return cards
        }

        function test_ignore_and_add_send_the_cards_resource() {
            const editor = make_editor()
            const cards = cards_of(editor)
            compare(cards.length, 2)
            // The second card lies partly beyond the strip's edge: assistive technology
            // reaches it all the same.
            mouseClick(findChild(cards[0], "ignore_button"))
            verify(TestAccess.press(findChild(cards[1], "ignore_button")))
            compare(ignore_spy.signalArguments, [[31], [32]])
            mouseClick(findChild(cards[0], "add_button"))
            verify(TestAccess.press(findChild(cards[1], "add_button")))
            compare(add_spy.signalArguments, [[31], [32]])
            compare(TestAccess.name(findChild(cards[1], "suggestion_reason")), "within 1 relationship hop")
        }

        function test_add_all_says_what_it_adds() {
            const editor = make_editor()
            const slot = findChild(editor, "add_shown_slot")
            compare(slot.item.text, "Add all")
            Work.put("impact_list_truncated", true)
            compare(slot.item.text, "Add shown")
            verify(TestAccess.press(slot.item))
            mouseClick(slot.item)
            compare(add_all_spy.count, 2)
            Work.put("impact_suggestions", [])
            compare(slot.item, null)
            compare(findChild(editor, "impact_section_label").text, "No inferred neighbors")
        }

        function test_reset_ignored_comes_and_goes_with_the_count() {
            const editor = make_editor()
            const slot = findChild(editor, "reset_ignored_slot")
            compare(slot.item, null)
            Work.put("ignored_impact_count", 4)
            compare(slot.item.text, "Reset ignored 4")
            mouseClick(slot.item)
            verify(TestAccess.press(slot.item))
            compare(reset_spy.count, 2)
            Work.put("ignored_impact_count", 0)
            compare(slot.item, null)
        }

        function test_depth_and_filter_ask_the_area() {
            const editor = make_editor()
            const depth = findChild(editor, "impact_depth_button")
            compare(depth.text, "Depth 1")
            mouseClick(depth)
            compare(depth_spy.signalArguments, [[2]])
            compare(depth.text, "Depth 1", "shown once the area has it")
            Work.put("impact_depth", 2)
            compare(depth.text, "Depth 2")
            verify(TestAccess.press(depth))
            compare(depth_spy.signalArguments[1], [1])

            const filter = findChild(editor, "impact_filter_button")
            compare(filter.text, "All types")
            Work.put("impact_filter", 5)
            compare(filter.text, "Servers")
            mouseClick(filter)
            compare(filter_spy.signalArguments, [[0]])
            Work.put("impact_filter", 1)
            compare(cards_of(editor).map(c => c.shown), [false, true], "a hidden card keeps its slot")
            compare(cards_of(editor)[1].x, 392)
        }

        // At 1280 px the label has 119 px before the kind filter button: each of
        // its texts ends there, and a screen reader reads the whole of it.
        function test_section_label_stops_before_the_filter_button_data() {
            return [
                { tag: "none", rows: 0, truncated: false, text: "No inferred neighbors" },
                { tag: "all", rows: 2, truncated: false, text: "POTENTIAL IMPACT · REVIEW BEFORE READY" },
                { tag: "truncated", rows: 2, truncated: true,
                  text: "POTENTIAL IMPACT · SHOWING UP TO 50 · REVIEW BEFORE READY" },
            ]
        }

        function test_section_label_stops_before_the_filter_button(data) {
            if (data.rows === 0)
                Work.put("impact_suggestions", [])
            Work.put("impact_list_truncated", data.truncated)
            const editor = make_editor()
            const label = findChild(editor, "impact_section_label")
            const filter = findChild(editor, "impact_filter_button")
            compare(label.text, data.text)
            compare(TestAccess.name(label), data.text)
            verify(label.x + label.width <= filter.x - 8,
                   "the label ends at " + (label.x + label.width) + ", the button starts at " + filter.x)
            verify(label.truncated, "the label is cut with an ellipsis")
        }

        function test_next_step_button() {
            const editor = make_editor()
            const slot = findChild(editor, "next_step_slot")
            compare(slot.item.text, "Review scope")
            mouseClick(slot.item)
            compare(step_spy.signalArguments, [[1]])
            verify(TestAccess.press(slot.item))
            compare(step_spy.signalArguments, [[1], [1]])
            Work.put("work_next_step", 3)
            Work.put("work_next_step_label", "Add owner")
            mouseClick(slot.item)
            verify(findChild(editor, "work_owner_field").activeFocus)
            compare(step_spy.count, 2)
            Work.put("work_next_step", 0)
            compare(slot.item, null)
        }

        function test_scope_rows_are_check_boxes() {
            Work.put("work_asset_choices", [
                { id: 8, label: "Shop · tls (certificate)", origin: "manual", selected: true },
                { id: 9, label: "Shop · www (website)", origin: "", selected: false },
                { id: 10, label: "Shop · api (service)", origin: "direct", selected: true }])
            const editor = make_editor()
            const strip = findChild(editor, "resource_scope_strip")
            const rows = Array.from(strip.contentItem.children).filter(c => c.checked !== undefined)
            rows.sort((a, b) => a.x - b.x)
            verify(rows.length >= 2)
            compare(TestAccess.name(rows[0]), "[Manual] Shop · tls (certificate)")
            compare(TestAccess.state(rows[0], "checked"), "true")
            compare(TestAccess.name(rows[1]), "Shop · www (website)")
            compare(TestAccess.state(rows[1], "checked"), "false")
            verify(TestAccess.press(rows[1]))
            mouseClick(rows[0])
            compare(toggle_spy.signalArguments, [[9, true], [8, false]])
            strip.positionViewAtEnd()
            const last = Array.from(strip.contentItem.children).filter(c => c.checked !== undefined)
                .sort((a, b) => b.x - a.x)[0]
            compare(TestAccess.name(last), "[Direct] Shop · api (service)")
            compare(TestAccess.state(last, "checked"), "true")
        }

        function test_editor_fields_have_names() {
            const editor = make_editor()
            for (const [name, label] of [["work_title_field", "Title"], ["work_owner_field", "Owner"],
                                          ["work_due_field", "Due date"], ["work_start_field", "Start date"],
                                          ["work_priority_field", "Priority"], ["work_notes_field", "Notes"],
                                          ["work_kind_box", "Type"], ["work_status_box", "Status"]])
                compare(TestAccess.name(findChild(editor, name)), label, name)
        }

        // In a 1280 x 800 window the resources lie below the fold: Tab from the
        // last project row reaches each resource cell, and the editor (and the
        // strip, for the cells past its right edge) scrolls it into sight.
        function test_tab_scrolls_the_resources_into_sight() {
            Work.put("work_project_choices", [{ id: 1, label: "Shop", selected: false }])
            const resources = []
            for (let i = 1; i <= 5; ++i)
                resources.push({ id: 10 + i, label: "Shop · r" + i + " (website)", origin: "", selected: false })
            Work.put("work_asset_choices", resources)
            const editor = make_editor(low_editor_component)
            const scroller = findChild(editor, "work_editor_scroller")
            verify(findChild(editor, "work_editor_scroll_bar").visible)
            const strip = findChild(editor, "resource_scope_strip")
            compare(scroller.contentY, 0)
            verify(strip.mapToItem(editor, 0, strip.height).y > editor.height, "below the fold")

            const project = Array.from(findChild(editor, "project_scope_list").contentItem.children)
                .find(c => c.checked !== undefined)
            project.forceActiveFocus()
            // The strip holds more than it shows, so its search field comes first.
            keyClick(Qt.Key_Tab)
            compare(TestAccess.name(editor.Window.activeFocusItem), "Search resources")
            for (let i = 1; i <= 5; ++i) {
                keyClick(Qt.Key_Tab)
                const cell = editor.Window.activeFocusItem
                compare(TestAccess.name(cell), "Shop · r" + i + " (website)")
                const top_left = cell.mapToItem(editor, 0, 0)
                verify(top_left.y >= 0 && top_left.y + cell.height <= editor.height,
                       "cell " + i + " in sight vertically at " + top_left.y)
                const in_strip = cell.mapToItem(strip, 0, 0)
                verify(in_strip.x >= 0 && in_strip.x + cell.width <= strip.width,
                       "cell " + i + " in sight in the strip at " + in_strip.x)
            }
            verify(strip.contentX > 0, "the strip scrolled to the last cell")
            compare(Work.work_editor_scroll_y, scroller.contentY)
            keyClick(Qt.Key_Space)
            compare(toggle_spy.signalArguments, [[15, true]])

            // Back up: Shift+Tab over the cells and the search field to the project row
            // brings the editor back up to it.
            for (let i = 0; i < 6; ++i)
                keyClick(Qt.Key_Backtab)
            verify(project.activeFocus)
            compare(strip.contentX, 0)
            verify(project.mapToItem(editor, 0, 0).y >= 0)
        }

        function test_a_tall_editor_shows_no_scroll_bar() {
            const editor = make_editor()
            verify(!findChild(editor, "work_editor_scroll_bar").visible)
        }

        // The panel is taller than a small editor: it scrolls, so the last row stays reachable.
        function test_a_low_editor_scrolls_to_every_control() {
            const editor = make_editor(low_editor_component)
            const scroller = findChild(editor, "work_editor_scroller")
            compare(scroller.contentHeight, 744)
            scroller.contentY = scroller.contentHeight - scroller.height
            compare(Work.work_editor_scroll_y, 744 - 588)
            const strip = findChild(editor, "impact_suggestion_strip")
            const bottom = strip.mapToItem(editor, 0, strip.height).y
            verify(bottom <= editor.height, "the strip ends at " + bottom)
        }
    }
}
