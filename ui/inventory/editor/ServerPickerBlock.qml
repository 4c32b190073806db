import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Norva

// The hosting servers of a service, or the origin servers of a domain: a caption,
// a hint, the fixed-height scrolling list of server rows (the no-servers note
// while there are none) and a pointer to the Servers tab.
ColumnLayout {
    id: block

    property bool service: true
    readonly property int server_count: Inventory.inventory_host_choices.count
    // 76 for the note alone; then 64 a row plus 8, up to three and a half rows.
    readonly property real list_height: server_count === 0 ? 76 : server_count < 4 ? 64 * server_count + 8 : 224

    spacing: 12
    Layout.topMargin: 12
    Layout.bottomMargin: 12

    RecordFieldCaption {
        objectName: "servers_caption"
        text: block.service ? "HOSTING SERVERS" : "ORIGIN SERVERS"
        Layout.fillWidth: true
    }
    HintText {
        objectName: "servers_hint"
        text: block.service ? "Choose all servers that run this service. Save record applies your selection."
                            : "Choose the actual origin servers, independently of DNS or CDN addresses. Save record applies your selection."
        Layout.fillWidth: true
    }
    ScrollView {
        id: list
        objectName: "server_list"
        ScrollBar.vertical.Accessible.name: "Hosting servers, vertical scroll"
        ScrollBar.horizontal.Accessible.name: "Hosting servers, horizontal scroll"
        clip: true
        contentWidth: availableWidth
        Layout.fillWidth: true
        Layout.minimumWidth: 50
        Layout.preferredHeight: block.list_height
        Layout.minimumHeight: block.list_height
        Layout.maximumHeight: block.list_height

        // While every row is in sight the list has nothing to scroll: the wheel
        // then passes on and scrolls the panel around it.
        wheelEnabled: contentHeight > availableHeight

        // The Flickable keeps a wheel it can no longer follow, so the rows take
        // the wheel themselves: the list moves while it can, and at its end in
        // the wheel's direction the panel around it moves instead.
        function scroll_by(dy) {
            const own = list.contentItem as Flickable
            const own_max = Math.max(0, own.contentHeight - own.height)
            const own_y = Math.max(0, Math.min(own_max, own.contentY + dy))
            if (own_y !== own.contentY) {
                own.contentY = own_y
                return
            }
            let outer = list.parent
            while (outer && !(outer instanceof Flickable))
                outer = outer.parent
            if (!outer)
                return
            const panel = outer as Flickable
            const max = Math.max(0, panel.contentHeight - panel.height)
            panel.contentY = Math.max(0, Math.min(max, panel.contentY + dy))
        }

        // 4 px of padding on every side of the rows.
        Item {
            implicitWidth: list.availableWidth
            implicitHeight: rows.implicitHeight + 8
            WheelHandler {
                enabled: list.wheelEnabled
                target: null
                // A notch of the wheel moves three lines of 20 px, as Qt's views do.
                onWheel: event => list.scroll_by(event.pixelDelta.y !== 0 ? -event.pixelDelta.y
                                                                          : -event.angleDelta.y / 120 * 60)
            }
            ColumnLayout {
                id: rows
                objectName: "server_rows"
                x: 4
                y: 4
                width: list.availableWidth - 8
                spacing: 8
                Repeater {
                    model: Inventory.inventory_host_choices
                    ServerChoiceRow {}
                }
                EditorBlock {
                    objectName: "no_servers_block"
                    active: block.server_count === 0
                    sourceComponent: EditorNoServersNote {}
                }
            }
        }
    }
    HintText {
        objectName: "missing_server_hint"
        text: "Missing a server? Add it in the Servers tab first."
        Layout.fillWidth: true
    }
}
