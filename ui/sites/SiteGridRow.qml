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
    property int row_index: 0
    property var widths: []
    property real font_size: AppTheme.base_size - 2
    property bool hidden_mode: false
    property bool name_tooltips: true
    property real row_height: 42
    property real row_width: 0

    signal copy_requested(string text, string title)
    signal cell_edit_requested(double site_id, int column, string text)
    // The names the shared row action buttons call.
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

    // A loaded row action names the row's record and sits in the row's height;
    // its click is the row's request.
    function show_action(loaded, request) {
        const action = loaded as GridRowAction
        action.row_height = Qt.binding(() => grid_row.row_height)
        action.record_name = Qt.binding(() => grid_row.field("name"))
        action.clicked.connect(request)
    }

    function field(name) {
        const value = site ? site[name] : undefined
        return value === undefined || value === null ? "" : String(value)
    }

    width: row_width
    height: row_height
    color: AppTheme.surface_color

    Rectangle {
        objectName: "bottom_line"
        y: grid_row.row_height - 1
        width: grid_row.row_width
        height: 1
        color: AppTheme.grid_line
    }

    GridRowStrip {
        id: strip
        objectName: "column_strip"
        width: grid_row.row_width
        height: grid_row.row_height
        starts: grid_row.column_starts
        widths: grid_row.widths
        record_id: grid_row.site_id
        font_size: grid_row.font_size
        onCopy_requested: (text, label) => grid_row.copy_requested(text, label)
        onEdit_requested: (record_id, column, text) => grid_row.cell_edit_requested(record_id, column, text)

        GridStripCell {
            objectName: "name_cell"
            strip: strip
            slot: 0
            column: 0
            label: "Name"
            text: grid_row.field("name")
            tooltip_enabled: grid_row.name_tooltips
        }
        GridStripCell { objectName: "url_cell"; strip: strip; slot: 1; column: 1; label: "URL"; text: grid_row.field("url") }
        GridStripCell { objectName: "environment_cell"; strip: strip; slot: 2; column: 2; label: "Environment"; text: grid_row.field("environment") }
        GridStripCell { objectName: "status_cell"; strip: strip; slot: 3; column: 3; label: "Status"; text: grid_row.field("status") }
        GridStripCell { objectName: "purpose_cell"; strip: strip; slot: 4; column: 4; label: "Purpose"; text: grid_row.field("purpose") }
        GridStripCell { objectName: "tags_cell"; strip: strip; slot: 5; column: 5; label: "Tags"; text: grid_row.field("tags") }

        Item {
            objectName: "action_area"
            x: grid_row.start_of(6)
            width: 116
            height: grid_row.row_height

            Loader {
                objectName: "edit_action"
                active: !grid_row.hidden_mode
                sourceComponent: SiteRowEditAction {}
                onLoaded: grid_row.show_action(item, grid_row.edit_clicked)
            }
            Loader {
                objectName: "hide_action"
                active: !grid_row.hidden_mode
                sourceComponent: SiteRowHideAction {}
                onLoaded: grid_row.show_action(item, grid_row.hide_clicked)
            }
            Loader {
                objectName: "restore_action"
                active: grid_row.hidden_mode
                sourceComponent: SiteRowRestoreAction {}
                onLoaded: grid_row.show_action(item, grid_row.restore_clicked)
            }
        }
    }
}
