import QtQuick
import Norva

// A small framed table drawn with the current theme, text size and row
// spacing: a header band and two sample server rows. Display only.
Rectangle {
    id: table

    property real row_height: 42
    readonly property var sample_server_names: ["app-01", "db-01"]

    height: 36 + 2 * row_height
    color: AppTheme.surface
    radius: 4
    border.width: 1
    border.color: AppTheme.border_color

    Rectangle {
        objectName: "header_band"
        width: table.width
        height: 36
        color: AppTheme.subtle_background
    }

    Repeater {
        model: table.sample_server_names
        Item {
            required property string modelData
            objectName: "sample_row"

            Text {
                x: 12
                width: Math.max(0, parent.width - 24)
                height: parent.height
                text: parent.modelData + "     Production     Active"
                textFormat: Text.PlainText
                color: AppTheme.text_color
                font.pixelSize: AppTheme.base_size
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Rectangle {
                y: parent.height - 1
                width: parent.width
                height: 1
                color: AppTheme.border_color
            }
        }
        // The rows lie under the header band, one row height each.
        onItemAdded: (index, item) => {
            item.y = Qt.binding(() => 36 + index * table.row_height)
            item.width = Qt.binding(() => table.width)
            item.height = Qt.binding(() => table.row_height)
        }
    }

    Text {
        objectName: "header_text"
        x: 12
        width: Math.max(0, table.width - 24)
        height: 36
        text: "Server / Environment / Status"
        textFormat: Text.PlainText
        color: AppTheme.muted_text
        font.pixelSize: AppTheme.base_size
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
