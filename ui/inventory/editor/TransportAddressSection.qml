import QtQuick
import QtQuick.Layouts
import Norva

// A service's transport, version and access address, with "Copy" beside the
// address and, once the service is stored, its connection action below.
ColumnLayout {
    id: section

    spacing: 8

    readonly property var transport_choices: ["Unspecified", "TCP", "UDP"]
    readonly property string transport: Inventory.record_transport

    RecordFieldCaption { objectName: "transport_caption"; text: "TRANSPORT"; Layout.fillWidth: true }
    IdChoiceBox {
        objectName: "transport_choice"
        model: section.transport_choices.map(label => ({ value: label, text: label }))
        // Exactly "TCP" or "UDP"; anything else shows "Unspecified" and stays
        // as stored until an entry is picked.
        chosen_value: section.transport === "TCP" || section.transport === "UDP"
                      ? section.transport : "Unspecified"
        onChosen: text => Inventory.record_transport = text
        Layout.fillWidth: true
        accessible_label: "Service transport"
    }

    RecordFieldCaption { objectName: "version_caption"; text: "VERSION"; Layout.fillWidth: true }
    EditorTextField {
        objectName: "version_field"
        placeholderText: "16.4"
        text: Inventory.record_version
        onTextEdited: Inventory.record_version = text
        Accessible.name: "Service version"
    }

    RecordFieldCaption { objectName: "address_caption"; text: "ACCESS ADDRESS"; Layout.fillWidth: true }
    RowLayout {
        spacing: 8
        Layout.fillWidth: true
        EditorTextField {
            objectName: "address_field"
            placeholderText: "orders-db.example.net"
            text: Inventory.record_address
            onTextEdited: Inventory.record_address = text
            Accessible.name: "Access address or DNS target"
        }
        AppButton {
            objectName: "copy_address_button"
            text: "Copy"
            flat: true
            fit_to_label: true
            Layout.fillHeight: true
            Layout.minimumHeight: 28
            Layout.preferredHeight: 36
            onClicked: Clipboard.copy_text(Inventory.record_address, "Access address")
        }
    }

    EditorBlock {
        objectName: "connection_block"
        active: Inventory.record_id !== 0
        Layout.minimumHeight: item ? 28 : 0
        Layout.preferredHeight: item ? 36 : 0
        sourceComponent: ConnectionActionButton {}
    }
}
