import QtQuick
import Norva

// A value cell of a GridRowStrip: placed at its slot, as wide as its column and
// as high as the strip, showing the row's record, reporting through the strip
// (an edit names the strip's record).
// A cell made by a repeater is given its strip once it is made: until then it
// has no size.
GridCell {
    id: strip_cell

    property GridRowStrip strip: null
    property int slot: 0

    x: strip ? strip.start_of(slot) : 0
    width: strip ? strip.width_of(column) : 0
    height: strip ? strip.height : 0
    font_size: strip ? strip.font_size : AppTheme.base_size
    editable: !strip || strip.editable
    not_editable_reason: strip ? strip.not_editable_reason : ""
    shows_value: !strip || (x < strip.sight_right && x + width > strip.sight_left)
    onCopy_requested: (text, label) => {
        if (strip_cell.strip)
            strip_cell.strip.copy_requested(text, label)
    }
    // The record is the strip's, read when the edit is asked for: a cell kept in step with it
    // would be one more binding of every cell of every row a search brings into sight.
    onEdit_requested: (record_id, column, text) => {
        if (!strip_cell.strip)
            return
        App.edit_cell_field_name = strip_cell.strip.record_name === ""
                ? strip_cell.label : strip_cell.label + " of " + strip_cell.strip.record_name
        strip_cell.strip.edit_requested(strip_cell.strip.record_id, column, text)
    }
}
