import QtQuick
import QtTest
import Norva
import NorvaTest

// The restore dialog over the real window: the backups as the Workspace area
// lists them, the choice kept by file name while the list changes, the
// question before anything is replaced, and its ways out.
TestCase {
    id: test_case
    name: "RestoreDialog"
    when: windowShown

    WindowFixture { id: fixture; test_case: test_case }

    readonly property var rows: [
        { file_name: "norva-backup-1797544710.db", time_text: "2026-12-17 21:58:30",
          size_text: "348.2 kB", kind_text: "Backup" },
        { file_name: "pre-restore-1797544000.db", time_text: "2026-12-17 21:46:40",
          size_text: "12.0 MB", kind_text: "Before a restore" },
        { file_name: "norva-backup-1797540000.db", time_text: "2026-12-17 20:40:00",
          size_text: "<b>1.0 kB</b>", kind_text: "Backup" }
    ]

    // What the Workspace double does when an action is called, as the controller would.
    property var on_call: null

    Connections {
        target: Workspace
        function onCalled(call) {
            if (test_case.on_call)
                test_case.on_call(call[0])
        }
    }

    function init() {
        on_call = null
        fixture.reset_state()
    }

    function cleanup() {
        on_call = null
    }

    function open_dialog() {
        Workspace.put("backup_rows", rows)
        const window = fixture.open_window(1240, 800)
        Workspace.put("restore_open", true)
        const slot = fixture.find(window, "restore_dialog")
        tryVerify(() => slot.item && slot.item.opened, 2000, "the dialog opens")
        return slot.item
    }

    function part(dialog, name) {
        const item = findChild(dialog, name) || fixture.find_visual(dialog, name)
        verify(item, "no element " + name)
        return item
    }

    function row(dialog, file_name) {
        let found = null
        tryVerify(() => (found = fixture.find_visual(dialog, "backup_" + file_name)) !== null,
                  2000, "a row for " + file_name)
        return found
    }

    function test_rows_show_time_kind_and_size_as_plain_text() {
        const dialog = open_dialog()
        const first = row(dialog, rows[0].file_name)
        compare(first.text, "2026-12-17 21:58:30   Backup   348.2 kB")
        compare(TestAccess.name(first), "2026-12-17 21:58:30, Backup, 348.2 kB")
        const last = row(dialog, rows[2].file_name)
        verify(last.text.indexOf("<b>1.0 kB</b>") >= 0, "markup stays text")
        verify(!part(dialog, "no_backups").visible)
    }

    // Restore… acts only once a backup is chosen; a click chooses by file name.
    function test_a_click_chooses_the_backup_by_its_name() {
        const dialog = open_dialog()
        const restore = part(dialog, "restore_button")
        verify(!restore.enabled, "nothing chosen yet")
        mouseClick(row(dialog, rows[1].file_name))
        compare(Workspace.restore_choice, rows[1].file_name)
        verify(row(dialog, rows[1].file_name).checked)
        verify(restore.enabled)
        mouseClick(restore)
        compare(Workspace.calls, [["ask_restore"]])
    }

    // A newer backup listed above the chosen one moves it down; the choice
    // stays with its file, and no other row shows as chosen.
    function test_the_choice_follows_its_file_through_a_list_change() {
        const dialog = open_dialog()
        Workspace.restore_choice = rows[2].file_name
        const newer = { file_name: "norva-backup-1797550000.db", time_text: "2026-12-17 23:26:40",
                        size_text: "1.0 MB", kind_text: "Backup" }
        Workspace.put("backup_rows", [newer].concat(rows))
        tryVerify(() => row(dialog, rows[2].file_name).checked)
        verify(!row(dialog, newer.file_name).checked)
        verify(!row(dialog, rows[1].file_name).checked)
    }

    function test_the_question_names_the_backup_and_only_replace_restores() {
        const dialog = open_dialog()
        Workspace.restore_choice = rows[0].file_name
        Workspace.put("restore_question", "Replace your workspace with the backup of 2026-12-17 21:58:30 (norva-backup-1797544710.db)?")
        Workspace.put("restore_confirming", true)
        compare(part(dialog, "note").text, Workspace.restore_question)
        verify(!part(dialog, "backup_list").visible, "the list gives way to the question")
        tryVerify(() => part(dialog, "back_button").has_focus, 1000, "the safe answer has the focus")
        mouseClick(part(dialog, "replace_button"))
        compare(Workspace.calls, [["restore_backup"]])
        Workspace.put("backup_running", true)
        compare(part(dialog, "replace_button").text, "Restoring…")
        verify(!part(dialog, "replace_button").enabled)
        verify(!part(dialog, "back_button").enabled)
    }

    function test_escape_leaves_the_question_first_then_the_dialog_data() {
        return [
            { tag: "asking", confirming: true, call: "back_from_restore_question" },
            { tag: "choosing", confirming: false, call: "close_restore" }
        ]
    }

    function test_escape_leaves_the_question_first_then_the_dialog(data) {
        const dialog = open_dialog()
        Workspace.put("restore_confirming", data.confirming)
        keyClick(Qt.Key_Escape)
        compare(Workspace.calls, [[data.call]])
    }

    function test_a_refusal_is_said_in_the_dialog() {
        const dialog = open_dialog()
        Workspace.put("restore_message", "Backup database is invalid: The file is not a NORVA store")
        const message = part(dialog, "restore_message")
        compare(message.text, Workspace.restore_message)
        compare(message.Accessible.role, Accessible.StatusBar)
    }

    function test_the_question_describes_the_dialog_while_it_is_asked() {
        const dialog = open_dialog()
        const question = "Replace your workspace with the backup of 2026-01-02 (b.db)?"
        Workspace.put("restore_question", question)
        compare(dialog.Accessible.description, "")
        Workspace.put("restore_confirming", true)
        compare(dialog.Accessible.description, question)
        Workspace.put("restore_confirming", false)
        compare(dialog.Accessible.description, "")
    }

    function test_no_backups_says_how_to_make_one() {
        Workspace.put("backup_rows", [])
        const window = fixture.open_window(1240, 800)
        Workspace.put("restore_open", true)
        const slot = fixture.find(window, "restore_dialog")
        tryVerify(() => slot.item && slot.item.opened)
        verify(part(slot.item, "no_backups").visible)
    }

    // The Settings page opens it; in the demo there is nothing to restore.
    function test_settings_opens_it_outside_the_demo_data() {
        return [{ tag: "own store", demo: false }, { tag: "demo", demo: true }]
    }

    function test_settings_opens_it_outside_the_demo(data) {
        App.put("current_page", 2)
        App.put("demo_active", data.demo)
        const window = fixture.open_window(1240, 800)
        const page = fixture.find(window, "settings_page").item
        const scroll = fixture.find_visual(page, "scroll_area")
        scroll.contentY = scroll.contentHeight - scroll.height
        const button = fixture.find_visual(page, "open_restore")
        verify(button)
        waitForItemPolished(button)
        compare(button.enabled, !data.demo)
        mouseClick(button)
        compare(Workspace.calls, data.demo ? [] : [["open_restore"]])
    }

    // The chosen backup (the middle one) is refused as the user asks for it or
    // once asked: the keyboard goes where the next step is. A backup gone takes
    // the choice and Restore… with it, so the focus goes to the backup that took
    // its place, or to Close with none left; a refusal that keeps the choice,
    // and Back, leave the question for Close.
    function test_a_refusal_leaves_the_focus_on_the_next_step_data() {
        const gone = "The backup " + rows[1].file_name + " is no longer in the backups folder"
        return [
            { tag: "gone at the question", asked: false, left: [rows[0], rows[2]],
              message: gone, focus: "backup_" + rows[2].file_name },
            { tag: "gone once asked", asked: true, left: [rows[0], rows[2]],
              message: gone, focus: "backup_" + rows[2].file_name },
            { tag: "the last one gone", asked: false, left: [], message: gone,
              focus: "close_button" },
            { tag: "refused once asked, still listed", asked: true, left: rows,
              message: "Another program is using the workspace file; close it and try again",
              focus: "close_button" },
            { tag: "back", asked: true, left: rows, message: "", focus: "close_button" }
        ]
    }

    function test_a_refusal_leaves_the_focus_on_the_next_step(data) {
        const dialog = open_dialog()
        mouseClick(row(dialog, rows[1].file_name))
        const refuse = () => {
            Workspace.put("restore_message", data.message)
            Workspace.put("backup_rows", data.left)
            if (data.left.length !== rows.length)
                Workspace.restore_choice = ""
            Workspace.put("restore_confirming", false)
        }
        if (data.asked) {
            on_call = name => {
                if (name === "ask_restore") {
                    Workspace.put("restore_question", "Replace your workspace?")
                    Workspace.put("restore_confirming", true)
                } else if (name === "restore_backup" || name === "back_from_restore_question") {
                    refuse()
                }
            }
        } else {
            on_call = name => { if (name === "ask_restore") refuse() }
        }
        part(dialog, "restore_button").take_focus()
        keyClick(Qt.Key_Space)
        if (data.asked) {
            verify(part(dialog, "back_button").has_focus)
            if (data.message === "")
                keyClick(Qt.Key_Space)
            else
                mouseClick(part(dialog, "replace_button"))
        }
        const expected = data.focus === "close_button" ? part(dialog, "close_button")
                                                        : row(dialog, data.left[1].file_name)
        verify(expected.has_focus, "the focus is on " + (dialog.Window.activeFocusItem
                                                          ? dialog.Window.activeFocusItem.objectName : "nothing"))
        if (data.message !== "")
            compare(part(dialog, "restore_message").text, data.message)
    }
}
