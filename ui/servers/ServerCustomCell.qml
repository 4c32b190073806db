import QtQuick
import Norva

// The cell of custom value `index` of a servers grid row: column 7 + index,
// labelled with that custom column's name (empty when the row has no name for
// the position), as wide as width entry 7 + index. Once its row is gone it
// reads 0 and the empty text and reaches nothing.
GridCell {
    id: custom_cell

    property string value: ""
    required property int index
    // The owner's type cannot be named here: it contains this component, and Qt 6.4
    // refuses cyclic type references, so its members are looked up at run time.
    property Item row: null

    text: value
    label: row && row.custom_column_names && index < row.custom_column_names.length // qmllint disable type
        ? row.custom_column_names[index] : ""
    column: index + 7
    record_id: row ? row.server_id : 0 // qmllint disable type
    font_size: row ? row.font_size : 0 // qmllint disable type
    x: row ? row.start_of(6 + index) : 0 // qmllint disable type
    width: row ? row.width_of(index + 7) : 0 // qmllint disable type
    height: row ? row.row_height : 0 // qmllint disable type
    onCopy_requested: (text, label) => {
        if (row)
            row.copy_cell(text, label)
    }
    onEdit_requested: (record_id, column, text) => {
        if (row)
            row.edit_cell(record_id, column, text)
    }
}
