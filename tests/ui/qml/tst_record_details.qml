import QtQuick
import QtTest
import Norva
import NorvaTest

// The record details view in the record panel: what a bare service shows,
// the optional facts and their conditions, the copy and connection buttons,
// the linked servers and relations, and the saved account's unlock, show and
// re-lock cycle.
Item {
    id: root
    width: 1400
    height: 900

    Item {
        id: host
        width: root.width
        height: root.height
    }

    Component {
        id: page_component
        InventoryPage {}
    }

    TestCase {
        name: "RecordDetails"
        when: windowShown

        function init() {
            App.reset_to_starting_values()
            Inventory.reset_to_starting_values()
            AppTheme.theme_index = 0
            App.put("window_ready", true)
            TestInventory.set_host_choices([])
            TestInventory.set_relations([])
            TestInventory.record()
            TestInventory.clear()
        }

        function open_view(kind) {
            const page = createTemporaryObject(page_component, host)
            verify(page)
            Inventory.put("record_kind", kind)
            Inventory.put("record_id", 9)
            Inventory.record_name = "billing"
            Inventory.inventory_panel_open = true
            const loader = findChild(page, "details_view")
            verify(loader && loader.item)
            return loader.item
        }

        function part(item, name) {
            const loader = findChild(item, name)
            return loader && loader.active ? loader.item : null
        }

        function value_of(field) {
            return findChild(field, "value").text
        }

        function calls_named(name) {
            return TestInventory.calls.filter(call => call[0] === name)
        }

        function test_a_bare_service_shows_its_fixed_entries() {
            const view = open_view(0)
            compare(findChild(findChild(view, "kind_field"), "caption").text, "Service")
            compare(value_of(findChild(view, "kind_field")), "billing")
            compare(value_of(findChild(view, "address_field")), "Not recorded")
            verify(part(view, "copy_address") === null)
            verify(part(view, "business_field") === null)
            verify(part(view, "pending_note") === null)
            verify(part(view, "saved_account") === null)
            compare(value_of(findChild(view, "last_verified_field")), "Not recorded")
            compare(value_of(findChild(view, "ports_field")), " /  / ")
            compare(value_of(findChild(view, "version_field")), "Not recorded")
        }

        function test_copy_address_passes_the_stored_text() {
            const view = open_view(0)
            Inventory.record_address = "  10.0.0.5 "
            const button = part(view, "copy_address")
            verify(button)
            waitForItemPolished(findChild(view, "address_row"))
            mouseClick(button)
            compare(calls_named("copy_text"), [["copy_text", "  10.0.0.5 ", "Address"]])
        }

        function test_connection_button_follows_the_stored_protocol_data() {
            return [
                { tag: "SSH", protocol: "SSH", caption: "Copy SSH command" },
                { tag: "HTTP", protocol: "HTTP", caption: "Open in browser" },
                { tag: "HTTPS", protocol: "HTTPS", caption: "Open in browser" },
                { tag: "lower case", protocol: "https", caption: "Copy connection address" },
                { tag: "none", protocol: "", caption: "Copy connection address" },
            ]
        }

        function test_connection_button_follows_the_stored_protocol(data) {
            const view = open_view(0)
            Inventory.record_protocol = data.protocol
            const button = findChild(view, "connection_button")
            compare(button.text, data.caption)
            mouseClick(button)
            compare(calls_named("open_service").length, 1)
            Inventory.put("record_pending_confirmation", true)
            verify(!button.enabled)
            verify(part(view, "pending_note") !== null)
            mouseClick(button)
            compare(calls_named("open_service").length, 1, "a pending service does not connect")
        }

        function test_documentation_by_its_state_data() {
            return [
                { tag: "not recorded", state: 0, link: "https://wiki", row: null, button: false },
                { tag: "unknown", state: 1, link: "https://wiki", row: "Unknown", button: false },
                { tag: "not applicable", state: 2, link: "", row: "Not applicable", button: false },
                { tag: "link", state: 3, link: "https://wiki", row: "https://wiki", button: true },
                { tag: "link missing", state: 3, link: "", row: "Not recorded", button: false },
                { tag: "unknown state", state: 7, link: "https://wiki", row: "https://wiki", button: false },
            ]
        }

        function test_documentation_by_its_state(data) {
            const view = open_view(0)
            Inventory.inventory_responsibility.documentation = data.link
            Inventory.inventory_responsibility.documentation_state = data.state
            const row = part(view, "documentation_field")
            compare(row ? value_of(row) : null, data.row)
            const button = part(view, "open_documentation")
            compare(button !== null, data.button)
            if (button) {
                mouseClick(button)
                compare(calls_named("open_documentation_link"), [["open_documentation_link", data.link]])
            }
        }

        function test_domains_show_only_recorded_registration_facts() {
            const view = open_view(1)
            const block = part(view, "domain_block")
            verify(block)
            compare(block.height, 0, "nothing recorded, nothing drawn")
            Inventory.record_expires = "2027-01-01"
            tryVerify(() => block.height > 0)
            const expires = findChild(block, "caption")
            compare(expires.text, "Expires")
        }

        function test_only_linked_servers_are_listed() {
            TestInventory.set_host_choices([
                { label: "db-1 (10.0.0.9)", id: 1, selected: true },
                { label: "web-1 (10.0.0.8)", id: 2, selected: false },
                { label: "old (10.0.0.7) [hidden]", id: 3, selected: true },
            ])
            const view = open_view(0)
            const list = findChild(view, "linked_servers")
            const shown = []
            for (let i = 0; i < list.children.length; ++i) {
                const row = list.children[i]
                if (row.selected)
                    shown.push(row.label)
                else if (row.label !== undefined)
                    compare(row.height, 0)
            }
            compare(shown, ["db-1 (10.0.0.9)", "old (10.0.0.7) [hidden]"])
            mouseClick(findChild(view, "view_server_details"))
            compare(calls_named("show_hosting_servers"), [["show_hosting_servers", 9]])
        }

        function test_relations_read_as_facts() {
            TestInventory.set_relations([{ title: "api \u2192 depends on \u2192 db", detail: "" }])
            const view = open_view(0)
            let found = null
            for (let i = 0; i < view.children.length; ++i)
                if (view.children[i].label === "api \u2192 depends on \u2192 db")
                    found = view.children[i]
            verify(found)
            compare(value_of(found), "Not recorded")
        }

        // A caption or value longer than the panel, even one unbroken name,
        // wraps inside the view's width instead of running past its edge.
        function test_long_texts_wrap_inside_the_view_data() {
            const name = "billing-reconciliation-worker-production-eu-west-1"
            return [
                { tag: "relation caption", title: name + " \u2192 replicates to \u2192 " + name, detail: "" },
            ]
        }

        function test_long_texts_wrap_inside_the_view(data) {
            TestInventory.set_relations([{ title: data.title, detail: data.detail }])
            const view = open_view(0)
            let found = null
            for (let i = 0; i < view.children.length; ++i)
                if (view.children[i].label === data.title)
                    found = view.children[i]
            verify(found)
            verify(waitForItemPolished(found))
            for (const name of ["caption", "value"]) {
                const text = findChild(found, name)
                verify(text.x + text.contentWidth <= view.width + 0.5,
                       name + " runs " + (text.x + text.contentWidth) + " px into a view " + view.width + " px wide")
                verify(text.y + text.contentHeight <= found.height + 0.5, name + " passes the field's bottom")
            }
        }

        function test_the_saved_account_unlocks_shows_and_locks_again() {
            const view = open_view(0)
            Inventory.put("record_has_credentials", true)
            const block = part(view, "saved_account")
            verify(block)
            const check = findChild(block, "show_account")
            verify(findChild(block, "unlock_button").enabled)
            verify(!check.enabled, "nothing unlocked yet")

            mouseClick(findChild(block, "copy_password_button"))
            compare(calls_named("copy_account_text"), [["copy_account_text", true]],
                    "copying still asks the shell")
            mouseClick(findChild(block, "unlock_button"))
            compare(calls_named("unlock_credentials").length, 1)

            // What the shell's unlock writes.
            Inventory.account_user_name = "admin"
            Inventory.account_secret = "s3cret"
            verify(check.enabled)
            verify(part(block, "account_fields") === null, "unlocking does not show")
            mouseClick(check)
            verify(Inventory.credentials_unlocked)
            const fields = part(block, "account_fields")
            verify(fields)
            compare(value_of(fields.children[1]), "s3cret")

            // The area's re-lock ends the showing.
            Inventory.credentials_unlocked = false
            verify(!check.checked)
            verify(part(block, "account_fields") === null)

            // The shell's re-lock empties the texts.
            Inventory.account_user_name = ""
            Inventory.account_secret = ""
            verify(!check.enabled)
        }

        // The verification block's own action: pointer, keyboard and the
        // screen reader's press each ask once; the hidden list offers it off.
        function test_mark_as_checked_asks_the_area_data() {
            return [ { tag: "pointer" }, { tag: "keyboard" }, { tag: "press action" } ]
        }

        function test_mark_as_checked_asks_the_area(data) {
            const view = open_view(1)
            const button = findChild(view, "mark_checked_button")
            verify(button)
            compare(button.text, "Mark as checked")
            compare(TestAccess.name(button), "Mark as checked")
            const verification = findChild(view, "verification_field")
            verify(button.y > verification.y, "below the verification")
            if (data.tag === "pointer") {
                mouseClick(button)
            } else if (data.tag === "keyboard") {
                button.take_focus()
                keyClick(Qt.Key_Return)
            } else {
                verify(TestAccess.press(button))
            }
            compare(calls_named("mark_checked"), [["mark_checked"]])

            Inventory.put("show_hidden_inventory", true)
            compare(TestAccess.state(button, "disabled"), "true")
            mouseClick(button)
            TestAccess.press(button)
            compare(calls_named("mark_checked").length, 1, "a hidden entry is not checked")
        }

        function test_an_unusable_keyring_is_said_before_the_unlock() {
            const view = open_view(0)
            Inventory.put("record_has_credentials", true)
            const block = part(view, "saved_account")
            verify(part(block, "storage_problem") === null)
            Inventory.put("credential_storage_problem", "No desktop keyring is running.")
            const note = part(block, "storage_problem")
            verify(note)
            compare(TestAccess.name(note), "No desktop keyring is running.")
            verify(note.y < findChild(block, "unlock_button").y)
            verify(findChild(block, "unlock_button").enabled, "an unlock can be tried again")
        }

        function test_without_credential_protection_nothing_unlocks() {
            App.put("window_ready", false)
            const view = open_view(0)
            Inventory.put("record_has_credentials", true)
            Inventory.account_secret = "pw"
            const block = part(view, "saved_account")
            verify(!findChild(block, "unlock_button").enabled)
            verify(!findChild(block, "show_account").enabled)
            mouseClick(findChild(block, "copy_user_button"))
            compare(calls_named("copy_account_text"), [["copy_account_text", false]])
        }
    }
}
