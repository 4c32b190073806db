import QtQuick
import Norva

// "Managed choices": new environment and status choices and tag suggestions,
// each a field with its add button. The buttons hand the window texts over as
// typed; the shell trims, stores and empties the field after a success.
SettingsSection {
    id: section

    // The add buttons share one width, never narrower than the longest caption,
    // so none wraps at a larger text size; the fields take what is left.
    readonly property real button_width: Math.max(96, add_environment.label_width + 16,
                                                  add_status.label_width + 16,
                                                  add_tag.label_width + 16)
    readonly property real field_width: width - 50 - button_width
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

    // Each add button stands at the right edge, section.button_width wide.
    component AddButton: AppButton {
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
        id: add_environment
        objectName: "add_environment"
        x: section.width - 20 - section.button_width
        width: section.button_width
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
        id: add_status
        objectName: "add_status"
        x: section.width - 20 - section.button_width
        width: section.button_width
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
        id: add_tag
        objectName: "add_tag"
        x: section.width - 20 - section.button_width
        width: section.button_width
        y: 172 + section.extra_height
        text: "Add tag"
        onClicked: Settings.add_tag_suggestion()
    }
}
