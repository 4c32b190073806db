import QtQuick
import Norva

// A sortable, resizable column header of a GridHeaderStrip: placed at its slot,
// as wide as its column, with the sort keys of its column (twice the column
// number, plus one for descending), reporting through the strip.
GridColumnHeader {
    id: column_header

    required property GridHeaderStrip strip
    property int slot: 0
    property int column: 0

    x: strip.start_of(slot)
    width: strip.width_of(column)
    height: 34
    ascending_key: 2 * column
    descending_key: 2 * column + 1
    sort_key: strip.sort_key
    font_size: strip.font_size
    onSort_requested: key => column_header.strip.sort_changed(key)
    onResize_requested: dragged => column_header.strip.resize_column(column_header.column, dragged)
    onResize_finished: column_header.strip.resize_finished()
}
