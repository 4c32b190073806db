import QtQuick
import Norva

// The Operations view: the active operations (publish time, media, channel)
// in a read-only list above the media values' controls (see OptionListView).
OptionListView {
    id: view
    objectName: "operations_view_root"

    title: "Operations"
    subtitle: "PUBLISH@  ·  MEDIA  ·  CHANNEL"
    columns: [
        { caption: "PUBLISH@", x: 12, width: 250 },
        { caption: "MEDIA", x: 262, width: 180 },
        { caption: "CHANNEL", x: 442, width: 320 },
    ]
    list_name: "operation_list"
    model: Settings.operation_rows
    row_delegate: OptionListRow {
        id: row
        required property string publish_at
        required property string media
        required property string channel
        required property int index
        width: ListView.view ? ListView.view.width : 0
        Accessible.name: row.publish_at

        OptionListCell { x: 12; width: 250; text: row.publish_at; caption: "PUBLISH@" }
        OptionListCell { x: 262; width: 180; text: row.media; caption: "MEDIA" }
        OptionListCell { x: 442; width: 320; text: row.channel; caption: "CHANNEL"; color: AppTheme.muted_text }
    }

    controls.objectName: "media_controls"
    controls.caption: "Media values"
    controls.placeholder: "Add custom media"
    controls.hint: "X, TikTok, and Media start as presets; custom values can be added or removed."
    controls.values: Settings.media_options
    controls.chosen_key: Settings.chosen_media_option
    controls.new_value: Settings.new_media_option
    controls.choice_width: 130
    controls.field_x: 262
    controls.add_x: 450
    controls.remove_x: 546

    Connections {
        target: view.controls
        function onKey_picked(key) { Settings.chosen_media_option = key }
        function onNew_value_edited(text) { Settings.new_media_option = text }
        function onAdd_requested() { Settings.add_media_option() }
        function onRemove_requested() { Settings.delete_media_option() }
    }
}
