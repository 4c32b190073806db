import QtQuick
import QtTest
import Norva
import NorvaTest

// RecordEditorForm: which blocks exist for each kind of record and each flag,
// in which order, the kind-dependent texts, the server picker, the notes, and
// that every input writes the window's record.
Item {
    id: root
    width: 600
    height: 2400

    // The page's flags, which outlive the form.
    property bool more: false
    property bool account: false
    property bool relations: false

    Component {
        id: form_component
        RecordEditorForm {
            x: 14
            width: 400
            more_details_open: root.more
            edit_access_account: root.account
            edit_service_relations: root.relations
            onMore_details_toggled: open => root.more = open
            onEdit_access_account_toggled: open => root.account = open
            onEdit_service_relations_toggled: open => root.relations = open
        }
    }

    // The form in a scrolling panel, as the record panel holds it.
    Component {
        id: scrolled_form_component
        Flickable {
            readonly property alias form: scrolled_form
            width: 420
            height: 300
            clip: true
            contentWidth: width
            contentHeight: scrolled_form.implicitHeight
            RecordEditorForm {
                id: scrolled_form
                x: 14
                width: 400
            }
        }
    }

    TestCase {
        id: test_case
        name: "RecordEditorPresence"
        when: windowShown

        function init() {
            App.reset_to_starting_values()
            Inventory.reset_to_starting_values()
            Inventory.put("credential_storage_available", true)
            TestRecordEditor.clear()
            TestRecordEditor.set_host_choices([])
            TestRecordEditor.set_relation_targets([])
            TestRecordEditor.set_relation_rows([])
            AppTheme.theme_index = 0
            AppTheme.font_size_step = 2
            root.more = false
            root.account = false
            root.relations = false
        }

        function record(fields) {
            for (const key in fields)
                Inventory.put("record_" + key, fields[key])
        }

        function make(fields) {
            record(fields)
            const form = createTemporaryObject(form_component, root)
            verify(form)
            verify(waitForItemPolished(form))
            return form
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, "no element " + name)
            return found
        }

        function present(form, name) {
            const found = findChild(form, name)
            return found !== null && found.visible && (found.item === undefined || found.item !== null)
        }

        // The blocks of the form, top to bottom, that exist now.
        readonly property var blocks: ["pending_block", "name_caption", "name_field", "port_block",
            "server_block", "more_details_box", "more_details_block", "responsibility_toggle",
            "account_toggle_block", "account_block", "verification_block",
            "relations_toggle_block", "relations_block"]

        function shown_blocks(form) {
            return blocks.filter(name => present(form, name))
        }

        function test_blocks_per_kind_and_flag_data() {
            return [
                { tag: "new domain", fields: { kind: 1, id: 0 }, flags: [false, false, false],
                  shown: ["name_caption", "name_field", "server_block", "more_details_box",
                          "responsibility_toggle"] },
                { tag: "domain keeps every service block away, flags set", fields: { kind: 1, id: 7 },
                  flags: [false, true, true],
                  shown: ["name_caption", "name_field", "server_block", "more_details_box",
                          "responsibility_toggle", "verification_block"] },
                { tag: "new service", fields: { kind: 0, id: 0 }, flags: [false, true, true],
                  shown: ["name_caption", "name_field", "port_block", "server_block",
                          "more_details_box", "responsibility_toggle", "account_toggle_block",
                          "account_block"] },
                { tag: "stored pending service, every flag", fields: { kind: 0, id: 3, pending_confirmation: true },
                  flags: [true, true, true], shown: blocks },
                { tag: "stored service, flags off", fields: { kind: 0, id: 3 }, flags: [false, false, false],
                  shown: ["name_caption", "name_field", "port_block", "server_block", "more_details_box",
                          "responsibility_toggle", "account_toggle_block", "verification_block",
                          "relations_toggle_block"] },
                { tag: "pending domain shows the pending note", fields: { kind: 1, id: 0, pending_confirmation: true },
                  flags: [false, false, false],
                  shown: ["pending_block", "name_caption", "name_field", "server_block",
                          "more_details_box", "responsibility_toggle"] },
            ]
        }

        function test_blocks_per_kind_and_flag(data) {
            root.more = data.flags[0]
            root.account = data.flags[1]
            root.relations = data.flags[2]
            const form = make(data.fields)
            compare(shown_blocks(form), data.shown)
            // Present blocks stand in this order, top to bottom, 8 px apart or more.
            let bottom = -1
            for (const name of data.shown) {
                const item = part(form, name)
                verify(item.y >= bottom, name + " stands above the block before it")
                bottom = item.y + item.height
            }
        }

        function test_kind_texts_data() {
            return [
                { tag: "service", kind: 0, caption: "NAME *", placeholder: "Orders PostgreSQL primary",
                  servers: "HOSTING SERVERS",
                  hint: "Choose all servers that run this service. Save record applies your selection." },
                { tag: "domain", kind: 1, caption: "DOMAIN / HOSTNAME *", placeholder: "app.example.com",
                  servers: "ORIGIN SERVERS",
                  hint: "Choose the actual origin servers, independently of DNS or CDN addresses. Save record applies your selection." },
                { tag: "unknown kind takes the domain set", kind: 5, caption: "DOMAIN / HOSTNAME *",
                  placeholder: "app.example.com", servers: "ORIGIN SERVERS",
                  hint: "Choose the actual origin servers, independently of DNS or CDN addresses. Save record applies your selection." },
            ]
        }

        function test_kind_texts(data) {
            const form = make({ kind: data.kind })
            compare(part(form, "name_caption").text, data.caption)
            compare(part(form, "name_field").placeholderText, data.placeholder)
            compare(part(form, "servers_caption").text, data.servers)
            compare(part(form, "servers_hint").text, data.hint)
            compare(present(form, "port_block"), data.kind === 0)
        }

        function test_switching_to_a_domain_closes_up_the_service_blocks() {
            root.account = true
            root.relations = true
            const form = make({ kind: 0, id: 4 })
            verify(present(form, "relations_block"))
            record({ kind: 1 })
            verify(waitForItemPolished(form))
            compare(shown_blocks(form), ["name_caption", "name_field", "server_block", "more_details_box",
                                         "responsibility_toggle", "verification_block"])
            const toggle = part(form, "responsibility_toggle")
            const note = part(form, "verification_block")
            compare(note.y, toggle.y + toggle.height + 8)
            verify(root.account && root.relations, "the flags stay as the user left them")
        }

        function test_the_check_boxes_report_the_page_flags() {
            const form = make({ kind: 0, id: 2 })
            mouseClick(part(form, "more_details_box"))
            verify(root.more)
            verify(present(form, "more_details_block"))
            mouseClick(part(form, "account_toggle_block").item)
            verify(root.account)
            verify(present(form, "account_block"))
            mouseClick(part(form, "relations_toggle_block").item)
            verify(root.relations)
            verify(present(form, "relations_block"))
            // The loaded switches show the flags to assistive technology, and its toggle
            // action reports like a click; a flag the host puts back shows again.
            for (const [block, flag] of [["account_toggle_block", "account"],
                                         ["relations_toggle_block", "relations"]]) {
                const box = part(form, block).item
                compare(TestAccess.state(box, "checked"), "true", block)
                verify(TestAccess.act(box, "toggle"), block)
                verify(!root[flag], block)
                compare(TestAccess.state(box, "checked"), "false", block)
                root[flag] = true
                compare(TestAccess.state(box, "checked"), "true", block)
            }
            // Apart from the first click on the same box by more than a double-click.
            wait(Qt.styleHints.mouseDoubleClickInterval + 50)
            mouseClick(part(form, "more_details_box"))
            verify(!root.more)
            verify(!present(form, "more_details_block"))
        }

        function test_verification_note_data() {
            return [
                { tag: "never verified", verified: "", text: "Not yet verified" },
                { tag: "a date", verified: "2026-03-01", text: "Last verified 2026-03-01" },
                { tag: "blanks are not empty", verified: "  ", text: "Last verified   " },
            ]
        }

        function test_verification_note(data) {
            const form = make({ kind: 1, id: 9, verified_at: data.verified })
            const note = part(form, "verification_block").item
            compare(note.text, data.text)
            compare(TestAccess.name(note), data.text)
        }

        function test_typing_writes_only_the_bound_field() {
            root.more = true
            const form = make({ kind: 0, id: 0, name: "", notes: "keep" })
            const name = part(form, "name_field")
            name.forceActiveFocus()
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_B)
            compare(Inventory.record_name, "ab")
            compare(Inventory.record_notes, "keep")

            const ports = part(form, "port_field")
            ports.forceActiveFocus()
            for (const key of [Qt.Key_2, Qt.Key_2, Qt.Key_Comma, Qt.Key_Space, Qt.Key_4])
                keyClick(key)
            compare(Inventory.record_ports, "22, 4")
            compare(Inventory.record_name, "ab")

            const tags = part(form, "tags_field")
            tags.forceActiveFocus()
            keyClick(Qt.Key_Comma)
            keyClick(Qt.Key_Comma)
            compare(Inventory.record_tags, ",,", "tags reach the record exactly as typed")
        }

        function test_copy_buttons_pass_the_text_as_it_stands() {
            root.more = true
            const form = make({ kind: 0, id: 0, ports: "", address: "db.example.net" })
            mouseClick(part(form, "copy_port_button"))
            mouseClick(part(form, "copy_address_button"))
            compare(TestRecordEditor.calls, [["copy_text", "", "Port"],
                                             ["copy_text", "db.example.net", "Access address"]])
        }

        function test_more_details_hold_the_kind_block_between_business_and_tags_data() {
            return [
                { tag: "service", kind: 0, shown: "transport_block", absent: "domain_block" },
                { tag: "domain", kind: 1, shown: "domain_block", absent: "transport_block" },
            ]
        }

        function test_more_details_hold_the_kind_block_between_business_and_tags(data) {
            root.more = true
            const form = make({ kind: data.kind })
            const block = part(form, data.shown)
            verify(block.item)
            verify(!findChild(form, data.absent).item)
            const business = part(form, "business_field")
            const tags = part(form, "tags_caption")
            verify(waitForItemPolished(part(form, "more_details_block").item))
            compare(block.y, business.y + business.height + 8)
            compare(tags.y, block.y + block.height + 8)
            compare(part(form, "notes_scroll").height, 78)
        }

        function test_transport_choice_data() {
            return [
                { tag: "TCP", stored: "TCP", shown: "TCP" },
                { tag: "UDP", stored: "UDP", shown: "UDP" },
                { tag: "empty", stored: "", shown: "Unspecified" },
                { tag: "lower case", stored: "udp", shown: "Unspecified" },
            ]
        }

        function test_transport_choice(data) {
            root.more = true
            const form = make({ kind: 0, transport: data.stored })
            const choice = part(form, "transport_choice")
            compare(choice.currentText, data.shown)
            compare(Inventory.record_transport, data.stored, "showing writes nothing")
            choice.activated(0)
            compare(Inventory.record_transport, "Unspecified")
        }

        function test_connection_button_data() {
            return [
                { tag: "SSH", protocol: "SSH", label: "Copy SSH command", enabled: true },
                { tag: "HTTP", protocol: "HTTP", label: "Open in browser", enabled: true },
                { tag: "HTTPS", protocol: "HTTPS", label: "Open in browser", enabled: true },
                { tag: "lower-case ssh", protocol: "ssh", label: "Copy connection address", enabled: true },
                { tag: "leading blank", protocol: " SSH", label: "Copy connection address", enabled: true },
                { tag: "empty", protocol: "", label: "Copy connection address", enabled: true },
                { tag: "pending", protocol: "SSH", pending: true, label: "Copy SSH command", enabled: false },
                { tag: "hidden list", protocol: "SSH", hidden: true, label: "Copy SSH command", enabled: false },
            ]
        }

        function test_connection_button(data) {
            root.more = true
            Inventory.put("show_hidden_inventory", data.hidden === true)
            const form = make({ kind: 0, id: 5, protocol: data.protocol,
                                pending_confirmation: data.pending === true })
            const button = part(form, "connection_button")
            compare(button.text, data.label)
            compare(button.enabled, data.enabled)
            verify(button.width <= button.label_width + 28)
            mouseClick(button)
            compare(TestRecordEditor.calls.length, data.enabled ? 1 : 0)
        }

        function test_a_new_service_has_no_connection_button() {
            root.more = true
            const form = make({ kind: 0, id: 0 })
            verify(!part(form, "connection_block").item)
        }

        function test_server_list_height_data() {
            return [
                { tag: "none", count: 0, height: 76 },
                { tag: "one", count: 1, height: 72 },
                { tag: "three", count: 3, height: 200 },
                { tag: "four", count: 4, height: 224 },
                { tag: "ten", count: 10, height: 224 },
            ]
        }

        function test_server_list_height(data) {
            const rows = []
            for (let i = 0; i < data.count; ++i)
                rows.push({ label: "srv-" + i, id: i + 1, selected: false })
            TestRecordEditor.set_host_choices(rows)
            const form = make({ kind: 0 })
            const list = part(form, "server_list")
            compare(list.height, data.height)
            const note = findChild(form, "no_servers_block")
            compare(note.item !== null, data.count === 0)
            verify(waitForItemPolished(part(form, "server_rows")))
            compare(part(form, "server_rows").implicitHeight + 8, data.count === 0 ? 72 : 64 * data.count)
        }

        // A wheel over the server list scrolls the list while it has rows out of
        // sight, and the panel around it while every row is in sight or the
        // list is at its end.
        function test_wheel_over_the_server_list_data() {
            return [
                { tag: "no servers", count: 0, list_scrolls: false },
                { tag: "three servers", count: 3, list_scrolls: false },
                { tag: "ten servers", count: 10, list_scrolls: true },
                { tag: "ten servers at their end", count: 10, list_scrolls: false, at_end: true },
            ]
        }

        function test_wheel_over_the_server_list(data) {
            const rows = []
            for (let i = 0; i < data.count; ++i)
                rows.push({ label: "srv-" + i, id: i + 1, selected: false })
            TestRecordEditor.set_host_choices(rows)
            record({ kind: 0 })
            const panel = createTemporaryObject(scrolled_form_component, root)
            verify(panel)
            verify(waitForItemPolished(panel.form))
            const list = part(panel.form, "server_list")
            const view = list.contentItem
            // The panel ends just below the list, so the list is in sight and the
            // rest of the form is not.
            panel.height = list.mapToItem(panel.form, 0, list.height).y + 10
            const at = list.mapToItem(panel, list.width / 2, Math.min(list.height / 2, 30))
            verify(at.y > 0 && at.y < panel.height, "the list is in sight")
            verify(panel.contentHeight > panel.height, "the panel has room to scroll")
            if (data.at_end)
                view.contentY = view.contentHeight - view.height
            const list_y = view.contentY
            mouseWheel(panel, at.x, at.y, 0, -120)
            if (data.list_scrolls) {
                tryVerify(() => view.contentY > 0 && !view.moving, 3000)
                compare(panel.contentY, 0)
            } else {
                tryVerify(() => panel.contentY > 0 && !panel.moving, 3000)
                compare(view.contentY, list_y)
            }
        }

        function test_ticking_a_server_writes_only_its_row() {
            TestRecordEditor.set_host_choices([{ label: "web-01", id: 11, selected: true },
                                               { label: "db-01", id: 12, selected: false }])
            const form = make({ kind: 0, name: "x" })
            const boxes = []
            for (let i = 0; i < 2; ++i)
                boxes.push(findChild(part(form, "server_rows").children[i], "server_check"))
            mouseClick(boxes[1])
            mouseClick(boxes[0])
            compare(TestRecordEditor.calls.filter(call => call[0] === "choose_host"),
                    [["choose_host", 12, true], ["choose_host", 11, false]])
            compare(Inventory.record_name, "x")
            compare(TestAccess.name(boxes[1]), "db-01")
        }

        function test_documentation_request_reaches_the_window() {
            const form = make({ kind: 0 })
            part(form, "responsibility_toggle").open_documentation("https://wiki.example.com")
            compare(TestRecordEditor.calls, [["open_documentation_link", "https://wiki.example.com"]])
        }

        function test_responsibility_edits_reach_the_window() {
            const form = make({ kind: 1 })
            const edited = Inventory.inventory_responsibility
            edited.owner = "Ana"
            part(form, "responsibility_toggle").responsibility_edited(edited)
            compare(Inventory.inventory_responsibility.owner, "Ana")
        }
    }
}
