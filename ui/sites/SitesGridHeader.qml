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

    width: header_width
    height: 34
    color: AppTheme.subtle_background
    border.width: 1
    border.color: AppTheme.border_color

    component DataColumnHeader: GridColumnHeader {
        property int column: 0
        x: header.start_of(column) // qmllint disable unqualified
        width: header.width_of(column) // qmllint disable unqualified
        height: 34
        ascending_key: 2 * column
        descending_key: 2 * column + 1
        sort_key: header.sort_key // qmllint disable unqualified
        font_size: header.font_size // qmllint disable unqualified
        onSort_requested: key => header.sort_changed(key)
        onResize_requested: dragged => header.column_resized(column, dragged)
    }

    Item {
        objectName: "column_row"
        width: header.header_width
        height: 34

        DataColumnHeader { objectName: "name_header"; column: 0; title: "NAME" }
        DataColumnHeader { objectName: "url_header"; column: 1; title: "URL" }
        DataColumnHeader { objectName: "environment_header"; column: 2; title: "ENVIRONMENT" }
        DataColumnHeader { objectName: "status_header"; column: 3; title: "STATUS" }
        DataColumnHeader { objectName: "purpose_header"; column: 4; title: "PURPOSE" }
        DataColumnHeader { objectName: "tags_header"; column: 5; title: "TAGS" }

        GridColumnHeader {
            objectName: "actions_header"
            x: header.start_of(6)
            width: 116
            height: 34
            title: "ACTIONS"
            font_size: header.font_size
        }
    }
}
