import QtQuick
import QtTest
import Norva
import NorvaTest

// The status message at the end of the record panel, while the editor is
// open in a panel too low for the whole form: a new message or outcome after
// the user acted in the panel, and the outcome of every save, are scrolled
// into view; a message from elsewhere and a message that is in view already
// move nothing, and the user's own scrolling is left alone. Close stays in
// sight however far the form is scrolled, and a section the user opened stays
// open when another record is opened.
Item {
    id: root
    width: 600
    height: 900

    InventoryPageState {
        id: page_state
    }
    // Focus outside the panel, where another part of the window would hold it.
    Item {
        id: outside
        focus: true
    }

    Component {
        id: panel_component
        RecordPanel {
            width: 420
            height: root.height
            page: page_state
        }
    }

    TestCase {
        id: test_case
        name: "RecordEditorStatus"
        when: windowShown

        function init() {
            App.reset_to_starting_values()
            Inventory.reset_to_starting_values()
            TestRecordEditor.clear()
            TestRecordEditor.set_host_choices([])
            AppTheme.font_size_step = 2
            root.height = 900
            page_state.editing = true
            page_state.more_details_open = false
            page_state.edit_access_account = false
            page_state.edit_service_relations = false
            Inventory.put("record_id", 4)
            Inventory.put("record_kind", 0)
            Inventory.record_name = "orders-db"
        }

        function make() {
            const panel = createTemporaryObject(panel_component, root)
            verify(panel)
            verify(waitForItemPolished(findChild(panel, "record_editor").item))
            return panel
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, "no element " + name)
            return found
        }

        function view_of(panel) {
            return part(panel, "panel_scroll").contentItem
        }

        // The message counts once the panel's column has placed it below the
        // heading and the form (a new slot starts at the column's top).
        function message_in_view(panel) {
            const slot = part(panel, "status_message")
            if (!slot.item || slot.y <= part(panel, "record_editor").y)
                return false
            const view = view_of(panel)
            const r = slot.mapToItem(view, 0, 0, slot.width, slot.height)
            return r.y >= 0 && r.y + r.height <= view.height
        }

        function test_a_message_below_the_fold_comes_into_view_data() {
            return [
                { tag: "low panel", height: 420, step: 2, details: false,
                  text: "Enter both username and password to replace the saved account" },
                { tag: "large text", height: 640, step: 5, details: false,
                  text: "Inventory saved" },
                { tag: "details open, long message", height: 520, step: 2, details: true,
                  text: "Service name is required. ".repeat(14) },
            ]
        }

        function test_a_message_below_the_fold_comes_into_view(data) {
            root.height = data.height
            AppTheme.font_size_step = data.step
            page_state.more_details_open = data.details
            const panel = make()
            const view = view_of(panel)
            compare(view.contentY, 0)
            verify(view.contentHeight > view.height, "the form fits, nothing to scroll")
            part(panel, "name_field").forceActiveFocus()

            App.put("status_text", data.text)
            App.put("status_is_error", true)
            tryVerify(() => message_in_view(panel), 1000, "a new message is in view")
            verify(view.contentY > 0)

            // Scrolled back to the top, a change of outcome comes into view again.
            view.contentY = 0
            App.put("status_is_error", false)
            tryVerify(() => message_in_view(panel), 1000, "a new outcome is in view")

            // A save answered with the same words changes nothing in the window;
            // the message comes back into view all the same.
            view.contentY = 0
            mouseClick(part(panel, "save_record_button").item)
            tryVerify(() => message_in_view(panel), 1000, "the outcome of a save is in view")
        }

        function test_a_message_in_view_moves_nothing() {
            root.height = 1600
            const panel = make()
            part(panel, "name_field").forceActiveFocus()
            App.put("status_text", "Inventory saved")
            tryVerify(() => message_in_view(panel), 1000)
            wait(0)
            compare(view_of(panel).contentY, 0)
        }

        // Once the user scrolls away, the message is not chased when the
        // panel changes size.
        function test_the_users_scrolling_ends_the_reveal() {
            root.height = 420
            const panel = make()
            const view = view_of(panel)
            part(panel, "name_field").forceActiveFocus()
            App.put("status_text", "Inventory saved")
            tryVerify(() => message_in_view(panel), 1000)

            view.contentY = 0
            root.height = 400
            wait(0)
            compare(view.contentY, 0)
            verify(!message_in_view(panel))
        }

        // Only a message that answers the user's own act in the panel moves
        // it: "Preferences saved" from a dialog leaves the form where it was.
        function test_only_the_users_act_in_the_panel_brings_its_message_into_view_data() {
            return [
                { tag: "keyboard focus in the panel", act: "focus", reveals: true },
                { tag: "a press in the panel", act: "press", reveals: true },
                { tag: "a message from elsewhere", act: "", reveals: false },
            ]
        }

        function test_only_the_users_act_in_the_panel_brings_its_message_into_view(data) {
            root.height = 420
            const panel = make()
            const view = view_of(panel)
            verify(view.contentHeight > view.height, "the form fits, nothing to scroll")
            outside.forceActiveFocus()
            if (data.act === "focus")
                part(panel, "name_field").forceActiveFocus()
            else if (data.act === "press")
                mouseClick(part(panel, "heading"))
            App.put("status_text", "Preferences saved")
            if (data.reveals) {
                tryVerify(() => message_in_view(panel), 1000)
            } else {
                wait(50)
                compare(view.contentY, 0)
            }
        }

        // Close is pinned above the scrolled form: in sight at either end.
        function test_close_stays_in_sight_while_the_form_scrolls() {
            root.height = 420
            const panel = make()
            const view = view_of(panel)
            const close = part(panel, "close_button")
            for (const y of [0, view.contentHeight - view.height]) {
                view.contentY = y
                wait(0)
                const r = close.mapToItem(panel, 0, 0, close.width, close.height)
                verify(r.y >= 0 && r.y + r.height <= panel.height, "Close is out of sight at " + y)
                const port = view.mapToItem(panel, 0, 0)
                verify(r.y + r.height <= port.y, "Close lies under the scrolled form at " + y)
            }
        }

        // "More record details" stays as the user left it when another
        // record is opened and edited.
        function test_another_record_keeps_the_more_details_choice() {
            const panel = make()
            mouseClick(part(panel, "more_details_box"))
            verify(findChild(panel, "more_details_block").active)
            page_state.open_entry_in_panel(7)
            page_state.editing = true
            verify(waitForItemPolished(part(panel, "record_editor").item))
            verify(findChild(panel, "more_details_block").active, "the section closed")
        }
    }
}
