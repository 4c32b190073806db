import QtQuick
import QtTest
import Norva
import NorvaTest

// "Hide record" in the record panel's view of an active entry and the
// window's question it opens: where the button exists, that pointer, keyboard
// and the screen reader's press all ask the same, the question's texts per
// kind, Cancel, and Hide, which leaves the question to the area to close.
Item {
    id: root
    width: 1400
    height: 800

    Item {
        id: host
        width: root.width
        height: root.height
    }

    Component {
        id: page_component
        InventoryPage {}
    }

    Component {
        id: confirm_component
        HideInventoryConfirm {
            width: root.width
            height: root.height
        }
    }

    ActionSpy { id: hide_spy; area: Inventory; action: "hide_inventory_entry" }

    WindowFixture { id: fixture; test_case: test_case }

    TestCase {
        id: test_case
        name: "InventoryHideConfirm"
        when: windowShown

        function init() {
            fixture.reset_state()
            hide_spy.clear()
        }

        function view(id, kind) {
            const page = createTemporaryObject(page_component, host)
            verify(page)
            Inventory.put("record_kind", kind)
            Inventory.put("record_id", id)
            Inventory.record_name = "entry " + id
            Inventory.inventory_panel_open = true
            return page
        }

        function hide_button(page) {
            const loader = findChild(page, "hide_record_button")
            return loader && loader.active ? loader.item : null
        }

        function test_only_the_view_of_an_active_stored_entry_offers_it_data() {
            return [
                { tag: "viewed service", id: 7, kind: 0, editing: false, hidden: false, shown: true },
                { tag: "viewed domain", id: 7, kind: 1, editing: false, hidden: false, shown: true },
                { tag: "while editing", id: 7, kind: 0, editing: true, hidden: false, shown: false },
                { tag: "a new record", id: 0, kind: 0, editing: false, hidden: false, shown: false },
                { tag: "the hidden list", id: 7, kind: 0, editing: false, hidden: true, shown: false },
            ]
        }

        function test_only_the_view_of_an_active_stored_entry_offers_it(data) {
            const page = view(data.id, data.kind)
            page.editing = data.editing
            Inventory.put("show_hidden_inventory", data.hidden)
            compare(hide_button(page) !== null, data.shown)
        }

        // The button only asks: nothing is hidden before the answer.
        function test_pointer_keyboard_and_screen_reader_ask_for_the_open_entry_data() {
            return [ { tag: "pointer" }, { tag: "keyboard" }, { tag: "press action" } ]
        }

        function test_pointer_keyboard_and_screen_reader_ask_for_the_open_entry(data) {
            const page = view(6000000000, 0)
            const button = hide_button(page)
            verify(button)
            compare(button.text, "Hide record")
            compare(TestAccess.name(button), "Hide record")
            compare(TestAccess.state(button, "disabled"), "false")
            if (data.tag === "pointer") {
                mouseClick(button)
            } else if (data.tag === "keyboard") {
                button.take_focus()
                keyClick(Qt.Key_Space)
            } else {
                verify(TestAccess.press(button))
            }
            compare(Inventory.pending_hide_inventory_id, 6000000000)
            compare(hide_spy.count, 0)
        }

        function test_the_question_names_the_kind_data() {
            return [
                { tag: "service", kind: 0, title: "Hide this service?",
                  body: "Move this service out of your active list. You can restore it from Hidden records at any time." },
                { tag: "domain", kind: 1, title: "Hide this domain?",
                  body: "Move this domain out of your active list. You can restore it from Hidden records at any time." },
            ]
        }

        function test_the_question_names_the_kind(data) {
            Inventory.put("record_kind", data.kind)
            Inventory.pending_hide_inventory_id = 5
            const confirm = createTemporaryObject(confirm_component, root)
            compare(findChild(confirm, "title").text, data.title)
            compare(findChild(confirm, "body").text, data.body)
            compare(TestAccess.name(findChild(confirm, "title")), data.title)
        }

        function test_cancel_closes_without_hiding() {
            Inventory.pending_hide_inventory_id = 12
            const confirm = createTemporaryObject(confirm_component, root)
            verify(TestAccess.press(findChild(confirm, "cancel_button")))
            compare(Inventory.pending_hide_inventory_id, 0)
            compare(hide_spy.count, 0)
        }

        // Only the area closes it after Hide: a refused hide leaves the question open.
        function test_hide_asks_to_hide_the_pending_entry() {
            Inventory.pending_hide_inventory_id = 6000000000
            const confirm = createTemporaryObject(confirm_component, root)
            mouseClick(findChild(confirm, "hide_button"))
            compare(hide_spy.count, 1)
            compare(hide_spy.signalArguments[0], [6000000000, true])
            compare(Inventory.pending_hide_inventory_id, 6000000000)
        }
    }
}
