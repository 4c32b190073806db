import QtQuick
import Norva

// "Managed choices": new environment and status choices and tag suggestions,
// each a field with its add button. The buttons hand the window texts over as
// typed; the shell trims, stores and empties the field after a success.
SettingsSection {
    id: section

    readonly property real field_width: width - 146
    // How far a hint wrapped past its place pushes the fields down.
    readonly property real extra_height: Math.max(0, 48 + hint.implicitHeight - 86)

    title: "Managed choices"

    HintText {
        id: hint
        objectName: "hint"
        x: 20
        y: 48
        width: Math.max(0, section.width - 40)
        text: "Environment and Status stay consistent in editors and imports. Tags remain flexible suggestions."
        font.pixelSize: AppTheme.base_size
    }

    component AddButton: AppButton {
        x: section.width - 116 // qmllint disable unqualified
        width: 96
        height: 34
    }

    SettingsTextField {
        objectName: "environment_field"
        x: 20
        y: 86 + section.extra_height
        width: Math.max(0, section.field_width)
        placeholderText: "New environment"
        value: Settings.new_environment_choice
        onEdited: text => Settings.new_environment_choice = text
    }
    AddButton {
        objectName: "add_environment"
        y: 86 + section.extra_height
        text: "Add env"
        onClicked: Settings.add_environment_choice()
    }

    SettingsTextField {
        objectName: "status_field"
        x: 20
        y: 128 + section.extra_height
        width: Math.max(0, section.field_width)
        placeholderText: "New status"
        value: Settings.new_status_choice
        onEdited: text => Settings.new_status_choice = text
    }
    AddButton {
        objectName: "add_status"
        y: 128 + section.extra_height
        text: "Add status"
        onClicked: Settings.add_status_choice()
    }

    SettingsTextField {
        objectName: "tag_field"
        x: 20
        y: 172 + section.extra_height
        width: Math.max(0, section.field_width)
        placeholderText: "Suggested tag"
        value: Settings.new_tag_suggestion
        onEdited: text => Settings.new_tag_suggestion = text
    }
    AddButton {
        objectName: "add_tag"
        y: 172 + section.extra_height
        text: "Add tag"
        onClicked: Settings.add_tag_suggestion()
    }
}
