import QtQuick
import QtTest
import Norva
import NorvaTest

// The work editor's cards: the status action and "Block" each status offers,
// the same request by pointer and by the accessibility press, the card's own
// accessible name, and a list that builds only the cards in sight.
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
        id: page_component
        WorkInboxPage {}
    }

    ActionSpy { id: status_spy; area: Work; action: "change_work_status" }
    ActionSpy { id: open_spy; area: Work; action: "open_work_item" }
    ActionSpy { id: new_spy; area: Work; action: "new_work_item" }

    WindowFixture { id: fixture; test_case: test_case }

    TestCase {
        id: test_case
        name: "WorkCards"
        when: windowShown

        function init() {
            host.width = root.width
            host.height = root.height
            fixture.reset_state()
            status_spy.clear()
            open_spy.clear()
            new_spy.clear()
            Work.put("work_table_view", false)
        }

        // What the core gives a card of each status (labels as shown, words as stored).
        readonly property var statuses: ({
            "Inbox": ["inbox", "Start", "in_progress", false],
            "Planned": ["planned", "Start", "in_progress", false],
            "Ready": ["ready", "Start", "in_progress", true],
            "In progress": ["in_progress", "Done", "done", true],
            "Blocked": ["blocked", "Resume", "in_progress", false],
            "Done": ["done", "Reopen", "planned", false],
            "Cancelled": ["cancelled", "Reopen", "planned", false]
        })

        function card_row(id, status) {
            const typed = statuses[status]
            return { id: id, title: "Item " + id, kind_label: "Change", checklist: "0/3 checked",
                     status_label: status, priority: "P2", due_label: "No due date", due_at: "",
                     scope: "No scope", scope_words: "No scope yet", owner: "", status: typed[0],
                     next_status_label: typed[1], next_status: typed[2], can_block: typed[3] }
        }

        function make_page() {
            const page = createTemporaryObject(page_component, host)
            verify(page)
            return page
        }

        function cards_of(page) {
            const list = findChild(page, "work_card_list")
            verify(list)
            const cards = []
            for (const child of Array.from(list.contentItem.children))
                if (child.summary_label !== undefined)
                    cards.push(child)
            cards.sort((a, b) => a.y - b.y)
            return cards
        }

        function test_status_actions_by_status_data() {
            return [
                { tag: "inbox", status: "Inbox", action: "Start", word: "in_progress", block: false },
                { tag: "planned", status: "Planned", action: "Start", word: "in_progress", block: false },
                { tag: "ready", status: "Ready", action: "Start", word: "in_progress", block: true },
                { tag: "in progress", status: "In progress", action: "Done", word: "done", block: true },
                { tag: "blocked", status: "Blocked", action: "Resume", word: "in_progress", block: false },
                { tag: "done", status: "Done", action: "Reopen", word: "planned", block: false },
                { tag: "cancelled", status: "Cancelled", action: "Reopen", word: "planned", block: false },
            ]
        }

        // The card acts on the row's typed fields, never on the words it shows: a
        // label worded otherwise changes nothing of what its buttons send.
        function test_status_actions_by_status(data) {
            const row = card_row(41, data.status)
            row.status_label = "(" + data.status.toUpperCase() + ")"
            Work.put("work_cards", [row])
            const page = make_page()
            const card = cards_of(page)[0]
            const action = findChild(card, "status_action_button")
            compare(action.text, data.action)
            mouseClick(action)
            compare(status_spy.count, 1)
            compare(status_spy.signalArguments[0], [41, data.word])
            verify(TestAccess.press(action))
            compare(status_spy.signalArguments[1], [41, data.word])

            const block = findChild(card, "block_slot")
            compare(block.item !== null, data.block)
            if (data.block) {
                compare(block.item.text, "Block")
                compare(block.item.font_size, card.small_font_size)
                mouseClick(block.item)
                compare(status_spy.signalArguments[2], [41, "blocked"])
                verify(TestAccess.press(block.item))
                compare(status_spy.signalArguments[3], [41, "blocked"])
            }
            compare(open_spy.count, 0, "a status button does not open the card")
        }

        function test_a_status_change_takes_block_away() {
            Work.put("work_cards", [card_row(5, "In progress")])
            const page = make_page()
            verify(findChild(cards_of(page)[0], "block_slot").item)
            Work.put("work_cards", [card_row(5, "Blocked")])
            compare(findChild(cards_of(page)[0], "block_slot").item, null)
            compare(findChild(cards_of(page)[0], "status_action_button").text, "Resume")
        }

        function test_the_card_opens_by_pointer_keys_and_accessibility() {
            Work.put("work_cards", [card_row(7, "Ready"), card_row(8, "Inbox")])
            const page = make_page()
            const card = cards_of(page)[1]
            compare(TestAccess.name(card), "Item 8, Inbox, P2")
            compare(TestAccess.role(card), 0x22) // QAccessible::ListItem
            mouseClick(findChild(card, "card_title"))
            verify(TestAccess.press(card))
            card.forceActiveFocus()
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_A)
            compare(open_spy.signalArguments, [[8], [8], [8], [8]])
        }

        // A row opened from the table hands the keyboard to the form's first field: the
        // table and the row go, and no control that stood near the row takes it.
        function test_a_row_opened_from_the_table_puts_the_keyboard_in_the_title() {
            Work.put("work_table_view", true)
            Work.put("work_rows", [
                { cells: ["Patch", "Change", "", "Planned", "P2", "No due date"], id: 5 }])
            const page = make_page()
            const table = findChild(page, "work_table")
            verify(table)
            table.open_row(5)
            compare(open_spy.signalArguments[0], [5])
            const title = findChild(page, "work_title_field")
            verify(title)
            tryVerify(() => title.activeFocus)
        }

        // Of 2,000 cards only those in sight and a margin exist; a screen reader
        // finds each of them under the list by its name, and scrolling builds
        // the cards it brings into sight and lets the others go.
        function test_only_the_cards_in_sight_are_built() {
            const rows = []
            for (let i = 1; i <= 2000; ++i)
                rows.push(card_row(i, "Inbox"))
            Work.put("work_cards", rows)
            const page = make_page()
            const list = findChild(page, "work_card_list")
            compare(list.count, 2000)
            const first = cards_of(page)
            verify(first.length > 0 && first.length < 20, "built " + first.length + " cards")
            compare(first[0].title, "Item 1")
            const in_sight = first.filter(c => c.y + c.height <= list.contentY + list.height)
            verify(in_sight.length >= 5, in_sight.length + " cards in sight")
            const heard = TestAccess.names_in_window(list)
            for (const card of in_sight)
                verify(heard.includes(card.title + ", Inbox, P2"), card.title + " is read")
            verify(!heard.includes("Item 2000, Inbox, P2"), "a card out of sight is not built")

            list.positionViewAtEnd()
            // Cards scrolled away go at the next turn of the event loop (the list
            // keeps its current card, the first).
            tryVerify(() => cards_of(page).every(c => c.title !== "Item 5"))
            const last = cards_of(page)
            verify(last.length < 20, "built " + last.length + " cards after scrolling")
            compare(last[last.length - 1].title, "Item 2000")
            const heard_after = TestAccess.names_in_window(list)
            verify(heard_after.includes("Item 2000, Inbox, P2"))
            verify(!heard_after.includes("Item 5, Inbox, P2"))
            verify(TestAccess.press(last[last.length - 1]))
            compare(open_spy.signalArguments, [[2000]])
        }

        // The first card starts under the list's frame, with no empty band above it.
        function test_the_first_card_starts_at_the_top_of_the_list() {
            Work.put("work_cards", [card_row(1, "Inbox"), card_row(2, "Done")])
            const page = make_page()
            const column = findChild(page, "work_card_list_column")
            const first = cards_of(page)[0]
            compare(first.title, "Item 1")
            const top = first.mapToItem(column, 0, 0).y
            verify(top >= column.border.width && top <= column.border.width + 1,
                   "the first card starts " + top + " px below the frame's top")
        }

        // A scope of every kind fits its line beside "Block" in the smallest
        // window and the usual one, and a screen reader hears it in words.
        function test_the_scope_of_every_kind_fits_the_card_data() {
            return [
                { tag: "1000 x 640", width: 1000, height: 640 },
                { tag: "1240 x 800", width: 1240, height: 800 },
            ]
        }
        function test_the_scope_of_every_kind_fits_the_card(data) {
            host.width = data.width
            host.height = data.height
            const row = card_row(1, "In progress")
            row.scope = "12P · 34S · 56Svc · 78D · 90B · 123A"
            row.scope_words = "Scope: 12 projects, 34 servers, 56 services, 78 domains, 90 businesses, "
                              + "123 project assets"
            row.due_label = "Due soon"
            row.due_at = "2026-12-24"
            Work.put("work_cards", [row])
            const page = make_page()
            const card = cards_of(page)[0]
            waitForRendering(card)
            const line = findChild(card, "card_scope_line")
            compare(line.text, row.scope)
            verify(!line.truncated, "the scope line is cut at " + line.width + " px")
            compare(TestAccess.name(line), row.scope_words)
            const block = findChild(card, "block_button")
            verify(line.x + line.contentWidth <= block.mapToItem(card, 0, 0).x - 8,
                   "the scope ends before Block")
            verify(line.y + line.height <= card.height - 1, "the scope stays above the divider")
            verify(!findChild(card, "card_planning_line").truncated, "the due date is whole")
        }

        function test_empty_list_says_why() {
            Work.put("work_cards", [])
            const page = make_page()
            const empty = findChild(page, "work_empty_state")
            verify(empty.visible)
            compare(empty.text, "No work yet. Create a change, task, or renewal to keep the next action visible.")
            Work.put("work_search_text", " ")
            compare(empty.text, "No work matches the current filters.")
            Work.put("work_cards", [card_row(1, "Inbox")])
            verify(!empty.visible)
        }

        function test_new_work_switches_to_the_editor() {
            Work.put("work_table_view", true)
            const page = make_page()
            verify(findChild(page, "work_table_slot").item)
            mouseClick(findChild(page, "new_work_button"))
            compare(Work.work_table_view, false)
            compare(new_spy.count, 1)
            verify(findChild(page, "work_editor_slot").item)
        }
    }
}
