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
            height: 1000
            window_width: 1280
        }
    }

    // As wide as the editor is in a 1240 x 800 window.
    Component {
        id: narrow_editor_component
        WorkItemEditor {
            width: 1032
            height: 588
            window_width: 1240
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

    // As wide as the editor is in a 1000 x 640 window, tall enough for every control.
    Component {
        id: small_window_editor_component
        WorkItemEditor {
            width: 792
            height: 1000
            window_width: 1000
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
    ActionSpy { id: remove_spy; area: Work; action: "remove_work_scope_entry" }
    ActionSpy { id: linked_spy; area: Work; action: "toggle_work_linked_choice" }

    WindowFixture { id: fixture; test_case: test_case }

    TestCase {
        id: test_case
        name: "WorkImpact"
        when: windowShown

        function init() {
            fixture.reset_state()
            for (const spy of [ignore_spy, add_spy, add_all_spy, reset_spy, depth_spy, filter_spy,
                               step_spy, toggle_spy, remove_spy, linked_spy])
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
            cards.sort((a, b) => a.y - b.y)
            return cards
        }

        function left_of(item) {
            return item.mapToItem(root, 0, 0).x
        }
        function right_of(item) {
            return item.mapToItem(root, item.width, 0).x
        }
        function top_of(item) {
            return item.mapToItem(root, 0, 0).y
        }
        function bottom_of(item) {
            return item.mapToItem(root, 0, item.height).y
        }

        // The review's tools and the owner and date fields stay inside the editor's right
        // column (the title field's span), and the tools clear the section label.
        function test_the_right_column_fits_its_controls_data() {
            return [
                { tag: "1000 px window", component: small_window_editor_component },
                { tag: "1240 px window", component: narrow_editor_component },
                { tag: "1280 px window", component: editor_component }
            ]
        }
        function test_the_right_column_fits_its_controls(data) {
            for (const step of [2, 3]) {
                AppTheme.font_size_step = step
                const editor = make_editor(data.component)
                waitForRendering(editor)
                const column = findChild(editor, "work_title_field")
                const label = findChild(editor, "impact_section_label")
                const strip = findChild(editor, "impact_suggestion_strip")
                for (const name of ["impact_filter_button", "impact_depth_button", "add_shown_button",
                                    "work_owner_field", "work_due_field", "work_start_field"]) {
                    const item = findChild(editor, name)
                    verify(item, name)
                    const at = name + " at text size " + step
                    verify(left_of(item) >= left_of(column) - 0.5, at + " passes the column's left edge")
                    verify(right_of(item) <= right_of(column) + 1, at + " passes the column's right edge")
                    if (name.startsWith("work_"))
                        continue
                    verify(right_of(label) <= left_of(item) || bottom_of(label) <= top_of(item),
                           at + " overlaps the section label")
                    verify(bottom_of(item) <= top_of(strip), at + " runs into the suggestions")
                }
            }
        }

        function test_ignore_and_add_send_the_cards_resource() {
            const editor = make_editor()
            const cards = cards_of(editor)
            compare(cards.length, 2)
            // By mouse and by assistive technology alike.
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
            compare(filter_spy.signalArguments, [[6]], "Businesses come after Servers")
            Work.put("impact_filter", 1)
            findChild(editor, "impact_suggestion_strip").forceLayout()
            compare(cards_of(editor).map(c => c.shown), [false, true])
            compare(cards_of(editor)[0].height, 0, "a hidden card takes no room in the list")
            verify(cards_of(editor)[1].y <= 2, "the shown card stands at the top")
        }

        // The kind filter names each kind the review can suggest, businesses
        // included, steps on to the next and comes round to "All types"; a
        // stored value past the choices reads as the last of them.
        function test_the_kind_filter_steps_through_every_kind_data() {
            return [
                { tag: "all", filter: 0, text: "All types", next: 1 },
                { tag: "servers", filter: 5, text: "Servers", next: 6 },
                { tag: "businesses", filter: 6, text: "Businesses", next: 0 },
                { tag: "past the choices", filter: 9, text: "Businesses", next: 0 },
                { tag: "below the choices", filter: -3, text: "All types", next: 1 },
            ]
        }
        function test_the_kind_filter_steps_through_every_kind(data) {
            Work.put("impact_suggestions", [
                { kind_label: "Business", label: "Acme", reason: "within 1 relationship hop",
                  asset_id: 41, resource_type: "business" },
                { kind_label: "Server", label: "web-01", reason: "within 1 relationship hop",
                  asset_id: 42, resource_type: "server" }])
            Work.put("impact_filter", data.filter)
            const editor = make_editor()
            const filter = findChild(editor, "impact_filter_button")
            compare(filter.text, data.text)
            mouseClick(filter)
            compare(filter_spy.signalArguments, [[data.next]])
            if (data.filter === 6) {
                findChild(editor, "impact_suggestion_strip").forceLayout()
                compare(cards_of(editor).map(c => c.shown), [true, false],
                        "only the business shows under Businesses")
            }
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
            const panel = findChild(editor, "work_editor_panel")
            verify(panel.height > 744, "the review below the scope lists")
            compare(scroller.contentHeight, panel.height)
            scroller.contentY = scroller.contentHeight - scroller.height
            compare(Work.work_editor_scroll_y, panel.height - 588)
            const strip = findChild(editor, "impact_suggestion_strip")
            const bottom = strip.mapToItem(editor, 0, strip.height).y
            verify(bottom <= editor.height, "the strip ends at " + bottom)
        }

        // At 1240 x 800 every suggestion stands in the list, one under the other and as
        // wide as it, and the panel grows to hold them all: nothing is cut or needs
        // scrolling sideways.
        function test_every_suggestion_is_in_the_list_at_1240() {
            const many = []
            for (let i = 0; i < 7; ++i)
                many.push({ kind_label: "Service", label: "service " + i,
                            reason: "hosted on web-01", asset_id: 100 + i, resource_type: "service" })
            Work.put("impact_suggestions", many)
            const editor = make_editor(narrow_editor_component)
            const strip = findChild(editor, "impact_suggestion_strip")
            const cards = cards_of(editor)
            compare(cards.length, 7)
            for (let i = 0; i < cards.length; ++i) {
                compare(cards[i].x, 0)
                compare(cards[i].width, strip.width)
                if (i > 0)
                    verify(cards[i].y >= cards[i - 1].y + cards[i - 1].height, "card " + i)
            }
            compare(strip.height, strip.contentHeight)
            const panel = findChild(editor, "work_editor_panel")
            verify(strip.mapToItem(panel, 0, strip.height).y <= panel.height)
            compare(findChild(editor, "work_editor_scroller").contentWidth,
                    findChild(editor, "work_editor_scroller").width)
        }

        // The counts are said in full: the lines wrap within the card instead of ending
        // in an ellipsis ("3 servi…").
        function test_the_count_lines_wrap_whole_at_1240() {
            Work.put("impact_total_count", 12)
            Work.put("impact_service_count", 3)
            Work.put("impact_domain_count", 4)
            Work.put("impact_business_count", 1)
            Work.put("work_service_count", 2)
            Work.put("work_domain_count", 1)
            Work.put("work_business_count", 1)
            Work.put("work_server_count", 1)
            const editor = make_editor(narrow_editor_component)
            const summary = findChild(editor, "impact_summary")
            compare(summary.text, "Potential impact: 12 · 4 domains · 0 certificates · 0 websites"
                                  + " · 3 services · 0 servers · 1 businesses")
            verify(!summary.truncated)
            const card = findChild(editor, "work_details_card")
            verify(summary.x + summary.width <= card.x + card.width)
            const filter = findChild(editor, "impact_filter_button")
            verify(filter.y >= summary.y + summary.height, "the buttons stand below the summary")
            const scope = findChild(editor, "scope_summary")
            compare(scope.text.replace(/\u00a0/g, " "),
                    "Scope: 0 projects · 1 server · 2 services · 1 domain · 1 business"
                    + " · 0 project assets")
            verify(!scope.truncated)
            verify(scope.y + scope.height <= findChild(editor, "project_scope_list").y - 18)
        }

        // Wherever the scope line wraps, the next line starts with a count: "1" and
        // "business" never stand on two lines, nor a dot at a line's start.
        function test_the_scope_line_wraps_between_counts() {
            Work.put("work_project_count", 12)
            Work.put("work_server_count", 1)
            Work.put("work_service_count", 2)
            Work.put("work_domain_count", 1)
            Work.put("work_business_count", 1)
            Work.put("work_asset_count", 1)
            const editor = make_editor(narrow_editor_component)
            const scope = findChild(editor, "scope_summary")
            let wrapped = 0
            for (const step of [0, 2, 3]) {
                AppTheme.font_size_step = step
                for (let width = 160; width <= 520; width += 6) {
                    scope.width = width
                    if (scope.lineCount < 2)
                        continue
                    ++wrapped
                    // Text has no positionAt: the line's text, font and width laid out again by
                    // an editor, which wraps as the line does, says where the second line starts.
                    const probe = createTemporaryQmlObject("import QtQuick; TextEdit { textFormat: TextEdit.PlainText; wrapMode: TextEdit.WordWrap }", root)
                    probe.font = scope.font
                    probe.width = scope.width
                    probe.text = scope.text
                    // The line shows two lines at most; the editor goes on.
                    compare(Math.min(probe.lineCount, 2), scope.lineCount)
                    const second_line = probe.positionAt(1, probe.height / probe.lineCount * 1.5)
                    const rest = scope.text.substring(second_line)
                    verify(/^\d/.test(rest), "step " + step + ", " + width + " px: the second line reads \""
                           + rest.replace(/\u00a0/g, " ") + "\"")
                }
            }
            verify(wrapped > 10, "the line wraps at some of the widths")
            AppTheme.font_size_step = 0
        }

        // Every resource in the scope is listed by kind, each with its Remove; the list of
        // services, domains and businesses chooses by type and id.
        function test_the_scope_lists_every_resource_and_each_is_removable() {
            Work.put("work_scope_entries", [
                { kind_label: "Server", label: "web-01 · 10.0.0.11", kind: "server", id: 4, key: 20 },
                { kind_label: "Service", label: "Orders DB", kind: "service", id: 7, key: 36 },
                { kind_label: "Business", label: "Webshop", kind: "business", id: 2, key: 13 }])
            Work.put("work_linked_choices", [
                { label: "Domain · shop.example.com", name: "shop.example.com", origin: "",
                  type: "domain", id: 9, key: 28, selected: false }])
            const editor = make_editor()
            const list = findChild(editor, "scope_entry_list")
            compare(list.count, 3)
            const rows = Array.from(list.contentItem.children).filter(c => c.kind !== undefined)
            rows.sort((a, b) => a.y - b.y)
            compare(rows.map(r => findChild(r, "scope_entry_kind").text + " " +
                                   findChild(r, "scope_entry_label").text),
                    ["Server web-01 · 10.0.0.11", "Service Orders DB", "Business Webshop"])
            mouseClick(findChild(rows[1], "scope_entry_remove"))
            verify(TestAccess.press(findChild(rows[2], "scope_entry_remove")))
            compare(remove_spy.signalArguments, [["service", 7], ["business", 2]])
            compare(TestAccess.name(findChild(rows[0], "scope_entry_remove")),
                    "Remove web-01 · 10.0.0.11 from the scope")

            const linked = findChild(editor, "linked_scope_list")
            const choice = Array.from(linked.contentItem.children).find(c => c.checked !== undefined)
            mouseClick(choice)
            compare(linked_spy.signalArguments, [["domain", 9, true]])
        }
    }
}
