import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Norva

// The content of the tag filter popup: "All servers", then one entry per tag of
// the Servers area's tag options, in a frame that scrolls once the entries
// need more than its height. It only reports the chosen tag ("" for all).
Rectangle {
    id: popup_frame
    objectName: "popup_frame"

    property real list_height: 0
    property real minimum_content_height: 0

    signal chosen(string tag)

    width: 240
    height: list_height
    color: AppTheme.surface_color
    border.width: 1
    border.color: AppTheme.border_color
    radius: 0

    Flickable {
        id: tag_list
        objectName: "tag_list"
        width: popup_frame.width
        height: popup_frame.height
        clip: true
        contentWidth: width
        contentHeight: Math.max(height, popup_frame.minimum_content_height)
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick
        ScrollBar.vertical: ScrollBar {
            policy: tag_list.contentHeight > tag_list.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        ColumnLayout {
            objectName: "tag_list_layout"
            x: 8
            y: 8
            width: Math.max(28, tag_list.contentWidth - 16)
            height: tag_list.contentHeight - 16
            spacing: 4

            AppButton {
                objectName: "all_servers_button"
                text: "All servers"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumHeight: 28
                Layout.preferredHeight: 36
                Layout.maximumHeight: 36
                onClicked: popup_frame.chosen("")
            }

            // Each entry reports its tag here as it is added.
            Repeater {
                objectName: "tag_entries"
                model: Servers.server_tag_options
                delegate: ServerTagFilterItem {
                    required property string modelData
                    tag: modelData
                }
                onItemAdded: (index, item) => (item as ServerTagFilterItem).chosen.connect(popup_frame.chosen)
            }
        }
    }
}
