import QtQuick
import QtQuick.Controls
import Norva

// The Servers page: the toolbar over the servers grid. It keeps only view
// state; every row, count, width and sort key comes from `App`, and every user
// action leaves as a window callback or a few window property writes.
//
// The page fills nothing itself: its parent is the window's page host, which
// covers the whole window, and the page places itself at (184, 80), leaving
// 24 px below and beside it, or room for the server editor while it is open.
//
// The rows are a ListView: only the rows in sight (and a small cache above and
// below) exist, so a list of 10,000 servers builds in the time of one screen.
Item {
    id: page
    objectName: "servers_page_root"

    readonly property real window_width: parent ? parent.width : 0
    readonly property real window_height: parent ? parent.height : 0
    readonly property real page_width: window_width - 184 - (App.show_server_editor ? 468 : 24)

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
        const popup = tag_filter_component.createObject(page, { page: page })
        if (!popup)
            return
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

    // Opens the row's server in the editor. The record is copied first: the
    // writes below may change the model the record comes from.
    function edit_server(record) {
        const server = {
            id: record.id, name: record.name, ip_address: record.ip_address, ports: record.ports,
            environment: record.environment, status: record.status, purpose: record.purpose,
            tags: record.tags
        }
        App.show_server_editor = true
        App.editing_server_id = server.id
        App.invoke_open_server_details(server.id)
        App.server_name = server.name
        App.server_ip_address = server.ip_address
        App.server_ports = server.ports
        App.server_environment = server.environment
        App.server_status = server.status
        App.server_purpose = server.purpose
        App.server_tags = server.tags
        App.status_text = ""
    }

    Component {
        id: tag_filter_component
        ServerTagFilterPopup {}
    }

    ServersToolbar {
        id: toolbar
        objectName: "toolbar"
        page: page
        width: page.page_width
    }

    Rectangle {
        id: table_frame
        objectName: "table_frame"
        y: 162
        width: page.page_width
        height: page.height - 162
        color: AppTheme.surface_color
        border.width: 1
        border.color: AppTheme.border_color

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
                x: App.server_grid_scroll_x
                y: 0.5
                width: App.server_table_width
                height: 34
                widths: App.server_column_widths
                custom_column_names: App.custom_column_names
                columns_width: App.server_grid_fill_width
                table_width: App.server_table_width
                sort_key: App.server_sort
                font_size: AppTheme.base_size
                onSort_changed: key => App.invoke_server_sort_changed(key)
                onResize_column: (column, width) => App.invoke_resize_server_column(column, width)
                onResize_finished: App.invoke_save_server_column_widths()
            }
        }

        ListView {
            id: rows_view
            objectName: "rows_scroll_view"
            x: 1
            y: 36
            width: Math.max(0, page.page_width - 2)
            height: Math.max(0, table_frame.height - 37)
            clip: true
            // The viewport is never smaller than the visible area; an empty
            // list leaves nothing to scroll sideways.
            contentWidth: count > 0 ? Math.max(width, App.server_table_width) : width
            flickableDirection: Flickable.AutoFlickIfNeeded
            boundsBehavior: Flickable.StopAtBounds
            pixelAligned: true
            // A few rows beyond the edges are built ahead (after the visible
            // ones) for smooth scrolling; Tab's next row is made sure of by
            // reveal() below.
            cacheBuffer: Math.max(2 * page.row_height, 160)
            model: App.server_rows
            spacing: 0
            // A keystroke in the search replaces most rows in sight: the rows that leave are
            // set aside and shown again for the rows that come, instead of being destroyed
            // and built anew. A row set aside is hidden (see the delegate), so it holds no
            // focus, no tooltip and no place in the Tab order.
            reuseItems: true

            // The horizontal position is the window's: Flickable's contentX
            // is positive where the window keeps 0 or a negative offset.
            Binding {
                target: rows_view
                property: "contentX"
                value: -App.server_grid_scroll_x
            }
            onContentXChanged: {
                if (Math.abs(-contentX - App.server_grid_scroll_x) > 1e-6)
                    App.server_grid_scroll_x = -contentX
            }

            // A narrower table or a wider page never leaves the view scrolled
            // past the table's right end. Judged on the table's width, not on
            // the rows, which a refresh empties for a moment.
            function keep_in_bounds() {
                const most = Math.max(0, App.server_table_width - width)
                if (-App.server_grid_scroll_x > most)
                    App.server_grid_scroll_x = -most
            }
            onWidthChanged: keep_in_bounds()
            Connections {
                target: App
                function onServer_table_width_changed() {
                    rows_view.keep_in_bounds()
                }
            }

            ScrollBar.vertical: ScrollBar {
                objectName: "vertical_scroll_bar"
                policy: rows_view.contentHeight > rows_view.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }
            ScrollBar.horizontal: ScrollBar {
                objectName: "horizontal_scroll_bar"
                policy: rows_view.contentWidth > rows_view.width ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }

            delegate: ServerGridRow {
                id: row
                required property var model
                required property int index

                server: model
                font_size: AppTheme.base_size
                widths: App.server_column_widths
                custom_column_names: App.custom_column_names
                columns_width: App.server_grid_fill_width
                table_width: App.server_table_width
                row_height: page.row_height // qmllint disable unqualified
                show_cell_tooltips: App.show_cell_tooltips
                showing_hidden_servers: App.show_hidden_servers

                onCopy_cell: (text, label) => Clipboard.copy_text(text, label)
                onEdit_cell: (row_id, column, text) => App.invoke_open_server_cell_editor(row_id, column, text)
                onEdit_clicked: page.edit_server(row.server) // qmllint disable unqualified
                onHide_clicked: App.pending_hide_server_id = row.server.id
                onRestore_clicked: App.invoke_restore_server(row.server.id)

                // Delegates are children of the view in the order they were
                // made; keeping that order by index keeps Tab going down the
                // list after the view has been scrolled up.
                Component.onCompleted: rows_view.keep_in_index_order(row) // qmllint disable unqualified
                // The view only stops drawing a row it sets aside; hiding it also takes it out
                // of the focus chain and closes what its cells had open, and it gives up the
                // keyboard focus (which hiding keeps), as destroying it did.
                ListView.onPooled: {
                    const focused = row.Window.activeFocusItem
                    if (focused && page.is_inside(focused, row)) // qmllint disable unqualified
                        focused.focus = false
                    row.visible = false
                }
                ListView.onReused: {
                    row.visible = true
                    rows_view.keep_in_index_order(row) // qmllint disable unqualified
                }
            }

            function keep_in_index_order(row) {
                const siblings = contentItem.children
                let previous = null
                let next = null
                for (let i = 0; i < siblings.length; ++i) {
                    const other = siblings[i]
                    // Rows set aside are hidden and keep the index of their last use.
                    if (other === row || !other.visible || other.index === undefined)
                        continue
                    if (other.index > row.index && (next === null || other.index < next.index))
                        next = other
                    else if (other.index < row.index && (previous === null || other.index > previous.index))
                        previous = other
                }
                // A new row comes last among the children, a reused one keeps its old place.
                if (next !== null)
                    ItemStacking.place_before(row, next)
                else if (previous !== null)
                    ItemStacking.place_after(row, previous)
            }

            // Brings the row (and, sideways, the item) holding the keyboard
            // focus into sight, so Tab can walk the whole list.
            function reveal(item) {
                let row = item
                while (row && row.parent !== contentItem)
                    row = row.parent
                if (!row || row.index === undefined)
                    return
                // The rows on either side come into sight too: rows in the
                // cache are built later, and Tab must find its neighbour now.
                positionViewAtIndex(Math.max(0, row.index - 1), ListView.Contain)
                positionViewAtIndex(Math.min(count - 1, row.index + 1), ListView.Contain)
                positionViewAtIndex(row.index, ListView.Contain)
                const left = item.mapToItem(contentItem, 0, 0).x
                const right = left + item.width
                if (left < contentX)
                    App.server_grid_scroll_x = -left
                else if (right > contentX + width)
                    App.server_grid_scroll_x = -Math.max(0, Math.min(left, right - width))
            }
        }

        Loader {
            id: empty_state
            objectName: "empty_state"
            active: App.listed_server_count === 0
            sourceComponent: ServersEmptyState {
                page_width: page.page_width // qmllint disable unqualified
            }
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
        shown: !App.show_server_editor
    }

    // A focused header column beyond the frame's edge scrolls into sight too.
    function reveal_header(item) {
        const left = item.mapToItem(grid_header, 0, 0).x
        const right = left + item.width
        const visible = header_strip.width
        if (left < -App.server_grid_scroll_x)
            App.server_grid_scroll_x = -left
        else if (right > -App.server_grid_scroll_x + visible)
            App.server_grid_scroll_x = -Math.max(0, Math.min(left, right - visible))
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
            if (!item)
                return
            // The focus targets are zero wide: reveal their whole cell.
            const cell = item.parent
            if (page.is_inside(item, rows_view.contentItem))
                rows_view.reveal(cell)
            else if (page.is_inside(item, grid_header))
                page.reveal_header(cell)
        }
    }
}
