import QtQuick
import Norva

// The header cell of one column of the Servers or Sites grid. It shows the
// title and the grid's sort state for this column, asks for the next sort key
// on activation (click, Space/Return, accessibility press) and reports drags of
// its right-edge handle as requested widths, one per pointer move, then
// `resize_finished` when the drag ends. It never changes the sort key or its
// width itself: the grid feeds both back.
//
// A column without keys (`ascending_key` negative, the actions column) is drawn
// like the others but cannot be sorted, focused, resized or hovered, and never
// counts as sorted, whatever key the grid holds.
Rectangle {
    id: header

    property string title: ""
    property int ascending_key: -1
    property int descending_key: -1
    property int sort_key: -1
    property real font_size: AppTheme.base_size - 3

    signal sort_requested(int key)
    signal resize_requested(real width)
    signal resize_finished

    readonly property bool sortable: ascending_key >= 0
    readonly property bool sorted_ascending: sortable && sort_key === ascending_key
    readonly property bool sorted_descending: sortable && !sorted_ascending && sort_key === descending_key
    readonly property bool sorted: sorted_ascending || sorted_descending
    readonly property int next_key: sorted_ascending ? descending_key : ascending_key

    readonly property bool pressed: click_area.pressed
    readonly property bool hovered: click_area.containsMouse
    readonly property bool has_focus: focus_scope.activeFocus
    readonly property var popup_id: tooltip_area.popup_handle

    readonly property string sort_mark_text: sorted_ascending ? "↑" : sorted_descending ? "↓" : "↕"
    // A title cut short at a large text size reads whole in the tooltip first.
    readonly property string tooltip_text: (title_text.truncated ? title + " · " : "")
        + (sorted_ascending ? "Ascending · Click for descending"
        : sorted_descending ? "Descending · Click for ascending"
        : "Click to sort ascending · Numbers sort by value")
    readonly property string accessible_label: title + (sorted_ascending ? ", sorted ascending"
        : sorted_descending ? ", sorted descending" : ", not sorted")

    // Every route of activation ends here; the actions column ignores it.
    function request_sort() {
        if (!sortable)
            return
        sort_requested(next_key)
    }

    implicitHeight: 34
    // The actions column is inert, also for assistive technology.
    enabled: sortable
    color: (pressed || hovered) ? AppTheme.border_color
        : sorted ? AppTheme.accent_muted_color : AppTheme.accent_soft_color
    border.width: has_focus ? 2 : 0
    border.color: AppTheme.focus_color

    Accessible.role: Accessible.ColumnHeader
    Accessible.name: accessible_label
    Accessible.description: sortable
        ? "Activate to change sort direction. Use Fit columns to resize without a pointer."
        : "Table actions column"
    Accessible.focusable: sortable
    Accessible.onPressAction: request_sort()

    Rectangle {
        objectName: "separator"
        x: header.width - 1
        width: 1
        height: header.height
        color: AppTheme.border_color
        Accessible.ignored: true
    }

    Text {
        id: title_text
        objectName: "title"
        x: 10
        // A sortable title ends 6 px before its mark's glyph, which grows with the text size.
        readonly property real mark_left: sort_mark.x + (sort_mark.width - (sort_mark.item ? (sort_mark.item as Text).implicitWidth : 0)) / 2
        width: Math.max(0, header.sortable ? mark_left - 6 - x : header.width - 16)
        height: header.height
        text: header.title
        textFormat: Text.PlainText
        font.pixelSize: header.font_size
        font.weight: 700
        color: header.sorted ? AppTheme.grid_accent : AppTheme.secondary_text_color
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        Accessible.role: Accessible.StaticText
        Accessible.name: header.title
    }

    // The loaded mark and handle are given the header's state from here.
    Loader {
        id: sort_mark
        objectName: "sort_mark"
        active: header.sortable
        x: header.width - 34
        width: 20
        height: header.height
        sourceComponent: Text {
            objectName: "GridHeaderMark"
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.base_size + 3
            font.weight: 700
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    Binding {
        target: sort_mark.item
        property: "text"
        value: header.sort_mark_text
    }
    Binding {
        target: sort_mark.item
        property: "color"
        value: header.sorted ? AppTheme.grid_accent : AppTheme.secondary_text_color
    }

    MouseArea {
        id: click_area
        objectName: "click_area"
        x: 7
        width: Math.max(0, header.width - 14)
        height: header.height
        enabled: header.sortable
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        acceptedButtons: Qt.LeftButton
        onClicked: header.request_sort()

        GridTooltipArea {
            id: tooltip_area
            objectName: "tooltip_area"
            anchors.fill: parent
            enabled: header.sortable
            source: click_area
            follow_pointer: true
            popup_component: Component {
                GridHeaderPopup {}
            }
        }
        Binding {
            target: tooltip_area.popup_handle as GridHeaderPopup
            property: "text"
            value: header.tooltip_text
        }
    }

    // The keyboard focus target: a zero-width strip, so it never competes with
    // the click area and the resize handle for the pointer.
    Item {
        id: focus_scope
        objectName: "focus_scope"
        x: header.width / 2
        width: 0
        height: header.height
        enabled: header.sortable
        activeFocusOnTab: header.sortable
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                event.accepted = true
                header.request_sort()
            }
        }
    }

    Loader {
        id: resize_handle
        objectName: "resize_handle"
        active: header.sortable
        x: header.width - 14
        width: 14
        height: header.height
        sourceComponent: GridHeaderResizeHandle {}
    }
    Connections {
        target: resize_handle.item as GridHeaderResizeHandle
        function onDragged(distance) {
            header.resize_requested(header.width + distance)
        }
        function onDrag_ended() {
            header.resize_finished()
        }
    }
}
