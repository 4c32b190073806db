import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Norva

// NAME, IP ADDRESS, ENVIRONMENT and STATUS of the server editor. The fields
// hold no value of their own: each shows its window property and writes it
// back on every keystroke or pick, exactly as typed. The asterisks are only
// text; the store applies the rules when the server is saved.
ColumnLayout {
    id: fields

    spacing: 10

    // A caption above an input, one pixel larger than the style's default.
    component Caption: FieldCaption {
        font.pixelSize: AppTheme.base_size - 1
        Layout.fillWidth: true
    }

    // A single-line input of the form: never narrower than 160 px, never lower
    // than the control height.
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

    component FieldChoice: ChoiceList {
        Layout.fillWidth: true
        Layout.minimumHeight: Math.max(AppTheme.base_size + 24, 40)
        Layout.preferredHeight: implicitHeight
    }

    Caption { objectName: "name_caption"; text: "NAME *" }
    // The field a new or opened form starts in.
    readonly property Item first_field: name_field

    FormField {
        id: name_field
        objectName: "name_field"
        placeholderText: "api-gateway-01"
        text: Servers.server_name
        onTextEdited: Servers.server_name = text
        Accessible.name: "Server name"
        error_key: "server_name"
    }

    Caption { objectName: "ip_address_caption"; text: "IP ADDRESS *" }
    FormField {
        objectName: "ip_address_field"
        placeholderText: "203.0.113.10"
        text: Servers.server_ip_address
        onTextEdited: Servers.server_ip_address = text
        Accessible.name: "Server IP address"
        error_key: "server_ip_address"
    }

    Caption { objectName: "environment_caption"; text: "ENVIRONMENT *" }
    FieldChoice {
        objectName: "environment_choice"
        rows: App.environment_choice_labels
        value: Servers.server_environment
        onPicked: label => Servers.server_environment = label
        accessible_label: "Server environment"
    }

    Caption { objectName: "status_caption"; text: "STATUS *" }
    FieldChoice {
        objectName: "status_choice"
        rows: App.status_choice_labels
        value: Servers.server_status
        onPicked: label => Servers.server_status = label
        accessible_label: "Server status"
    }
}
