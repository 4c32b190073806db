import QtQuick
import QtTest
import Norva

// The server editor's fields against the real window state: typing writes the
// window property as typed, a write from outside shows in the field, and the
// drop-downs show the choice labels and follow their value.
Item {
    id: root
    width: 1280
    height: 800

    Component {
        id: panel_component
        ServerEditorPanel {
            width: root.width
            height: root.height
        }
    }

    TestCase {
        name: "ServerEditorFields"
        when: windowShown

        function init() {
            Servers.reset_to_starting_values()
            Servers.clear_calls()
            Servers.show_server_editor = true
            Servers.put("editing_server_id", 0)
            App.put("status_text", "")
            Servers.server_name = ""
            Servers.server_ip_address = ""
            Servers.server_purpose = ""
            Servers.server_tags = ""
            App.put("environment_choice_labels", ["Production", "Staging", "Development"])
            App.put("status_choice_labels", ["Active", "Maintenance"])
            Servers.server_environment = "Production"
            Servers.server_status = "Active"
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

        function type_text(text) {
            for (const character of text)
                keyClick(character)
        }

        function test_text_field_links_data() {
            return [
                { tag: "name", field: "name_field", property: "server_name", placeholder: "api-gateway-01" },
                { tag: "ip address", field: "ip_address_field", property: "server_ip_address", placeholder: "203.0.113.10" },
                { tag: "purpose", field: "purpose_field", property: "server_purpose", placeholder: "Public API gateway" },
                { tag: "tags", field: "tags_field", property: "server_tags", placeholder: "api, customer-facing" },
            ]
        }

        function test_text_field_links(data) {
            Servers[data.property] = "db"
            const panel = make()
            const field = part(panel, data.field)
            compare(field.text, "db", "the field starts with the area's value")
            compare(field.placeholderText, data.placeholder)

            // Every keystroke lands at once, untrimmed and unchecked.
            field.forceActiveFocus()
            field.cursorPosition = field.text.length
            type_text(" 1")
            compare(Servers[data.property], "db 1")
            keyClick(Qt.Key_Backspace)
            compare(Servers[data.property], "db ")
            // Return neither saves nor changes the text.
            keyClick(Qt.Key_Return)
            compare(Servers[data.property], "db ")

            // A write from outside replaces the field's text, also after typing.
            Servers[data.property] = "web, edge"
            compare(field.text, "web, edge")
            Servers[data.property] = ""
            compare(field.text, "")
        }

        // The drop-downs list the window's choice labels, in list order.
        function test_drop_downs_show_the_choice_labels() {
            const panel = make()
            const environment = part(panel, "environment_choice")
            const status = part(panel, "status_choice")
            compare(environment.count, 3)
            compare([environment.textAt(0), environment.textAt(1), environment.textAt(2)],
                    ["Production", "Staging", "Development"])
            compare([status.textAt(0), status.textAt(1)], ["Active", "Maintenance"])
            compare(environment.currentIndex, 0)
            compare(status.displayText, "Active")
            // A new list of labels replaces the rows.
            App.put("status_choice_labels", ["Planned", "Active", "Retired"])
            compare(status.count, 3)
            compare(status.currentIndex, 1, "the value keeps its row in the new list")
            App.put("environment_choice_labels", [])
            compare(environment.count, 0)
        }

        function test_drop_down_links_data() {
            return [
                { tag: "environment", choice: "environment_choice", property: "server_environment",
                  labels: "environment_choice_labels", rows: ["Production", "Staging", "Development"] },
                { tag: "status", choice: "status_choice", property: "server_status",
                  labels: "status_choice_labels", rows: ["Active", "Maintenance", "Offline"] },
            ]
        }

        function test_drop_down_links(data) {
            App.put(data.labels, data.rows)
            Servers[data.property] = data.rows[0]
            const panel = make()
            const choice = part(panel, data.choice)
            compare(choice.currentIndex, 0)

            // Picking a row writes its label; moving through the list does not.
            choice.forceActiveFocus()
            keyClick(Qt.Key_Down)
            tryCompare(choice.popup, "opened", true)
            compare(Servers[data.property], data.rows[0])
            keyClick(Qt.Key_Down)
            compare(Servers[data.property], data.rows[0])
            keyClick(Qt.Key_Return)
            compare(Servers[data.property], data.rows[1])
            compare(choice.currentIndex, 1)

            // A write from outside moves the current row.
            Servers[data.property] = data.rows[2]
            compare(choice.currentIndex, 2)
            compare(choice.displayText, data.rows[2])

            // A value that is not among the rows stays as it is and shows,
            // with no row selected, until the user picks one.
            Servers[data.property] = "Legacy"
            compare(choice.currentIndex, -1)
            compare(choice.displayText, "Legacy")
            App.put(data.labels, data.rows.slice().reverse())
            compare(Servers[data.property], "Legacy")
            compare(choice.currentIndex, -1)
            // Labels are matched exactly: another case is another value.
            Servers[data.property] = data.rows[1].toLowerCase()
            compare(choice.currentIndex, -1)
            compare(Servers[data.property], data.rows[1].toLowerCase())

            // With no rows at all the value is kept too.
            App.put(data.labels, [])
            Servers[data.property] = "Production"
            compare(choice.count, 0)
            compare(Servers[data.property], "Production")
            compare(choice.displayText, "Production")
        }

        // Fields come back with whatever the window holds when the panel is
        // created again, e.g. after visiting another page.
        function test_values_survive_the_panel() {
            let panel = make()
            const name = part(panel, "name_field")
            name.forceActiveFocus()
            type_text("cache-01")
            panel.destroy()
            wait(0)
            compare(Servers.server_name, "cache-01")
            panel = make()
            compare(part(panel, "name_field").text, "cache-01")
        }
    }
}
