import QtQuick
import QtQuick.Layouts
import Norva

// A service's port and protocol, typed into the edited record as they are:
// nothing is split, checked or changed here. "Copy port" copies the port text
// as it stands, an empty one included.
ColumnLayout {
    spacing: 8

    RecordFieldCaption { objectName: "port_caption"; text: "PORT"; Layout.fillWidth: true }
    RowLayout {
        spacing: 8
        Layout.fillWidth: true
        EditorTextField {
            objectName: "port_field"
            placeholderText: "5432"
            text: Inventory.record_ports
            onTextEdited: Inventory.record_ports = text
            Accessible.name: "Service ports"
            error_key: "record_ports"
        }
        AppButton {
            objectName: "copy_port_button"
            text: "Copy port"
            flat: true
            fit_to_label: true
            Layout.fillHeight: true
            Layout.minimumHeight: 28
            Layout.preferredHeight: 36
            onClicked: Clipboard.copy_text(Inventory.record_ports, "Port")
        }
    }
    HintText {
        objectName: "port_hint"
        text: "Add a separate service for each port on the same server."
        Layout.fillWidth: true
    }
    RecordFieldCaption { objectName: "protocol_caption"; text: "PROTOCOL / APPLICATION"; Layout.fillWidth: true }
    EditorTextField {
        objectName: "protocol_field"
        placeholderText: "SSH, MySQL, PostgreSQL, HTTPS"
        text: Inventory.record_protocol
        onTextEdited: Inventory.record_protocol = text
        Accessible.name: "Service protocol"
        error_key: "record_protocol"
    }
}
