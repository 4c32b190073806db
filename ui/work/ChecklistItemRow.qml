import QtQuick
import Norva

// One step of the checklist dialog: the check button ("○" open, "✓" done),
// the title, "↑", "↓" and "Delete". The row changes nothing itself: each
// button asks the Work area, which stores the change and reloads the list, and
// Delete asks the dialog, which asks the user first. Assistive technology
// hears each button with its step: the symbols alone say nothing of which.
Rectangle {
    id: row

    // The step's place in the list, by which its row keeps its place in the Tab order.
    required property int index
    required property string title
    required property bool completed
    // The row as a whole, for its id (a property cannot be called `id`).
    required property var model
    readonly property double item_id: row.model.id
    readonly property string quoted_title: "\u201c" + title + "\u201d"

    signal delete_requested(double item_id, string title)

    height: 42
    radius: 4
    color: AppTheme.surface_color
    border.width: 1
    border.color: AppTheme.subtle_background

    AppButton {
        objectName: "check_button"
        x: 6
        y: 6
        width: 34
        height: 30
        text: row.completed ? "✓" : "○"
        accessible_label: "Done: " + row.quoted_title
        accessible_checkable: true
        accessible_checked: row.completed
        onClicked: Work.toggle_checklist_item(row.item_id, !row.completed)
    }

    Text {
        objectName: "step_title"
        x: 48
        width: row.width - 210
        height: 42
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        text: row.title
        textFormat: Text.PlainText
        font.pixelSize: AppTheme.base_size
        color: row.completed ? AppTheme.border_color : AppTheme.text_color
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    AppButton {
        objectName: "move_up_button"
        x: row.width - 154
        y: 6
        width: 34
        height: 30
        text: "↑"
        accessible_label: "Move " + row.quoted_title + " up"
        onClicked: Work.move_checklist_item(row.item_id, -1)
    }

    AppButton {
        objectName: "move_down_button"
        x: row.width - 116
        y: 6
        width: 34
        height: 30
        text: "↓"
        accessible_label: "Move " + row.quoted_title + " down"
        onClicked: Work.move_checklist_item(row.item_id, 1)
    }

    AppButton {
        objectName: "delete_button"
        x: row.width - 78
        y: 6
        width: 70
        height: 30
        text: "Delete"
        accessible_label: "Delete " + row.quoted_title
        onClicked: row.delete_requested(row.item_id, row.title)
    }
}
