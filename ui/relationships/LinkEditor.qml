import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Norva

// The link editor's two rows: From, Relationship and To with "Create link"
// (or "Save link" for an opened link), then the notes with "Close editor" and
// "Remove link". The choices and notes are the area's; the store decides what
// it accepts and the refusal shows in the message line.
ColumnLayout {
    id: editor

    readonly property bool editing: Relationships.editing_link_id > 0

    spacing: 10

    // "Add link" opens the editor (or empties it) with the keyboard on its first choice.
    Connections {
        target: FormFocusRequests
        function onFirst_field_requested() {
            if (editor.visible)
                link_source.forceActiveFocus(Qt.OtherFocusReason)
        }
    }

    component Caption: Text {
        textFormat: Text.PlainText
        color: AppTheme.text_color
        font.pixelSize: AppTheme.base_size
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    RowLayout {
        spacing: 8
        Layout.fillWidth: true
        ColumnLayout {
            spacing: 0
            Layout.fillWidth: true
            Caption { text: "From" }
            IdChoiceBox {
                id: link_source
                objectName: "link_source"
                Layout.fillWidth: true
                model: Relationships.link_resources
                valueRole: "key"
                chosen_value: Relationships.link_source_key
                fallback_text: "Choose a source"
                onChosen: value => Relationships.link_source_key = value
                accessible_label: "Relationship source"
            }
        }
        ColumnLayout {
            spacing: 0
            Caption { text: "Relationship" }
            IdChoiceBox {
                objectName: "link_kind"
                Layout.preferredWidth: 170
                model: [{ value: "owns", text: "Owns" }, { value: "contains", text: "Contains" },
                        { value: "resolves_to", text: "Resolves to" },
                        { value: "hosted_on", text: "Hosted on" },
                        { value: "origin_on", text: "Origin on" },
                        { value: "depends_on", text: "Depends on" },
                        { value: "replicates_to", text: "Replicates to" },
                        { value: "fails_over_to", text: "Fails over to" },
                        { value: "balances_to", text: "Balances to" },
                        { value: "related_to", text: "Related to" }]
                chosen_value: Relationships.link_relation
                fallback_text: "Choose a type"
                onChosen: value => Relationships.link_relation = value
                accessible_label: "Relationship type"
            }
        }
        ColumnLayout {
            spacing: 0
            Layout.fillWidth: true
            Caption { text: "To" }
            IdChoiceBox {
                objectName: "link_target"
                Layout.fillWidth: true
                model: Relationships.link_resources
                valueRole: "key"
                chosen_value: Relationships.link_target_key
                fallback_text: "Choose a target"
                onChosen: value => Relationships.link_target_key = value
                accessible_label: "Relationship target"
            }
        }
        AppButton {
            objectName: "create_link"
            text: editor.editing ? "Save link" : "Create link"
            primary: true
            fit_to_label: true
            Layout.fillHeight: true
            Layout.minimumHeight: 28
            onClicked: Relationships.create_link()
        }
    }

    RowLayout {
        spacing: 8
        Layout.fillWidth: true
        Layout.preferredHeight: 36
        TextField {
            id: notes
            objectName: "link_notes"
            Layout.fillWidth: true
            Layout.minimumWidth: 160
            Layout.preferredHeight: 36
            placeholderText: "Relationship notes (optional)"
            font.pixelSize: AppTheme.base_size
            color: AppTheme.text_color
            placeholderTextColor: AppTheme.secondary_text_color
            selectByMouse: true
            text: Relationships.link_notes
            onTextEdited: Relationships.link_notes = text
            Accessible.name: "Relationship notes"
            // The field's own box in the theme's colours: the toolkit's is white in every
            // theme, which left the light text unreadable in the dark one.
            background: Rectangle {
                radius: 5
                color: AppTheme.surface_color
                border.width: notes.activeFocus ? 2 : 1
                border.color: notes.activeFocus ? AppTheme.focus_color : AppTheme.border_color
            }
        }
        AppButton {
            objectName: "close_link_editor"
            text: "Close editor"
            flat: true
            fit_to_label: true
            Layout.preferredHeight: 36
            onClicked: Relationships.close_link_editor()
        }
        AppButton {
            objectName: "remove_link"
            text: "Remove link"
            fit_to_label: true
            Layout.preferredHeight: 36
            enabled: editor.editing
            onClicked: Relationships.delete_link()
        }
    }
}
