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

        function row(list, index) {
            list.forceLayout()
            const item = list.itemAtIndex(index)
            verify(item, "no row " + index + " in " + list.objectName)
            return item
        }

        function test_due_rows_open_their_work_item() {
            live.open()
            verify(TestStore.add_work_due("Renew the certificate", 5))
            verify(TestStore.add_work_due("Patch web-000", -2))
            verify(TestStore.add_work_due("Plan the move", 30)) // beyond the 14 days: not listed

            mouseClick(live.find("nav_due"))
            const page = live.find("content", live.find("due_page").item)
            verify(page.visible)
            compare(live.find("nav_due").label, "Due · 1 late")

            const list = live.find("due_list", page)
            compare(list.count, 2)
            const late = row(list, 0)
            compare(live.find("due_name", late).text, "Patch web-000")
            compare(live.find("due_days", late).text, "overdue by 2 days")
            compare(live.find("due_what", late).text, "Work item due")
            compare(live.find("due_days", row(list, 1)).text, "5 days left")

            mouseClick(live.find("due_open_button", row(list, 1)))
            compare(App.current_page, 12)
            const inbox = live.find("content", live.find("work_inbox_page").item)
            const editor = live.find("work_editor_slot", inbox).item
            verify(editor, "the editor opens beside the cards")
            compare(live.find("work_title_field", editor).text, "Renew the certificate")
        }
    }
}
