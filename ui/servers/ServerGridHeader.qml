import QtQuick
import Norva

// The header row of the servers grid: NAME, IP ADDRESS, ENVIRONMENT, STATUS,
// PURPOSE and TAGS, one header per custom column, ACTIONS and a filler, side
// by side from x 0 at the widths the rows use, so every title stands above its
// cells. It keeps nothing: sorting and resizing go out as `sort_changed`,
// `resize_column` (every move of a drag) and `resize_finished` (its end), and
// the new key and widths come back through the bindings.
//
// Column numbers: 0 name, 1 IP address, 2 ports (no header; its width is 0),
// 3 environment, 4 status, 5 purpose, 6 tags, 7 + i custom column i. A sort
// key is twice the column number, plus one for a descending sort.
Rectangle {
    id: header

    property var widths: []
    property var custom_column_names: []
    property real columns_width: 0
    property real table_width: 0
    property int sort_key: 0
    property real font_size: AppTheme.base_size - 3
    // The right edge of the header's part in sight: ACTIONS is pinned there, over
    // the rows' actions, when the columns are wider than the grid.
    property real sight_right: Infinity

    signal sort_changed(int key)
    signal resize_column(int column, real width)
    signal resize_finished

    readonly property real filler_width: Math.max(0, table_width - columns_width - 116)

    // A width the model does not hold is 0, so the columns after it move left.
    function width_of(column) {
        return widths && column < widths.length ? widths[column] : 0
    }

    // Start of every column, left to right from 0 without gaps: the six
    // fixed columns, the custom columns, ACTIONS, the filler.
    readonly property var column_starts: {
        const starts = []
        let x = 0
        for (const column of [0, 1, 3, 4, 5, 6]) {
            starts.push(x)
            x += width_of(column)
        }
        const custom_count = custom_column_names ? custom_column_names.length : 0
        for (let i = 0; i < custom_count; ++i) {
            starts.push(x)
            x += width_of(7 + i)
        }
        starts.push(x, x + 116)
        return starts
    }

    function start_of(slot) {
        return slot < column_starts.length ? column_starts[slot] : 0
    }

    width: table_width
    height: 34
    color: AppTheme.subtle_background
    border.width: 1
    border.color: AppTheme.border_color
    // The table's header row.
    Accessible.role: Accessible.Row
    Accessible.name: "Column headers"

    GridHeaderStrip {
        id: column_row
        objectName: "column_row"
        width: header.table_width
        height: 34
        starts: header.column_starts
        widths: header.widths
        sort_key: header.sort_key
        font_size: header.font_size
        onSort_changed: key => header.sort_changed(key)
        onResize_column: (column, width) => header.resize_column(column, width)
        onResize_finished: header.resize_finished()

        GridStripColumnHeader { objectName: "name_header"; strip: column_row; slot: 0; title: "NAME"; column: 0 }
        GridStripColumnHeader { objectName: "ip_address_header"; strip: column_row; slot: 1; title: "IP ADDRESS"; column: 1 }
        GridStripColumnHeader { objectName: "environment_header"; strip: column_row; slot: 2; title: "ENVIRONMENT"; column: 3 }
        GridStripColumnHeader { objectName: "status_header"; strip: column_row; slot: 3; title: "STATUS"; column: 4 }
        GridStripColumnHeader { objectName: "purpose_header"; strip: column_row; slot: 4; title: "PURPOSE"; column: 5 }
        GridStripColumnHeader { objectName: "tags_header"; strip: column_row; slot: 5; title: "TAGS"; column: 6 }

        Repeater {
            objectName: "custom_column_headers"
            model: header.custom_column_names
            delegate: ServerCustomColumnHeader {}
            // Each custom header is placed and fed by the strip it stands in.
            onItemAdded: (index, item) => (item as ServerCustomColumnHeader).grid_header = column_row
        }

        GridColumnHeader {
            objectName: "actions_header"
            x: Math.max(0, Math.min(header.start_of(header.column_starts.length - 2), header.sight_right - 116))
            title: "ACTIONS"
            font_size: header.font_size
            width: 116
            height: 34
        }

        Rectangle {
            objectName: "header_filler"
            x: header.start_of(header.column_starts.length - 1)
            width: header.filler_width
            height: 34
            color: AppTheme.grid_line
            Accessible.ignored: true
        }
    }
}
