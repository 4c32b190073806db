import QtQuick
import QtQuick.Layouts
import Norva

// Below the map: the hint or the selected resource, the button that opens its
// record, "Clear selection" and the "Relationships" toggle of the link list.
RowLayout {
    id: strip

    required property string selected_key
    required property string selected_kind
    required property double selected_id
    required property string selected_name
    required property string selected_detail
    required property bool list_open
    signal clear_selection()
    signal list_toggled(bool open)

    spacing: 8
    Layout.preferredHeight: 40
    Layout.maximumHeight: 40

    Text {
        objectName: "selection_text"
        Layout.fillWidth: true
        Layout.fillHeight: true
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        color: AppTheme.text_color
        font.pixelSize: AppTheme.base_size
        text: strip.selected_key === ""
              ? "Drag empty space to pan. Select a resource to trace its connections."
              : strip.selected_kind + ": " + strip.selected_name + "  /  " + strip.selected_detail
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    AppButton {
        objectName: "open_record"
        text: strip.selected_kind === "service" || strip.selected_kind === "domain"
              ? "View details" : "Edit record"
        primary: true
        fit_to_label: true
        Layout.preferredHeight: 40
        enabled: strip.selected_key !== ""
        onClicked: Relationships.open_resource(strip.selected_kind, strip.selected_id)
    }
    AppButton {
        objectName: "clear_selection"
        visible: strip.selected_key !== ""
        text: "Clear selection"
        flat: true
        fit_to_label: true
        Layout.preferredHeight: 40
        onClicked: strip.clear_selection()
    }
    AppButton {
        objectName: "relationships_toggle"
        text: "Relationships"
        checkable: true
        checked: strip.list_open
        fit_to_label: true
        Layout.preferredHeight: 40
        onClicked: strip.list_toggled(checked)
    }
}
