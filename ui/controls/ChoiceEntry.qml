import QtQuick
import QtQuick.Controls
import Norva

// One entry of a drop-down's open list (see IdChoiceBox): its `text` in the
// theme's colours, highlighted while it is the list's current entry. To a
// screen reader it is a list item, selected while highlighted, whose press
// picks it through the drop-down's `pick`, as a click does (see the program's
// accessibility of its popups).
ItemDelegate {
    id: entry

    required property var model
    required property int index
    readonly property var item: model.modelData

    width: ListView.view ? ListView.view.width : implicitWidth
    // The list's current entry is the highlighted one.
    highlighted: ListView.isCurrentItem
    // Entries read their `text`: a role of a list of rows, a field of a list of objects.
    text: String(item !== undefined && item !== null ? item.text : model.text)
    contentItem: Text {
        text: entry.text
        textFormat: Text.PlainText
        font: entry.font
        color: AppTheme.text_color
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        color: entry.highlighted ? AppTheme.accent_muted_color : AppTheme.surface_color
    }
    Accessible.role: Accessible.ListItem
    Accessible.name: entry.text
}
