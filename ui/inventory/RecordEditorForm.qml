import QtQuick
import QtQuick.Layouts
import Norva

// The edit form of one service or domain in the record panel. Each field edits
// its own property of the Inventory area (the record's texts, the
// responsibility, the server picker's choices, the account and relation forms)
// and the form keeps nothing of its own; the panel's buttons save or discard. What it shows follows the record's
// kind (0 service, anything else the domain set), whether it is stored (id not
// 0) and the three section flags.
//
// The flags belong to the page that hosts the form, so they outlive it: the
// host binds `more_details_open`, `edit_access_account` and
// `edit_service_relations`, and writes back what the form's check boxes report
// through the three `*_toggled` signals. The form never assigns them itself.
// The form is as wide as its host makes it (the panel's content width less 28)
// and reports its height as implicitHeight.
ColumnLayout {
    id: form

    property bool more_details_open: false
    property bool edit_access_account: false
    property bool edit_service_relations: false

    signal more_details_toggled(bool open)
    signal edit_access_account_toggled(bool open)
    signal edit_service_relations_toggled(bool open)

    readonly property bool service: Inventory.record_kind === 0
    readonly property bool stored: Inventory.record_id !== 0

    spacing: 8

    EditorBlock {
        objectName: "pending_block"
        active: Inventory.record_pending_confirmation
        sourceComponent: EditorPendingConfirmationNote {}
    }

    RecordFieldCaption {
        objectName: "name_caption"
        text: form.service ? "NAME *" : "DOMAIN / HOSTNAME *"
        Layout.fillWidth: true
    }
    EditorTextField {
        objectName: "name_field"
        placeholderText: form.service ? "Orders PostgreSQL primary" : "app.example.com"
        text: Inventory.record_name
        onTextEdited: Inventory.record_name = text
        Accessible.name: "Service name or domain"
        error_key: "record_name"
    }

    EditorBlock {
        objectName: "port_block"
        active: form.service
        sourceComponent: PortProtocolSection {}
    }

    ServerPickerBlock {
        objectName: "server_block"
        service: form.service
        Layout.fillWidth: true
    }

    AppCheckBox {
        objectName: "more_details_box"
        text: "More record details (optional)"
        checked: form.more_details_open
        onToggled: form.more_details_toggled(checked)
    }
    EditorBlock {
        objectName: "more_details_block"
        active: form.more_details_open
        sourceComponent: MoreRecordDetailsSection {}
    }

    ResponsibilityToggle {
        objectName: "responsibility_toggle"
        responsibility: Inventory.inventory_responsibility
        Layout.fillWidth: true
        onResponsibility_edited: record => Inventory.inventory_responsibility = record
        onOpen_documentation: url => Clipboard.open_documentation_link(url)
    }

    // The two switches below are created bare; their blocks bind the flag
    // into them and report their toggles.
    EditorBlock {
        id: account_toggle_block
        objectName: "account_toggle_block"
        active: form.service
        sourceComponent: AppCheckBox {
            text: "Edit access account (optional)"
        }
        Binding {
            target: account_toggle_block.item
            property: "checked"
            value: form.edit_access_account
        }
        Connections {
            target: account_toggle_block.item as AppCheckBox
            function onToggled() {
                form.edit_access_account_toggled((account_toggle_block.item as AppCheckBox).checked)
            }
        }
    }
    EditorBlock {
        objectName: "account_block"
        active: form.service && form.edit_access_account
        sourceComponent: AccessAccountSection {}
    }

    EditorBlock {
        objectName: "verification_block"
        active: form.stored
        sourceComponent: EditorVerificationNote {}
    }
    EditorBlock {
        id: relations_toggle_block
        objectName: "relations_toggle_block"
        active: form.service && form.stored
        sourceComponent: AppCheckBox {
            text: "Edit service relationships"
        }
        Binding {
            target: relations_toggle_block.item
            property: "checked"
            value: form.edit_service_relations
        }
        Connections {
            target: relations_toggle_block.item as AppCheckBox
            function onToggled() {
                form.edit_service_relations_toggled((relations_toggle_block.item as AppCheckBox).checked)
            }
        }
    }
    EditorBlock {
        objectName: "relations_block"
        active: form.service && form.stored && form.edit_service_relations
        sourceComponent: ServiceRelationsSection {}
    }
}
