import QtQuick
import QtTest
import Norva
import NorvaTest

// What falls due, from the store to the Due page and back to the record: two
// open tasks with due dates, the sidebar's overdue count, the rows nearest
// first, and a row's Open that brings up its work item in the Work editor.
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
