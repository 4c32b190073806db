import QtQuick
import QtQuick.Layouts
import Norva

// The read view of the open service or domain, top to bottom: kind and name
// with its business, the pending note, the port block (services), the access
// address with "Copy address", the registration facts (domains), the linked
// servers with "View server details", tags, notes, responsibility facts, the
// verification with "Mark as checked", the saved account, the last
// verification date and the service relations. Every optional entry exists
// only while its condition holds, so an absent one takes neither space nor
// spacing.
Column {
    id: view

    readonly property bool service: Inventory.record_kind === 0
    readonly property int documentation_state: Inventory.inventory_responsibility.documentation_state
    readonly property string documentation: Inventory.inventory_responsibility.documentation

    spacing: 14

    RowLayout {
        objectName: "kind_row"
        width: view.width
        spacing: 12

        DetailField {
            objectName: "kind_field"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            label: view.service ? "Service" : "Domain"
            value: Inventory.record_name
        }
        OptionalDetailField {
            objectName: "business_field"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            label: "Business / system"
            value: Inventory.record_business
        }
    }
    Loader {
        objectName: "pending_note"
        active: Inventory.record_pending_confirmation
        visible: active
        width: view.width
        sourceComponent: BodyText {
            text: "Pending confirmation. Choose Edit to check and confirm this service."
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: AppTheme.dark ? "#f4cf8e" : "#76501d"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    Loader {
        objectName: "port_block"
        active: Inventory.record_kind === 0
        visible: active
        width: view.width
        sourceComponent: PortProtocolBlock {}
    }
    RowLayout {
        objectName: "address_row"
        width: view.width
        spacing: 12

        DetailField {
            objectName: "address_field"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            label: "Access address / DNS target"
            value: Inventory.record_address
        }
        Loader {
            objectName: "copy_address"
            active: Inventory.record_address !== ""
            visible: active
            Layout.alignment: Qt.AlignTop
            Layout.preferredHeight: 36
            sourceComponent: AppButton {
                text: "Copy address"
                fit_to_label: true
                flat: true
                onClicked: Clipboard.copy_text(Inventory.record_address, "Address")
            }
        }
    }
    Loader {
        objectName: "domain_block"
        active: Inventory.record_kind === 1
        visible: active
        width: view.width
        sourceComponent: DomainRegistrationBlock {}
    }
    Text {
        objectName: "linked_servers_heading"
        text: "LINKED SERVERS"
        textFormat: Text.PlainText
        wrapMode: Text.NoWrap
        color: AppTheme.text_color
        font.pixelSize: AppTheme.base_size - 1
        font.weight: 650
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Column {
        objectName: "linked_servers"
        width: view.width
        Repeater {
            model: Inventory.inventory_host_choices
            delegate: LinkedServerRow {}
            // Each row is as wide as the view.
            onItemAdded: (index, item) => (item as LinkedServerRow).width = Qt.binding(() => view.width)
        }
    }
    AppButton {
        objectName: "view_server_details"
        width: Math.max(Math.min(view.width, label_width + 28), 28)
        height: 36
        text: "View server details"
        fit_to_label: true
        flat: true
        onClicked: Ports.show_hosting_servers(Inventory.record_id)
    }
    OptionalDetailField {
        width: view.width
        label: "Tags"
        value: Inventory.record_tags
    }
    OptionalDetailField {
        width: view.width
        label: "Notes"
        value: Inventory.record_notes
    }
    OptionalDetailField {
        width: view.width
        label: "Technical contact"
        value: Inventory.inventory_responsibility.owner
    }
    OptionalDetailField {
        width: view.width
        label: "Backup contact"
        value: Inventory.inventory_responsibility.backup_contact
    }
    OptionalDetailField {
        width: view.width
        label: "Environment"
        value: Inventory.inventory_responsibility.environment
    }
    Loader {
        id: documentation_field
        objectName: "documentation_field"
        active: view.documentation_state !== 0
        visible: active
        width: view.width
        sourceComponent: DetailField {
            label: "Documentation"
        }
        Binding {
            target: documentation_field.item
            property: "value"
            value: view.documentation_state === 1 ? "Unknown"
                 : view.documentation_state === 2 ? "Not applicable" : view.documentation
        }
    }
    Loader {
        objectName: "open_documentation"
        active: view.documentation_state === 3 && view.documentation !== ""
        visible: active
        // The button fits its label, within the view and never below 28.
        width: item ? Math.max(Math.min(view.width, (item as AppButton).label_width + 28), 28) : 0
        sourceComponent: AppButton {
            height: 36
            text: "Open documentation"
            fit_to_label: true
            onClicked: Clipboard.open_documentation_link(Inventory.inventory_responsibility.documentation)
        }
    }
    OptionalDetailField {
        width: view.width
        label: "Information source"
        value: Inventory.inventory_responsibility.source
    }
    DetailField {
        objectName: "verification_field"
        width: view.width
        label: "Verification"
        value: Inventory.inventory_responsibility.verification
    }
    // Confirms that what the view shows is still true: the entry and its
    // responsibility data are stamped as checked now (a pending service is
    // confirmed with it), and the view shows the new verification.
    AppButton {
        objectName: "mark_checked_button"
        width: Math.max(Math.min(view.width, label_width + 28), 28)
        height: 36
        text: "Mark as checked"
        fit_to_label: true
        flat: true
        enabled: !Inventory.show_hidden_inventory
        onClicked: Inventory.mark_checked()
    }
    Loader {
        objectName: "saved_account"
        active: Inventory.record_has_credentials
        visible: active
        width: view.width
        sourceComponent: SavedAccountBlock {}
    }
    DetailField {
        objectName: "last_verified_field"
        width: view.width
        label: "Last verified"
        value: Inventory.record_verified_at
    }
    Repeater {
        model: Inventory.inventory_relation_rows
        delegate: DetailField {
            required property string title
            required property string detail
            label: title
            value: detail
        }
        // Each relation is as wide as the view.
        onItemAdded: (index, item) => (item as DetailField).width = Qt.binding(() => view.width)
    }
}
