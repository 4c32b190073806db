import QtQuick
import QtQuick.Layouts
import Norva

// How a service is reached: its ports, protocol and transport beside its
// version, then "Copy port" and the connection button, whose caption follows
// the protocol as stored. The connection waits while the service is pending
// confirmation; the shell checks the stored entry again before acting.
Column {
    id: block

    required property InventoryPageState page

    readonly property string protocol: App.inventory_record.protocol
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
            value: App.inventory_record.ports + " / " + App.inventory_record.protocol + " / "
                   + App.inventory_record.transport
        }
        DetailField {
            objectName: "version_field"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            label: "Version"
            value: App.inventory_record.version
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
            onClicked: Clipboard.copy_text(App.inventory_record.ports, "Port")
        }
        AppButton {
            objectName: "connection_button"
            Layout.fillHeight: true
            text: block.connection_caption
            fit_to_label: true
            enabled: !App.inventory_record.pending_confirmation
            onClicked: App.invoke_open_service()
        }
        Item {
            Layout.fillWidth: true
        }
    }
}
