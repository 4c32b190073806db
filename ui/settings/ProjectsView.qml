import QtQuick
import Norva

// The Projects view: the active projects with their plans in a read-only
// table, and the priority values below it (see OptionListView).
OptionListView {
    id: view
    objectName: "projects_view_root"

    // The columns take 822 px; a narrower list (a small window, a large text
    // size) narrows them all alike, so the last one is not cut off at the edge.
    readonly property real column_fit: Math.min(1, Math.max(0, width - 48) / 822)

    title: "Projects"
    subtitle: "START@  ·  DESC  ·  PRIORITY  ·  LAUNCH@"
    columns: [
        { caption: "PROJECT", x: 12 * column_fit, width: 170 * column_fit },
        { caption: "DESC", x: 182 * column_fit, width: 260 * column_fit },
        { caption: "START@", x: 442 * column_fit, width: 120 * column_fit },
        { caption: "PRIORITY", x: 562 * column_fit, width: 120 * column_fit },
        { caption: "LAUNCH@", x: 682 * column_fit, width: 140 * column_fit },
    ]
    list_name: "project_list"
    model: Settings.project_rows
    row_delegate: OptionListRow {
        id: row
        required property string name
        required property string description
        required property string start_at
        required property string priority
        required property string launch_at
        required property int index
        width: ListView.view ? ListView.view.width : 0
        readonly property real column_fit: Math.min(1, width / 822)
        Accessible.name: row.name

        function priority_colour(priority) {
            const dark = AppTheme.dark
            if (priority === "P0")
                return dark ? "#ffb4ac" : "#a33a32"
            if (priority === "P1")
                return dark ? "#f4cf8e" : "#76501d"
            if (priority === "P2")
                return "#1f5d99"
            return dark ? "#8bdcc7" : "#16715e"
        }

        OptionListCell { x: 12 * row.column_fit; width: 170 * row.column_fit; text: row.name; caption: "PROJECT" }
        OptionListCell { x: 182 * row.column_fit; width: 260 * row.column_fit; text: row.description; caption: "DESC"; color: AppTheme.muted_text }
        OptionListCell { x: 442 * row.column_fit; width: 120 * row.column_fit; text: row.start_at; caption: "START@" }
        OptionListCell {
            objectName: "priority_cell"
            x: 562 * row.column_fit
            width: 120 * row.column_fit
            text: row.priority
            caption: "PRIORITY"
            color: row.priority_colour(row.priority)
            font.weight: 700
        }
        OptionListCell { x: 682 * row.column_fit; width: 140 * row.column_fit; text: row.launch_at; caption: "LAUNCH@" }
    }

    controls.objectName: "priority_controls"
    controls.caption: "Priority values"
    controls.placeholder: "Add custom priority"
    controls.hint: "P0–P3 are the defaults. Custom priorities use the same color system."
    controls.values: Settings.priority_options
    controls.chosen_key: Settings.chosen_priority_option
    controls.new_value: Settings.new_priority_option

    Connections {
        target: view.controls
        function onKey_picked(key) { Settings.chosen_priority_option = key }
        function onNew_value_edited(text) { Settings.new_priority_option = text }
        function onAdd_requested() { Settings.add_priority_option() }
        function onRemove_requested() { Settings.delete_priority_option() }
    }
}
