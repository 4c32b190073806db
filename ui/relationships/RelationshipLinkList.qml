pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Norva

// One button per drawn link, opening it in the link editor. While a resource
// is selected only its links keep their button; the others leave blank slots,
// so the list keeps its length and order.
ScrollView {
    id: list

    required property string selected_key

    Layout.preferredHeight: 94
    Layout.maximumHeight: 94
    Layout.minimumWidth: 50
    clip: true
    contentWidth: availableWidth

    Column {
        width: list.availableWidth
        spacing: 2
        Repeater {
            model: Relationships.connections_edges
            Item {
                id: slot
                required property var model
                readonly property bool relevant: list.selected_key === ""
                                                 || list.selected_key === model.source_key
                                                 || list.selected_key === model.target_key
                width: list.availableWidth
                height: 34
                AppButton {
                    objectName: "link_row_" + Math.round(slot.model.link_id)
                    anchors.fill: parent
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
