import QtQuick
import QtTest
import Norva
import NorvaTest

// The status message at the end of the record panel, while the editor is
// open in a panel too low for the whole form: a new message, a new outcome
// and the outcome of every save are scrolled into view; a message that is in
// view already moves nothing, and the user's own scrolling is left alone.
Item {
    id: root
    width: 600
    height: 900

    InventoryPageState {
        id: page_state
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
            App.put("status_text", "Inventory saved")
            tryVerify(() => message_in_view(panel), 1000)

            view.contentY = 0
            root.height = 400
            wait(0)
            compare(view.contentY, 0)
            verify(!message_in_view(panel))
        }
    }
}
