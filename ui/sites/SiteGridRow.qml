import QtQuick
import Norva

// One row of the sites grid: six value cells (name, URL, environment,
// status, purpose, tags) and the 116 px action area, over the surface colour
// with a line along the bottom. The cells follow the column widths exactly as
// the header does; the rest of a wider row shows the background.
//
// The row has no input of its own: its cells and buttons raise the requests
// below, and the page turns them into window callbacks or property writes.
Rectangle {
    id: grid_row

    // The row's record: name, url, environment, status, purpose, tags, id.
    property var site: null
    property var widths: []
    property real font_size: AppTheme.base_size - 2
    property bool showing_hidden: false
    property bool show_cell_tooltips: true
    property real row_height: 42
    property real table_width: 0
    // The right edge of the row's part in sight, where the actions are pinned.
    property real sight_right: Infinity

    signal copy_cell(string text, string label)
    signal edit_cell(double row_id, int column, string text)
    signal edit_clicked()
    signal hide_clicked()
    signal restore_clicked()

    readonly property double site_id: site ? site.id : 0

    function width_of(column) {
        return widths && column < widths.length ? widths[column] : 0
    }

    function start_of(column) {
        let x = 0
        for (let c = 0; c < column; ++c)
            x += width_of(c)
        return x
    }

    // Start of every column, NAME to the action area, without gaps.
    readonly property var column_starts: {
        const starts = []
        let x = 0
        for (let column = 0; column <= 6; ++column) {
            starts.push(x)
            x += width_of(column)
        }
        return starts
    }

    function field(name) {
        const value = site ? site[name] : undefined
        return value === undefined || value === null ? "" : String(value)
    }

    width: table_width
    height: row_height
    color: AppTheme.surface_color
    // A row of the grid's table, known by its record's name.
    Accessible.role: Accessible.Row
    Accessible.name: field("name")

    Rectangle {
        objectName: "bottom_line"
        y: grid_row.row_height - 1
        width: grid_row.table_width
        height: 1
        color: AppTheme.grid_line
    }

    GridRowStrip {
        id: strip
        objectName: "column_strip"
        width: grid_row.table_width
        height: grid_row.row_height
        starts: grid_row.column_starts
        widths: grid_row.widths
        record_id: grid_row.site_id
        record_name: grid_row.field("name")
        font_size: grid_row.font_size
        // A hidden site is restored before it is edited: a cell edit would be refused.
        editable: !grid_row.showing_hidden
        not_editable_reason: "Restore the site to edit it."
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
        GridStripCell { objectName: "url_cell"; strip: strip; slot: 1; column: 1; label: "URL"; text: grid_row.field("url") }
        GridStripCell { objectName: "environment_cell"; strip: strip; slot: 2; column: 2; label: "Environment"; text: grid_row.field("environment") }
        GridStripCell { objectName: "status_cell"; strip: strip; slot: 3; column: 3; label: "Status"; text: grid_row.field("status") }
        GridStripCell { objectName: "purpose_cell"; strip: strip; slot: 4; column: 4; label: "Purpose"; text: grid_row.field("purpose") }
        GridStripCell { objectName: "tags_cell"; strip: strip; slot: 5; column: 5; label: "Tags"; text: grid_row.field("tags") }

        GridRowActions {
            objectName: "actions_slot"
            natural_x: grid_row.start_of(6)
            sight_right: grid_row.sight_right
            hidden_list: grid_row.showing_hidden
            row_height: grid_row.row_height
            record_name: grid_row.field("name")
            onEdit_clicked: grid_row.edit_clicked()
            onHide_clicked: grid_row.hide_clicked()
            onRestore_clicked: grid_row.restore_clicked()
        }
    }
}
