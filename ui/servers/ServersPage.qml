import QtQuick
import QtQuick.Controls
import Norva

// The Servers page: the toolbar over the servers grid. It keeps only view
// state; every row, count, width and sort key comes from the Servers area, and
// every user action is one of its actions or a write of one of its properties.
//
// The page fills nothing itself: its parent is the window's page host, which
// covers the whole window, and the page places itself at (184, 80), leaving
// 24 px below and beside it, or room for the server editor while it is open.
//
// The rows are the grids' shared rows view: only the rows in sight (and a small
// cache above and below) exist, so a list of 10,000 servers builds in the time
// of one screen.
Item {
    id: page
    objectName: "servers_page_root"

    readonly property real window_width: parent ? parent.width : 0
    readonly property real window_height: parent ? parent.height : 0
    readonly property real page_width: window_width - 184 - (Servers.show_server_editor ? 468 : 24)

    // Row height of the grids: the larger of the text's need and the row spacing.
    readonly property real row_height: {
        const density = App.table_density
        const spacing = density < 0.5 ? 34 : density < 1.5 ? 42 : 50
        return Math.max(AppTheme.base_size + 24, spacing)
    }

    // Identifier of the open tag filter popup, 0 for none. An outside click
    // closes the popup without clearing it; closing a stale id does nothing.
    property int tag_filter_popup_id: 0

    x: 184
    y: 80
    width: page_width
    height: window_height - 104

    // A small popup facility: the window offers none, so the page shows its
    // one popup itself and hands out identifiers for it. Popups are released
    // when they close, whoever closes them.
    property int last_popup_id: 0
    property var open_popups: ({})
    // Popups are the page's children: when the page goes they go with it,
    // and a popup closing on the way out must not be released twice.
    readonly property var lifetime: ({ alive: true })
    Component.onDestruction: lifetime.alive = false

    function show_popup(popup) {
        const id = ++last_popup_id
        const registry = open_popups
        const lifetime = page.lifetime
        registry[id] = popup
        popup.closed.connect(() => {
            if (!lifetime.alive)
                return
            delete registry[id]
            popup.destroy()
        })
        popup.open()
        return id
    }

    function close_popup(id) {
        const popup = open_popups[id]
        if (popup)
            popup.close()
    }

    function open_tag_filter() {
        const popup = tag_filter_component.createObject(page) as ServerTagFilterPopup
        if (!popup)
            return
        popup.chosen.connect(page.close_tag_filter)
        // Closed by a choice or Escape, the keyboard goes back to the button that opened
        // it; a press outside that gave the focus to something else leaves it there.
        const lifetime = page.lifetime
        popup.closed.connect(() => {
            if (!lifetime.alive)
                return
            const now = page.Window.activeFocusItem
            if (!now || now === page.Window.contentItem || !now.visible)
                toolbar.focus_tag_filter_button()
        })
        const previous = tag_filter_popup_id
        tag_filter_popup_id = 0
        if (previous !== 0)
            close_popup(previous)
        tag_filter_popup_id = show_popup(popup)
    }

    // The popup's choice, after the callback: clear the id, close the popup.
    function close_tag_filter() {
        const id = tag_filter_popup_id
        tag_filter_popup_id = 0
        if (id !== 0)
            close_popup(id)
    }

    Component {
        id: tag_filter_component
        ServerTagFilterPopup {}
    }

    ServersToolbar {
        id: toolbar
        objectName: "toolbar"
        width: page.page_width
        onTag_filter_requested: page.open_tag_filter()
    }

    Rectangle {
        id: table_frame
        objectName: "table_frame"
        y: toolbar.height + 4
        width: page.page_width
        height: page.height - y
        color: AppTheme.surface_color
        border.width: 1
        border.color: AppTheme.border_color
        Accessible.role: Accessible.Table
        Accessible.name: "Servers"

        // One Tab stop for the whole grid, the arrow keys inside it.
        TableKeys {
            table: table_frame
            view: rows_view
            header: grid_header
        }

        Item {
            id: header_strip
            objectName: "header_strip"
            x: 1
            y: 1
            width: Math.max(0, page.page_width - 2)
            height: 35
            clip: true

            ServerGridHeader {
                id: grid_header
                objectName: "grid_header"
                x: Servers.server_grid_scroll_x
                y: 0.5
                width: Servers.server_table_width
                height: 34
                widths: Servers.server_column_widths
                custom_column_names: Servers.custom_column_names
                columns_width: Servers.server_grid_fill_width
                table_width: Servers.server_table_width
                sort_key: Servers.server_sort
                font_size: AppTheme.base_size
                sight_right: -Servers.server_grid_scroll_x + rows_view.sight_width
                onSort_changed: key => Servers.sort_server_grid(key)
                onResize_column: (column, width) => Servers.resize_server_column(column, width)
                onResize_finished: Servers.save_server_column_widths()
            }
        }

        GridRowsView {
            id: rows_view
            objectName: "rows_scroll_view"
            scrolled_name: "Servers table"
            x: 1
            y: 36
            width: Math.max(0, page.page_width - 2)
            height: Math.max(0, table_frame.height - 37)
            row_height: page.row_height
            model: Servers.server_rows
            // The hidden list emptied while it stays shown (its rebuild failed): the way back to
            // the active list. A restore of the last one goes back there itself (below).
            focus_when_empty: Servers.show_hidden_servers ? toolbar.hidden_toggle : null
            scroll_x: Servers.server_grid_scroll_x
            table_width: Servers.server_table_width
            onScroll_x_requested: x => Servers.server_grid_scroll_x = x
            // A keystroke in the search replaces most rows in sight: the rows that leave are
            // set aside and shown again for the rows that come, instead of being destroyed
            // and built anew. A row set aside is hidden (see the delegate), so it holds no
            // focus, no tooltip and no place in the Tab order.
            reuseItems: true

            delegate: ServerGridRow {
                id: row
                required property var model
                required property int index

                server: model
                font_size: AppTheme.base_size
                widths: Servers.server_column_widths
                custom_column_names: Servers.custom_column_names
                columns_width: Servers.server_grid_fill_width
                table_width: Servers.server_table_width
                row_height: (ListView.view as GridRowsView).row_height
                show_cell_tooltips: App.show_cell_tooltips
                showing_hidden: Servers.show_hidden_servers
                sight_left: -Servers.server_grid_scroll_x
                sight_right: -Servers.server_grid_scroll_x + (ListView.view as GridRowsView).sight_width

                onCopy_cell: (text, label) => Clipboard.copy_text(text, label)
                onEdit_cell: (row_id, column, text) => Servers.open_server_cell_editor(row_id, column, text)
                onEdit_clicked: Servers.edit_server(row.server_id)
                onHide_clicked: Servers.pending_hide_server_id = row.server_id
                onRestore_clicked: Servers.restore_server(row.server_id)

                Component.onCompleted: (row.ListView.view as GridRowsView).keep_in_index_order(row)
                ListView.onPooled: (row.ListView.view as GridRowsView).set_aside(row)
                ListView.onReused: (row.ListView.view as GridRowsView).show_again(row)
            }
        }

        Loader {
            id: empty_state
            objectName: "empty_state"
            active: Servers.listed_server_count === 0
            sourceComponent: ServersEmptyState {}
            onLoaded: (item as ServersEmptyState).page_width = Qt.binding(() => page.page_width)
        }
    }

    // The outcomes of the grid's actions (cell saves, hides, restores, copies)
    // in the 24 px below the grid, while the editor, which repeats them in its
    // form, is closed.
    PageStatusLine {
        objectName: "status_line"
        y: page.height
        width: page.page_width
        height: 24
        shown: !Servers.show_server_editor
    }

    // The last hidden server restored, the grid is back on the active servers: the keyboard
    // goes to the restored server's row, where the user's next step with it is.
    Connections {
        target: Servers
        function onRestored_server_listed(id) {
            RecordRowFocus.focus_record(rows_view, id)
        }
    }

    // A focused header column beyond the frame's edge scrolls into sight too.
    function reveal_header(item) {
        const left = item.mapToItem(grid_header, 0, 0).x
        const right = left + item.width
        const visible = header_strip.width
        if (left < -Servers.server_grid_scroll_x)
            Servers.server_grid_scroll_x = -left
        else if (right > -Servers.server_grid_scroll_x + visible)
            Servers.server_grid_scroll_x = -Math.max(0, Math.min(left, right - visible))
    }

    function is_inside(item, ancestor) {
        for (let p = item; p; p = p.parent)
            if (p === ancestor)
                return true
        return false
    }

    Connections {
        target: page.Window.window
        function onActiveFocusItemChanged() {
            const item = page.Window.activeFocusItem
            // The focus targets are zero wide: reveal their whole cell. The rows
            // view reveals its own rows.
            if (item && page.is_inside(item, grid_header))
                page.reveal_header(item.parent)
        }
    }
}
