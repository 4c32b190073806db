import QtQuick
import Norva

// The form of the open work item on the right card of the editor: the
// heading, "Checklist" and "Archive", the title, type, status, priority,
// owner, due and start fields, the notes and the save button. Each field
// shows one property of the Work area and writes every edit back to it;
// nothing is stored before "Create work" / "Save work".
Item {
    id: form

    property real a: 0

    readonly property real left_edge: 0.46 * a + 42
    readonly property real field_width: 0.54 * a - 84
    // Owner, due and start share the column: 150 px each where it has the room; in a narrower
    // editor (a 1000 px window) they share what there is, the due field's longer hint taking
    // the most, rather than the start date running past the column.
    readonly property bool dates_narrow: field_width < 460
    readonly property real short_width: dates_narrow ? 0.3 * (field_width - 24) : 150
    readonly property real due_width: dates_narrow ? 0.4 * (field_width - 24) : 150
    readonly property bool existing: Work.work_id !== 0

    function focus_owner() {
        owner_field.forceActiveFocus()
    }

    function focus_due() {
        due_field.forceActiveFocus()
    }

    component Caption: FieldCaption {
        font.pixelSize: AppTheme.base_size - 1
    }

    PanelTitle {
        objectName: "work_heading"
        x: form.left_edge
        y: 22
        text: form.existing ? "Work details" : "New work"
        font.pixelSize: AppTheme.base_size + 5
        // Stops before "Checklist" in a narrow editor at a large text size.
        width: Math.max(0, form.a - 244 - 8 - form.left_edge)
        elide: Text.ElideRight
    }

    AppButton {
        objectName: "archive_button"
        x: form.a - 132
        y: 14
        width: 100
        height: 30
        text: "Archive"
        enabled: form.existing
        onClicked: Work.archive_work_item()
    }

    AppButton {
        objectName: "checklist_button"
        x: form.a - 244
        y: 14
        width: 104
        height: 30
        text: "Checklist"
        enabled: form.existing
        onClicked: Work.work_checklist_open = true
    }

    Caption { x: form.left_edge; y: 62; text: "TITLE" }
    // "New work" hands the keyboard to the new item's first field.
    function focus_title() {
        title_field.forceActiveFocus(Qt.OtherFocusReason)
    }

    WorkTextField {
        id: title_field
        objectName: "work_title_field"
        x: form.left_edge
        y: 80
        width: form.field_width
        height: 36
        placeholderText: "Renew production API certificate"
        accessible_label: "Title"
        value: Work.work_title
        onEdited: value => Work.work_title = value
    }

    Caption { x: form.left_edge; y: 130; text: "TYPE / STATUS / PRIORITY" }
    // Type and status are as wide as their longest entry; the priority follows.
    WorkChoiceBox {
        id: kind_box
        objectName: "work_kind_box"
        x: form.left_edge
        y: 148
        width: fitted_width
        height: 34
        labels: ["Change", "Task", "Renewal", "Incident", "Migration", "Launch", "Maintenance"]
        accessible_label: "Type"
        chosen_code: Work.work_kind_index
        onChosen: index => Work.work_kind_index = index
    }
    WorkChoiceBox {
        id: status_box
        objectName: "work_status_box"
        x: kind_box.x + kind_box.width + 8
        y: 148
        width: fitted_width
        height: 34
        labels: ["Inbox", "Planned", "Ready", "In progress", "Blocked", "Done", "Cancelled"]
        accessible_label: "Status"
        chosen_code: Work.work_status_index
        onChosen: index => Work.work_status_index = index
    }
    WorkTextField {
        objectName: "work_priority_field"
        x: status_box.x + status_box.width + 8
        y: 148
        // Up to 92 px, ending with the column's other fields: in a 1000 px window the two
        // drop-downs leave less, and a wider field ran under the card's scroll bar. Where
        // the column leaves it too little for its text (the largest text size), it takes
        // the card's margin too, up to 18 px from the card's edge, clear of the scroll bar.
        readonly property real to_column: form.left_edge + form.field_width - x
        width: to_column >= 52 ? Math.min(92, to_column) : Math.max(52, Math.min(92, form.a - 18 - x))
        height: 34
        placeholderText: "P2"
        accessible_label: "Priority"
        value: Work.work_priority
        onEdited: value => Work.work_priority = value
    }

    Caption { x: form.left_edge; y: 196; text: "OWNER / DATES" }
    WorkTextField {
        id: owner_field
        objectName: "work_owner_field"
        x: form.left_edge
        y: 214
        width: form.short_width
        height: 34
        placeholderText: "Owner"
        accessible_label: "Owner"
        value: Work.work_owner
        onEdited: value => Work.work_owner = value
    }
    WorkTextField {
        id: due_field
        objectName: "work_due_field"
        x: owner_field.x + owner_field.width + 12
        y: 214
        width: form.due_width
        height: 34
        placeholderText: "Due date or window"
        accessible_label: "Due date"
        value: Work.work_due_at
        onEdited: value => Work.work_due_at = value
    }
    WorkTextField {
        objectName: "work_start_field"
        x: due_field.x + due_field.width + 12
        y: 214
        width: form.short_width
        height: 34
        placeholderText: "Start date"
        accessible_label: "Start date"
        value: Work.work_start_at
        onEdited: value => Work.work_start_at = value
    }

    Caption { x: form.left_edge; y: 262; text: "NOTES" }
    WorkTextField {
        objectName: "work_notes_field"
        x: form.left_edge
        y: 280
        width: form.field_width
        height: 70
        placeholderText: "What must be true when this work is done?"
        accessible_label: "Notes"
        value: Work.work_notes
        onEdited: value => Work.work_notes = value
    }

    AppButton {
        objectName: "save_work_button"
        x: form.left_edge
        y: 368
        width: 160
        height: 36
        text: form.existing ? "Save work" : "Create work"
        primary: true
        onClicked: Work.save_work_item()
    }
}
