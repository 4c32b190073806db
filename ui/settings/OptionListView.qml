import QtQuick
import QtQuick.Controls
import Norva

// What the Projects and Operations views share: a framed page with its title,
// the columns' captions in a header band, a read-only list of rows that
// scrolls between the band and the value controls, and those controls at the
// bottom (see ValueListControls). The embedding view gives the columns, the
// rows and their delegate, and connects the controls' signals.
Rectangle {
    id: view

    property string title: ""
    property string subtitle: ""
    // The column captions, each { caption, x, width }.
    property var columns: []
    property alias model: list.model
    property alias row_delegate: list.delegate
    property alias list_name: list.objectName
    // The value controls, for the embedder to set up and connect.
    readonly property alias controls: value_controls

    readonly property real window_width: parent ? parent.width : 0
    readonly property real window_height: parent ? parent.height : 0
    readonly property real b: AppTheme.base_size

    x: 184
    y: 80
    width: window_width - 208
    height: window_height - 104
    color: AppTheme.surface
    radius: 6
    border.width: 1
    border.color: AppTheme.border_color

    PageTitle {
        objectName: "title"
        x: 24
        y: 22
        text: view.title
        font.pixelSize: App.font_size_step <= 2 ? 3 * App.font_size_step + 22 : 2 * App.font_size_step + 24
    }
    SectionLabel {
        objectName: "subtitle"
        x: 24
        y: 58
        text: view.subtitle
        font.pixelSize: view.b - 1
    }

    // The header and the rows: the table assistive technology reads, and one Tab stop.
    Item {
        id: option_table
        objectName: "table"
        x: 24
        y: 88
        width: Math.max(0, view.width - 48)
        height: list.y + list.height
        Accessible.role: Accessible.Table
        Accessible.name: view.title

        TableKeys {
            table: option_table
            view: list
            header: header_band
        }

        Rectangle {
            id: header_band
            objectName: "header_band"
            width: Math.max(0, view.width - 48)
            height: 34
            color: AppTheme.subtle_background
            Accessible.role: Accessible.Row
            Accessible.name: "Column headers"
            Repeater {
                model: view.columns
                FieldCaption {
                    required property var modelData
                    x: modelData.x
                    width: modelData.width
                    height: 34
                    text: modelData.caption
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: AppTheme.base_size - 1
                    Accessible.role: Accessible.ColumnHeader
                }
            }
        }

        ListView {
            id: list
            y: 34
            width: Math.max(0, view.width - 48)
            height: Math.max(0, view.height - 92 - 122 - 8)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                Accessible.ignored: true
            }
        }
    }

    ValueListControls {
        id: value_controls
        y: view.height - 84
        width: view.width
    }
}
