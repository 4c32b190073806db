pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Norva

// One button per drawn link, opening it in the link editor. While a resource
// is selected only its links keep their button; the others leave blank slots,
// so the list keeps its length and order. A selection scrolls its first link
// to the top: with many links the blank slots alone would fill the strip.
ScrollView {
    id: list

    // Set by the page that loads the list.
    property string selected_key: ""
    readonly property int row_height: 34
    readonly property int row_spacing: 2

    function show_first_link_of_selection() {
        if (selected_key === "")
            return
        const edges = Relationships.connections_edges
        for (let i = 0; i < edges.count; ++i) {
            const edge = edges.get(i)
            if (edge.source_key !== selected_key && edge.target_key !== selected_key)
                continue
            const flick = contentItem as Flickable
            const content_height = edges.count * (row_height + row_spacing) - row_spacing
            flick.contentY = Math.min(i * (row_height + row_spacing),
                                      Math.max(0, content_height - flick.height))
            return
        }
    }

    onSelected_keyChanged: show_first_link_of_selection()
    Component.onCompleted: show_first_link_of_selection()

    Layout.preferredHeight: 94
    Layout.maximumHeight: 94
    Layout.minimumWidth: 50
    clip: true
    contentWidth: availableWidth

    Column {
        width: list.availableWidth
        spacing: list.row_spacing
        Repeater {
            model: Relationships.connections_edges
            Item {
                id: slot
                required property var model
                readonly property bool relevant: list.selected_key === ""
                                                 || list.selected_key === model.source_key
                                                 || list.selected_key === model.target_key
                width: list.availableWidth
                height: list.row_height
                AppButton {
                    id: link_button
                    objectName: "link_row_" + Math.round(slot.model.link_id)
                    // As wide as its label, never wider than the row.
                    width: Math.min(slot.width, link_button.label_width + 28)
                    height: slot.height
                    flat: true
                    visible: slot.relevant
                    text: slot.model.description
                    accessible_label: "Edit relationship " + slot.model.description
                    onClicked: Relationships.open_relationship_link(slot.model.link_id)
                }
            }
        }
    }
}
