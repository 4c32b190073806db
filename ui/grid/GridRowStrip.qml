import QtQuick
import Norva

// The band of a grid row that holds its value cells: where each slot starts,
// how wide each column is, the row's record id and text size, and the
// requests its cells raise. The cells are given the strip and report through
// it; the row connects its requests.
Item {
    id: strip

    // Start of every slot, left to right from 0, and the width of every column.
    property var starts: []
    property var widths: []
    // Record ids are 64-bit: a QML number holds them exactly.
    property double record_id: 0
    // How the row names its record ("web-01", "web-01 · 10.0.0.1" for a twin): the editor's
    // field says which record's value it edits.
    property string record_name: ""
    property real font_size: AppTheme.base_size
    // The stretch of the strip in sight, from the left (the view's horizontal offset) to the
    // right: a cell wholly outside it keeps its value for assistive technology, the copy and
    // the editor, but lays out no text that nobody sees. A strip outside a view sees it all.
    property real sight_left: -Infinity
    property real sight_right: Infinity
    // Whether the record's cells take an edit, and what makes them take one when they do not.
    property bool editable: true
    property string not_editable_reason: ""

    signal copy_requested(string text, string label)
    signal edit_requested(double record_id, int column, string text)

    function start_of(slot) {
        return starts && slot < starts.length ? starts[slot] : 0
    }

    function width_of(column) {
        return widths && column < widths.length ? widths[column] : 0
    }
}
