import QtQuick
import Norva

// The band of a grid header that holds its column headers: where each slot
// starts, how wide each column is, the grid's sort key and text size, and the
// requests its headers raise. The headers are given the strip and report
// through it; the grid header connects its requests.
Item {
    id: strip

    // Start of every slot, left to right from 0, and the width of every column.
    property var starts: []
    property var widths: []
    property int sort_key: 0
    property real font_size: AppTheme.base_size - 3

    signal sort_changed(int key)
    signal resize_column(int column, real width)
    signal resize_finished

    function start_of(slot) {
        return starts && slot < starts.length ? starts[slot] : 0
    }

    // A width the model does not hold is 0, so the columns after it move left.
    function width_of(column) {
        return widths && column < widths.length ? widths[column] : 0
    }
}
