import QtQuick
import QtQuick.Layouts
import Norva

// The action row of the server editor while it holds a stored server:
// "Services" leaves for the Services page filtered to this server, "Ports" opens
// the server's Ports dialog, "New" turns
// the editor into an empty form for a new server without closing it.
RowLayout {
    id: row

    spacing: 8

    component RowButton: AppButton {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumHeight: 28
    }

    RowButton {
        objectName: "services_button"
        text: "Services"
        onClicked: Servers.show_server_services(Servers.editing_server_id)
    }
    RowButton {
        objectName: "ports_button"
        text: "Ports"
        onClicked: Ports.load_server_ports(Servers.editing_server_id)
    }
    RowButton {
        objectName: "new_button"
        text: "New"
        // The editor stays open: it becomes the empty form of a new server.
        onClicked: {
            Servers.new_server()
            FormFocusRequests.request_first_field()
        }
    }
}
