import QtQuick
import Norva

// The bottom rows of the Projects and Operations views, placed at the view's
// left edge: a caption, the values'
// drop-down, a field for a custom value, "Add" and "Remove", and a hint below.
// The drop-down shows the value the owner keeps chosen (by its label), so a
// list that changes under it never changes what Remove takes away; while that
// value is not listed the box says so and Remove waits for a choice.
Item {
    id: controls

    property string caption: ""
    property string placeholder: ""
    property string hint: ""
    // The values, each keyed by its label.
    property var values: null
    property string chosen_key: ""
    property string new_value: ""
    property real choice_width: 120
    property real field_x: 252
    property real add_x: 440
    property real remove_x: 536

    signal key_picked(string key)
    signal new_value_edited(string text)
    signal add_requested()
    signal remove_requested()

    height: 84

    FieldCaption {
        objectName: "caption"
        x: 24
        // Beside the drop-down's middle; a caption wider than its room (Large text, "Priority
        // values") wraps into a second line there instead of being cut, above the hint.
        y: Math.max(0, (32 - height) / 2)
        // Ends before the drop-down at 120 (Large text would run under it).
        width: 92
        wrapMode: Text.WordWrap
        text: controls.caption
        font.pixelSize: AppTheme.base_size
    }
    IdChoiceBox {
        id: value_choice
        objectName: "value_choice"
        x: 120
        width: controls.choice_width
        height: 32
        model: controls.values
        valueRole: "key"
        chosen_value: controls.chosen_key
        fallback_text: "Choose…"
        onChosen: key => controls.key_picked(key)
        accessible_label: controls.caption
    }
    SettingsTextField {
        objectName: "value_field"
        x: controls.field_x
        width: 180
        height: 32
        placeholderText: controls.placeholder
        value: controls.new_value
        onEdited: text => controls.new_value_edited(text)
    }
    AppButton {
        objectName: "add_value"
        x: controls.add_x
        width: 90
        height: 32
        text: "Add"
        accessible_label: "Add a value to " + controls.caption
        onClicked: controls.add_requested()
    }
    AppButton {
        objectName: "remove_value"
        x: controls.remove_x
        width: 90
        height: 32
        text: "Remove"
        accessible_label: "Remove " + value_choice.shown_text + " from " + controls.caption
        enabled: !value_choice.chosen_missing
        onClicked: controls.remove_requested()
    }
    HintText {
        objectName: "hint"
        x: 24
        y: 42
        text: controls.hint
        font.pixelSize: AppTheme.base_size
        wrapMode: Text.NoWrap
    }
}
