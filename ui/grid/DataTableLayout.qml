import QtQml
import QtQuick
import Norva

// What a DataTable's headers, rows and cells share: the columns, the widths
// (by weight in fit mode, else fixed lengths), the sort key, the selection
// and the three requests they raise. The DataTable holds one and hands it
// down; the parts never refer to the table itself.
QtObject {
    id: layout

    // The table's frame: it does not move when a column is resized, so drags
    // are measured in it.
    property Item frame: null
    property real table_width: 0
    property real body_width: 0

    property var columns: []
    property double selected_id: 0
    property int sort_key: -1
    property string row_action_label: "Open"
    property int hosting_column: -1
    property var column_weights: [2.5, 2, 1.5, 1.5, 1.3, 1.3, 1.3, 1.3, 1.3]
    property var column_visible: [true, true, true, true, true, true, true, true, true]
    property var fixed_widths: [180, 150, 130, 140, 130, 120, 140, 140, 140]
    property bool fit_columns: true

    signal sort_requested(int key)
    signal open_row(double id)
    signal open_hosting_servers(double id, int column)

    // The table is built for at most nine columns.
    readonly property int max_columns: 9
    readonly property real header_height: Math.max(36, AppTheme.base_size + 20)
    readonly property real row_height: Math.max(40, AppTheme.base_size + 24)
    readonly property int column_count: columns ? columns.length : 0

    function entry(list, i, fallback) {
        return list && i < list.length ? list[i] : fallback
    }

    function column_shown(i) {
        return i < column_count && entry(column_visible, i, false) === true
    }

    function column_weight(i) {
        return column_shown(i) ? Number(entry(column_weights, i, 0)) : 0
    }

    // Fit mode: the shown columns share the table's width, less the actions
    // column and the scroll bar, by weight, none narrower than 72 px. A column
    // held at 72 takes those pixels from the others' share rather than adding
    // them, so the actions column still ends inside the table (where 72 px a
    // column leave room at all).
    readonly property var fit_widths: {
        const widths = new Array(max_columns).fill(0)
        const held = new Array(max_columns).fill(false)
        for (let settled = false; !settled;) {
            settled = true
            let room = table_width - 106
            let weight = 0
            for (let i = 0; i < max_columns; ++i) {
                if (!column_shown(i))
                    continue
                if (held[i])
                    room -= 72
                else
                    weight += column_weight(i)
            }
            for (let i = 0; i < max_columns; ++i) {
                if (!column_shown(i) || held[i]) {
                    widths[i] = column_shown(i) ? 72 : 0
                    continue
                }
                widths[i] = weight > 0 ? column_weight(i) * room / weight : 0
                if (widths[i] < 72) {
                    held[i] = true
                    settled = false
                }
            }
        }
        return widths
    }

    function column_width(i) {
        if (!column_shown(i))
            return 0
        if (fit_columns)
            return fit_widths[i]
        return Number(entry(fixed_widths, i, 0))
    }

    readonly property real columns_width: {
        let sum = 0
        for (let i = 0; i < max_columns; ++i)
            sum += column_width(i)
        return sum
    }
    readonly property real content_width: Math.max(body_width, columns_width + 88)

    // The first drag in fit mode keeps every column at the width it shows, now
    // as a fixed length; later drags change one entry.
    function set_column_width(i, new_width) {
        if (fit_columns) {
            const frozen = []
            for (let c = 0; c < max_columns; ++c)
                frozen.push(column_width(c))
            fixed_widths = frozen
            fit_columns = false
        }
        if (!fixed_widths || i >= fixed_widths.length)
            return
        const changed = fixed_widths.slice()
        changed[i] = new_width
        fixed_widths = changed
    }
}
