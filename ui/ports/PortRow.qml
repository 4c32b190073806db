import QtQuick
import QtQuick.Layouts
import Norva

// One stored port of the Ports dialog: the port with its transport and
// protocol, the purpose and the address, and on the first line the copy,
// protocol, edit and remove actions. The row keeps nothing of its own: it
// shows its record and acts through the window.
Rectangle {
    id: row

    property string port
    property string transport
    property string protocol
    // What the server's service on this port names, where the port names no
    // protocol itself (an imported port 22 whose pending service says SSH).
    property string service_protocol: ""
    property string purpose
    property string address
    // The SSH command line; empty when the server's address cannot be put in
    // a command line.
    property string command
    property real endpoint_id: 0

    // The protocol decides the one extra action of the row (exact comparison:
    // the shell delivers the protocol trimmed and in capitals); a port that
    // names none acts as its service does. A row whose protocol offers nothing
    // more has none: Copy address is already there.
    readonly property string acting_protocol: protocol !== "" ? protocol : service_protocol
    readonly property string action_kind: acting_protocol === "HTTP" || acting_protocol === "HTTPS" ? "browser"
                                          : acting_protocol === "SSH" ? "ssh" : ""
    // The buttons are as wide as their texts need at the text size in use.
    readonly property real action_width: action_kind === "" ? 0
        : Math.max(action_kind === "browser" ? 86 : 94,
                   action_button.label_width + 24)
    readonly property real copy_width: Math.max(126, copy_button.label_width + 24)
    // The narrowest the row can be: its buttons with their gaps, a sliver of
    // the port line and the padding.
    readonly property real minimum_width: 24 + copy_width + (action_kind === "" ? 0 : action_width + 10)
                                          + 68 + 86 + 3 * 10 + 40

    // A port that acts as its service says reads so, rather than "protocol
    // unspecified" beside a Copy SSH it then offers.
    readonly property string port_line: port + " / " + transport + " \u00b7 "
        + (protocol !== "" ? protocol
           : service_protocol !== "" ? service_protocol + ", from its service"
           : "protocol unspecified")

    height: 100 + 3 * (AppTheme.base_size - 11)
    radius: 5
    color: AppTheme.subtle_background

    function transport_index(word) {
        return word === "TCP" ? 1 : word === "UDP" ? 2 : 0
    }

    // Loads this port into the form, field by field in the form's order.
    function edit() {
        Ports.port_edit_id = row.endpoint_id
        Ports.port_number_text = row.port
        Ports.port_transport_index = row.transport_index(row.transport)
        Ports.port_protocol = row.protocol
        Ports.port_purpose = row.purpose
    }

    function run_action() {
        if (action_kind === "browser") {
            Clipboard.open_url(acting_protocol, address)
        } else if (action_kind === "ssh") {
            if (command === "")
                Ports.ports_message = "This server's address cannot be used in an SSH command."
            else
                Clipboard.copy_text(command, "SSH command")
        }
    }

    component LineButton: AppButton {
        required property real fixed_width
        Layout.minimumWidth: fixed_width
        Layout.preferredWidth: fixed_width
        Layout.maximumWidth: fixed_width
        Layout.fillHeight: true
        Layout.minimumHeight: 28
    }

    ColumnLayout {
        x: 12
        y: 12
        width: row.width - 24
        height: row.height - 24
        spacing: 8

        RowLayout {
            objectName: "header_line"
            spacing: 10
            Layout.fillWidth: true
            Layout.minimumHeight: 28
            Layout.preferredHeight: 36

            // Cut at a large text size, it shows whole in its tooltip.
            ElidedText {
                objectName: "port_line"
                text: row.port_line
                textFormat: Text.PlainText
                font.pixelSize: AppTheme.base_size + 1
                font.weight: 700
                color: AppTheme.text_color
                verticalAlignment: Text.AlignVCenter
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumWidth: 0
            }
            LineButton {
                id: copy_button
                objectName: "copy_address_button"
                fixed_width: row.copy_width
                text: "Copy address"
                accessible_label: "Copy address: " + row.port + " " + row.transport
                onClicked: Clipboard.copy_text(row.address, "Address")
            }
            // Left out of the line (and nameless) where the protocol offers nothing more.
            LineButton {
                id: action_button
                objectName: row.action_kind === "" ? "" : row.action_kind + "_action"
                visible: row.action_kind !== ""
                fixed_width: row.action_width
                text: row.action_kind === "browser" ? "Browser" : "Copy SSH"
                accessible_label: row.action_kind === "browser" ? "Open in browser: " + row.acting_protocol + " " + row.port
                                  : "Copy SSH command: " + row.port
                onClicked: row.run_action()
            }
            LineButton {
                objectName: "edit_button"
                fixed_width: 68
                text: "Edit"
                accessible_label: "Edit port: " + row.port + " " + row.transport
                onClicked: row.edit()
            }
            LineButton {
                objectName: "remove_button"
                fixed_width: 86
                text: "Remove"
                accessible_label: "Remove port: " + row.port + " " + row.transport
                onClicked: Ports.remove_port(row.endpoint_id)
            }
        }

        Text {
            objectName: "purpose_line"
            text: row.purpose === "" ? "Purpose not recorded" : row.purpose
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.base_size
            color: AppTheme.secondary_text_color
            wrapMode: Text.WordWrap
            clip: true
            Layout.fillWidth: true
            // The row's height is fixed: a long purpose keeps at least its first
            // line, and the first line gives up height before the texts do.
            Layout.preferredHeight: implicitHeight
            Layout.minimumHeight: Math.min(implicitHeight, address_line.implicitHeight)
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Text {
            id: address_line
            objectName: "address_line"
            text: row.address
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.base_size
            color: AppTheme.secondary_text_color
            Layout.fillWidth: true
            Layout.minimumHeight: implicitHeight
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
