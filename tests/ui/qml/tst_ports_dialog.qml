import QtQuick
import QtTest
import Norva
import NorvaTest

// The Ports dialog inside the real window: its frame, keys and focus, the rows
// with their actions, the port form with its two-way links, and what assistive
// technology sees. The shell is not here: the callbacks the dialog invokes are
// recorded by TestPorts, which also fills the rows.
TestCase {
    id: test_case
    name: "PortsDialog"
    when: windowShown

    WindowFixture { id: fixture; test_case: test_case }

    readonly property var ssh_row: ({ id: 11, port: "22", transport: "TCP", protocol: "SSH",
                                      purpose: "", address: "10.0.0.5:22", command: "ssh -p 22 10.0.0.5" })
    readonly property var https_row: ({ id: 12, port: "443", transport: "TCP", protocol: "HTTPS",
                                        purpose: "Admin console", address: "10.0.0.5:443", command: "10.0.0.5:443" })
    readonly property var pg_row: ({ id: 13, port: "5432", transport: "UDP", protocol: "POSTGRESQL",
                                     purpose: "Read replica", address: "10.0.0.5:5432", command: "10.0.0.5:5432" })
    readonly property var bare_row: ({ id: 14, port: "8080", transport: "Unspecified", protocol: "",
                                       purpose: "", address: "10.0.0.5:8080", command: "10.0.0.5:8080" })

    function init() {
        fixture.reset_state()
        TestPorts.clear()
    }

    // The window with the dialog open over `rows`.
    function open_dialog(rows, width, height) {
        const window = fixture.open_window(width, height)
        Ports.put("ports_server_id", 3)
        Ports.put("ports_server_label", "Ports - api-gateway")
        TestPorts.set_port_rows(rows === undefined ? [ssh_row, https_row, pg_row, bare_row] : rows)
        Ports.show_ports_dialog = true
        const slot = fixture.find(window, "ports_dialog")
        tryVerify(() => slot.item && slot.item.opened)
        return { window: window, dialog: slot.item, slot: slot }
    }

    function part(opened, name) {
        const item = findChild(opened.dialog, name)
        verify(item, "no element " + name)
        return item
    }

    // The rows in list order.
    function rows_of(opened) {
        const column = part(opened, "port_list").contentItem.children[0]
        const found = []
        for (let i = 0; i < column.children.length; ++i) {
            const child = column.children[i]
            if (child.port_line !== undefined)
                found.push(child)
        }
        return found
    }

    // The row showing `port`, scrolled into sight for the pointer.
    function row_for(opened, port) {
        const match = rows_of(opened).filter(r => r.port === port)
        compare(match.length, 1, "rows for port " + port)
        const flickable = part(opened, "port_list")
        flickable.contentY = Math.min(match[0].y, Math.max(0, flickable.contentHeight - flickable.height))
        return match[0]
    }

    function in_window(item) {
        return item.mapToItem(null, 0, 0)
    }

    // Frame, keys and focus.

    function test_card_geometry_data() {
        return [
            { tag: "1000 x 700", w: 1000, h: 700, card: [70, 25, 860, 650] },
            { tag: "1600 x 1000", w: 1600, h: 1000, card: [370, 175, 860, 650] },
            { tag: "1000 x 640", w: 1000, h: 640, card: [70, 24, 860, 592] },
        ]
    }

    function test_card_geometry(data) {
        const opened = open_dialog([], data.w, data.h)
        const card = part(opened, "ports_card")
        const p = in_window(card)
        compare([p.x, p.y, card.width, card.height], data.card)
        // An empty list still keeps its room.
        verify(part(opened, "port_list").height >= 110)
    }

    function test_card_follows_a_resize() {
        const opened = open_dialog([], 1600, 1000)
        opened.window.width = 1100
        const card = part(opened, "ports_card")
        tryCompare(card, "x", 120)
        compare(card.width, 860)
    }

    function test_close_has_focus_and_space_closes() {
        const opened = open_dialog()
        const close = part(opened, "close_button")
        tryVerify(() => close.has_focus)
        keyClick(Qt.Key_Space)
        compare(Ports.show_ports_dialog, false)
        compare(opened.slot.item, null)
        // Closing keeps what the dialog showed.
        compare(Ports.ports_server_label, "Ports - api-gateway")
    }

    function test_escape_closes_from_a_field_and_focus_goes_to_servers() {
        const opened = open_dialog()
        const field = part(opened, "protocol_field")
        field.forceActiveFocus()
        keyClick("h")
        keyClick(Qt.Key_Escape, Qt.ShiftModifier)
        compare(Ports.show_ports_dialog, false)
        // What was typed stays in the window.
        compare(Ports.port_protocol, "h")
        const servers = fixture.find(opened.window, "nav_servers")
        tryVerify(() => servers.activeFocus)
    }

    function test_other_keys_and_backdrop_clicks_do_nothing() {
        const opened = open_dialog()
        keyClick(Qt.Key_A)
        mouseClick(opened.window.contentItem, 10, 10)
        mouseClick(opened.window.contentItem, 990, 790)
        compare(Ports.show_ports_dialog, true)
        verify(opened.slot.item)
        compare(App.current_page, 0)
    }

    // Assistive technology meets one modal dialog named by its title, which follows the
    // server shown (the popup under the card was a second, nameless one).
    function test_the_card_is_a_dialog_named_by_its_title() {
        const opened = open_dialog([])
        const title = part(opened, "ports_title")
        compare(TestAccess.dialogs_around(title), ["Ports - api-gateway (modal)"])
        Ports.put("ports_server_label", "Ports - db-01")
        compare(TestAccess.dialogs_around(title), ["Ports - db-01 (modal)"])
        compare(title.text, "Ports - db-01")
    }

    function test_title_is_elided_and_close_keeps_its_width() {
        const opened = open_dialog([])
        Ports.put("ports_server_label", "Ports - " + "a-very-long-server-name-".repeat(12))
        const title = part(opened, "ports_title")
        verify(title.truncated)
        compare(part(opened, "close_button").width, 90)
        compare(part(opened, "close_button").height, 38)
    }

    // Rows.

    function test_rows_in_model_order_with_their_lines() {
        const opened = open_dialog()
        const rows = rows_of(opened)
        compare(rows.map(r => findChild(r, "port_line").text), [
            "22 / TCP \u00b7 SSH", "443 / TCP \u00b7 HTTPS", "5432 / UDP \u00b7 POSTGRESQL",
            "8080 / Unspecified \u00b7 protocol unspecified"])
        compare(rows.map(r => findChild(r, "purpose_line").text), [
            "Purpose not recorded", "Admin console", "Read replica", "Purpose not recorded"])
        compare(rows.map(r => findChild(r, "address_line").text), [
            "10.0.0.5:22", "10.0.0.5:443", "10.0.0.5:5432", "10.0.0.5:8080"])
        // Rows stand 10 px apart and keep their height.
        compare(rows[1].y - rows[0].y, rows[0].height + 10)
        compare(rows[0].height, 106)
    }

    function test_row_height_follows_the_text_size_data() {
        return [ { tag: "step 1", step: 1, height: 103 }, { tag: "step 3", step: 3, height: 112 } ]
    }

    function test_row_height_follows_the_text_size(data) {
        const opened = open_dialog([ssh_row])
        App.font_size_step = data.step
        compare(rows_of(opened)[0].height, data.height)
    }

    function test_the_protocol_chooses_the_action_data() {
        return [
            { tag: "https opens in the browser", port: "443", action: "browser_action", caption: "Browser",
              width: 86, label: "Open in browser: HTTPS 443", call: ["open_url", "HTTPS", "10.0.0.5:443"],
              line: "443 / TCP \u00b7 HTTPS" },
            { tag: "ssh copies the command", port: "22", action: "ssh_action", caption: "Copy SSH",
              width: 94, label: "Copy SSH command: 22", call: ["copy_text", "ssh -p 22 10.0.0.5", "SSH command"],
              line: "22 / TCP \u00b7 SSH" },
            // Copy address is on every row already: another protocol, or none, adds nothing.
            { tag: "another protocol adds no action", port: "5432", action: null,
              line: "5432 / UDP \u00b7 POSTGRESQL" },
            { tag: "no protocol adds no action", port: "8080", action: null,
              line: "8080 / Unspecified \u00b7 protocol unspecified" },
            // An imported port 22 names no protocol; the pending service made for it says SSH.
            { tag: "a port without a protocol acts as its service says", port: "22",
              rows: [{ id: 15, port: "22", transport: "Unspecified", protocol: "", service_protocol: "SSH",
                       purpose: "", address: "10.0.0.5:22", command: "ssh -p 22 10.0.0.5" }],
              action: "ssh_action", caption: "Copy SSH", width: 94, label: "Copy SSH command: 22",
              call: ["copy_text", "ssh -p 22 10.0.0.5", "SSH command"],
              // The line says what the row acts as, not that it names nothing.
              line: "22 / Unspecified \u00b7 SSH, from its service" },
            { tag: "a service's web protocol opens the browser", port: "8443",
              rows: [{ id: 16, port: "8443", transport: "TCP", protocol: "", service_protocol: "HTTPS",
                       purpose: "", address: "10.0.0.5:8443", command: "10.0.0.5:8443" }],
              action: "browser_action", caption: "Browser", width: 86, label: "Open in browser: HTTPS 8443",
              call: ["open_url", "HTTPS", "10.0.0.5:8443"],
              line: "8443 / TCP \u00b7 HTTPS, from its service" },
            // The port's own protocol comes first.
            { tag: "the port's own protocol over its service's", port: "443",
              rows: [{ id: 17, port: "443", transport: "TCP", protocol: "HTTPS", service_protocol: "SSH",
                       purpose: "", address: "10.0.0.5:443", command: "10.0.0.5:443" }],
              action: "browser_action", caption: "Browser", width: 86, label: "Open in browser: HTTPS 443",
              call: ["open_url", "HTTPS", "10.0.0.5:443"], line: "443 / TCP \u00b7 HTTPS" },
            // A service's protocol that offers no action is still what the port acts as.
            { tag: "a service's other protocol", port: "5432",
              rows: [{ id: 18, port: "5432", transport: "TCP", protocol: "", service_protocol: "POSTGRESQL",
                       purpose: "", address: "10.0.0.5:5432", command: "10.0.0.5:5432" }],
              action: null, line: "5432 / TCP \u00b7 POSTGRESQL, from its service" },
        ]
    }

    function test_the_protocol_chooses_the_action(data) {
        const opened = open_dialog(data.rows)
        const row = row_for(opened, data.port)
        compare(findChild(row, "port_line").text, data.line)
        verify(!findChild(row, "port_line").truncated, "the line is whole")
        for (const other of ["browser_action", "ssh_action", "copy_address_action"])
            if (other !== data.action)
                compare(findChild(row, other), null, other)
        // One Copy address on every row, on one line.
        const copies = [findChild(row, "copy_address_button")]
        verify(copies[0].visible)
        compare(copies[0].text, "Copy address")
        verify(copies[0].label_width <= copies[0].width - 24)
        if (data.action === null) {
            mouseClick(copies[0])
            compare(TestPorts.calls, [["copy_text", "10.0.0.5:" + data.port, "Address"]])
            return
        }
        const action = findChild(row, data.action)
        verify(action)
        compare([action.text, action.width, TestAccess.name(action)], [data.caption, data.width, data.label])
        mouseClick(action)
        compare(TestPorts.calls, [data.call])
    }

    // The row's buttons hold their texts whole at every text size.
    function test_row_buttons_fit_their_texts_data() {
        return [ { tag: "step 0", step: 0 }, { tag: "step 2", step: 2 }, { tag: "step 3", step: 3 } ]
    }

    function test_row_buttons_fit_their_texts(data) {
        const opened = open_dialog()
        App.font_size_step = data.step
        for (const row of rows_of(opened))
            for (const name of ["copy_address_button", "browser_action", "ssh_action"]) {
                const button = findChild(row, name)
                if (button)
                    tryVerify(() => button.label_width + 24 <= button.width, 1000,
                              name + " of " + row.port + " at step " + data.step)
            }
    }

    function test_an_ssh_row_without_a_command_copies_nothing() {
        const row_data = Object.assign({}, ssh_row, { command: "" })
        const opened = open_dialog([row_data])
        mouseClick(findChild(rows_of(opened)[0], "ssh_action"))
        compare(TestPorts.calls, [])
        compare(Ports.ports_message, "This server's address cannot be used in an SSH command.")
    }

    function test_row_buttons_copy_and_remove() {
        const opened = open_dialog()
        const row = row_for(opened, "5432")
        mouseClick(findChild(row, "copy_address_button"))
        mouseClick(findChild(row, "remove_button"))
        compare(TestPorts.calls, [["copy_text", "10.0.0.5:5432", "Address"], ["remove_port", 13]])
        compare(findChild(row, "copy_address_button").width, 126)
        compare(findChild(row, "remove_button").width, 86)
    }

    function test_edit_loads_the_row_into_the_form_data() {
        return [
            { tag: "udp", port: "5432", transport: 2, protocol: "POSTGRESQL", purpose: "Read replica" },
            { tag: "tcp", port: "22", transport: 1, protocol: "SSH", purpose: "" },
            { tag: "unspecified", port: "8080", transport: 0, protocol: "", purpose: "" },
        ]
    }

    function test_edit_loads_the_row_into_the_form(data) {
        const opened = open_dialog()
        Ports.ports_message = "an earlier failure"
        const row = row_for(opened, data.port)
        mouseClick(findChild(row, "edit_button"))
        compare([Ports.port_number_text, Ports.port_transport_index, Ports.port_protocol, Ports.port_purpose],
                [data.port, data.transport, data.protocol, data.purpose])
        compare(Ports.port_edit_id, row.endpoint_id)
        compare(part(opened, "port_field").text, data.port)
        compare(part(opened, "transport_choice").currentIndex, data.transport)
        compare(part(opened, "form_heading").text, "Edit port")
        compare(part(opened, "save_button").text, "Save port")
        // Edit leaves the message alone and calls nothing.
        compare(Ports.ports_message, "an earlier failure")
        compare(TestPorts.calls, [])
    }

    function test_rows_follow_a_new_model() {
        const opened = open_dialog([ssh_row])
        TestPorts.set_port_rows([Object.assign({}, ssh_row, { protocol: "HTTPS" }), bare_row])
        const rows = rows_of(opened)
        compare(rows.length, 2)
        verify(findChild(rows[0], "browser_action"))
        compare(findChild(rows[0], "ssh_action"), null)
    }

    function test_many_rows_scroll_under_a_fixed_form() {
        const many = []
        for (let i = 0; i < 32; ++i)
            many.push(Object.assign({}, bare_row, { id: 100 + i, port: String(1000 + i) }))
        const opened = open_dialog(many)
        const list = part(opened, "port_list")
        verify(list.contentHeight > list.height)
        // The rows leave room for the vertical scroll bar.
        tryCompare(rows_of(opened)[0], "width", list.width - 14)
        const form_y = in_window(part(opened, "save_button")).y
        verify(form_y + 40 <= in_window(part(opened, "ports_card")).y + 650)
    }

    // The form.

    function test_a_fresh_form() {
        const opened = open_dialog()
        compare(part(opened, "form_heading").text, "Add port")
        compare(part(opened, "save_button").text, "Add port")
        compare(part(opened, "port_field").text, "")
        compare(part(opened, "port_field").placeholderText, "1\u201365535")
        compare(part(opened, "transport_choice").currentText, "Unspecified")
        const note = part(opened, "note")
        compare(note.text, "Changes save immediately. Unknown legacy protocols are left unspecified.")
        compare(String(note.color), String(AppTheme.secondary_text_color))
        verify(note.height >= 36)
    }

    function test_field_widths() {
        const opened = open_dialog([], 1240, 800)
        const port = part(opened, "port_field")
        const transport = part(opened, "transport_choice")
        const protocol = part(opened, "protocol_field")
        // The port field is exactly its 108 px column, so the transport list
        // beside it is never covered.
        compare(port.width, 108)
        compare(transport.width, 170)
        compare(in_window(transport).x - in_window(port).x, 120)
        compare(in_window(protocol).x - in_window(transport).x, 182)
        compare(protocol.width, 860 - 48 - 302)
        compare([port.height, transport.height, protocol.height, part(opened, "purpose_field").height],
                [36, 36, 36, 36])
        compare(part(opened, "purpose_field").width, 860 - 48)
    }

    function test_fields_and_window_follow_each_other() {
        const opened = open_dialog([])
        const port = part(opened, "port_field")
        port.forceActiveFocus()
        keyClick("4")
        keyClick("4")
        compare(Ports.port_number_text, "44")
        Ports.port_protocol = "HTTPS"
        compare(part(opened, "protocol_field").text, "HTTPS")
        const choice = part(opened, "transport_choice")
        choice.forceActiveFocus()
        keyClick(Qt.Key_Down)
        tryCompare(choice.popup, "opened", true)
        keyClick(Qt.Key_Down)
        compare(Ports.port_transport_index, 0, "moving through the list chooses nothing")
        keyClick(Qt.Key_Return)
        compare(Ports.port_transport_index, 1)
        Ports.port_transport_index = 2
        compare(choice.currentText, "UDP")
        // Return in a field saves nothing.
        part(opened, "purpose_field").forceActiveFocus()
        keyClick(Qt.Key_Return)
        compare(TestPorts.calls, [])
    }

    function test_save_and_clear_form() {
        const opened = open_dialog()
        mouseClick(findChild(row_for(opened, "443"), "edit_button"))
        Ports.ports_message = "Port must be a number from 1 to 65535."
        mouseClick(part(opened, "save_button"))
        compare(TestPorts.calls, [["save_port"]])

        // Clear asks the area for an empty form (the controller's, tested with it) and
        // takes the message away itself.
        mouseClick(part(opened, "clear_button"))
        compare(TestPorts.calls, [["save_port"], ["reset_port_form"]])
        compare(Ports.ports_message, "")
        Ports.port_edit_id = 0
        compare(part(opened, "form_heading").text, "Add port")
    }

    // "Add port" and "Clear form" are sized to their texts, whatever the dialog's width
    // and the text size, not stretched over half the card each.
    function test_buttons_are_sized_to_their_texts_data() {
        return [
            { tag: "wide dialog", width: 1240, height: 800, step: 2 },
            { tag: "narrow window", width: 1000, height: 640, step: 2 },
            { tag: "text size 3", width: 1000, height: 640, step: 3 },
        ]
    }

    function test_buttons_are_sized_to_their_texts(data) {
        const opened = open_dialog([], data.width, data.height)
        App.font_size_step = data.step
        const save = part(opened, "save_button")
        const clear = part(opened, "clear_button")
        compare(save.height, 40)
        compare(in_window(clear).x - in_window(save).x, save.width + 12)
        for (const button of [save, clear]) {
            compare(button.width, Math.max(96, button.label_width + 32))
            verify(button.width < part(opened, "button_row").width / 2 - 12, button.text)
        }
    }

    function test_note_colours_data() {
        return [
            { tag: "light, error", theme: 0, message: "Use at most 32 endpoints per server.", colour: "#a33a32" },
            { tag: "dark, error", theme: 4, message: "Opened without including stored credentials.", colour: "#ffb4ac" },
            { tag: "dark, default", theme: 4, message: "", colour: "#bbc9d7" },
        ]
    }

    function test_note_colours(data) {
        const opened = open_dialog([])
        App.theme_index = data.theme
        Ports.ports_message = data.message
        const note = part(opened, "note")
        compare(String(note.color), data.colour)
        if (data.message !== "")
            compare(note.text, data.message)
    }

    // What assistive technology sees.

    function test_accessible_elements_data() {
        return [
            { tag: "title", name: "ports_title", role: Accessible.StaticText, label: "Ports - api-gateway" },
            { tag: "close", name: "close_button", role: Accessible.Button, label: "Close ports" },
            { tag: "help", name: "ports_help", role: Accessible.StaticText,
              label: "One row per access point. Copy an address or describe its protocol and purpose." },
            { tag: "heading", name: "form_heading", role: Accessible.StaticText, label: "Add port" },
            { tag: "port caption", name: "port_caption", role: Accessible.StaticText, label: "Port *" },
            { tag: "port field", name: "port_field", role: Accessible.EditableText, label: "Port number" },
            { tag: "transport caption", name: "transport_caption", role: Accessible.StaticText, label: "Transport" },
            { tag: "transport", name: "transport_choice", role: Accessible.ComboBox, label: "Port transport" },
            { tag: "protocol caption", name: "protocol_caption", role: Accessible.StaticText,
              label: "Protocol / application" },
            { tag: "protocol field", name: "protocol_field", role: Accessible.EditableText, label: "Port protocol" },
            { tag: "purpose field", name: "purpose_field", role: Accessible.EditableText, label: "Port purpose" },
            { tag: "note", name: "note", role: Accessible.StaticText,
              label: "Changes save immediately. Unknown legacy protocols are left unspecified." },
            { tag: "save", name: "save_button", role: Accessible.Button, label: "Add port" },
            { tag: "clear", name: "clear_button", role: Accessible.Button, label: "Clear form" },
        ]
    }

    function test_accessible_elements(data) {
        const opened = open_dialog([])
        const item = part(opened, data.name)
        compare(TestAccess.role(item), data.role)
        compare(TestAccess.name(item), data.label)
    }

    function test_accessible_labels_follow_the_state() {
        const opened = open_dialog()
        mouseClick(findChild(row_for(opened, "22"), "edit_button"))
        compare(TestAccess.name(part(opened, "save_button")), "Save port")
        compare(TestAccess.name(part(opened, "form_heading")), "Edit port")
        Ports.ports_message = "Endpoint no longer exists."
        compare(TestAccess.name(part(opened, "note")), "Endpoint no longer exists.")
    }

    function test_a_row_is_read_in_order() {
        const opened = open_dialog([ssh_row])
        const row = rows_of(opened)[0]
        const names = ["port_line", "copy_address_button", "ssh_action", "edit_button", "remove_button",
                       "purpose_line", "address_line"]
        compare(names.map(n => TestAccess.name(findChild(row, n))), [
            "22 / TCP \u00b7 SSH", "Copy address: 22 TCP", "Copy SSH command: 22", "Edit port: 22 TCP",
            "Remove port: 22 TCP", "Purpose not recorded", "10.0.0.5:22"])
        const everything = TestAccess.names_in_window(row)
        const start = everything.indexOf("22 / TCP \u00b7 SSH")
        verify(start >= 0)
        compare(everything.slice(start, start + names.length), names.map(n => TestAccess.name(findChild(row, n))))
    }

    function test_press_actions() {
        const opened = open_dialog([https_row])
        const row = rows_of(opened)[0]
        verify(TestAccess.press(findChild(row, "browser_action")))
        verify(TestAccess.press(findChild(row, "edit_button")))
        compare(Ports.port_edit_id, 12)
        verify(TestAccess.press(part(opened, "save_button")))
        compare(TestPorts.calls, [["open_url", "HTTPS", "10.0.0.5:443"], ["save_port"]])
        verify(TestAccess.press(part(opened, "close_button")))
        compare(Ports.show_ports_dialog, false)
    }
}
