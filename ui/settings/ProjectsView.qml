import QtQuick
import QtQuick.Controls
import Norva

// The Projects view: the active projects with their plans in a read-only
// table, and the priority values below it. The table scrolls between its
// header band and the priority controls, so every project can be reached
// however many there are; the controls stay at the bottom.
Rectangle {
    id: view
    objectName: "projects_view_root"

    readonly property real window_width: parent ? parent.width : 0
    readonly property real window_height: parent ? parent.height : 0
    readonly property real view_height: window_height - 104
    readonly property real b: AppTheme.base_size
    readonly property bool dark: AppTheme.dark
    readonly property var columns: [
        { caption: "PROJECT", x: 12, width: 170 },
        { caption: "DESC", x: 182, width: 260 },
        { caption: "START@", x: 442, width: 120 },
        { caption: "PRIORITY", x: 562, width: 120 },
        { caption: "LAUNCH@", x: 682, width: 140 },
    ]

    function priority_colour(priority) {
        if (priority === "P0")
            return dark ? "#ffb4ac" : "#a33a32"
        if (priority === "P1")
            return dark ? "#f4cf8e" : "#76501d"
        if (priority === "P2")
            return "#1f5d99"
        return dark ? "#8bdcc7" : "#16715e"
    }

    x: 184
    y: 80
    width: window_width - 208
    height: view_height
    color: AppTheme.surface
    radius: 6
    border.width: 1
    border.color: AppTheme.border_color

    PageTitle {
        objectName: "title"
        x: 24
        y: 22
        text: "Projects"
        font.pixelSize: App.font_size_step <= 2 ? 3 * App.font_size_step + 22 : 2 * App.font_size_step + 24
    }
    SectionLabel {
        objectName: "subtitle"
        x: 24
        y: 58
        text: "START@  ·  DESC  ·  PRIORITY  ·  LAUNCH@"
        font.pixelSize: view.b - 1
    }

    Rectangle {
        objectName: "header_band"
        x: 24
        y: 88
        width: Math.max(0, view.width - 48)
        height: 34
        color: AppTheme.subtle_background
        Repeater {
            model: view.columns
            FieldCaption {
                required property var modelData
                x: modelData.x
                width: modelData.width
                height: 34
                text: modelData.caption
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: view.b - 1 // qmllint disable unqualified
            }
        }
    }

    ListView {
        id: list
        objectName: "project_list"
        x: 24
        y: 122
        width: Math.max(0, view.width - 48)
        height: Math.max(0, view.height - 92 - 122 - 8)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: App.project_rows
        ScrollBar.vertical: ScrollBar {
            policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            Accessible.ignored: true
        }
        delegate: Rectangle {
            id: row
            required property string name
            required property string description
            required property string start_at
            required property string priority
            required property string launch_at
            width: list.width // qmllint disable unqualified
            height: 56
            color: AppTheme.surface

            component Cell: Text {
                height: 56
                verticalAlignment: Text.AlignVCenter
                textFormat: Text.PlainText
                font.pixelSize: view.b // qmllint disable unqualified
                color: AppTheme.text_color
                clip: true
                // A value wider than its column ends in an ellipsis before the
                // next column starts; assistive technology reads it whole.
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Cell { x: 12; width: 170; text: row.name }
            Cell { x: 182; width: 260; text: row.description; color: AppTheme.muted_text }
            Cell { x: 442; width: 120; text: row.start_at }
            Cell {
                objectName: "priority_cell"
                x: 562
                width: 120
                text: row.priority
                color: view.priority_colour(row.priority) // qmllint disable unqualified
                font.weight: 700
            }
            Cell { x: 682; width: 140; text: row.launch_at }
            Rectangle {
                y: 55
                width: row.width
                height: 1
                color: AppTheme.subtle_background
            }
        }
    }

    ValueListControls {
        objectName: "priority_controls"
        y: view.height - 84
        width: view.width
        caption: "Priority values"
        placeholder: "Add custom priority"
        hint: "P0–P3 are the defaults. Custom priorities use the same color system."
        values: App.priority_option_labels
        chosen_index: App.selected_priority_index
        new_value: App.new_priority_option
        onIndex_picked: index => App.selected_priority_index = index
        onNew_value_edited: text => App.new_priority_option = text
        onAdd_requested: App.invoke_add_priority_option(App.new_priority_option)
        onRemove_requested: App.invoke_delete_priority_option(App.selected_priority_index)
    }
}
