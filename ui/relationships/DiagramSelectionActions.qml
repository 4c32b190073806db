import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Norva

// The selection actions row: what to do with the selected resource, bring
// back one hidden or collapsed resource, show everything again, and how many
// resources the view leaves out. Every choice goes to the area as a view
// action; the rebuilt map comes back with the new count and choices.
RowLayout {
    id: row

    required property string selected_key

    spacing: 8
    Layout.preferredHeight: 36
    Layout.maximumHeight: 36

    ComboBox {
        id: actions
        objectName: "view_actions"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.max(implicitHeight, 36)
        model: ["Selected resource…", "Only this and related", "Collapse branch",
                "Expand branch", "Hide from this diagram"]
        currentIndex: 0
        enabled: row.selected_key !== ""
        onActivated: index => {
            if (index < 1)
                return
            const key = row.selected_key
            actions.currentIndex = 0
            Relationships.view_action(index, key)
        }
        Accessible.name: "Selected resource view actions"
    }
    ComboBox {
        id: restore
        objectName: "restore_choice"
        visible: Relationships.connections_restore_labels.length > 0
        Layout.fillWidth: true
        Layout.preferredHeight: Math.max(implicitHeight, 36)
        model: Relationships.connections_restore_labels
        currentIndex: -1
        onActivated: index => {
            const key = Relationships.connections_restore_keys[index] || ""
            restore.currentIndex = -1
            Relationships.view_action(5, key)
        }
        Accessible.name: "Restore hidden resource or expand branch"
    }
    AppButton {
        objectName: "show_all"
        text: "Show all resources"
        fit_to_label: true
        Layout.preferredHeight: 36
        enabled: Relationships.connections_hidden_count > 0
                 || Relationships.connections_focus_key !== ""
                 || Relationships.connections_restore_labels.length > 0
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
