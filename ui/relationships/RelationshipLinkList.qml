pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Norva

// One button per drawn link, opening it in the link editor. While a resource
// is selected only its links are listed, in their order, from the top of the
// strip: the other links leave no slot, so the strip never opens on a band of
// blank rows. Without a selection every link is listed again.
ScrollView {
    id: list

    ScrollBar.vertical.Accessible.name: "Links list, vertical scroll"
    ScrollBar.horizontal.Accessible.name: "Links list, horizontal scroll"
    // Set by the page that loads the list.
    property string selected_key: ""
    readonly property int row_height: 34
    readonly property int row_spacing: 2

    // A selection starts the strip at its first link.
    onSelected_keyChanged: {
        if (selected_key === "")
            return
        const flick = contentItem as Flickable
        flick.contentY = 0
    }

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
                // The Column leaves an invisible slot out of its rows.
                visible: slot.relevant
                width: list.availableWidth
                height: list.row_height
                AppButton {
                    id: link_button
                    objectName: "link_row_" + Math.round(slot.model.link_id)
                    // As wide as its label, never wider than the row.
                    width: Math.min(slot.width, link_button.label_width + 28)
                    height: slot.height
                    flat: true
                    text: slot.model.description
                    accessible_label: "Edit relationship " + slot.model.description
                    onClicked: Relationships.open_relationship_link(slot.model.link_id)
                }
            }
        }
    }
}
