import QtQuick
import QtQuick.Layouts
import Norva

// The selection actions row: what to do with the selected resource, bring
// back one hidden or collapsed resource, show everything again, and how many
// resources the view leaves out. Every choice goes to the area as a view
// action; the rebuilt map comes back with the new count and choices.
RowLayout {
    id: row

    required property string selected_key
    // The resource the restore choice last brought back.
    property string restored_key: ""
    // The keyboard was on one of the row's controls at its last move while the row was
    // shown: the row's going takes the focus with it, and the page hands it on.
    property bool had_focus: false

    function is_within(item) {
        for (let p = item; p; p = p.parent)
            if (p === row)
                return true
        return false
    }

    Connections {
        target: row.Window.window
        function onActiveFocusItemChanged() {
            if (row.visible)
                row.had_focus = row.is_within(row.Window.activeFocusItem)
        }
    }

    spacing: 8
    Layout.preferredHeight: 36
    Layout.maximumHeight: 36

    // An action list, not a choice: it always shows its prompt, and an entry
    // chosen (Return, Space or a click; never a move through the list) is
    // applied to the selected resource at once.
    IdChoiceBox {
        objectName: "view_actions"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.max(implicitHeight, 36)
        model: [{ value: 1, text: "Only this and related" },
                { value: 2, text: "Collapse branch" }, { value: 3, text: "Expand branch" },
                { value: 4, text: "Hide from this diagram" }]
        chosen_value: 0
        fallback_text: "Selected resource…"
        enabled: row.selected_key !== ""
        onChosen: value => Relationships.view_action(value, row.selected_key)
        accessible_label: "Selected resource view actions"
    }
    IdChoiceBox {
        objectName: "restore_choice"
        visible: Relationships.connections_restore_choices.count > 0
        Layout.fillWidth: true
        Layout.preferredHeight: Math.max(implicitHeight, 36)
        model: Relationships.connections_restore_choices
        valueRole: "key"
        chosen_value: ""
        fallback_text: "Show or expand…"
        onChosen: value => {
            row.restored_key = value
            Relationships.view_action(5, value)
        }
        accessible_label: "Restore hidden resource or expand branch"
    }
    AppButton {
        objectName: "show_all"
        text: "Show all resources"
        fit_to_label: true
        Layout.preferredHeight: 36
        enabled: Relationships.connections_hidden_count > 0
                 || Relationships.connections_focus_key !== ""
                 || Relationships.connections_restore_choices.count > 0
        onClicked: Relationships.view_action(0, "")
    }
    Text {
        objectName: "hidden_count"
        text: Relationships.connections_hidden_count + " hidden in this view"
        textFormat: Text.PlainText
        color: AppTheme.secondary_text_color
        font.pixelSize: AppTheme.base_size
        Layout.fillHeight: true
        verticalAlignment: Text.AlignVCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
