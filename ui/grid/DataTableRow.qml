import QtQuick
import Norva

// One DataTable row: a cell per entry of the row's cells, then the 88 px
// actions column with the row's button, over the selection colour or the
// alternating stripe, closed by a one-pixel line. The row shows the selection
// it is given; its button only reports the row's id.
Rectangle {
    id: row

    required property DataTableLayout table
    required property var row_cells
    required property double row_id
    required property int row_index

    readonly property string first_cell: row_cells && row_cells.length > 0 ? row_cells[0] : ""

    width: table.content_width
    height: table.row_height
    color: {
        if (table.selected_id === row_id)
            return AppTheme.accent_muted_color
        return row_index % 2 === 0 ? AppTheme.surface_color : AppTheme.background_color
    }
    // A row of the table, known by its first value; the page's chosen record
    // (the open business or work item) is its selected row.
    Accessible.role: Accessible.Row
    Accessible.name: first_cell
    Accessible.selectable: true
    Accessible.selected: table.selected_id === row_id

    Row {
        height: row.height

        // By count, not by the list itself: new texts of the same columns (a refresh, a
        // reused row) then update the cells instead of building them again. Each cell
        // is given the row's values as it is added.
        Repeater {
            model: row.row_cells ? row.row_cells.length : 0
            delegate: DataTableCell {
                required property int index
                column: index
            }
            onItemAdded: (index, item) => {
                const cell = item as DataTableCell
                cell.text = Qt.binding(() => row.row_cells[cell.column] ?? "")
                cell.row_id = Qt.binding(() => row.row_id)
                cell.first_cell = Qt.binding(() => row.first_cell)
                cell.table = Qt.binding(() => row.table)
            }
        }
        Item {
            objectName: "action_column"
            width: 88
            height: row.table.row_height
            Accessible.role: Accessible.Cell
            Accessible.name: "Actions"

            AppButton {
                objectName: "row_action"
                x: 6
                y: (row.table.row_height - 30) / 2
                width: 76
                height: 30
                text: row.table.row_action_label
                accessible_label: row.table.row_action_label + " " + row.first_cell
                fit_to_label: true
                onClicked: row.table.open_row(row.row_id)
            }
        }
    }

    Rectangle {
        y: row.height - 1
        width: row.width
        height: 1
        color: AppTheme.grid_line
    }
}
