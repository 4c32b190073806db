import QtQuick
import QtQuick.Layouts
import Norva

// How a service is reached: its ports, protocol and transport beside its
// version, then "Copy port" and the connection button, whose caption follows
// the protocol as stored. The connection waits while the service is pending
// confirmation; the shell checks the stored entry again before acting.
Column {
    id: block

    readonly property string protocol: Inventory.record_protocol
    readonly property string connection_caption: {
        if (protocol === "SSH")
            return "Copy SSH command"
        if (protocol === "HTTP" || protocol === "HTTPS")
            return "Open in browser"
        return "Copy connection address"
    }

    spacing: 12

    RowLayout {
        width: block.width
        spacing: 12

        DetailField {
            objectName: "ports_field"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            label: "Port / protocol / transport"
            value: Inventory.record_ports + " / " + Inventory.record_protocol + " / "
                   + Inventory.record_transport
        }
        DetailField {
            objectName: "version_field"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            label: "Version"
            value: Inventory.record_version
        }
    }

    RowLayout {
        width: block.width
        height: 36
        spacing: 8

        AppButton {
            objectName: "copy_port_button"
            Layout.fillHeight: true
            text: "Copy port"
            fit_to_label: true
            onClicked: Clipboard.copy_text(Inventory.record_ports, "Port")
        }
        AppButton {
            objectName: "connection_button"
            Layout.fillHeight: true
            text: block.connection_caption
            fit_to_label: true
            enabled: !Inventory.record_pending_confirmation
            onClicked: Inventory.open_service()
        }
        Item {
            Layout.fillWidth: true
        }
    }
}
