import QtQuick
import QtQuick.Layouts
import Norva

// The first tool row of the Connections page: "Locate resource" picks a card,
// selects it and brings it into view; "Graph tools" shows the links bar.
RowLayout {
    id: bar

    // The key of the card last located; none after each rebuild of the map.
    required property string locate_key
    required property bool tools_open
    signal located(string key)
    signal tools_toggled(bool open)

    spacing: 8
    Layout.preferredHeight: 36
    Layout.maximumHeight: 36

    Text {
        text: "Locate resource"
        textFormat: Text.PlainText
        color: AppTheme.text_color
        font.pixelSize: AppTheme.base_size
        Layout.fillHeight: true
        verticalAlignment: Text.AlignVCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    IdChoiceBox {
        objectName: "locate_choice"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.max(implicitHeight, 36)
        model: Relationships.connections_locate_choices
        valueRole: "key"
        chosen_value: bar.locate_key
        fallback_text: "Choose a resource to bring into view"
        onChosen: value => bar.located(value)
        accessible_label: "Locate resource"
    }
    AppButton {
        objectName: "graph_tools"
        text: "Graph tools"
        checkable: true
        checked: bar.tools_open
        fit_to_label: true
        Layout.preferredHeight: 36
        onClicked: bar.tools_toggled(checked)
    }
}
