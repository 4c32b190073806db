import QtQuick
import Norva

// One resource in the scope as edited: its kind, its name and "Remove", which
// takes it out (stored with the next save). The kind leads the name on one
// line, so the name keeps what the button leaves of a narrow list.
Item {
    id: entry

    required property string kind_label
    required property string label
    required property string kind
    required property double id

    height: 30

    Text {
        id: kind_text
        objectName: "scope_entry_kind"
        x: 4
        width: Math.min(implicitWidth, 84)
        height: entry.height
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        text: entry.kind_label
        textFormat: Text.PlainText
        font.pixelSize: AppTheme.base_size - 2
        font.weight: 700
        color: AppTheme.secondary_text_color
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        objectName: "scope_entry_label"
        x: kind_text.x + kind_text.width + 6
        width: Math.max(20, remove.x - x - 4)
        height: entry.height
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        text: entry.label
        textFormat: Text.PlainText
        font.pixelSize: AppTheme.base_size - 1
        color: AppTheme.text_color
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    AppButton {
        id: remove
        objectName: "scope_entry_remove"
        x: entry.width - width
        y: 2
        width: 66
        height: 26
        text: "Remove"
        accessible_label: "Remove " + entry.label + " from the scope"
        onClicked: Work.remove_work_scope_entry(entry.kind, entry.id)
    }
}
