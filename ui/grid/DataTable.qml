import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Norva

// The table of the lists that show GridRow records (the business list, the
// Services and Domains table, the Work inbox): a records count with "Fit
// columns", a header band of sortable, resizable column headers and an
// "Actions" header, and a scrolling body of rows, or "No matching records."
// while there is none.
//
// The table owns only its column widths: they follow its width by weight
// until the user drags a column, then stay fixed lengths until "Fit columns".
// Sorting, selecting and opening belong to the embedding list: the table
// reports a requested key, a row's action and a hosting-servers link, and
// shows whatever rows, selection and key it is given back.
//
// The body is a ListView, so only the rows in sight (and one beyond each edge) exist;
// a search that replaces the rows in sight shows the new ones in the rows it
// had, and the rows stay among the body's children in their order, which is
// the order the keys and assistive technology follow. Header and rows are one table to
// assistive technology and one Tab stop, with the arrow keys inside (see TableKeys).
Rectangle {
    id: data_table

    property alias columns: shared.columns
    property RowListModel rows: null
    // What the rows are ("Services"), naming the scroll bars to assistive technology.
    property string scrolled_name: table_name
    property alias selected_id: shared.selected_id
    property alias sort_key: shared.sort_key
    property alias row_action_label: shared.row_action_label
    property alias hosting_column: shared.hosting_column
    property alias column_weights: shared.column_weights
    property alias column_visible: shared.column_visible
    property alias fixed_widths: shared.fixed_widths
    property alias fit_columns: shared.fit_columns
    // What the table lists, as assistive technology names the table.
    property string table_name: "Records"
    // What the body says while it has no row: the page knows whether a search
    // or a filter found nothing or there is nothing yet.
    property string empty_text: "No matching records."
    // The control that takes the focus when the last row goes with it (see RecordFocus).
    property Item focus_when_empty: null

    signal sort_requested(int key)
    signal open_row(double id)
    signal open_hosting_servers(double id, int column)

    readonly property real header_height: shared.header_height
    readonly property real row_height: shared.row_height
    readonly property int row_count: rows ? rows.count : 0
    readonly property real content_width: shared.content_width

    function column_width(i) {
        return shared.column_width(i)
    }
    function set_column_width(i, new_width) {
        shared.set_column_width(i, new_width)
    }

    DataTableLayout {
        id: shared
        frame: data_table
        table_width: data_table.width
        body_width: body.width
        onSort_requested: key => data_table.sort_requested(key)
        onOpen_row: id => data_table.open_row(id)
        onOpen_hosting_servers: (id, column) => data_table.open_hosting_servers(id, column)
    }

    // The keyboard on the row of the record `id`, brought into sight; false when no row
    // shows it (see RecordRowFocus).
    function focus_record(id) {
        return RecordRowFocus.focus_record(body, id)
    }

    function fit() {
        fit_columns = true
        body.contentX = 0
    }

    color: AppTheme.surface_color
    border.width: 1
    border.color: AppTheme.border_color
    implicitHeight: 86 + header_height
    Layout.minimumHeight: 86 + header_height
    Layout.minimumWidth: Math.max(50, records_label.implicitWidth + 40) + 2

    RowLayout {
        objectName: "toolbar"
        x: 1
        y: 1
        width: data_table.width - 2
        height: 34
        spacing: 0

        Text {
            id: records_label
            objectName: "records_label"
            Layout.leftMargin: 8
            Layout.preferredHeight: 34
            text: data_table.row_count + (data_table.row_count === 1 ? " record" : " records")
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.base_size - 1
            color: AppTheme.secondary_text_color
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 34
        }
        AppButton {
            objectName: "fit_columns_button"
            Layout.rightMargin: 4
            Layout.preferredHeight: 34
            Layout.preferredWidth: label_width + 24
            text: "Fit columns"
            fit_to_label: true
            flat: true
            onClicked: data_table.fit()
        }
    }

    // The header and the rows: the table assistive technology reads, and one Tab stop.
    Item {
        id: grid
        objectName: "grid"
        x: 1
        y: 35
        width: data_table.width - 2
        height: body.y + body.height
        Accessible.role: Accessible.Table
        Accessible.name: data_table.table_name

        TableKeys {
            table: grid
            view: body
            header: header_content
        }

        Rectangle {
            objectName: "header_band"
            width: data_table.width - 2
            height: data_table.header_height
            color: AppTheme.accent_soft_color
            clip: true

            Row {
                id: header_content
                objectName: "header_content"
                x: -body.contentX
                height: data_table.header_height
                Accessible.role: Accessible.Row
                Accessible.name: "Column headers"

                // One entry per column, each the shared layout, which is all a header needs.
                Repeater {
                    model: Array.from({ length: shared.column_count }, () => shared)
                    delegate: DataTableColumnHeader {
                        required property DataTableLayout modelData
                        required property int index
                        table: modelData
                        title: modelData.columns[index]
                        column: index
                    }
                }
                BodyText {
                    objectName: "actions_header"
                    width: 88
                    height: data_table.header_height
                    text: "Actions"
                    textFormat: Text.PlainText
                    color: AppTheme.secondary_text_color
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    Accessible.role: Accessible.ColumnHeader
                    Accessible.name: text
                }
            }
        }

        DataTableBody {
            id: body
            objectName: "body"
            y: data_table.header_height
            width: Math.max(data_table.width - 2, 50)
            height: Math.max(50, data_table.height - 36 - data_table.header_height)
            table: shared
            scrolled_name: data_table.scrolled_name + " table"
            model: data_table.rows
            empty_text: data_table.empty_text
            focus_when_empty: data_table.focus_when_empty
            contentWidth: data_table.content_width

            // Every value of a row comes from its model entry, so a row set aside by one
            // keystroke shows another record at the next without anything of the old one.
            delegate: DataTableRow {
                id: table_row
                required property var model
                required property int index
                table: (ListView.view as DataTableBody).table
                row_cells: model.cells
                row_id: model.id
                row_index: index
                Component.onCompleted: DelegateOrder.keep_in_index_order(table_row)
                ListView.onPooled: DelegateOrder.set_aside(table_row)
                ListView.onReused: DelegateOrder.show_again(table_row)
            }
        }
    }
}
