import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Norva

// The list under the Servers page's tag filter button: "All servers", then
// one entry per tag of the servers of the current list, whatever the search
// and the filter hide. A choice sets the filter through the window and closes
// the popup; so does a press outside it (the page's id is then left stale,
// which the next opening closes harmlessly).
//
// Every opening builds a fresh instance, so the list starts at the top.
Popup {
    id: tag_popup

    // The Servers page that opened it; its facility shows and closes it.
    // The owner's type cannot be named here: it contains this component, and Qt 6.4
    // refuses cyclic type references, so its members are looked up at run time.
    property Item page: null

    readonly property int tag_count: Servers.server_tag_options ? Servers.server_tag_options.length : 0
    // One preferred 36 px cell per entry with 4 px between them and 8 px above
    // and below, up to 360 px; past that the list scrolls.
    readonly property real popup_height: Math.min(52 + 40 * tag_count, 360)
    // Cells never go below 28 px: the content's least height.
    readonly property real minimum_content_height: 28 * (tag_count + 1) + 4 * tag_count + 16

    // A choice: first the filter (the refresh may rebuild the entries while
    // the popup is still open), then the popup goes.
    function choose(tag) {
        const owner = page
        if (!owner)
            return
        Servers.server_tag_filter_changed(tag)
        owner.close_tag_filter() // qmllint disable type
    }

    x: 134
    y: 76
    width: 240
    height: popup_height
    padding: 0
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    background: null

    contentItem: Rectangle { // qmllint disable deferred-property-id
        id: popup_frame
        objectName: "popup_frame"
        width: 240
        height: tag_popup.popup_height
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
            contentHeight: Math.max(height, tag_popup.minimum_content_height)
            boundsBehavior: Flickable.StopAtBounds
            flickableDirection: Flickable.VerticalFlick
            ScrollBar.vertical: ScrollBar {
                policy: tag_list.contentHeight > tag_list.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }

            ColumnLayout {
                id: tag_list_layout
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
                    onClicked: tag_popup.choose("")
                }

                Repeater {
                    objectName: "tag_entries"
                    model: Servers.server_tag_options
                    delegate: ServerTagFilterItem {
                        required property string modelData
                        tag: modelData
                        popup: tag_popup // qmllint disable unqualified
                    }
                }
            }
        }
    }
}
