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
    property bool showing_hidden_servers: false

    signal copy_cell(string text, string label)
    signal edit_cell(double row_id, int column, string text)
    signal edit_clicked()
    signal hide_clicked()
    signal restore_clicked()

    readonly property real filler_width: Math.max(0, table_width - columns_width - 116)
    readonly property double server_id: server ? server.id : 0
    readonly property var custom_values: server && server.custom_values ? server.custom_values : []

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
        for (let i = 0; i < custom_values.length; ++i) {
            starts.push(x)
            x += width_of(7 + i)
        }
        starts.push(x, x + 116)
        return starts
    }

    function start_of(slot) {
        return slot < strip_layout.length ? strip_layout[slot] : 0
    }

    function field(name) {
        const value = server ? server[name] : undefined
        return value === undefined || value === null ? "" : String(value)
    }

    width: table_width
    height: row_height
    color: AppTheme.surface_color

    component FixedCell: GridCell {
        property int slot: 0
        x: grid_row.start_of(slot) // qmllint disable unqualified
        record_id: grid_row.server_id // qmllint disable unqualified
        font_size: grid_row.font_size // qmllint disable unqualified
        width: grid_row.width_of(column) // qmllint disable unqualified
        height: grid_row.row_height // qmllint disable unqualified
        onCopy_requested: (text, label) => grid_row.copy_cell(text, label)
        onEdit_requested: (record_id, column, text) => grid_row.edit_cell(record_id, column, text)
    }

    Rectangle {
        objectName: "divider"
        y: grid_row.row_height - 1
        width: grid_row.table_width
        height: 1
        color: AppTheme.grid_line
    }

    Item {
        id: strip
        objectName: "strip"
        width: grid_row.table_width
        height: grid_row.row_height

        FixedCell {
            objectName: "name_cell"
            slot: 0
            column: 0
            label: "Name"
            text: grid_row.field("name")
            tooltip_enabled: grid_row.show_cell_tooltips
        }
        FixedCell { objectName: "ip_address_cell"; slot: 1; column: 1; label: "IP address"; text: grid_row.field("ip_address") }
        FixedCell { objectName: "environment_cell"; slot: 2; column: 3; label: "Environment"; text: grid_row.field("environment") }
        FixedCell { objectName: "status_cell"; slot: 3; column: 4; label: "Status"; text: grid_row.field("status") }
        FixedCell { objectName: "purpose_cell"; slot: 4; column: 5; label: "Purpose"; text: grid_row.field("purpose") }
        FixedCell { objectName: "tags_cell"; slot: 5; column: 6; label: "Tags"; text: grid_row.field("tags") }

        // Qt 6.4's qmllint cannot see the row's id from the components that
        // its repeater and loaders make (Qt 6.5 binds them); the row's own
        // values and signals are all they use.
        // qmllint disable unqualified
        // Counted, not given the values: a new record with as many values (a row shown
        // for another server, a sort) then keeps its cells and only their texts change.
        Repeater {
            objectName: "custom_cells"
            model: grid_row.custom_values.length
            delegate: ServerCustomCell {
                text: index < grid_row.custom_values.length ? grid_row.custom_values[index] : ""
                label: index < grid_row.custom_column_names.length ? grid_row.custom_column_names[index] : ""
                record_id: grid_row.server_id
                font_size: grid_row.font_size
                x: grid_row.start_of(6 + index)
                width: grid_row.width_of(index + 7)
                height: grid_row.row_height
                onCopy_requested: (text, label) => grid_row.copy_cell(text, label)
                onEdit_requested: (record_id, column, text) => grid_row.edit_cell(record_id, column, text)
            }
        }

        Item {
            id: actions_slot
            objectName: "actions_slot"
            x: grid_row.start_of(grid_row.strip_layout.length - 2)
            width: 116
            height: grid_row.row_height

            Loader {
                objectName: "edit_action"
                active: !grid_row.showing_hidden_servers
                sourceComponent: ServerRowEditAction {
                    row_height: grid_row.row_height
                    record_name: grid_row.field("name")
                    onClicked: grid_row.edit_clicked()
                }
            }
            Loader {
                objectName: "hide_action"
                active: !grid_row.showing_hidden_servers
                sourceComponent: ServerRowHideAction {
                    row_height: grid_row.row_height
                    record_name: grid_row.field("name")
                    onClicked: grid_row.hide_clicked()
                }
            }
            Loader {
                objectName: "restore_action"
                active: grid_row.showing_hidden_servers
                sourceComponent: ServerRowRestoreAction {
                    row_height: grid_row.row_height
                    record_name: grid_row.field("name")
                    onClicked: grid_row.restore_clicked()
                }
            }
        }

        // qmllint enable unqualified

        Item {
            objectName: "row_filler"
            x: grid_row.start_of(grid_row.strip_layout.length - 1)
            width: grid_row.filler_width
            height: grid_row.row_height
        }
    }
}
