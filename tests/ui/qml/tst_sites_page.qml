import QtQuick
import QtQuick.Controls
import QtTest
import Norva
import NorvaTest

// The Sites page as a whole: where it stands beside the editor, the toolbar's
// texts and requests, the header that sorts and resizes and moves with the
// rows, the rows' cells and actions, and the empty state.
Item {
    id: root
    width: 1240
    height: 800

    Item {
        id: host
        width: root.width
        height: root.height
    }

    Component {
        id: page_component
        SitesPage {}
    }

    ActionSpy { id: search_spy; area: Sites; action: "site_search_changed" }
    ActionSpy { id: sort_spy; area: Sites; action: "sort_site_grid" }
    ActionSpy { id: resize_spy; area: Sites; action: "resize_site_column" }
    ActionSpy { id: hidden_spy; area: Sites; action: "choose_hidden_sites" }
    ActionSpy { id: new_site_spy; area: Sites; action: "new_site" }
    ActionSpy { id: fit_spy; area: Sites; action: "fit_site_columns" }
    ActionSpy { id: copy_spy; area: Clipboard; action: "copy_text" }
    ActionSpy { id: cell_spy; area: Sites; action: "open_site_cell_editor" }
    ActionSpy { id: restore_spy; area: Sites; action: "restore_site" }
    ActionSpy { id: edit_spy; area: Sites; action: "edit_site" }
    ActionSpy { id: preference_spy; area: Settings; action: "set_fit_columns_on_open" }

    WindowFixture { id: fixture; test_case: test_case }

    TestCase {
        id: test_case
        name: "SitesPage"
        when: windowShown

        // The arguments of one recorded call, as an array.
        function args(spy, call) {
            return Array.from(spy.signalArguments[call] || [])
        }

        function init() {
            fixture.reset_state()
            for (const spy of [search_spy, sort_spy, resize_spy, hidden_spy, new_site_spy, fit_spy,
                               copy_spy, cell_spy, restore_spy, preference_spy, edit_spy])
                spy.clear()
            App.put("current_page", 1)
            Sites.put("site_rows", [])
        }

        function make_page() {
            const page = createTemporaryObject(page_component, host)
            verify(page)
            return page
        }

        function sites(count) {
            const rows = []
            for (let i = 1; i <= count; ++i)
                rows.push({ id: i, name: "Portal " + i, url: "https://p" + i + ".example",
                            environment: "Production", status: "Active", purpose: "",
                            tags: "docs, ops" })
            return rows
        }

        function fill(rows) {
            Sites.put("site_rows", rows)
            Sites.put("listed_site_count", rows.length)
        }

        function first_row(page) {
            const view = findChild(page, "sites_grid_body")
            tryVerify(() => view.itemAtIndex(0) !== null)
            return view.itemAtIndex(0)
        }

        function geometry(item) {
            return [item.x, item.y, item.width, item.height]
        }

        // The page's own outcomes (an import, a cell save) show below the
        // grid while the site editor, which says them itself, is closed.
        function test_the_status_line_shows_while_the_editor_is_closed() {
            App.put("status_text", "Imported 2 sites")
            App.put("status_is_error", false)
            Sites.show_site_editor = false
            const page = make_page()
            const line = findChild(page, "status_line")
            compare([line.y, line.width, line.height], [page.height, page.width, 24])
            const text = findChild(line, "status_line_text").item
            verify(text)
            compare(text.text, "Imported 2 sites")
            Sites.show_site_editor = true
            compare(findChild(line, "status_line_text").item, null)
        }

        function test_frame_data() {
            return [
                { tag: "editor closed", editor: false, width: 1032 },
                { tag: "editor open", editor: true, width: 672 },
            ]
        }

        function test_frame(data) {
            Sites.show_site_editor = data.editor
            const page = make_page()
            compare(geometry(page), [184, 80, data.width, 696])
            compare(geometry(findChild(page, "sites_table_panel")), [0, 162, data.width, 534])
            compare(geometry(findChild(page, "header_strip")), [1, 1, data.width - 2, 35])
            compare(geometry(findChild(page, "sites_grid_body")), [1, 36, data.width - 2, 497])
            compare(findChild(page, "new_site_button").x, data.width - 254)
            compare(findChild(page, "hidden_sites_button").x, data.width - 132)
            compare(geometry(findChild(page, "search_field")), [0, 110, data.width, 38])
            compare(findChild(page, "search_field").placeholderText, "⌕  Search every field")
        }

        function test_title_and_switch_data() {
            return [
                { tag: "active, step 1", hidden: false, step: 1, title: "Sites", size: 25, button: "Hidden (3)" },
                { tag: "active, step 2", hidden: false, step: 2, title: "Sites", size: 28, button: "Hidden (3)" },
                { tag: "hidden, step 3", hidden: true, step: 3, title: "Hidden sites", size: 30, button: "Back to active" },
            ]
        }

        function test_title_and_switch(data) {
            AppTheme.font_size_step = data.step
            Sites.put("show_hidden_sites", data.hidden)
            Sites.put("hidden_site_count", 3)
            const page = make_page()
            const title = findChild(page, "sites_page_title")
            compare([title.text, title.font.pixelSize], [data.title, data.size])
            const button = findChild(page, "hidden_sites_button")
            compare(button.text, data.button)
            mouseClick(button)
            compare(args(hidden_spy, 0), [!data.hidden])
        }

        function test_toolbar_requests() {
            const page = make_page()
            mouseClick(findChild(page, "new_site_button"))
            compare(new_site_spy.count, 1)

            mouseClick(findChild(page, "fit_columns_button"))
            compare(fit_spy.count, 1)

            mouseClick(findChild(page, "import_button"))
            compare(Import.calls, [["open_import_dialog", true]])
        }

        function test_auto_fit_saves_both_preferences_and_fits_when_ticked() {
            App.fit_columns_on_open = true
            const page = make_page()
            const box = findChild(page, "auto_fit_check")
            mouseClick(box)
            compare(App.site_fit_columns_on_open, true)
            compare(args(preference_spy, 0), [true, true])
            compare(fit_spy.count, 1)
            Sites.site_grid_scroll_x = -10
            mouseClick(box)
            compare(App.site_fit_columns_on_open, false)
            compare(args(preference_spy, 1), [true, false])
            compare(fit_spy.count, 1)
            compare(Sites.site_grid_scroll_x, -10)
        }

        function test_every_keystroke_searches_with_the_whole_text() {
            const page = make_page()
            const field = findChild(page, "search_field")
            field.forceActiveFocus()
            keyClick(Qt.Key_W)
            keyClick(Qt.Key_E)
            keyClick(Qt.Key_Backspace)
            keyClick(Qt.Key_Backspace)
            compare(search_spy.count, 4)
            compare(search_spy.signalArguments.map(call => Array.from(call)[0]), ["w", "we", "w", ""])
        }

        function test_search_text_survives_the_page() {
            Sites.put("site_search_text", "wiki")
            const page = make_page()
            compare(findChild(page, "search_field").text, "wiki")
        }

        function test_header_titles_marks_and_requests() {
            Sites.put("site_sort", 0)
            const page = make_page()
            const names = ["name_header", "url_header", "environment_header", "status_header",
                           "purpose_header", "tags_header"]
            const titles = names.map(name => findChild(page, name).title)
            compare(titles, ["NAME", "URL", "ENVIRONMENT", "STATUS", "PURPOSE", "TAGS"])
            compare(findChild(page, "name_header").sort_mark_text, "↑")
            compare(findChild(page, "status_header").accessible_label, "STATUS, not sorted")
            compare(findChild(page, "actions_header").sortable, false)
            // The columns are wider than the grid: ACTIONS is pinned at its right edge, above
            // the rows' actions.
            const body = findChild(page, "sites_grid_body")
            compare(findChild(page, "actions_header").x,
                    Math.min(1100, -Sites.site_grid_scroll_x + body.sight_width - 116))

            findChild(page, "name_header").request_sort()
            findChild(page, "status_header").request_sort()
            compare(sort_spy.signalArguments.map(call => Array.from(call)[0]), [1, 6])
            Sites.put("site_sort", 1)
            compare(findChild(page, "name_header").sort_mark_text, "↓")
            findChild(page, "name_header").request_sort()
            compare(sort_spy.signalArguments[2][0], 0)

            findChild(page, "url_header").resize_requested(333)
            compare(args(resize_spy, 0), [1, 333])
        }

        function test_rows_follow_the_widths_and_the_header_moves_with_them() {
            Sites.put("site_column_widths", [100, 200, 96, 96, 96, 96])
            Sites.put("site_table_width", 1400)
            fill(sites(3))
            const page = make_page()
            const row = first_row(page)
            compare([row.width, row.height], [1400, 42])
            const starts = ["name_cell", "url_cell", "environment_cell", "status_cell",
                            "purpose_cell", "tags_cell"].map(name => findChild(row, name).x)
            compare(starts, [0, 100, 300, 396, 492, 588])
            compare(findChild(row, "actions_slot").x, 684)
            compare(findChild(row, "url_cell").text, "https://p1.example")

            Sites.site_grid_scroll_x = -120
            compare(findChild(page, "grid_header").x, -120)
            compare(findChild(page, "sites_grid_body").contentX, 120)
        }

        function test_row_requests() {
            App.put("status_text", "Site saved")
            App.put("status_is_error", true)
            fill(sites(2))
            const page = make_page()
            const row = first_row(page)
            const tags = findChild(row, "tags_cell")
            tags.copy()
            compare(args(copy_spy, 0), ["docs, ops", "Tags"])
            tags.request_edit()
            compare(args(cell_spy, 0), [1, 5, "docs, ops"])

            // The row's buttons name their site for a screen reader.
            compare(TestAccess.name(findChild(row, "edit_action").item), "Edit Portal 1")
            compare(TestAccess.name(findChild(row, "hide_action").item), "Hide Portal 1")
            findChild(row, "edit_action").item.activate()
            compare(args(edit_spy, 0), [1])

            findChild(row, "hide_action").item.activate()
            compare(Sites.pending_hide_site_id, 1)
        }

        function test_hidden_list_rows_offer_only_restore() {
            Sites.put("show_hidden_sites", true)
            fill(sites(1))
            const page = make_page()
            const row = first_row(page)
            compare(findChild(row, "edit_action").active, false)
            compare(findChild(row, "hide_action").active, false)
            const restore = findChild(row, "restore_action").item
            compare([restore.text, restore.x, restore.width], ["Restore", 9, 98])
            compare(TestAccess.name(restore), "Restore Portal 1")
            // The action area lies beyond the page's right edge at the default widths.
            restore.activate()
            compare(args(restore_spy, 0), [1])
            Sites.put("show_hidden_sites", false)
            compare(findChild(row, "edit_action").item.text, "Edit")
            compare(findChild(row, "hide_action").item.x, 53)
        }

        // A hidden site's cells only copy: an edit asked for (Return, a double click) reaches no
        // editor, and the cell tells assistive technology to restore the site first, as the
        // hint under the title tells everyone.
        function test_hidden_list_cells_take_no_edit() {
            Sites.put("show_hidden_sites", true)
            fill(sites(1))
            const page = make_page()
            const url = findChild(first_row(page), "url_cell")
            url.request_edit()
            compare(cell_spy.count, 0)
            url.copy()
            compare(args(copy_spy, 0), ["https://p1.example", "URL"])
            compare(url.Accessible.description, "Press Space to copy. Restore the site to edit it.")
            const hint = findChild(page, "hidden_sites_hint")
            compare(hint.visible, true)
            verify(findChild(page, "sites_action_row").y >= hint.y + hint.height)
            Sites.put("show_hidden_sites", false)
            compare(hint.visible, false)
            url.request_edit()
            compare(args(cell_spy, 0), [1, 1, "https://p1.example"])
        }

        // At the largest text size beside the editor in the smallest window, the title keeps
        // clear of the buttons: cut, and whole in its tooltip and to assistive technology.
        function test_the_title_keeps_clear_of_the_buttons_beside_the_editor() {
            AppTheme.font_size_step = 3
            host.width = 1000
            host.height = 640
            Sites.show_site_editor = true
            Sites.put("show_hidden_sites", true)
            const page = make_page()
            const title = findChild(page, "sites_page_title")
            const new_site = findChild(page, "new_site_button")
            verify(title.x + title.width <= new_site.x, "the title runs under New site")
            compare(title.truncated, true)
            compare(title.full_text, "Hidden sites")
            compare(TestAccess.name(title), "Hidden sites")
            Sites.show_site_editor = false
            Sites.put("show_hidden_sites", false)
            host.width = root.width
            host.height = root.height
        }

        function test_empty_state_data() {
            return [
                // No panel is open while the list is empty: the text points at the toolbar's button.
                { tag: "active", hidden: false, search: "", text: "No sites yet. Add one with \u201cNew site\u201d, or import an Excel/CSV table." },
                { tag: "hidden", hidden: true, search: "", text: "No hidden sites." },
                { tag: "blank search", hidden: false, search: "   ", text: "No sites yet. Add one with \u201cNew site\u201d, or import an Excel/CSV table." },
                { tag: "active, searched", hidden: false, search: "portal", text: "No site matches the search." },
                { tag: "hidden, searched", hidden: true, search: "portal", text: "No hidden site matches the search." },
            ]
        }

        function test_empty_state(data) {
            Sites.put("show_hidden_sites", data.hidden)
            Sites.put("site_search_text", data.search)
            const page = make_page()
            const empty = findChild(page, "empty_state")
            compare(empty.active, true)
            compare([empty.item.x, empty.item.y, empty.item.width], [40, 94, 952])
            compare(empty.item.text, data.text)
            fill(sites(1))
            compare(empty.active, false)
        }

        // Only the rows in sight exist, so a long list costs one screen.
        function test_a_long_list_builds_only_what_is_in_sight() {
            fill(sites(5000))
            const page = make_page()
            const view = findChild(page, "sites_grid_body")
            first_row(page)
            compare(view.count, 5000)
            verify(view.contentItem.children.length < 60)
            compare(findChild(page, "vertical_scroll_bar").policy, ScrollBar.AlwaysOn)
        }
    }
}
