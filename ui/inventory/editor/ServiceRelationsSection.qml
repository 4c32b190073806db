import QtQuick
import QtQuick.Layouts
import Norva

// The open service's relations, both directions: the form that adds a relation
// from this service (or gives an existing one of the same target and kind new
// notes) and one row per stored relation. The choices and the notes live in
// window properties; the shell stores, refreshes and reports.
ColumnLayout {
    id: section

    readonly property var kind_choices: ["Depends on", "Replicates to", "Fails over to", "Balances to"]

    spacing: 8

    RecordFieldCaption {
        objectName: "relations_caption"
        text: "SERVICE RELATIONS \u00b7 SOURCE \u2192 TARGET"
        Layout.fillWidth: true
    }
    EditorNote {
        objectName: "relations_hint"
        text: "The current service is the source. Reverse links appear on the target service too."
    }
    IdChoiceBox {
        objectName: "relation_kind_choice"
        // The relation kinds in the order of their codes.
        model: section.kind_choices.map((text, code) => ({ value: code, text: text }))
        chosen_value: Inventory.relation_kind_index
        onChosen: code => Inventory.relation_kind_index = code
        Layout.fillWidth: true
        accessible_label: "Relation kind"
    }
    IdChoiceBox {
        objectName: "relation_target_choice"
        model: Inventory.relation_targets
        valueRole: "id"
        chosen_value: Inventory.relation_target_id
        fallback_text: "Choose a related service"
        onChosen: id => Inventory.relation_target_id = id
        Layout.fillWidth: true
        accessible_label: "Related service"
    }
    EditorTextField {
        objectName: "relation_notes_field"
        placeholderText: "Relation notes"
        text: Inventory.relation_notes
        onTextEdited: Inventory.relation_notes = text
        Accessible.name: "Service relation notes"
    }
    AppButton {
        objectName: "add_relation_button"
        text: "Add / update relation"
        flat: true
        fit_to_label: true
        enabled: Inventory.relation_targets.count > 0
        Layout.minimumHeight: 28
        Layout.preferredHeight: 36
        onClicked: Inventory.add_service_relation()
    }
    Repeater {
        model: Inventory.inventory_relation_rows
        ServiceRelationRow {}
    }
}
