import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Norva

// The lower half of the server editor's form: PURPOSE and TAGS (free text,
// passed on as typed; splitting the tags at commas is the shell's work), the
// "Responsibility & references" block and the hint that says where ports and
// accounts are managed, or that a new server gets a pending SSH service.
ColumnLayout {
    id: fields

    readonly property bool editing_stored_server: Number(Servers.editing_server_id) !== 0

    spacing: 10

    component Caption: FieldCaption {
        font.pixelSize: AppTheme.base_size - 1
        Layout.fillWidth: true
    }

    component FormField: TextField {
        id: form_field

        // The field's name in a refusal of the save (`App.status_field`).
        property string error_key: ""

        Layout.fillWidth: true
        Layout.minimumWidth: 160
        Layout.minimumHeight: Math.max(AppTheme.base_size + 24, 40)
        Layout.preferredHeight: implicitHeight

        FieldErrorReport {
            field: form_field
            key: form_field.error_key
        }
    }

    Caption { objectName: "purpose_caption"; text: "PURPOSE" }
    FormField {
        objectName: "purpose_field"
        placeholderText: "Public API gateway"
        text: Servers.server_purpose
        onTextEdited: Servers.server_purpose = text
        Accessible.name: "Server purpose"
        error_key: "server_purpose"
    }

    Caption { objectName: "tags_caption"; text: "TAGS" }
    FormField {
        objectName: "tags_field"
        placeholderText: "api, customer-facing"
        text: Servers.server_tags
        onTextEdited: Servers.server_tags = text
        Accessible.name: "Server tags"
        error_key: "server_tags"
    }

    // The server has its own ENVIRONMENT * field, so the section leaves its
    // Environment field out. Edits of the section replace the area's record
    // as a whole; the area reads it when the server is saved.
    ResponsibilityToggle {
        id: responsibility_toggle
        objectName: "responsibility_toggle"
        // The closed toggle would otherwise be only as wide as its button.
        Layout.fillWidth: true
        Layout.maximumWidth: Infinity
        responsibility: Servers.server_responsibility
        show_environment: false
        // The toggle binds the record and the switch into the section and
        // passes its two requests out here.
        section: Component {
            ResponsibilitySection {}
        }
        onResponsibility_edited: record => Servers.server_responsibility = record
        onOpen_documentation: url => Clipboard.open_documentation_link(url)
    }

    HintText {
        objectName: "hint"
        font.pixelSize: AppTheme.base_size
        text: fields.editing_stored_server
              ? "Manage ports, versions and access accounts in Services."
              : "A pending SSH service on port 22 will be created in Services. Review it there before confirming."
        Layout.fillWidth: true
    }
}
