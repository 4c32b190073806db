import QtQuick
import QtTest
import Norva
import NorvaTest

// The work checklist dialog: each row's tick, move and delete requests (by
// pointer and by the accessibility press), the add field and "Add", the empty
// state, and "Close".
Item {
    id: root
    width: 1280
    height: 800

    Component {
        id: dialog_component
        WorkChecklistDialog {
            width: root.width
            height: root.height
        }
    }

    ActionSpy { id: toggle_spy; area: Work; action: "toggle_checklist_item" }
    ActionSpy { id: move_spy; area: Work; action: "move_checklist_item" }
    ActionSpy { id: delete_spy; area: Work; action: "delete_checklist_item" }
    ActionSpy { id: add_spy; area: Work; action: "add_checklist_item" }

    WindowFixture { id: fixture; test_case: test_case }

    TestCase {
        id: test_case
        name: "WorkChecklist"
        when: windowShown

        function init() {
            fixture.reset_state()
            for (const spy of [toggle_spy, move_spy, delete_spy, add_spy])
                spy.clear()
            Work.put("work_checklist_open", true)
            Work.put("checklist_items", [{ id: 11, title: "Back up", completed: true },
                                         { id: 12, title: "Switch over", completed: false }])
        }

        function rows_of(dialog) {
            const list = findChild(dialog, "checklist_steps")
            const rows = []
            for (const child of Array.from(list.contentItem.children))
                if (child.item_id !== undefined)
                    rows.push(child)
            rows.sort((a, b) => a.y - b.y)
            return rows
        }

        function make_dialog() {
            const dialog = createTemporaryObject(dialog_component, root)
            verify(dialog)
            return dialog
        }

        function test_rows_tick_move_and_delete() {
            const dialog = make_dialog()
            const rows = rows_of(dialog)
            compare(rows.length, 2)
            compare(findChild(rows[0], "check_button").text, "✓")
            compare(findChild(rows[1], "check_button").text, "○")
            compare(TestAccess.name(findChild(rows[1], "step_title")), "Switch over")

            mouseClick(findChild(rows[0], "check_button"))
            mouseClick(findChild(rows[1], "check_button"))
            compare(toggle_spy.signalArguments, [[11, false], [12, true]])

            mouseClick(findChild(rows[0], "move_up_button"))
            verify(TestAccess.press(findChild(rows[1], "move_down_button")))
            compare(move_spy.signalArguments, [[11, -1], [12, 1]])

            compare(rows_of(dialog).length, 2, "the rows follow the area, not the clicks")
        }

        // The area reloads the steps in their new order after a move: the keyboard stays on
        // the moved step's button, wherever its row now is.
        function test_a_moved_step_keeps_the_focus() {
            const dialog = make_dialog()
            const button = findChild(rows_of(dialog)[1], "move_up_button")
            button.take_focus()
            verify(button.has_focus)
            Work.put("checklist_items", [{ id: 12, title: "Switch over", completed: false },
                                         { id: 11, title: "Back up", completed: true }])
            tryVerify(() => {
                const focused = dialog.Window.activeFocusItem
                const row = rows_of(dialog).find(r => r.item_id === 12)
                return row && focused && findChild(row, "move_up_button").has_focus
            }, 1000, "the focus on the moved step's Move up")
        }

        // Each step button is heard with its step; the symbols alone say nothing of which.
        function test_step_buttons_are_named_with_their_step() {
            const rows = rows_of(make_dialog())
            const names = ["check_button", "move_up_button", "move_down_button", "delete_button"]
                .map(button => TestAccess.name(findChild(rows[1], button)))
            compare(names, ["Done: \u201cSwitch over\u201d", "Move \u201cSwitch over\u201d up",
                            "Move \u201cSwitch over\u201d down", "Delete \u201cSwitch over\u201d"])
            compare(TestAccess.state(findChild(rows[1], "check_button"), "checkable"), "true")
            compare(TestAccess.state(findChild(rows[1], "check_button"), "checked"), "false")
            compare(TestAccess.state(findChild(rows[0], "check_button"), "checked"), "true")
        }

        // A deleted step cannot be brought back: Delete asks first, by pointer and by the
        // accessibility press alike, and Keep (or Escape) deletes nothing.
        function test_delete_asks_first() {
            const dialog = make_dialog()
            const question = findChild(dialog, "checklist_delete_question")
            verify(!question.visible)
            verify(TestAccess.press(findChild(rows_of(dialog)[1], "delete_button")))
            compare(delete_spy.count, 0)
            verify(question.visible)
            compare(TestAccess.name(findChild(question, "delete_question_text")),
                    "Delete \u201cSwitch over\u201d?")
            verify(!findChild(dialog, "checklist_new_step_field").visible)
            verify(TestAccess.press(findChild(question, "confirm_delete_button")))
            compare(delete_spy.signalArguments, [[12]])
            verify(!question.visible)

            mouseClick(findChild(rows_of(dialog)[0], "delete_button"))
            mouseClick(findChild(question, "keep_step_button"))
            mouseClick(findChild(rows_of(dialog)[0], "delete_button"))
            keyClick(Qt.Key_Escape)
            compare(delete_spy.signalArguments, [[12]], "kept twice")
            verify(!question.visible)
        }

        // The dialog's backdrop takes the wheel: the page behind does not scroll.
        function test_the_wheel_stays_in_the_dialog() {
            const dialog = make_dialog()
            const behind = createTemporaryQmlObject(
                "import QtQuick; Flickable { width: 1280; height: 800; contentHeight: 4000 }",
                root)
            behind.z = -1
            mouseWheel(dialog, 20, 20, 0, -480)
            wait(200)
            compare(behind.contentY, 0)
        }

        function test_add_sends_the_typed_step() {
            const dialog = make_dialog()
            const field = findChild(dialog, "checklist_new_step_field")
            field.forceActiveFocus()
            keyClick(Qt.Key_V)
            keyClick(Qt.Key_E)
            compare(Work.new_checklist_title, "ve")
            keyClick(Qt.Key_Return)
            compare(add_spy.count, 1, "Return in the field adds the step")
            mouseClick(findChild(dialog, "checklist_add_button"))
            compare(add_spy.count, 2)
            verify(TestAccess.set_text(field, "verify"))
            compare(Work.new_checklist_title, "verify")
        }

        function test_empty_checklist_shows_its_note() {
            const dialog = make_dialog()
            const empty = findChild(dialog, "checklist_empty_state")
            verify(!empty.visible)
            Work.put("checklist_items", [])
            verify(empty.visible)
            compare(TestAccess.name(empty), "No checklist items. Add the first execution step below.")
        }

        function test_close_keeps_the_typed_text() {
            Work.put("new_checklist_title", "half typed")
            const dialog = make_dialog()
            compare(findChild(dialog, "checklist_new_step_field").text, "half typed")
            verify(TestAccess.press(findChild(dialog, "checklist_close_button")))
            compare(Work.work_checklist_open, false)
            compare(Work.new_checklist_title, "half typed")
        }
    }
}
