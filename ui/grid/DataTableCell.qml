import QtQuick
import Norva

// One cell of a DataTable row: as wide as its column (nothing at all while the
// column is hidden), clipped, with a separator at its right edge over its
// content, which is the plain text or, in the table's hosting column, the
// hosting-servers link.
Item {
    id: cell

    required property DataTableLayout table
    required property string text
    required property int column
    required property double row_id
    required property string first_cell

    width: table.column_width(column)
    height: table.row_height
    visible: width > 0
    clip: true

    Loader {
        objectName: "cell_content"
        width: cell.width
        height: cell.height
        sourceComponent: cell.column === cell.table.hosting_column ? hosting_content : text_content
    }

    Component {
        id: text_content
        DataTableCellText {
            cell_text: cell.text // qmllint disable unqualified
            cell_width: cell.width // qmllint disable unqualified
            row_height: cell.table.row_height // qmllint disable unqualified
        }
    }

    Component {
        id: hosting_content
        HostingServersCell {
            cell_text: cell.text // qmllint disable unqualified
            cell_width: cell.width // qmllint disable unqualified
            row_height: cell.table.row_height // qmllint disable unqualified
            onActivated: cell.table.open_hosting_servers(cell.row_id, cell.column) // qmllint disable unqualified
            first_cell: cell.first_cell // qmllint disable unqualified
        }
    }

    Rectangle {
        x: cell.width - 1
        width: 1
        height: cell.table.row_height
        color: AppTheme.grid_line
    }
}
