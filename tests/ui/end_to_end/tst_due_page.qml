import QtQuick
import QtTest
import Norva
import NorvaTest

// What falls due, from the store to the Due page and back to the record: two
// open tasks with due dates, the sidebar's overdue count (following writes
// from any page), the rows nearest first, and a row's Open that brings up its
// work item in the Work editor.
Item {
    id: root
    width: 1280
    height: 800

    LiveWindow { id: live; test_case: test_case }

    TestCase {
        id: test_case
        name: "DuePage"
        when: windowShown

        // The rows as the page shows them, each as its name, days and what is due.
        function shown(list) {
            list.forceLayout()
            const out = []
            for (let i = 0; i < list.count; ++i) {
                list.positionViewAtIndex(i, ListView.Contain)
                const item = list.itemAtIndex(i)
                verify(item, "no row " + i)
                out.push({ item: item, name: live.find("due_name", item).text,
                           days: live.find("due_days", item).text,
                           what: live.find("due_what", item).text })
            }
            return out
        }

        // A fresh workspace's own work says when in words ("Publish in 166 days"): no
        // due date, so no row and nothing late. A write made on another page is counted in
        // the sidebar without the Due page being opened.
        function test_a_fresh_store_lists_no_words_and_the_count_follows_writes() {
            live.open()
            mouseClick(live.find("nav_servers"))
            const late = () => {
                const label = live.find("nav_due").label
                return label === "Due" ? 0 : Number(label.replace(/^Due · (\d+) late$/, "$1"))
            }
            const before = late()
            verify(TestStore.add_work_due("Move the mail", -2))
            // The store's own connection tells of the write once it is committed; no timer of
            // the window's needs to move.
            tryVerify(() => late() === before + 1, 5000, "counted without opening the page")
            verify(TestStore.add_work_due("Rotate the keys", 0))
            verify(TestStore.add_work_due("Renew the zone", -1))
            tryVerify(() => late() === before + 2, 5000, "a row due today is not late")

            mouseClick(live.find("nav_due"))
            const page = live.find("content", live.find("due_page").item)
            const rows = shown(live.find("due_list", page))
            verify(rows.every(r => r.days !== "date not readable"),
                   "the fresh store's \"Publish in 166 days\" is no due date")
            const ours = rows.map(r => r.name + " | " + r.days)
                             .filter(r => /^(Move the mail|Renew the zone|Rotate the keys) /.test(r))
            compare(ours, ["Move the mail | overdue by 2 days",
                           "Renew the zone | overdue by 1 day",
                           "Rotate the keys | due today"])
        }

        function test_due_rows_open_their_work_item() {
            live.open()
            verify(TestStore.add_work_due("Renew the certificate", 5))
            verify(TestStore.add_work_due("Patch web-000", -2))
            verify(TestStore.add_work_due("Plan the move", 30)) // beyond the 14 days: not listed

            mouseClick(live.find("nav_due"))
            const page = live.find("content", live.find("due_page").item)
            verify(page.visible)

            const list = live.find("due_list", page)
            // The fresh workspace brings dated work of its own; ours is found by name.
            const rows = shown(list)
            const names = rows.map(r => r.name)
            const late = rows[names.indexOf("Patch web-000")]
            const soon = rows[names.indexOf("Renew the certificate")]
            verify(late && soon, JSON.stringify(names))
            verify(names.indexOf("Plan the move") < 0, "beyond 14 days")
            compare(late.days, "overdue by 2 days")
            compare(late.what, "Work item due")
            compare(soon.days, "5 days left")
            verify(names.indexOf("Patch web-000") < names.indexOf("Renew the certificate"),
                   "nearest first")
            const overdue = rows.filter(r => r.days.startsWith("overdue")).length
            compare(live.find("nav_due").label, "Due · " + overdue + " late")

            list.positionViewAtIndex(names.indexOf("Renew the certificate"), ListView.Contain)
            mouseClick(live.find("due_open_button", soon.item))
            compare(App.current_page, 12)
            const inbox = live.find("content", live.find("work_inbox_page").item)
            const editor = live.find("work_editor_slot", inbox).item
            verify(editor, "the editor opens beside the cards")
            compare(live.find("work_title_field", editor).text, "Renew the certificate")
        }
    }
}
