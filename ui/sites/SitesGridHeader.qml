import QtQuick
import Norva

// The column titles of the sites grid: NAME, URL, ENVIRONMENT, STATUS,
// PURPOSE, TAGS and ACTIONS, side by side from x 0 at the widths the rows use,
// so every title stands above its cells. It keeps nothing: a sort request or a
// drag of a column edge goes out as `sort_changed` or `column_resized`, and
// the new key and widths come back through the bindings. A sort key is twice
// the column number (0 name ... 5 tags), plus one for a descending sort.
Rectangle {
    id: header

    property var widths: []
    property real header_width: 0
    property int sort_key: 0
    property real font_size: AppTheme.base_size - 3
    // The right edge of the header's part in sight: ACTIONS is pinned there, over
    // the rows' actions, when the columns are wider than the grid.
    property real sight_right: Infinity

    signal column_resized(int index, real width)
    signal sort_changed(int key)

    // A width the model does not hold is 0, so the columns after it move left.
    function width_of(column) {
        return widths && column < widths.length ? widths[column] : 0
    }

    function start_of(column) {
        let x = 0
        for (let c = 0; c < column; ++c)
            x += width_of(c)
        return x
    }

    // Start of every column, NAME to ACTIONS, without gaps.
    readonly property var column_starts: {
        const starts = []
        let x = 0
        for (let column = 0; column <= 6; ++column) {
            starts.push(x)
            x += width_of(column)
        }
        return starts
    }

    width: header_width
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
        width: header.header_width
        height: 34
        starts: header.column_starts
        widths: header.widths
        sort_key: header.sort_key
        font_size: header.font_size
        onSort_changed: key => header.sort_changed(key)
        onResize_column: (column, width) => header.column_resized(column, width)

        GridStripColumnHeader { objectName: "name_header"; strip: column_row; slot: 0; column: 0; title: "NAME" }
        GridStripColumnHeader { objectName: "url_header"; strip: column_row; slot: 1; column: 1; title: "URL" }
        GridStripColumnHeader { objectName: "environment_header"; strip: column_row; slot: 2; column: 2; title: "ENVIRONMENT" }
        GridStripColumnHeader { objectName: "status_header"; strip: column_row; slot: 3; column: 3; title: "STATUS" }
        GridStripColumnHeader { objectName: "purpose_header"; strip: column_row; slot: 4; column: 4; title: "PURPOSE" }
        GridStripColumnHeader { objectName: "tags_header"; strip: column_row; slot: 5; column: 5; title: "TAGS" }

        GridColumnHeader {
            objectName: "actions_header"
            x: Math.max(0, Math.min(header.start_of(6), header.sight_right - 116))
            width: 116
            height: 34
            title: "ACTIONS"
            font_size: header.font_size
        }
    }
}
