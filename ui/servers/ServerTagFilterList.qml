import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Norva

// The content of the tag filter popup: "All servers", then one entry per tag of
// the Servers area's tag options, in a frame that scrolls once the entries
// need more than its height. It only reports the chosen tag ("" for all).
//
// From the keyboard it is a menu: it opens with the focus on the active entry,
// Down and Up (and Tab and Shift+Tab) go round the entries, Return or Space
// chooses one, and the popup closes on Escape.
Rectangle {
    id: popup_frame
    objectName: "popup_frame"

    property real list_height: 0
    property real minimum_content_height: 0

    signal chosen(string tag)

    width: 240
    height: list_height
    color: AppTheme.surface_color
    border.width: 1
    border.color: AppTheme.border_color
    radius: 0
    // A screen reader meets the open list by the filter it sets.
    Accessible.role: Accessible.PopupMenu
    Accessible.name: "Tag filter"

    // The entries in order, "All servers" first.
    function entries() {
        const found = []
        const children = tag_list_layout.children
        for (let i = 0; i < children.length; ++i) {
            const entry = children[i] as AppButton
            if (entry && entry.visible)
                found.push(entry)
        }
        return found
    }

    function show_entry(entry) {
        const top = entry.mapToItem(tag_list.contentItem, 0, 0).y
        if (top < tag_list.contentY)
            tag_list.contentY = Math.max(0, top - 8)
        else if (top + entry.height > tag_list.contentY + tag_list.height)
            tag_list.contentY = Math.min(tag_list.contentHeight - tag_list.height,
                                         top + entry.height + 8 - tag_list.height)
    }

    function focus_entry(entry) {
        show_entry(entry)
        entry.take_focus()
    }

    // The entry of the filter in force, or "All servers".
    function focus_current() {
        const all = entries()
        const current = all.find(entry => entry.accessible_checked)
        if (current || all.length > 0)
            focus_entry(current ?? all[0])
    }

    // The next entry (or the previous), round at either end.
    function step(forward) {
        const all = entries()
        if (all.length === 0)
            return
        const at = all.findIndex(entry => entry.has_focus)
        const next = at < 0 ? 0 : (at + (forward ? 1 : all.length - 1)) % all.length
        focus_entry(all[next])
    }

    Keys.onPressed: event => {
        const backwards = event.key === Qt.Key_Up || event.key === Qt.Key_Backtab
                          || (event.key === Qt.Key_Tab && (event.modifiers & Qt.ShiftModifier))
        if (backwards || event.key === Qt.Key_Down || event.key === Qt.Key_Tab) {
            event.accepted = true
            step(!backwards)
        }
    }

    Flickable {
        id: tag_list
        objectName: "tag_list"
        width: popup_frame.width
        height: popup_frame.height
        clip: true
        contentWidth: width
        contentHeight: Math.max(height, popup_frame.minimum_content_height)
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick
        ScrollBar.vertical: ScrollBar {
            policy: tag_list.contentHeight > tag_list.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            Accessible.name: "Tag filter, vertical scroll"
        }

        ColumnLayout {
            id: tag_list_layout
            objectName: "tag_list_layout"
            x: 8
            y: 8
            width: Math.max(28, tag_list.contentWidth - 16)
            height: tag_list.contentHeight - 16
            spacing: 4

            AppButton {
                objectName: "all_servers_button"
                text: "All servers"
                accessible_checkable: true
                accessible_checked: Servers.server_tag_filter === ""
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumHeight: 28
                Layout.preferredHeight: 36
                Layout.maximumHeight: 36
                onClicked: popup_frame.chosen("")
            }

            // Each entry reports its tag here as it is added.
            Repeater {
                objectName: "tag_entries"
                model: Servers.server_tag_options
                delegate: ServerTagFilterItem {
                    required property string modelData
                    tag: modelData
                }
                onItemAdded: (index, item) => (item as ServerTagFilterItem).chosen.connect(popup_frame.chosen)
            }
        }
    }
}
