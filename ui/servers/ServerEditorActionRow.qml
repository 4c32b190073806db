import QtQuick
import QtQuick.Layouts
import Norva

// The action row of the server editor while it holds a stored server:
// "Services" leaves for the Services page filtered to this server, "Ports" opens
// the server's Ports dialog, "New" turns
// the editor into an empty form for a new server without closing it.
RowLayout {
    id: row

    property AppWindowState app: null

    spacing: 8

    // Each action takes the window once and then works on that reference:
    // writing `editing_server_id` removes this row while the action runs.
    function show_services() {
        const state = app
        if (!state)
            return
        state.invoke_show_server_services(state.editing_server_id) // qmllint disable type
    }

    function show_ports() {
        const state = app
        if (!state)
            return
        state.invoke_load_server_ports(state.editing_server_id) // qmllint disable type
    }

    function start_new_server() {
        const state = app
        if (!state)
            return
        state.invoke_open_server_details(0)
        state.editing_server_id = 0
        state.server_name = ""
        state.server_ip_address = ""
        state.server_ports = ""
        // The first choices, not fixed words; "" while a list has no rows.
        const environments = state.environment_choice_labels
        state.server_environment = environments.length > 0 ? environments[0] : ""
        const statuses = state.status_choice_labels
        state.server_status = statuses.length > 0 ? statuses[0] : ""
        state.server_purpose = ""
        state.server_tags = ""
        state.status_text = ""
    }

    component RowButton: AppButton {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumHeight: 28
    }

    RowButton {
        objectName: "services_button"
        text: "Services"
        onClicked: row.show_services()
    }
    RowButton {
        objectName: "ports_button"
        text: "Ports"
        onClicked: row.show_ports()
    }
    RowButton {
        objectName: "new_button"
        text: "New"
        onClicked: row.start_new_server()
    }
}
