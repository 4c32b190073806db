import QtQml
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Norva

// The "Responsibility & references" section shared by the server editor, the
// service and domain editor and the business details panel: who looks after a
// resource, its environment, its documentation, where its information comes
// from, and a manual confirmation that somebody checked it.
//
// The section is a view of one responsibility record and stores nothing. A
// form hosts it as the `section` of a ResponsibilityToggle, which binds
// `responsibility` and `show_environment` into it and passes its two signals
// out to the form. Every user edit hands over the whole record with that one
// field changed; the form writes it into its window property at once, and the
// change comes back down through `responsibility`. The section never assigns
// its own `responsibility`, so that link stays intact.
//
// A block that disappears (environment, link, checker) keeps its text in the
// record and shows it again when it comes back.
// Such a block is created bare; its slot binds the record into it and hears
// its edits.
ColumnLayout {
    id: section

    // The record being edited.
    property responsibilityRecord responsibility
    // Whether the section offers its own Environment field.
    property bool show_environment: true

    // A user edit: the whole record with the edited field changed.
    signal responsibility_edited(var record)
    // "Open" of the documentation link, with the link exactly as typed.
    signal open_documentation(string url)

    // The availability choices, in the order of `documentation_state`.
    readonly property var documentation_choices: ["Not recorded", "Unknown", "Not applicable", "Link available"]
    readonly property int documentation_state: responsibility.documentation_state

    // Scratch copy for building an edited record; never bound.
    property responsibilityRecord draft

    function edit(field, value) {
        draft = responsibility
        draft[field] = value
        responsibility_edited(draft)
    }

    spacing: 8

    // "Technical contact", "Backup contact", ...: the window's default text.
    component Caption: Text {
        textFormat: Text.PlainText
        font.pixelSize: AppTheme.default_text_size
        color: AppTheme.text_color
        Layout.fillWidth: true
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // A secondary, wrapped explanation, one pixel below the base size.
    component Hint: Text {
        textFormat: Text.PlainText
        font.pixelSize: AppTheme.base_size - 1
        color: AppTheme.secondary_text_color
        wrapMode: Text.WordWrap
        Layout.fillWidth: true
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // A single-line input: as wide as the section, never narrower than 160 px.
    component Field: TextField {
        Layout.fillWidth: true
        Layout.minimumWidth: 160
    }

    // The free-text Environment row: a caption above its field.
    component EnvironmentField: ColumnLayout {
        id: environment_field
        property responsibilityRecord responsibility
        signal edited(string text)
        spacing: 8
        Caption { objectName: "environment_caption"; text: "Environment" }
        Field {
            objectName: "environment_field"
            placeholderText: "Production, staging, Unknown..."
            text: environment_field.responsibility.environment
            onTextEdited: environment_field.edited(text)
            Accessible.name: "Resource environment"
        }
    }

    // The documentation link and its "Open" button, which hands the link on
    // unchecked; the window's handler checks and opens it.
    component DocumentationUrlField: RowLayout {
        id: link_field
        property responsibilityRecord responsibility
        signal edited(string text)
        signal open_requested(string url)
        spacing: 8
        Field {
            objectName: "documentation_field"
            placeholderText: "https://..."
            text: link_field.responsibility.documentation
            onTextEdited: link_field.edited(text)
            Accessible.name: "Documentation URL"
        }
        AppButton {
            objectName: "open_documentation_button"
            text: "Open"
            fit_to_label: true
            enabled: link_field.responsibility.documentation !== ""
            // Its label + 24 beside the field, giving way to the field's 160 px
            // in a narrow row, but never below 28.
            Layout.preferredWidth: Math.max(28, Math.min(label_width + 24, link_field.width - 8 - 160))
            Layout.fillHeight: true
            Layout.minimumHeight: 28
            Layout.preferredHeight: 36
            onClicked: link_field.open_requested(link_field.responsibility.documentation)
        }
    }

    // Who checked the information; stored with the check when the form saves.
    component CheckedByField: Field {
        id: checked_by_field
        property responsibilityRecord responsibility
        signal edited(string text)
        placeholderText: "Checked by (optional)"
        text: responsibility.reviewer
        onTextEdited: checked_by_field.edited(text)
        Accessible.name: "Checked by"
    }

    Text {
        objectName: "title"
        text: "Responsibility & references"
        textFormat: Text.PlainText
        font.pixelSize: AppTheme.base_size + 1
        font.weight: 700
        color: AppTheme.text_color
        Layout.fillWidth: true
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Hint {
        objectName: "intro"
        text: "Optional. Blank means not recorded. Enter Unknown or Not applicable explicitly when appropriate."
    }

    Caption { objectName: "owner_caption"; text: "Technical contact" }
    Field {
        objectName: "owner_field"
        placeholderText: "Person, team or contact reference"
        text: section.responsibility.owner
        onTextEdited: section.edit("owner", text)
        Accessible.name: "Technical contact"
    }

    Caption { objectName: "backup_contact_caption"; text: "Backup contact" }
    Field {
        objectName: "backup_contact_field"
        placeholderText: "Who can cover for the maintainer?"
        text: section.responsibility.backup_contact
        onTextEdited: section.edit("backup_contact", text)
        Accessible.name: "Backup contact"
    }

    Loader {
        id: environment_block
        objectName: "environment_block"
        active: section.show_environment
        visible: active
        Layout.fillWidth: true
        Layout.minimumWidth: item ? 160 : 0
        Layout.preferredHeight: item ? (item as Item).implicitHeight : 0
        sourceComponent: EnvironmentField {}
        Binding {
            target: environment_block.item
            property: "responsibility"
            value: section.responsibility
        }
        Connections {
            target: environment_block.item
            function onEdited(text) {
                section.edit("environment", text)
            }
        }
    }

    Caption { objectName: "documentation_caption"; text: "Documentation" }
    IdChoiceBox {
        objectName: "documentation_choice"
        // The states in the order of their codes; a stored state outside 0 to 3
        // chooses none of them, and the save refuses it.
        model: section.documentation_choices.map((text, code) => ({ value: code, text: text }))
        chosen_value: section.documentation_state
        onChosen: code => section.edit("documentation_state", code)
        Layout.fillWidth: true
        Layout.minimumWidth: 160
        accessible_label: "Documentation availability"
    }

    Loader {
        id: documentation_block
        objectName: "documentation_block"
        active: section.documentation_state === 3
        visible: active
        Layout.fillWidth: true
        Layout.minimumWidth: item ? 160 + 8 + 28 : 0
        Layout.preferredHeight: item ? (item as Item).implicitHeight : 0
        sourceComponent: DocumentationUrlField {}
        Binding {
            target: documentation_block.item
            property: "responsibility"
            value: section.responsibility
        }
        Connections {
            target: documentation_block.item
            function onEdited(text) {
                section.edit("documentation", text)
            }
            function onOpen_requested(url) {
                section.open_documentation(url)
            }
        }
    }

    Caption { objectName: "source_caption"; text: "Information source" }
    Field {
        objectName: "source_field"
        placeholderText: "Import, colleague, ticket or reference"
        text: section.responsibility.source
        onTextEdited: section.edit("source", text)
        Accessible.name: "Information source"
    }

    Text {
        objectName: "check_status"
        text: section.responsibility.verification !== "" ? section.responsibility.verification : "Not checked"
        textFormat: Text.PlainText
        font.pixelSize: AppTheme.default_text_size
        color: AppTheme.secondary_text_color
        wrapMode: Text.WordWrap
        Layout.fillWidth: true
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // A click, Space or the accessible actions flip it and report the new
    // state; the record stays the source of truth.
    AppCheckBox {
        objectName: "checked_box"
        text: "I checked this information"
        // As wide as the section, like the fields around it.
        Layout.fillWidth: true
        Layout.maximumWidth: section.width
        checked: section.responsibility.mark_checked
        onToggled: section.edit("mark_checked", checked)
    }

    Loader {
        id: checked_by_block
        objectName: "checked_by_block"
        active: section.responsibility.mark_checked
        visible: active
        Layout.fillWidth: true
        Layout.minimumWidth: item ? 160 : 0
        Layout.preferredHeight: item ? (item as Item).implicitHeight : 0
        sourceComponent: CheckedByField {}
        Binding {
            target: checked_by_block.item
            property: "responsibility"
            value: section.responsibility
        }
        Connections {
            target: checked_by_block.item
            function onEdited(text) {
                section.edit("reviewer", text)
            }
        }
    }

    Hint {
        objectName: "check_hint"
        text: "Save applies this check. Edits require a new check. This is not live monitoring."
    }
}
