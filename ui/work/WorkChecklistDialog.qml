import QtQuick
import QtQuick.Controls
import Norva

// The checklist of the work item open in the editor, over the whole window:
// its steps (or a note that there is none), a field and "Add" for a new step
// (Return in the field adds it too), and "Close". Every change is stored at
// once by the Work area; closing discards nothing, and the field's text stays
// for the next time. A step's Delete asks first, in a strip across the foot of
// the card, since a deleted step cannot be brought back.
ModalFocusScope {
    id: dialog

    readonly property real card_x: (width - 560) / 2
    readonly property real card_y: (height - 500) / 2
    // The step whose deletion waits for the user's answer; -1: none.
    property double pending_delete_id: -1
    property string pending_delete_title: ""

    function ask_delete(item_id, title) {
        pending_delete_id = item_id
        pending_delete_title = title
        keep_button.take_focus()
    }

    function answer_delete(confirmed) {
        if (confirmed)
            Work.delete_checklist_item(pending_delete_id)
        pending_delete_id = -1
        new_step_field.forceActiveFocus()
    }

    dialog_name: "Work checklist"
    // Escape first takes back a pending delete question, then closes the checklist, as Close
    // does (nothing is lost: every change is stored already).
    onEscape_pressed: {
        if (pending_delete_id >= 0)
            answer_delete(false)
        else
            Work.work_checklist_open = false
    }

    ModalBackdrop {
        objectName: "checklist_backdrop"
    }

    Rectangle {
        id: card
        objectName: "checklist_card"
        x: dialog.card_x
        y: dialog.card_y
        width: 560
        height: 500
        radius: 8
        color: AppTheme.surface_color

        Text {
            objectName: "checklist_title"
            x: 24
            y: 20
            text: "Work checklist"
            textFormat: Text.PlainText
            font.weight: 750
            font.pixelSize: AppTheme.base_size + 7
            color: AppTheme.text_color
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        AppButton {
            objectName: "checklist_close_button"
            x: 466
            y: 16
            width: 70
            height: 30
            text: "Close"
            onClicked: Work.work_checklist_open = false
        }

        Text {
            objectName: "checklist_subtitle"
            x: 24
            y: 54
            width: 512
            text: "Keep the execution steps visible and mark each one complete."
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.base_size - 3
            color: AppTheme.secondary_text_color
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        ListView {
            id: steps
            objectName: "checklist_steps"
            x: 24
            y: 84
            width: 512
            height: 322
            clip: true
            spacing: 4
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                policy: ScrollBar.AsNeeded
                Accessible.name: "Checklist steps, vertical scroll"
            }
            model: Work.checklist_items
            delegate: ChecklistItemRow {
                id: step_row
                width: ListView.view.width
                onDelete_requested: (item_id, title) => dialog.ask_delete(item_id, title)
                // Tab walks the steps in their order, a moved one included.
                Component.onCompleted: DelegateOrder.keep_in_index_order(step_row)
            }

            // A step moved, ticked or deleted keeps the focus with it (or hands it to the
            // step that took its place), on the same button, in sight.
            RecordFocus {
                view: steps
            }
        }

        // Tab to a step below the fold scrolls it into sight.
        FocusInSight {
            flickable: steps
        }

        Text {
            objectName: "checklist_empty_state"
            x: 40
            y: 130
            width: 480
            visible: Work.checklist_items.count === 0
            horizontalAlignment: Text.AlignHCenter
            text: "No checklist items. Add the first execution step below."
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.base_size
            color: AppTheme.border_color
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        WorkTextField {
            id: new_step_field
            objectName: "checklist_new_step_field"
            x: 24
            y: 426
            width: 418
            height: 38
            visible: dialog.pending_delete_id < 0
            placeholderText: "Add a verification or execution step"
            accessible_label: "New checklist step"
            value: Work.new_checklist_title
            onEdited: value => Work.new_checklist_title = value
            onAccepted: Work.add_checklist_item()
        }

        AppButton {
            objectName: "checklist_add_button"
            x: 452
            y: 426
            width: 84
            height: 38
            visible: dialog.pending_delete_id < 0
            text: "Add"
            accessible_label: "Add checklist step"
            onClicked: Work.add_checklist_item()
        }

        Rectangle {
            objectName: "checklist_delete_question"
            x: 16
            y: 418
            width: 528
            height: 54
            radius: 5
            visible: dialog.pending_delete_id >= 0
            color: AppTheme.subtle_background

            Text {
                objectName: "delete_question_text"
                x: 10
                width: parent.width - 200
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                text: "Delete \u201c" + dialog.pending_delete_title + "\u201d?"
                textFormat: Text.PlainText
                font.pixelSize: AppTheme.base_size
                color: AppTheme.text_color
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            AppButton {
                id: keep_button
                objectName: "keep_step_button"
                x: parent.width - 180
                y: 9
                width: 80
                height: 36
                text: "Keep"
                accessible_label: "Keep \u201c" + dialog.pending_delete_title + "\u201d"
                onClicked: dialog.answer_delete(false)
            }

            AppButton {
                objectName: "confirm_delete_button"
                x: parent.width - 92
                y: 9
                width: 82
                height: 36
                text: "Delete"
                primary: true
                accessible_label: "Yes, delete \u201c" + dialog.pending_delete_title + "\u201d"
                onClicked: dialog.answer_delete(true)
            }
        }
    }
}
