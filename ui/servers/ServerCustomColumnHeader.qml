import QtQuick
import Norva

// The header of custom server column `index`: column number 7 + index, sort
// keys 14 + 2 index and 15 + 2 index, width entry 7 + index. The title is the
// column's name as stored (not upper-cased). Keys, width and resize number
// belong to the position: when a column before it goes, this header takes
// over the numbers of its new position.
GridColumnHeader {
    id: custom_header

    required property int index
    required property string modelData
    // The header strip it stands in, given once it is made; its bindings read 0
    // until then and once the strip is gone.
    property GridHeaderStrip grid_header: null

    readonly property int column: 7 + index

    title: modelData
    ascending_key: 2 * column
    descending_key: 2 * column + 1
    sort_key: grid_header ? grid_header.sort_key : 0
    font_size: grid_header ? grid_header.font_size : 0
    x: grid_header ? grid_header.start_of(6 + index) : 0
    width: grid_header ? grid_header.width_of(column) : 0
    height: 34
    onSort_requested: key => {
        if (grid_header)
            grid_header.sort_changed(key)
    }
    onResize_requested: dragged => {
        if (grid_header)
            grid_header.resize_column(column, dragged)
    }
    onResize_finished: {
        if (grid_header)
            grid_header.resize_finished()
    }
}
