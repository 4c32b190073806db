import QtQuick
import QtTest
import Norva
import NorvaTest

// Work from the sidebar to the disk: a new item given a project and a resource
// of its scope, saved, one step of its checklist ticked, and all of it found
// again by a shell started afresh over the same store.
Item {
    id: root
    width: 1280
    height: 800

    LiveWindow { id: live; test_case: test_case }

    TestCase {
        id: test_case
        name: "WorkItem"
        when: windowShown

        function first_delegate(list) {
            list.forceLayout()
            const item = list.itemAtIndex(0)
            verify(item, "no first row in " + list.objectName)
            return item
        }

        function test_create_with_scope_tick_a_step_and_reopen() {
            live.open()
            mouseClick(live.find("nav_work"))
            const page = live.find("content", live.find("work_inbox_page").item)
            verify(page.visible)

            mouseClick(live.find("new_work_button", page))
            const editor = live.find("work_editor_slot", page).item
            verify(editor, "the card view opens for a new item")
            live.type_into(live.find("work_title_field", editor), "Move the shop")
            mouseClick(first_delegate(live.find("project_scope_list", editor)))
            // The panel is taller than the editor at 1280 x 800: scroll to the resources.
            const scroller = live.find("work_editor_scroller", editor)
            scroller.contentY = scroller.contentHeight - scroller.height
            mouseClick(first_delegate(live.find("resource_scope_strip", editor)))
            compare(live.find("scope_summary", editor).text.replace(/\u00a0/g, " "),
                    "Scope: 1 project · 0 servers · 0 services · 0 domains · 0 businesses"
                    + " · 1 project asset")

            scroller.contentY = 0
            mouseClick(live.find("save_work_button", editor))
            tryCompare(live.find("save_work_button", editor), "text", "Save work")
            compare(live.find("status_line_text", page).item.text, "Work saved")

            mouseClick(live.find("checklist_button", editor))
            const dialog = live.find("work_checklist_dialog").item
            verify(dialog, "the checklist opens")
            const step = first_delegate(live.find("checklist_steps", dialog))
            mouseClick(live.find("check_button", step))
            tryCompare(live.find("check_button", first_delegate(live.find("checklist_steps", dialog))),
                       "text", "✓")
            mouseClick(live.find("checklist_close_button", dialog))

            const reopened = TestStore.reopened_work("Move the shop")
            verify(reopened.found, JSON.stringify(reopened))
            compare(reopened.projects, 1)
            compare(reopened.resources, 1)
            compare(reopened.steps.length, 3)
            verify(reopened.steps[0].startsWith("[x] "), JSON.stringify(reopened.steps))
            verify(!reopened.steps[1].startsWith("[x] "))
        }
    }
}
