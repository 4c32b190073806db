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
        Layout.fillWidth: true
        Layout.minimumWidth: 160
        Layout.minimumHeight: Math.max(AppTheme.base_size + 24, 40)
        Layout.preferredHeight: implicitHeight
    }

    // A drop-down whose current value is a window text. The row shown follows
    // the value (none while the value is not among the rows, which the list
    // then leaves alone), and a pick writes the picked label back.
    component ChoiceList: ComboBox {
        // The entry under the pointer stays readable (see ui/controls/ChoiceList.qml).
        palette.highlightedText: AppTheme.text_color
        id: choice
        property var rows: []
        property string value: ""
        signal picked(string label)

        model: rows
        // Depends on the rows too, so a new list of rows selects the value's
        // row again instead of the first one.
        currentIndex: rows ? rows.indexOf(value) : -1
        displayText: value
        onActivated: index => choice.picked(choice.textAt(index))
        Layout.fillWidth: true
        Layout.minimumHeight: Math.max(AppTheme.base_size + 24, 40)
        Layout.preferredHeight: implicitHeight
    }

    Caption { objectName: "name_caption"; text: "NAME *" }
    FormField {
        objectName: "name_field"
        placeholderText: "api-gateway-01"
        text: Servers.server_name
        onTextEdited: Servers.server_name = text
        Accessible.name: "Server name"
    }

    Caption { objectName: "ip_address_caption"; text: "IP ADDRESS *" }
    FormField {
        objectName: "ip_address_field"
        placeholderText: "203.0.113.10"
        text: Servers.server_ip_address
        onTextEdited: Servers.server_ip_address = text
        Accessible.name: "Server IP address"
    }

    Caption { objectName: "environment_caption"; text: "ENVIRONMENT *" }
    ChoiceList {
        objectName: "environment_choice"
        rows: App.environment_choice_labels
        value: Servers.server_environment
        onPicked: label => Servers.server_environment = label
        Accessible.name: "Server environment"
    }

    Caption { objectName: "status_caption"; text: "STATUS *" }
    ChoiceList {
        objectName: "status_choice"
        rows: App.status_choice_labels
        value: Servers.server_status
        onPicked: label => Servers.server_status = label
        Accessible.name: "Server status"
    }
}
