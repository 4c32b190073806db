import QtQuick
import QtQuick.Layouts
import Norva

// One relation of the open service: its line, its notes (shown also when empty)
// and "Remove relation", which removes exactly this row's relation.
ColumnLayout {
    id: row

    required property string title
    required property string detail
    required property var model

    spacing: 3
    Layout.fillWidth: true

    Text {
        objectName: "relation_line"
        text: row.title
        textFormat: Text.PlainText
        font.pixelSize: AppTheme.default_text_size
        color: AppTheme.text_color
        wrapMode: Text.Wrap
        Layout.fillWidth: true
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        objectName: "relation_notes"
        text: row.detail
        textFormat: Text.PlainText
        font.pixelSize: AppTheme.default_text_size
        color: AppTheme.secondary_text_color
        wrapMode: Text.Wrap
        Layout.fillWidth: true
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    AppButton {
        objectName: "remove_relation_button"
        text: "Remove relation"
        // Every row has one: the screen reader hears which relation it removes,
        // the arrows of the line read as words.
        accessible_label: "Remove relation " + row.title.replace(/ \u2192 /g, " ")
        flat: true
        fit_to_label: true
        Layout.minimumHeight: 28
        Layout.preferredHeight: 36
        // Nothing may run after the callback: the refresh it starts replaces this row.
        onClicked: Inventory.remove_service_relation(row.model.id)
    }
}
