import QtQuick
import QtQuick.Controls
import QtTest
import Norva
import NorvaTest

// The Due page: each row's date, how far off it is in words, what is due and
// the record, the overdue ones marked; a row's Open asks for its record; the
// empty state; and the sidebar entry that carries the overdue count.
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
        DuePage {}
    }

    ActionSpy { id: open_spy; area: Due; action: "open_due_record" }

    WindowFixture { id: fixture; test_case: test_case }

    TestCase {
        id: test_case
        name: "DuePage"
        when: windowShown

        function init() {
            fixture.reset_state()
            open_spy.clear()
        }

        function rows() {
            return [
                { key: 7, date: "2026-12-10", what: "Verification due", name: "PostgreSQL replica",
                  days_text: "overdue by 6 days", overdue: true, record_kind: 0, record_id: 41 },
                { key: 8, date: "2026-12-19", what: "Work item due", name: "Patch the API server",
                  days_text: "3 days left", overdue: false, record_kind: 2, record_id: 5 },
                { key: 9, date: "31/12/2026", what: "Domain registration ends", name: "legacy.example",
                  days_text: "date not readable", overdue: false, record_kind: 1, record_id: 12 },
            ]
        }

        // Two dated rows, then entries never verified, the first of them opening their band.
        function rows_with_unverified(count) {
            const list = rows().slice(0, 2)
            for (let i = 0; i < count; ++i)
                list.push({ key: 100 + i, date: "2026-12-16", what: "Never verified",
                            name: "web-0" + i + " - SSH", days_text: "due today", overdue: false,
                            opens_unverified: i === 0, record_kind: 0, record_id: 200 + i })
            return list
        }

        function make_page(list) {
            Due.put("due_rows", list)
            Due.put("due_row_count", list.length)
            Due.put("overdue_count", list.filter(r => r.overdue).length)
            Due.put("unverified_row_count", list.filter(r => r.what === "Never verified").length)
            const page = createTemporaryObject(page_component, host)
            verify(page)
            return page
        }

        function row(page, index) {
            const list = findChild(page, "due_list")
            list.forceLayout()
            const item = list.itemAtIndex(index)
            verify(item, "row " + index)
            return item
        }

        function test_rows_show_date_days_what_and_record() {
            const page = make_page(rows())
            const expected = [
                ["2026-12-10", "overdue by 6 days", "Verification due", "PostgreSQL replica"],
                ["2026-12-19", "3 days left", "Work item due", "Patch the API server"],
                ["31/12/2026", "date not readable", "Domain registration ends", "legacy.example"],
            ]
            for (let i = 0; i < expected.length; ++i) {
                const item = row(page, i)
                compare(findChild(item, "due_date").text, expected[i][0])
                compare(findChild(item, "due_days").text, expected[i][1])
                compare(findChild(item, "due_what").text, expected[i][2])
                compare(findChild(item, "due_name").text, expected[i][3])
                compare(findChild(item, "due_name").textFormat, Text.PlainText)
            }
            // Only the late row is set apart.
            compare(findChild(row(page, 0), "due_days").font.weight, 700)
            compare(findChild(row(page, 1), "due_days").font.weight, 400)
            compare(findChild(page, "due_summary").text.indexOf("3 dated rows · 1 overdue"), 0)
        }

        // The entries never verified are counted apart, and only the first of them carries the
        // band that says where they begin; a screen reader hears it with that row.
        function test_the_entries_never_verified_are_marked_where_they_begin() {
            const page = make_page(rows_with_unverified(3))
            compare(findChild(page, "due_summary").text.indexOf(
                        "2 dated rows · 1 overdue · then 3 entries never verified"), 0)
            compare(findChild(row(page, 1), "due_unverified_band").visible, false)
            const first = row(page, 2)
            const band = findChild(first, "due_unverified_band")
            compare(band.visible, true)
            verify(findChild(first, "due_date").y >= band.height, "the cells sit below the band")
            compare(first.Accessible.description, "First of 3 never verified")
            compare(findChild(row(page, 3), "due_unverified_band").visible, false)
            compare(row(page, 3).Accessible.description, "")
        }

        // At the largest text size in a small window the summary wraps and the table starts
        // below it, and every cell is cut with its whole text still given to assistive
        // technology.
        function test_the_largest_text_fits_a_small_window() {
            AppTheme.font_size_step = 3
            host.width = 1000
            host.height = 640
            const page = make_page(rows_with_unverified(2))
            const summary = findChild(page, "due_summary")
            const panel = findChild(page, "due_table_panel")
            verify(panel.y >= summary.y + summary.height, "the table starts below the summary")
            verify(summary.width <= page.width)
            for (let i = 0; i < 4; ++i) {
                const item = row(page, i)
                for (const name of ["due_date", "due_days", "due_what", "due_name"]) {
                    const cell = findChild(item, name)
                    verify(cell.x + cell.width <= findChild(item, "due_open_button").x,
                           name + " of row " + i + " runs under Open")
                    compare(cell.Accessible.name.endsWith(cell.text), true)
                }
            }
            AppTheme.font_size_step = 2
            host.width = root.width
            host.height = root.height
        }

        function test_open_asks_for_the_rows_record() {
            const page = make_page(rows())
            mouseClick(findChild(row(page, 1), "due_open_button"))
            mouseClick(findChild(row(page, 0), "due_open_button"))
            compare(open_spy.count, 2)
            compare(Array.from(open_spy.signalArguments[0]), [2, 5])
            compare(Array.from(open_spy.signalArguments[1]), [0, 41])
        }

        function test_an_empty_list_says_nothing_falls_due() {
            const page = make_page([])
            compare(findChild(page, "due_list").count, 0)
            verify(findChild(page, "due_summary").text.startsWith("Nothing falls due"))
        }

        function test_the_sidebar_entry_counts_the_overdue_rows() {
            const window = fixture.open_window(1240, 800)
            const entry = fixture.find(window, "nav_due")
            compare(entry.label, "Due")
            Due.put("overdue_count", 2)
            compare(entry.label, "Due · 2 late")
            mouseClick(entry)
            compare(TestShell.navigations, [13])
            verify(entry.current)
        }
    }
}
