import QtQuick
import QtQuick.Layouts
import Norva

// The header of one DataTable column: its title with the sort mark, a flat
// button that asks for the next sort key, a separator and a 14 px handle at
// the right edge that resizes the column. A hidden column's header has no
// width and shows nothing.
//
// The drag measures the pointer in the table's frame, which does not move
// when the handle moves with the column's new width, so the edge follows the
// pointer. A press without a move changes nothing.
Item {
    id: header

    required property DataTableLayout table
    required property string title
    required property int column

    readonly property real header_height: table.header_height
    readonly property bool sorted: table.sort_key >= 0 && (table.sort_key >> 1) === column
    readonly property string sort_mark: !sorted ? "" : (table.sort_key % 2 === 0 ? " \u2191" : " \u2193")
    // The caption and its sort state in words, as the Servers headers say it.
    readonly property string accessible_label: title + (!sorted ? ", not sorted"
        : table.sort_key % 2 === 0 ? ", sorted ascending" : ", sorted descending")
    readonly property int next_key: table.sort_key === column * 2 ? column * 2 + 1 : column * 2

    property real start_width: 0
    property real press_x: 0

    width: table.column_width(column)
    height: header_height
    visible: width > 0
    Layout.minimumWidth: width
    Layout.maximumWidth: width
    // The column's header cell; its sort button is a control of its own inside it.
    Accessible.role: Accessible.ColumnHeader
    Accessible.name: title

    AppButton {
        objectName: "sort_button"
        x: 7
        width: Math.max(0, header.width - 14)
        height: header.header_height
        text: ""
        flat: true
        accessible_label: header.accessible_label
        onClicked: header.table.sort_requested(header.next_key)
    }

    // Drawn over the sort button: the button's hover and pressed fills are
    // opaque, and under them the caption vanished while the pointer was on it.
    ElidedText {
        objectName: "title"
        x: 8
        width: header.width - 23
        height: header.header_height
        text: header.title + header.sort_mark
        textFormat: Text.PlainText
        font.pixelSize: AppTheme.base_size - 1
        font.weight: 700
        color: AppTheme.text_color
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Rectangle {
        x: header.width - 1
        width: 1
        height: header.header_height
        color: AppTheme.grid_line
    }

    MouseArea {
        objectName: "resize_handle"
        x: header.width - 14
        width: 14
        height: header.header_height
        cursorShape: Qt.SizeHorCursor
        preventStealing: true
        onPressed: mouse => {
            header.start_width = header.table.column_width(header.column)
            header.press_x = mapToItem(header.table.frame, mouse.x, 0).x
        }
        onPositionChanged: mouse => {
            if (!pressed)
                return
            const moved = mapToItem(header.table.frame, mouse.x, 0).x - header.press_x
            if (moved === 0 && header.table.fit_columns)
                return
            header.table.set_column_width(header.column, Math.max(72, header.start_width + moved))
        }
    }
}
