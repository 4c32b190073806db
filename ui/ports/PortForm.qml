import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Norva

// The lower half of the Ports dialog: adds a port, or changes the one a row's
// Edit loaded. Every input is linked both ways to the window's port form;
// nothing is checked here: the store refuses bad input and the refusal comes
// back in `ports_message`, which the note shows in the error colour, and the
// field it names reports it to assistive technology.
ColumnLayout {
    id: form

    spacing: 12

    readonly property bool editing: Ports.port_edit_id !== 0
    readonly property color error_color: AppTheme.dark ? "#ffb4ac" : "#a33a32"

    component Caption: Text {
        textFormat: Text.PlainText
        font.pixelSize: AppTheme.base_size
        color: AppTheme.secondary_text_color
        elide: Text.ElideRight
        Layout.fillWidth: true
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // A text input of the form: 36 px high and exactly as wide as its column.
    // A refusal that names `error_key` marks it until its text changes.
    component FormField: TextField {
        id: form_field

        property string error_key: ""

        font.pixelSize: AppTheme.base_size
        Layout.fillWidth: true
        Layout.minimumHeight: 36
        Layout.maximumHeight: 36
        Layout.preferredHeight: 36

        readonly property FieldErrorReport error_report: FieldErrorReport {
            field: form_field
            key: form_field.error_key
            follows_status_line: false
            refusing: Ports.ports_message !== ""
            refused_field: Ports.ports_message_field
            refusal: Ports.ports_message
        }
        readonly property Connections outcomes: Connections {
            target: Ports
            function onPorts_message_reported() {
                form_field.error_report.outcome_reported()
            }
        }
    }

    Text {
        objectName: "form_heading"
        text: form.editing ? "Edit port" : "Add port"
        textFormat: Text.PlainText
        font.pixelSize: AppTheme.base_size + 2
        font.weight: 700
        color: AppTheme.text_color
        Layout.fillWidth: true
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    RowLayout {
        objectName: "field_row"
        spacing: 12
        Layout.fillWidth: true

        ColumnLayout {
            spacing: 6
            Layout.preferredWidth: 108
            Layout.minimumWidth: 108
            Layout.maximumWidth: 108
            Layout.alignment: Qt.AlignTop
            Caption { objectName: "port_caption"; text: "Port *" }
            FormField {
                objectName: "port_field"
                error_key: "port"
                placeholderText: "1\u201365535"
                text: Ports.port_number_text
                onTextChanged: Ports.port_number_text = text
                Accessible.name: "Port number"
            }
        }
        ColumnLayout {
            spacing: 6
            Layout.preferredWidth: 170
            Layout.minimumWidth: 170
            Layout.maximumWidth: 170
            Layout.alignment: Qt.AlignTop
            Caption { objectName: "transport_caption"; text: "Transport" }
            IdChoiceBox {
                objectName: "transport_choice"
                model: [{ value: 0, text: "Unspecified" }, { value: 1, text: "TCP" },
                        { value: 2, text: "UDP" }]
                chosen_value: Ports.port_transport_index
                onChosen: code => Ports.port_transport_index = code
                Layout.fillWidth: true
                Layout.minimumHeight: 36
                Layout.maximumHeight: 36
                Layout.preferredHeight: 36
                accessible_label: "Port transport"
            }
        }
        ColumnLayout {
            spacing: 6
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            Caption { objectName: "protocol_caption"; text: "Protocol / application" }
            FormField {
                objectName: "protocol_field"
                error_key: "protocol"
                placeholderText: "e.g. SSH, HTTPS, PostgreSQL"
                text: Ports.port_protocol
                onTextChanged: Ports.port_protocol = text
                Accessible.name: "Port protocol"
            }
        }
    }

    FormField {
        objectName: "purpose_field"
        error_key: "purpose"
        placeholderText: "Purpose, e.g. administrator login or read replica"
        text: Ports.port_purpose
        onTextChanged: Ports.port_purpose = text
        Accessible.name: "Port purpose"
    }

    Text {
        objectName: "note"
        text: Ports.ports_message !== "" ? Ports.ports_message
                                       : "Changes save immediately. Unknown legacy protocols are left unspecified."
        textFormat: Text.PlainText
        font.pixelSize: AppTheme.base_size
        color: Ports.ports_message !== "" ? form.error_color : AppTheme.secondary_text_color
        wrapMode: Text.WordWrap
        Layout.fillWidth: true
        Layout.minimumHeight: 36
        Layout.preferredHeight: Math.max(implicitHeight, 36)
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // Both buttons are as wide as their texts (at least 96 px), side by side
    // from the row's left edge: stretched over the whole card they read as two
    // bars rather than two actions.
    Item {
        id: button_row
        objectName: "button_row"
        Layout.fillWidth: true
        Layout.preferredHeight: 40
        Layout.minimumHeight: 40
        Layout.maximumHeight: 40

        AppButton {
            id: save_button
            objectName: "save_button"
            x: 0
            width: Math.max(96, label_width + 32)
            height: 40
            primary: true
            text: form.editing ? "Save port" : "Add port"
            onClicked: Ports.save_port()
        }
        AppButton {
            id: clear_button
            objectName: "clear_button"
            x: save_button.width + 12
            width: Math.max(96, label_width + 32)
            height: 40
            text: "Clear form"
            onClicked: {
                Ports.reset_port_form()
                Ports.ports_message = ""
            }
        }
    }
}
