import QtQuick
import Norva

// One row of the servers grid: the six fixed cells, one cell per custom
// value, the actions slot (Edit and Hide, or Restore in the hidden list) and a
// filler up to the grid's width, over the surface colour with a divider along
// the bottom. The strip follows the column widths exactly as the header does.
//
// The row has no input of its own: its cells and buttons raise the requests
// below, and the page turns them into window callbacks.
Rectangle {
    id: grid_row

    // The row's record: name, ip_address, ports, environment, status, purpose,
    // tags, custom_values and id.
    property var server: null
    property real font_size: AppTheme.base_size
    property var widths: []
    property var custom_column_names: []
    property real columns_width: 0
    property real table_width: 0
    property real row_height: 0
    property bool show_cell_tooltips: true
    property bool showing_hidden: false
    // The part of the row in sight, left to right (see GridRowStrip).
    property real sight_left: -Infinity
    property real sight_right: Infinity

    signal copy_cell(string text, string label)
    signal edit_cell(double row_id, int column, string text)
    signal edit_clicked()
    signal hide_clicked()
    signal restore_clicked()

    readonly property real filler_width: Math.max(0, table_width - columns_width - 116)
    readonly property double server_id: server ? server.id : 0
    readonly property var custom_values: server && server.custom_values ? server.custom_values : []
    // The layout depends on how many custom values there are, not on the values: a row shown
    // for another server (every keystroke in the search) keeps its layout and its cells'
    // places without working them out again.
    readonly property int custom_count: custom_values.length

    function width_of(column) {
        return widths && column < widths.length ? widths[column] : 0
    }

    // Start of every slot of the strip, left to right from 0 without gaps:
    // the six fixed cells, the custom cells, the actions slot, the filler.
    readonly property var strip_layout: {
        const starts = []
        let x = 0
        for (const column of [0, 1, 3, 4, 5, 6]) {
            starts.push(x)
            x += width_of(column)
        }
        for (let i = 0; i < custom_count; ++i) {
            starts.push(x)
            x += width_of(7 + i)
        }
        starts.push(x, x + 116)
        return starts
    }

    function start_of(slot) {
        return slot < strip_layout.length ? strip_layout[slot] : 0
    }

    // How its cells and buttons name the server: twins are told apart by their address
    // (the row's record_label).
    readonly property string record_name: field("record_label") || field("name")

    function field(name) {
        const value = server ? server[name] : undefined
        return value === undefined || value === null ? "" : String(value)
    }

    width: table_width
    height: row_height
    color: AppTheme.surface_color
    // A row of the grid's table, known by its record's name.
    Accessible.role: Accessible.Row
    Accessible.name: field("name")

    Rectangle {
        objectName: "divider"
        y: grid_row.row_height - 1
        width: grid_row.table_width
        height: 1
        color: AppTheme.grid_line
    }

    GridRowStrip {
        id: strip
        objectName: "strip"
        width: grid_row.table_width
        height: grid_row.row_height
        starts: grid_row.strip_layout
        widths: grid_row.widths
        record_id: grid_row.server_id
        record_name: grid_row.record_name
        font_size: grid_row.font_size
        sight_left: grid_row.sight_left
        sight_right: grid_row.sight_right
        onCopy_requested: (text, label) => grid_row.copy_cell(text, label)
        onEdit_requested: (record_id, column, text) => grid_row.edit_cell(record_id, column, text)

        GridStripCell {
            objectName: "name_cell"
            strip: strip
            slot: 0
            column: 0
            label: "Name"
            text: grid_row.field("name")
            tooltip_enabled: grid_row.show_cell_tooltips
        }
        GridStripCell { objectName: "ip_address_cell"; strip: strip; slot: 1; column: 1; label: "IP address"; text: grid_row.field("ip_address") }
        GridStripCell { objectName: "environment_cell"; strip: strip; slot: 2; column: 3; label: "Environment"; text: grid_row.field("environment") }
        GridStripCell { objectName: "status_cell"; strip: strip; slot: 3; column: 4; label: "Status"; text: grid_row.field("status") }
        GridStripCell { objectName: "purpose_cell"; strip: strip; slot: 4; column: 5; label: "Purpose"; text: grid_row.field("purpose") }
        GridStripCell { objectName: "tags_cell"; strip: strip; slot: 5; column: 6; label: "Tags"; text: grid_row.field("tags") }

        // Counted, not given the values: a new record with as many values (a row shown
        // for another server, a sort) then keeps its cells and only their texts change.
        // Each cell is given the strip, its value and its column's name as it is added.
        Repeater {
            objectName: "custom_cells"
            model: grid_row.custom_count
            delegate: ServerCustomCell {}
            onItemAdded: (index, item) => {
                const cell = item as ServerCustomCell
                cell.strip = strip
                cell.text = Qt.binding(() => cell.index < grid_row.custom_values.length ? grid_row.custom_values[cell.index] : "")
                cell.label = Qt.binding(() => cell.index < grid_row.custom_column_names.length
                                        ? grid_row.custom_column_names[cell.index] : "")
            }
        }

        GridRowActions {
            objectName: "actions_slot"
            natural_x: grid_row.start_of(grid_row.strip_layout.length - 2)
            sight_right: grid_row.sight_right
            hidden_list: grid_row.showing_hidden
            row_height: grid_row.row_height
            // Twins are told apart by their address (see the row's record_label).
            record_name: grid_row.record_name
            onEdit_clicked: grid_row.edit_clicked()
            onHide_clicked: grid_row.hide_clicked()
            onRestore_clicked: grid_row.restore_clicked()
        }

        Item {
            objectName: "row_filler"
            x: grid_row.start_of(grid_row.strip_layout.length - 1)
            width: grid_row.filler_width
            height: grid_row.row_height
        }
    }
}
