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

    property AppWindowState app: null

    readonly property bool editing_stored_server: !!app && Number(app.editing_server_id) !== 0 // qmllint disable type
    // Stands in for the window's record while the window is gone.
    property responsibilityRecord no_record

    spacing: 10

    component Caption: FieldCaption {
        font.pixelSize: AppTheme.base_size - 1
        Layout.fillWidth: true
    }

    component FormField: TextField {
        Layout.fillWidth: true
        Layout.minimumWidth: 160
        Layout.minimumHeight: Math.max(AppTheme.base_size + 24, 40)
        Layout.preferredHeight: implicitHeight
    }

    Caption { objectName: "purpose_caption"; text: "PURPOSE" }
    FormField {
        objectName: "purpose_field"
        placeholderText: "Public API gateway"
        text: fields.app ? fields.app.server_purpose : ""
        onTextEdited: if (fields.app) fields.app.server_purpose = text
        Accessible.name: "Server purpose"
    }

    Caption { objectName: "tags_caption"; text: "TAGS" }
    FormField {
        objectName: "tags_field"
        placeholderText: "api, customer-facing"
        text: fields.app ? fields.app.server_tags : ""
        onTextEdited: if (fields.app) fields.app.server_tags = text
        Accessible.name: "Server tags"
    }

    // The server has its own ENVIRONMENT * field, so the section leaves its
    // Environment field out. Edits of the section replace the window's record
    // as a whole; the shell reads it when the server is saved.
    ResponsibilityToggle {
        id: responsibility_toggle
        objectName: "responsibility_toggle"
        // The closed toggle would otherwise be only as wide as its button.
        Layout.fillWidth: true
        Layout.maximumWidth: Infinity
        responsibility: fields.app ? fields.app.server_responsibility : fields.no_record
        show_environment: false
        // The toggle binds the record and the switch into the section and
        // passes its two requests out here.
        section: Component {
            ResponsibilitySection {}
        }
        onResponsibility_edited: record => {
            if (fields.app)
                fields.app.server_responsibility = record
        }
        onOpen_documentation: url => {
            if (fields.app)
                Clipboard.open_documentation_link(url)
        }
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
