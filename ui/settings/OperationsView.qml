import QtQuick
import QtQuick.Controls
import Norva

// The Operations view: the active operations (publish time, media, channel)
// in a read-only list that scrolls above the media values' controls.
Rectangle {
    id: view
    objectName: "operations_view_root"

    readonly property real window_width: parent ? parent.width : 0
    readonly property real window_height: parent ? parent.height : 0
    readonly property real b: AppTheme.base_size
    readonly property var columns: [
        { caption: "PUBLISH@", x: 12, width: 250 },
        { caption: "MEDIA", x: 262, width: 180 },
        { caption: "CHANNEL", x: 442, width: 320 },
    ]

    x: 184
    y: 80
    width: window_width - 208
    height: window_height - 104
    color: AppTheme.surface
    radius: 6
    border.width: 1
    border.color: AppTheme.border_color

    PageTitle {
        objectName: "title"
        x: 24
        y: 22
        text: "Operations"
        font.pixelSize: App.font_size_step <= 2 ? 3 * App.font_size_step + 22 : 2 * App.font_size_step + 24
    }
    SectionLabel {
        objectName: "subtitle"
        x: 24
        y: 58
        text: "PUBLISH@  ·  MEDIA  ·  CHANNEL"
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
        objectName: "operation_list"
        x: 24
        y: 122
        width: Math.max(0, view.width - 48)
        height: Math.max(0, view.height - 92 - 122 - 8)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: App.operation_rows
        ScrollBar.vertical: ScrollBar {
            policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            Accessible.ignored: true
        }
        delegate: Rectangle {
            id: row
            required property string publish_at
            required property string media
            required property string channel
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
            Cell { x: 12; width: 250; text: row.publish_at }
            Cell { x: 262; width: 180; text: row.media }
            Cell { x: 442; width: 320; text: row.channel; color: AppTheme.muted_text }
            Rectangle {
                y: 55
                width: row.width
                height: 1
                color: AppTheme.subtle_background
            }
        }
    }

    ValueListControls {
        objectName: "media_controls"
        y: view.height - 84
        width: view.width
        caption: "Media values"
        placeholder: "Add custom media"
        hint: "X, TikTok, and Media start as presets; custom values can be added or removed."
        values: App.media_option_labels
        chosen_index: App.selected_media_index
        new_value: App.new_media_option
        choice_width: 130
        field_x: 262
        add_x: 450
        remove_x: 546
        onIndex_picked: index => App.selected_media_index = index
        onNew_value_edited: text => App.new_media_option = text
        onAdd_requested: App.invoke_add_media_option(App.new_media_option)
        onRemove_requested: App.invoke_delete_media_option(App.selected_media_index)
    }
}
