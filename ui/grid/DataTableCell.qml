import QtQuick
import Norva

// One cell of a DataTable row: as wide as its column (nothing at all while the
// column is hidden), clipped, with a separator at its right edge over its
// content, which is the plain text or, in the table's hosting column, the
// hosting-servers link. Its row gives it the layout and its values once it is
// made; until then it has no size and no content.
Item {
    id: cell

    property DataTableLayout table: null
    property string text: ""
    property int column: 0
    property double row_id: 0
    property string first_cell: ""

    readonly property bool hosting: table !== null && column === table.hosting_column

    width: table ? table.column_width(column) : 0
    height: table ? table.row_height : 0
    visible: width > 0
    clip: true

    // A stop of the table's keys (see TableKeys): the arrows come here, Tab passes on. In the
    // hosting column, Space and Return list the servers, as a click does.
    activeFocusOnTab: true
    Keys.onPressed: event => {
        if (cell.hosting && (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter)) {
            event.accepted = true
            cell.table.open_hosting_servers(cell.row_id, cell.column)
        }
    }
    Accessible.role: Accessible.Cell
    Accessible.name: (table && column < table.columns.length ? table.columns[column] + ": " : "") + (text === "" ? "empty" : text)

    Loader {
        id: content
        objectName: "cell_content"
        width: cell.width
        height: cell.height
        active: cell.table !== null
        sourceComponent: cell.hosting ? hosting_content : text_content
        // The content shows the cell's values; the link reports through the layout.
        onLoaded: {
            const plain = item as DataTableCellText
            if (plain) {
                plain.cell_text = Qt.binding(() => cell.text)
                plain.cell_width = Qt.binding(() => cell.width)
                plain.row_height = Qt.binding(() => cell.height)
                return
            }
            const link = item as HostingServersCell
            link.cell_text = Qt.binding(() => cell.text)
            link.cell_width = Qt.binding(() => cell.width)
            link.row_height = Qt.binding(() => cell.height)
            link.first_cell = Qt.binding(() => cell.first_cell)
            link.activated.connect(() => cell.table.open_hosting_servers(cell.row_id, cell.column))
        }
    }

    Component {
        id: text_content
        DataTableCellText {}
    }

    Component {
        id: hosting_content
        HostingServersCell {}
    }

    TableCellFocusFrame {
        width: cell.width
        height: cell.height
        shown: cell.activeFocus
    }

    Rectangle {
        x: cell.width - 1
        width: 1
        height: cell.height
        color: AppTheme.grid_line
    }
}
