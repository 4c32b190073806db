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

    function field(name) {
        const value = site ? site[name] : undefined
        return value === undefined || value === null ? "" : String(value)
    }

    width: row_width
    height: row_height
    color: AppTheme.surface_color

    component ValueCell: GridCell {
        x: grid_row.start_of(column) // qmllint disable unqualified
        width: grid_row.width_of(column) // qmllint disable unqualified
        height: grid_row.row_height // qmllint disable unqualified
        record_id: grid_row.site_id // qmllint disable unqualified
        font_size: grid_row.font_size // qmllint disable unqualified
        onCopy_requested: (text, label) => grid_row.copy_requested(text, label)
        onEdit_requested: (record_id, column, text) => grid_row.cell_edit_requested(record_id, column, text)
    }

    Rectangle {
        objectName: "bottom_line"
        y: grid_row.row_height - 1
        width: grid_row.row_width
        height: 1
        color: AppTheme.grid_line
    }

    Item {
        objectName: "column_strip"
        width: grid_row.row_width
        height: grid_row.row_height

        ValueCell {
            objectName: "name_cell"
            column: 0
            label: "Name"
            text: grid_row.field("name")
            tooltip_enabled: grid_row.name_tooltips
        }
        ValueCell { objectName: "url_cell"; column: 1; label: "URL"; text: grid_row.field("url") }
        ValueCell { objectName: "environment_cell"; column: 2; label: "Environment"; text: grid_row.field("environment") }
        ValueCell { objectName: "status_cell"; column: 3; label: "Status"; text: grid_row.field("status") }
        ValueCell { objectName: "purpose_cell"; column: 4; label: "Purpose"; text: grid_row.field("purpose") }
        ValueCell { objectName: "tags_cell"; column: 5; label: "Tags"; text: grid_row.field("tags") }

        // Qt 6.4's qmllint cannot see the row's id from the components that
        // its loaders make (Qt 6.5 binds them); the row's own values and
        // signals are all they use.
        // qmllint disable unqualified
        Item {
            objectName: "action_area"
            x: grid_row.start_of(6)
            width: 116
            height: grid_row.row_height

            Loader {
                objectName: "edit_action"
                active: !grid_row.hidden_mode
                sourceComponent: SiteRowEditAction {
                    row_height: grid_row.row_height
                    record_name: grid_row.field("name")
                    onClicked: grid_row.edit_clicked()
                }
            }
            Loader {
                objectName: "hide_action"
                active: !grid_row.hidden_mode
                sourceComponent: SiteRowHideAction {
                    row_height: grid_row.row_height
                    record_name: grid_row.field("name")
                    onClicked: grid_row.hide_clicked()
                }
            }
            Loader {
                objectName: "restore_action"
                active: grid_row.hidden_mode
                sourceComponent: SiteRowRestoreAction {
                    row_height: grid_row.row_height
                    record_name: grid_row.field("name")
                    onClicked: grid_row.restore_clicked()
                }
            }
        }
        // qmllint enable unqualified
    }
}
