import QtQuick
import QtQuick.Controls
import Norva

// The checklist of the work item open in the editor, over the whole window:
// its steps (or a note that there is none), a field and "Add" for a new step,
// and "Close". Every change is stored at once by the Work area; closing
// discards nothing, and the field's text stays for the next time.
ModalFocusScope {
    id: dialog

    readonly property real card_x: (width - 560) / 2
    readonly property real card_y: (height - 500) / 2

    Rectangle {
        objectName: "checklist_backdrop"
        width: dialog.width
        height: dialog.height
        color: "#66000000"

        MouseArea {
            anchors.fill: parent
        }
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
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            model: Work.checklist_items
            delegate: ChecklistItemRow {
                width: ListView.view.width
            }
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
            objectName: "checklist_new_step_field"
            x: 24
            y: 426
            width: 418
            height: 38
            placeholderText: "Add a verification or execution step"
            accessible_label: "New checklist step"
            value: Work.new_checklist_title
            onEdited: value => Work.new_checklist_title = value
        }

        AppButton {
            objectName: "checklist_add_button"
            x: 452
            y: 426
            width: 84
            height: 38
            text: "Add"
            onClicked: Work.add_checklist_item()
        }
    }
}
