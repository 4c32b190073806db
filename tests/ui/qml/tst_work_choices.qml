import QtQuick
import QtTest
import Norva
import NorvaTest

// The Work page's choices while the area changes what they show: the fixed
// drop-downs (the editor's type and status, the inbox's filters and sort)
// when the owner's value changes under an open, focused box (another item
// opened, a search put back), and the editor's scope lists when their rows
// change under the row the keyboard is on. What is shown, what the area keeps
// (and a save stores) and where the focus is must agree; a change of the list
// never chooses, only the user does.
Item {
    id: root
    width: 1280
    height: 800

    Item {
        id: host
        width: root.width
        height: root.height
    }

    Component {
        id: editor_component
        WorkItemEditor {
            width: 1072
            height: 744
            window_width: 1280
        }
    }

    Component {
        id: page_component
        WorkInboxPage {}
    }

    ActionSpy { id: search_spy; area: Work; action: "work_search_changed" }
    ActionSpy { id: project_spy; area: Work; action: "toggle_work_project_choice" }
    ActionSpy { id: server_spy; area: Work; action: "toggle_work_server_choice" }

    WindowFixture { id: fixture; test_case: test_case }

    TestCase {
        id: test_case
        name: "WorkChoices"
        when: windowShown

        function init() {
            fixture.reset_state()
            search_spy.clear()
            project_spy.clear()
            server_spy.clear()
        }

        function find(item, name) {
            const found = fixture.find_visual(item, name)
            verify(found, "no element " + name)
            return found
        }

        function editor(props) {
            Work.put("work_table_view", false)
            const made = createTemporaryObject(editor_component, host, props || {})
            verify(made)
            waitForRendering(made)
            return made
        }

        function inbox() {
            Work.put("work_table_view", true)
            const made = createTemporaryObject(page_component, host)
            verify(made)
            waitForRendering(made)
            return made
        }

        // Each fixed drop-down: where it is, the area property it shows and
        // what a pick reaches. The editor's boxes write their property; the
        // inbox's choices ask the area to list again, which then sets it.
        function boxes() {
            return [
                { name: "editor type", make: editor, box: "work_kind_box",
                  owner: "work_kind_index", labels: ["Change", "Task", "Renewal", "Incident",
                                                     "Migration", "Launch", "Maintenance"],
                  picked: () => Work.work_kind_index, saves: true },
                { name: "editor status", make: editor, box: "work_status_box",
                  owner: "work_status_index", labels: ["Inbox", "Planned", "Ready", "In progress",
                                                       "Blocked", "Done", "Cancelled"],
                  picked: () => Work.work_status_index, saves: true },
                { name: "type filter", make: inbox, box: "work_kind_choice",
                  owner: "work_kind_filter", labels: ["All types", "Change", "Task", "Renewal",
                                                      "Incident", "Migration", "Launch",
                                                      "Maintenance"],
                  picked: () => search_spy.signalArguments[0][1] },
                { name: "status filter", make: inbox, box: "work_status_choice",
                  owner: "work_status_filter", labels: ["All status", "Inbox", "Planned", "Ready",
                                                        "In progress", "Blocked", "Done",
                                                        "Cancelled"],
                  picked: () => search_spy.signalArguments[0][2] },
                { name: "sort", make: inbox, box: "work_sort_choice", owner: "work_sort",
                  labels: ["Default", "Priority", "Due date", "Status", "Title"],
                  picked: () => search_spy.signalArguments[0][3] }
            ]
        }

        function test_a_box_follows_its_owner_and_a_pick_reaches_it_data() {
            return boxes().map(b => ({ tag: b.name, name: b.name }))
        }

        function test_a_box_follows_its_owner_and_a_pick_reaches_it(data) {
            const form = boxes().find(b => b.name === data.name)
            Work.put(form.owner, 2)
            const box = find(form.make(), form.box)
            compare(box.shown_text, form.labels[2])
            box.forceActiveFocus()

            // Another item opened (or the search put back) under the focused box.
            Work.put(form.owner, 3)
            compare(box.shown_text, form.labels[3])
            compare(box.currentValue, 3)
            verify(box.activeFocus, "the focus stays on the box")

            // The arrows open the list on the shown entry and move its highlight;
            // Return chooses the highlighted one.
            keyClick(Qt.Key_Down)
            tryCompare(box.popup, "opened", true)
            compare(box.highlightedIndex, 3)
            keyClick(Qt.Key_Down)
            compare(Work[form.owner], 3, "moving through the list chooses nothing")
            keyClick(Qt.Key_Return)
            tryCompare(box.popup, "visible", false)
            compare(form.picked(), 4)
            verify(box.activeFocus)
            if (!form.saves) {
                // The area lists again and keeps the pick: only then does the box show it.
                compare(box.shown_text, form.labels[3])
                Work.put(form.owner, 4)
            }
            compare(box.shown_text, form.labels[4])
            compare(Work[form.owner], 4)
            if (form.saves) {
                Work.clear_calls()
                mouseClick(find(box.parent, "save_work_button"))
                compare(Work.calls, [["save_work_item"]])
                compare(Work[form.owner], 4, "the save takes the entry shown")
            }
        }

        // Each drop-down shows its longest entry whole at the window's
        // narrowest width, in every text size, and none runs into the control
        // after it (left to right in each row).
        function test_the_choices_fit_their_entries_data() {
            const out = []
            for (const step of [1, 2, 3]) {
                out.push({ tag: "inbox, text size " + step, step: step, make: "inbox",
                           row: ["work_search_field", "work_kind_choice", "work_status_choice",
                                 "work_sort_choice"] })
                out.push({ tag: "editor, text size " + step, step: step, make: "editor",
                           row: ["work_kind_box", "work_status_box", "work_priority_field"] })
                // A 1000 px window: the row ends with the column, clear of the card's scroll bar.
                out.push({ tag: "editor at 1000 px, text size " + step, step: step, make: "editor",
                           props: { width: 792, height: 584, window_width: 1000 },
                           row: ["work_kind_box", "work_status_box", "work_priority_field"] })
            }
            return out
        }

        function test_the_choices_fit_their_entries(data) {
            App.font_size_step = data.step
            AppTheme.font_size_step = data.step
            const made = data.make === "inbox" ? inbox() : editor(data.props)
            const row = data.row.map(name => find(made, name))
            for (const item of row) {
                for (let i = 0; i < (item.count || 0); ++i) {
                    item.currentIndex = i
                    verify(!item.contentItem.truncated, item.objectName + " cuts " + item.textAt(i))
                }
            }
            for (let i = 1; i < row.length; ++i) {
                const left = row[i - 1].mapToItem(made, row[i - 1].width, 0).x
                verify(left <= row[i].mapToItem(made, 0, 0).x,
                       row[i - 1].objectName + " runs into " + row[i].objectName)
            }
            const last = row[row.length - 1]
            const bound = data.make === "inbox" ? made.page_width : find(made, "work_details_card").width
                          + find(made, "work_details_card").x
            verify(last.mapToItem(made, last.width, 0).x <= bound, "the row leaves the page")
            if (data.make === "editor") {
                // Whole: clear of the card's scroll bar, and wide enough for its text.
                const card = find(made, "work_details_card")
                verify(last.mapToItem(made, last.width, 0).x <= card.mapToItem(made, card.width, 0).x - 16,
                       "the priority runs under the card's scroll bar")
                verify(last.width >= 52)
            }
        }

        // A long line put into a field from outside (an item opened, another
        // one after it) shows from its start, as it is read; typing is left alone.
        function test_a_long_field_value_opens_at_its_start() {
            const long_line = "Check the certificate chain on every edge node, then the load balancer, "
                              + "then the staging mirror, and note what changed"
            Work.put("work_notes", long_line)
            const field = find(editor(), "work_notes_field")
            compare(field.cursorPosition, 0)
            verify(field.positionToRectangle(0).x >= 0, "the start of the line is out of sight")
            Work.put("work_notes", "Another item: " + long_line)
            compare(field.cursorPosition, 0)
            verify(field.positionToRectangle(0).x >= 0)

            field.forceActiveFocus()
            field.cursorPosition = field.length
            keyClick(Qt.Key_A)
            compare(Work.work_notes, "Another item: " + long_line + "a")
            compare(field.cursorPosition, field.length, "typing keeps the caret where it is")
        }

        // A search hides rows without moving them: Tab steps over every row it
        // hides, and Space acts only on a row the user can see.
        readonly property var servers: [{ label: "web-01", id: 1, selected: false },
                                        { label: "cert-host", id: 2, selected: false },
                                        { label: "db-01", id: 3, selected: false },
                                        { label: "web-02", id: 4, selected: false },
                                        { label: "cert-edge", id: 5, selected: false }]

        function test_tab_passes_over_the_rows_a_search_hides_data() {
            return [
                { tag: "no search, one Tab", filter: "", start: 0, tabs: 1, focused: 2 },
                { tag: "cert, one Tab", filter: "cert", start: 1, tabs: 1, focused: 5 },
                { tag: "CERT, two Tabs", filter: "CERT", start: 1, tabs: 2, focused: 0 },
                { tag: "web, one Tab", filter: "web", start: 0, tabs: 1, focused: 4 },
                { tag: "cert, Shift+Tab", filter: "cert", start: 4, tabs: -1, focused: 2 },
                { tag: "cert, past the last shown row", filter: "cert", start: 4, tabs: 1,
                  focused: 0 },
                { tag: "nothing matches before", filter: "web", start: 0, tabs: -1, focused: 0 }
            ]
        }

        function test_tab_passes_over_the_rows_a_search_hides(data) {
            TestChoices.update_scope(Work.work_server_choices, servers)
            Work.put("work_server_scope_search", data.filter)
            const list = find(editor(), "server_scope_list")
            list.positionViewAtIndex(data.start, ListView.Contain)
            const start = list.itemAtIndex(data.start)
            verify(start)
            start.forceActiveFocus()
            for (let i = 0; i < Math.abs(data.tabs); ++i)
                keyClick(data.tabs > 0 ? Qt.Key_Tab : Qt.Key_Backtab)
            let focused = 0
            for (let i = 0; i < list.count; ++i) {
                const row = list.itemAtIndex(i)
                if (row && row.activeFocus)
                    focused = list.model.value(i, "id")
            }
            compare(focused, data.focused, "the focused row (0: none in the list)")
            if (focused === 0)
                return
            keyClick(Qt.Key_Space)
            compare(server_spy.signalArguments.map(a => a[0]), [data.focused],
                    "Space ticks the row the user sees focused")
        }

        function test_a_hidden_row_takes_no_key() {
            TestChoices.update_scope(Work.work_server_choices, servers)
            Work.put("work_server_scope_search", "cert")
            const list = find(editor(), "server_scope_list")
            const hidden = list.itemAtIndex(0)
            verify(hidden && !hidden.visible)
            hidden.forceActiveFocus()
            verify(!hidden.activeFocus, "a hidden row takes no focus")
            keyClick(Qt.Key_Space)
            compare(server_spy.count, 0, "nor a key")
            hidden.toggled()
            compare(server_spy.count, 0, "nor a press")
        }

        readonly property var projects: [{ label: "Alpha", id: 1, selected: false },
                                         { label: "Beta", id: 2, selected: true },
                                         { label: "Gamma", id: 3, selected: false }]

        // The list changes under the row the keyboard is on (Beta).
        function scope_changes() {
            return [
                { tag: "added before",
                  rows: [{ label: "Aaa", id: 9, selected: false }].concat(projects) },
                { tag: "added after",
                  rows: projects.concat([{ label: "Zed", id: 9, selected: true }]) },
                { tag: "focused renamed",
                  rows: projects.map(p => p.id === 2 ? Object.assign({}, p, { label: "Beta 2" }) : p) },
                { tag: "focused toggled",
                  rows: projects.map(p => p.id === 2 ? Object.assign({}, p, { selected: false }) : p) },
                { tag: "another removed", rows: projects.filter(p => p.id !== 1) },
                { tag: "focused removed", removed: true, rows: projects.filter(p => p.id !== 2) }
            ]
        }

        function test_a_scope_list_changed_under_the_focused_row_data() {
            return scope_changes().map(c => ({ tag: c.tag }))
        }

        function rows_of(list) {
            const out = []
            for (let i = 0; i < list.count; ++i) {
                const row = list.itemAtIndex(i)
                verify(row, "row " + i + " was never built")
                out.push(row)
            }
            return out
        }

        function test_a_scope_list_changed_under_the_focused_row(data) {
            const change = scope_changes().find(c => c.tag === data.tag)
            TestChoices.update_scope(Work.work_project_choices, projects)
            const list = find(editor(), "project_scope_list")
            const beta = rows_of(list)[1]
            beta.forceActiveFocus()
            verify(beta.activeFocus)

            TestChoices.update_scope(Work.work_project_choices, change.rows)
            waitForRendering(list)
            compare(project_spy.count, 0, "a list change chooses nothing")
            const rows = rows_of(list)
            // Each row shows the mark of the choice the area keeps, which a save stores.
            compare(rows.map(row => row.checked), change.rows.map(p => p.selected))
            compare(rows.map(row => row.text), change.rows.map(p => p.label))
            if (change.removed) {
                verify(!rows.some(row => row.activeFocus),
                       "the focus moves to no row the user did not go to")
                keyClick(Qt.Key_Return)
                compare(project_spy.count, 0, "Return ticks nothing the user did not choose")
                return
            }
            const focused = rows.find(row => row.activeFocus)
            verify(focused, "the focus stays on the row")
            verify(focused === beta, "the same row, not one built anew")
            compare(focused.model.id, 2)
            keyClick(Qt.Key_Return)
            compare(project_spy.signalArguments, [[2, !change.rows.find(p => p.id === 2).selected]],
                    "Return toggles the row the keyboard is on")
        }
    }
}
