import QtQuick
import QtTest
import Norva
import NorvaTest

// What the server editor asks of the Servers area and the window: the save,
// the Services, Ports and New actions of the action row, the documentation
// link of the responsibility block, and the status message that repeats the
// outcome. The areas are recording doubles here: their actions are only logged.
Item {
    id: root
    width: 1280
    height: 800

    // What reaches the areas and the window from the editor: `log` lists the
    // actions and callbacks invoked (as arrays) and the property writes (as
    // names), in order.
    component WindowLog: Item {
        id: window_log
        property var log: []

        function note(entry) {
            log = log.concat([entry])
        }

        // The browser is the Clipboard area's: its recording double's calls.
        Connections {
            target: Clipboard
            function onCalled(call) { window_log.note(Array.from(call)) }
        }

        Connections {
            target: App
            function onStatus_textChanged() { window_log.note("status_text") }
        }
        Connections {
            target: Ports
            function onCalled(call) { window_log.note(Array.from(call)) }
        }
        Connections {
            target: Servers
            function onCalled(call) { window_log.note(Array.from(call)) }

            function onEditing_server_idChanged() { window_log.note("editing_server_id") }
            function onServer_nameChanged() { window_log.note("server_name") }
            function onServer_ip_addressChanged() { window_log.note("server_ip_address") }
            function onServer_portsChanged() { window_log.note("server_ports") }
            function onServer_environmentChanged() { window_log.note("server_environment") }
            function onServer_statusChanged() { window_log.note("server_status") }
            function onServer_purposeChanged() { window_log.note("server_purpose") }
            function onServer_tagsChanged() { window_log.note("server_tags") }
        }
    }

    Component {
        id: log_component
        WindowLog {}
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
            Servers.reset_to_starting_values()
            Servers.clear_calls()
            Servers.show_server_editor = true
            Servers.put("editing_server_id", 0)
            App.put("status_text", "")
            App.put("status_is_error", false)
            Servers.server_responsibility.owner = ""
            Servers.server_responsibility.documentation = ""
            Servers.server_responsibility.documentation_state = 0
            AppTheme.theme_index = 0
            AppTheme.font_size_step = 2
        }

        // The area and the window set to `props` (each name where it lives), and a
        // log of what happens to them next.
        function fake(props) {
            App.put("environment_choice_labels", [])
            App.put("status_choice_labels", [])
            Servers.server_name = ""
            Servers.server_ip_address = ""
            Servers.put("server_ports", "")
            Servers.server_environment = ""
            Servers.server_status = ""
            Servers.server_purpose = ""
            Servers.server_tags = ""
            for (const name in props || {}) {
                if (!Servers.put(name, props[name]))
                    App.put(name, props[name])
            }
            const window = createTemporaryObject(log_component, root)
            verify(window)
            return window
        }

        function make() {
            const panel = createTemporaryObject(panel_component, root)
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
            const panel = make()
            const save = part(panel, "save_button")
            mouseClick(save)
            // The area stores what the form holds, exactly as typed.
            const form = () => [Servers.editing_server_id, Servers.server_name, Servers.server_ip_address,
                                Servers.server_ports, Servers.server_environment, Servers.server_status,
                                Servers.server_purpose, Servers.server_tags]
            const typed = [data.id, " web-01", "203.0.113.300", data.ports, "Legacy", "Active", data.purpose,
                           data.tags]
            compare(calls(window), [["save_server"]])
            compare(form(), typed)
            // Nothing in the form changes, and the button stays enabled: a
            // refused save can be repeated with the same values.
            verify(save.enabled)
            mouseClick(save)
            compare(calls(window), [["save_server"], ["save_server"]])
            compare(form(), typed)
        }

        function test_save_by_keyboard_and_assistive_press() {
            const window = fake({ editing_server_id: 4, server_name: "db" })
            const save = part(make(), "save_button")
            save.take_focus()
            keyClick(Qt.Key_Space)
            verify(TestAccess.press(save))
            compare(calls(window), [["save_server"], ["save_server"]])
            compare(Servers.server_name, "db")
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
            const panel = make()
            part(panel, data.field).forceActiveFocus()
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Enter)
            keyClick(Qt.Key_Escape)
            compare(calls(window), [])
            compare(Servers.show_server_editor, true)
        }

        function test_services_action() {
            const window = fake({ editing_server_id: 12, server_name: "db-01", status_text: "Server saved" })
            const panel = make()
            const row = part(panel, "action_row")
            window.log = []
            mouseClick(part(row.item, "services_button"))
            compare(window.log, [["show_server_services", 12]])
            compare(Servers.editing_server_id, 12)
            compare(Servers.server_name, "db-01")
        }

        function test_ports_action() {
            const window = fake({ editing_server_id: 12, server_name: "db-01", status_text: "Server saved" })
            const panel = make()
            window.log = []
            mouseClick(part(part(panel, "action_row").item, "ports_button"))
            compare(window.log, [["load_server_ports", 12]])
            compare(Servers.editing_server_id, 12)
        }

        // "New" asks the area for an empty form (what it writes is the
        // controller's, tested with it); once the form is a new server's the
        // row removes itself.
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
            const panel = make()
            window.log = []
            mouseClick(part(part(panel, "action_row").item, "new_button"))
            compare(window.log, [["new_server"]])
            // The controller's answer: an empty form with the first choices.
            Servers.put("editing_server_id", 0)
            Servers.server_name = ""
            Servers.server_environment = data.environment
            Servers.server_status = data.status
            App.put("status_text", "")
            compare(part(panel, "action_row").item, null)
            compare(part(panel, "status_message").item, null)
            compare(part(panel, "title").text, "Add server")
        }

        function test_new_action_by_keyboard_and_assistive_press() {
            fake({ editing_server_id: 5, server_name: "db-01" })
            const panel = make()
            const add = part(part(panel, "action_row").item, "new_button")
            Servers.clear_calls()
            add.take_focus()
            keyClick(Qt.Key_Space)
            verify(TestAccess.press(add))
            compare(Servers.calls, [["new_server"], ["new_server"]])
        }

        function test_action_row_buttons() {
            fake({ editing_server_id: 3 })
            const panel = make()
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
            const message = part(make(), "status_message").item
            verify(message)
            compare(String(message.color), data.colour)
            compare(message.font.weight, 650)
            compare(message.font.pixelSize, 13)
            compare(TestAccess.name(message), "Enter at least one tag")
        }

        // The message follows the window live: theme, outcome and length.
        function test_status_message_follows_the_window() {
            const window = fake({ status_text: "Enter a valid IPv4 or IPv6 address", status_is_error: true })
            const panel = make()
            const message = part(panel, "status_message").item
            AppTheme.theme_index = 4
            compare(String(message.color), "#ffb4ac")
            compare(part(panel, "status_message").item, message, "recoloured, not re-created")
            App.put("status_is_error", false)
            App.put("status_text", "Server added. Review the pending SSH service in Services.")
            compare(String(message.color), "#8bdcc7")
            const one_line = message.implicitHeight
            App.put("status_text", "Server added. Review the pending SSH service in Services. ".repeat(4))
            verify(message.implicitHeight > one_line, "a long message wraps")
            compare(message.width, 386)
            // Nothing to say: the message goes.
            App.put("status_text", "")
            compare(part(panel, "status_message").item, null)
        }

        function test_responsibility_block() {
            Servers.server_responsibility.owner = "Ops team"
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
            compare(Servers.server_responsibility.owner, "Ops team!")
            // Collapsing keeps them; the next panel starts closed again.
            mouseClick(button)
            compare(part(toggle, "section").item, null)
            compare(Servers.server_responsibility.owner, "Ops team!")
        }

        function test_documentation_link_goes_to_the_window() {
            const window = fake()
            const panel = make()
            const toggle = part(panel, "responsibility_toggle")
            Servers.server_responsibility.documentation_state = 3
            Servers.server_responsibility.documentation = "ftp://docs.example"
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
