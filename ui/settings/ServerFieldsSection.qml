import QtQuick
import Norva

// "Server fields": a hint that counts the custom server columns, the new
// field's name and type, and "Add custom field".
SettingsSection {
    id: section

    readonly property int field_count: Settings.custom_field_labels.length
    readonly property real extra_height: Math.max(0, 48 + hint.implicitHeight - 104)

    title: "Server fields"

    HintText {
        id: hint
        objectName: "hint"
        x: 20
        y: 48
        width: Math.max(0, section.width - 40)
        text: section.field_count === 0
              ? "Add a field only when a fact deserves its own sortable column."
              : section.field_count + " active custom fields. Existing values stay available when fields are hidden."
        font.pixelSize: AppTheme.base_size
    }

    SettingsTextField {
        objectName: "name_field"
        x: 20
        y: 104 + section.extra_height
        width: Math.max(0, section.width - 210)
        placeholderText: "Provider, Region, Owner…"
        value: Settings.new_custom_column_name
        onEdited: text => Settings.new_custom_column_name = text
    }

    IdChoiceBox {
        objectName: "type_choice"
        x: section.width - 180
        y: 104 + section.extra_height
        width: 160
        height: 34
        model: [{ value: 0, text: "Text" }, { value: 1, text: "Number" },
                { value: 2, text: "Date" }, { value: 3, text: "URL" },
                { value: 4, text: "Boolean" }]
        chosen_value: Settings.new_custom_column_type
        onChosen: type => Settings.new_custom_column_type = type
        accessible_label: "Custom column type"
    }

    AppButton {
        objectName: "add_custom_field"
        x: 20
        y: 152 + section.extra_height
        width: 184
        height: 36
        text: "Add custom field"
        onClicked: Settings.add_custom_column()
    }
}
