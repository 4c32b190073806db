import QtQuick
import QtTest
import Norva
import NorvaTest

// What the server editor hands to the shell: the save call, the Services and
// New actions of the action row, the documentation link of the responsibility
// block, and the status message that repeats the outcome. Callbacks go to a
// stand-in window that records them; the responsibility record and the New
// action are also run against the real window state.
Item {
    id: root
    width: 1280
    height: 800

    // The window state as the editor uses it; `log` lists callback calls and
    // property writes in order.
    component FakeWindow: QtObject {
        property real editing_server_id: 0
        property bool show_server_editor: true
        property string server_name: ""
        property string server_ip_address: ""
        property string server_ports: ""
        property string server_environment: ""
        property string server_status: ""
        property string server_purpose: ""
        property string server_tags: ""
        property responsibilityRecord server_responsibility
        property var environment_choice_labels: []
        property var status_choice_labels: []
        property string status_text: ""
        property bool status_is_error: false
        property real server_editor_scroll_y: 0
        property var log: []

        function note(entry) {
            log = log.concat([entry])
        }
        function invoke_save_server(id, name, ip_address, ports, environment, status, purpose, tags) {
            note(["save_server", id, name, ip_address, ports, environment, status, purpose, tags])
        }
        function invoke_open_server_details(id) { note(["open_server_details", id]) }
        function invoke_show_server_services(id) { note(["show_server_services", id]) }
        function invoke_load_server_ports(id) { note(["load_server_ports", id]) }
        function invoke_open_documentation_link(url) { note(["open_documentation_link", url]) }

        onEditing_server_idChanged: note("editing_server_id")
        onServer_nameChanged: note("server_name")
        onServer_ip_addressChanged: note("server_ip_address")
        onServer_portsChanged: note("server_ports")
        onServer_environmentChanged: note("server_environment")
        onServer_statusChanged: note("server_status")
        onServer_purposeChanged: note("server_purpose")
        onServer_tagsChanged: note("server_tags")
        onStatus_textChanged: note("status_text")
    }

    Component {
        id: fake_component
        FakeWindow {}
    }

    Component {
        id: panel_component
        ServerEditorPanel {
            width: root.width
            height: root.height
        }
    }

    TestCase {
        name: "ServerEditorActions"
        when: windowShown

        function init() {
            App.show_server_editor = true
            App.editing_server_id = 0
            App.status_text = ""
            App.status_is_error = false
            App.server_responsibility.owner = ""
            App.server_responsibility.documentation = ""
            App.server_responsibility.documentation_state = 0
            AppTheme.theme_index = 0
            AppTheme.font_size_step = 2
        }

        function fake(props) {
            const window = createTemporaryObject(fake_component, root, props || {})
            verify(window)
            return window
        }

        function make(window) {
            const panel = createTemporaryObject(panel_component, root, window ? { app: window } : {})
            verify(panel)
            return panel
        }

        function part(panel, name) {
            const item = findChild(panel, name)
            verify(item, "no element " + name)
            return item
        }

        function calls(window) {
            return window.log.filter(entry => Array.isArray(entry))
        }

        function test_save_passes_the_form_as_typed_data() {
            return [
                { tag: "new server", id: 0, ports: "8080", purpose: "", tags: "" },
                { tag: "stored server", id: 12, ports: "22, 443", purpose: " Edge proxy ", tags: "api, customer-facing" },
            ]
        }

        function test_save_passes_the_form_as_typed(data) {
            const window = fake({
                editing_server_id: data.id, server_name: " web-01", server_ip_address: "203.0.113.300",
                server_ports: data.ports, server_environment: "Legacy", server_status: "Active",
                server_purpose: data.purpose, server_tags: data.tags })
            const panel = make(window)
            const save = part(panel, "save_button")
            mouseClick(save)
            const expected = ["save_server", data.id, " web-01", "203.0.113.300", data.ports, "Legacy",
                              "Active", data.purpose, data.tags]
            compare(calls(window), [expected])
            // Nothing in the form changes, and the button stays enabled: a
            // refused save can be repeated with the same values.
            compare(window.editing_server_id, data.id)
            verify(save.enabled)
            mouseClick(save)
            compare(calls(window), [expected, expected])
        }

        function test_save_by_keyboard_and_assistive_press() {
            const window = fake({ editing_server_id: 4, server_name: "db" })
            const save = part(make(window), "save_button")
            save.take_focus()
            keyClick(Qt.Key_Space)
            verify(TestAccess.press(save))
            compare(calls(window).length, 2)
            compare(calls(window)[1][2], "db")
        }

        // The panel handles no key of its own: Return in a field does not
        // save, Escape does not close.
        function test_keys_in_fields_do_nothing_data() {
            return [
                { tag: "name", field: "name_field" },
                { tag: "ip address", field: "ip_address_field" },
                { tag: "purpose", field: "purpose_field" },
                { tag: "tags", field: "tags_field" },
            ]
        }

        function test_keys_in_fields_do_nothing(data) {
            const window = fake({ editing_server_id: 2 })
            const panel = make(window)
            part(panel, data.field).forceActiveFocus()
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Enter)
            keyClick(Qt.Key_Escape)
            compare(calls(window), [])
            compare(window.show_server_editor, true)
        }

        function test_services_action() {
            const window = fake({ editing_server_id: 12, server_name: "db-01", status_text: "Server saved" })
            const panel = make(window)
            const row = part(panel, "action_row")
            window.log = []
            mouseClick(part(row.item, "services_button"))
            compare(window.log, [["show_server_services", 12]])
            compare(window.editing_server_id, 12)
            compare(window.server_name, "db-01")
        }

        function test_ports_action() {
            const window = fake({ editing_server_id: 12, server_name: "db-01", status_text: "Server saved" })
            const panel = make(window)
            window.log = []
            mouseClick(part(part(panel, "action_row").item, "ports_button"))
            compare(window.log, [["load_server_ports", 12]])
            compare(window.editing_server_id, 12)
        }

        // "New" asks the shell to clear the responsibility record first, then
        // rewrites the form in a fixed order; the row removes itself.
        function test_new_action_data() {
            return [
                { tag: "with choices", environments: ["Staging", "Production"], statuses: ["Planned", "Active"],
                  environment: "Staging", status: "Planned" },
                { tag: "empty lists", environments: [], statuses: [], environment: "", status: "" },
            ]
        }

        function test_new_action(data) {
            const window = fake({
                editing_server_id: 12, server_name: "db-01", server_ip_address: "10.0.0.5",
                server_ports: "22", server_environment: "Production", server_status: "Active",
                server_purpose: "Database", server_tags: "db", status_text: "Server saved",
                environment_choice_labels: data.environments, status_choice_labels: data.statuses })
            const panel = make(window)
            window.log = []
            mouseClick(part(part(panel, "action_row").item, "new_button"))
            const order = ["editing_server_id", "server_name", "server_ip_address", "server_ports",
                           "server_environment", "server_status", "server_purpose", "server_tags", "status_text"]
            compare(window.log, [["open_server_details", 0]].concat(order))
            compare([window.editing_server_id, window.server_name, window.server_ip_address, window.server_ports,
                     window.server_environment, window.server_status, window.server_purpose, window.server_tags,
                     window.status_text],
                    [0, "", "", "", data.environment, data.status, "", "", ""])
            compare(part(panel, "action_row").item, null)
            compare(part(panel, "status_message").item, null)
            compare(part(panel, "title").text, "Add server")
        }

        function test_new_action_on_the_window_state() {
            App.environment_choice_labels = ["Staging", "Production"]
            App.status_choice_labels = []
            App.editing_server_id = 5
            App.server_name = "db-01"
            App.server_status = "Active"
            App.status_text = "Server saved"
            const panel = make()
            mouseClick(part(part(panel, "action_row").item, "new_button"))
            compare([App.editing_server_id, App.server_name, App.server_environment, App.server_status, App.status_text],
                    [0, "", "Staging", "", ""])
        }

        function test_action_row_buttons() {
            const panel = make(fake({ editing_server_id: 3 }))
            const row = part(panel, "action_row").item
            const services = part(row, "services_button")
            const ports = part(row, "ports_button")
            const add = part(row, "new_button")
            compare([TestAccess.name(services), TestAccess.name(ports), TestAccess.name(add)],
                    ["Services", "Ports", "New"])
            compare(TestAccess.state(services, "checkable"), "false")
            // The buttons share the row, 8 px apart.
            compare(services.x, 0)
            compare(add.x + add.width, row.width)
            compare(ports.x - services.x - services.width, 8)
            compare(add.x - ports.x - ports.width, 8)
            verify(services.height >= 28)
        }

        function test_status_colours_data() {
            const rows = []
            const themes = ["Field Atlas", "Slate", "Sand", "Contrast", "Dark"]
            for (let theme = 0; theme < 5; ++theme) {
                rows.push({ tag: themes[theme] + " error", theme: theme, error: true,
                            colour: theme === 4 ? "#ffb4ac" : "#a33a32" })
                rows.push({ tag: themes[theme] + " success", theme: theme, error: false,
                            colour: theme === 4 ? "#8bdcc7" : "#16715e" })
            }
            return rows
        }

        function test_status_colours(data) {
            AppTheme.theme_index = data.theme
            const window = fake({ status_text: "Enter at least one tag", status_is_error: data.error })
            const message = part(make(window), "status_message").item
            verify(message)
            compare(String(message.color), data.colour)
            compare(message.font.weight, 650)
            compare(message.font.pixelSize, 13)
            compare(TestAccess.name(message), "Enter at least one tag")
        }

        // The message follows the window live: theme, outcome and length.
        function test_status_message_follows_the_window() {
            const window = fake({ status_text: "Enter a valid IPv4 or IPv6 address", status_is_error: true })
            const panel = make(window)
            const message = part(panel, "status_message").item
            AppTheme.theme_index = 4
            compare(String(message.color), "#ffb4ac")
            compare(part(panel, "status_message").item, message, "recoloured, not re-created")
            window.status_is_error = false
            window.status_text = "Server added. Review the pending SSH service in Services."
            compare(String(message.color), "#8bdcc7")
            const one_line = message.implicitHeight
            window.status_text = "Server added. Review the pending SSH service in Services. ".repeat(4)
            verify(message.implicitHeight > one_line, "a long message wraps")
            compare(message.width, 386)
            // Without a window the success colour is used.
            panel.app = null
            compare(part(panel, "status_message").item, null)
        }

        function test_responsibility_block() {
            App.server_responsibility.owner = "Ops team"
            const panel = make()
            const toggle = part(panel, "responsibility_toggle")
            const button = part(toggle, "toggle_button")
            compare(button.text, "Responsibility & references (optional)")
            compare(part(toggle, "section").item, null)

            mouseClick(button)
            const section = part(toggle, "section").item
            verify(section)
            compare(button.text, "Hide responsibility & references")
            // The server has its own ENVIRONMENT * field.
            compare(part(section, "environment_block").item, null)
            const owner = part(section, "owner_field")
            compare(owner.text, "Ops team")

            // Edits land in the window's record at once.
            owner.forceActiveFocus()
            owner.cursorPosition = owner.text.length
            keyClick("!")
            compare(App.server_responsibility.owner, "Ops team!")
            // Collapsing keeps them; the next panel starts closed again.
            mouseClick(button)
            compare(part(toggle, "section").item, null)
            compare(App.server_responsibility.owner, "Ops team!")
        }

        function test_documentation_link_goes_to_the_window() {
            const window = fake()
            const panel = make(window)
            const toggle = part(panel, "responsibility_toggle")
            window.server_responsibility.documentation_state = 3
            window.server_responsibility.documentation = "ftp://docs.example"
            mouseClick(part(toggle, "toggle_button"))
            const section = part(toggle, "section").item
            const open = part(part(section, "documentation_block").item, "open_documentation_button")
            // The row lies below the visible part of the form; press it as
            // assistive technology does.
            verify(TestAccess.press(open))
            compare(calls(window), [["open_documentation_link", "ftp://docs.example"]])
        }
    }
}
