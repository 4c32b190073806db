import QtQuick
import Norva

// The bottom rows of the Projects and Operations views, placed at the view's
// left edge: a caption, the values'
// drop-down, a field for a custom value, "Add" and "Remove", and a hint below.
// The drop-down follows the chosen index; picking writes it back.
Item {
    id: controls

    property string caption: ""
    property string placeholder: ""
    property string hint: ""
    property var values: []
    property int chosen_index: 0
    property string new_value: ""
    property real choice_width: 110
    property real field_x: 242
    property real add_x: 430
    property real remove_x: 526

    signal index_picked(int index)
    signal new_value_edited(string text)
    signal add_requested()
    signal remove_requested()

    height: 84

    FieldCaption {
        objectName: "caption"
        x: 24
        y: 8
        // Ends before the drop-down at 120 (Large text would run under it).
        width: 92
        elide: Text.ElideRight
        text: controls.caption
        font.pixelSize: AppTheme.base_size
    }
    IdChoiceBox {
        objectName: "value_choice"
        x: 120
        width: controls.choice_width
        height: 32
        // Each entry stands for its place in the values the owner keeps with its
        // chosen place: a new list (after Add or Remove) shows the entry the owner
        // chose, never the first one, so Remove takes away the value shown.
        model: (controls.values || []).map((text, at) => ({ value: at, text: text }))
        chosen_value: controls.chosen_index
        onChosen: at => controls.index_picked(at)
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
        onClicked: controls.add_requested()
    }
    AppButton {
        objectName: "remove_value"
        x: controls.remove_x
        width: 90
        height: 32
        text: "Remove"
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
