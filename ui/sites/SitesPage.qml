import QtQuick
import Norva

// The Sites page: the toolbar over the sites table. It keeps no state: the
// rows, counts, widths, sort key, scroll offset and search are properties of
// the Sites area, so leaving the page and coming back finds them as they were.
//
// Its parent is the window's page host, which covers the whole window; the
// page places itself at (184, 80), 24 px from the window's right and bottom
// edges, or 28 px left of the site editor while that is open.
Item {
    id: page
    objectName: "sites_page_root"

    readonly property real window_width: parent ? parent.width : 0
    readonly property real window_height: parent ? parent.height : 0
    readonly property real page_width: window_width - 184 - (Sites.show_site_editor ? 384 : 24)
    readonly property real row_height: Math.max(AppTheme.base_size + 24,
                                                App.table_density < 0.5 ? 34
                                                : App.table_density < 1.5 ? 42 : 50)

    x: 184
    y: 80
    width: page_width
    height: window_height - 104

    SitesToolbar {
        id: toolbar
        objectName: "toolbar"
        width: page.page_width
    }

    Rectangle {
        id: table_panel
        objectName: "sites_table_panel"
        y: toolbar.height + 14
        width: page.page_width
        height: page.height - y
        color: AppTheme.surface_color
        border.width: 1
        border.color: AppTheme.border_color
        Accessible.role: Accessible.Table
        Accessible.name: "Sites"

        // One Tab stop for the whole grid, the arrow keys inside it.
        TableKeys {
            table: table_panel
            view: rows_view
            header: grid_header
        }

        Item {
            id: header_strip
            objectName: "header_strip"
            x: 1
            y: 1
            width: page.page_width - 2
            height: 35
            clip: true

            SitesGridHeader {
                id: grid_header
                objectName: "grid_header"
                x: Sites.site_grid_scroll_x
                y: 0.5
                header_width: Sites.site_table_width
                sight_right: -Sites.site_grid_scroll_x + rows_view.sight_width
                widths: Sites.site_column_widths
                sort_key: Sites.site_sort
                font_size: AppTheme.base_size
                onSort_changed: key => Sites.sort_site_grid(key)
                onColumn_resized: (column, width) => Sites.resize_site_column(column, width)
            }
        }

        GridRowsView {
            id: rows_view
            objectName: "sites_grid_body"
            scrolled_name: "Sites table"
            x: 1
            y: 36
            width: page.page_width - 2
            height: page.height - 199
            row_height: page.row_height
            model: Sites.site_rows
            // The hidden list emptied while it stays shown (its rebuild failed): the way back to
            // the active list. A restore of the last one goes back there itself (below).
            focus_when_empty: Sites.show_hidden_sites ? toolbar.hidden_toggle : null
            scroll_x: Sites.site_grid_scroll_x
            table_width: Sites.site_table_width
            onScroll_x_requested: x => Sites.site_grid_scroll_x = x

            delegate: SiteGridRow {
                id: row
                required property var model
                required property int index

                site: model
                widths: Sites.site_column_widths
                font_size: AppTheme.base_size
                showing_hidden: Sites.show_hidden_sites
                show_cell_tooltips: App.show_cell_tooltips
                row_height: (ListView.view as GridRowsView).row_height
                table_width: Sites.site_table_width
                sight_right: -Sites.site_grid_scroll_x + (ListView.view as GridRowsView).sight_width

                onCopy_cell: (text, label) => Clipboard.copy_text(text, label)
                onEdit_cell: (site_id, column, text) => Sites.open_site_cell_editor(site_id, column, text)
                onEdit_clicked: Sites.edit_site(row.site.id)
                onHide_clicked: Sites.pending_hide_site_id = row.site.id
                onRestore_clicked: Sites.restore_site(row.site.id)

                Component.onCompleted: (row.ListView.view as GridRowsView).keep_in_index_order(row)
            }
        }

        Loader {
            objectName: "empty_state"
            active: Sites.listed_site_count === 0
            sourceComponent: SitesEmptyState {}
            onLoaded: (item as SitesEmptyState).page_width = Qt.binding(() => page.page_width)
        }
    }

    // The last hidden site restored, the grid is back on the active sites: the keyboard goes
    // to the restored site's row, where the user's next step with it is.
    Connections {
        target: Sites
        function onRestored_site_listed(id) {
            RecordRowFocus.focus_record(rows_view, id)
        }
    }

    // A focused header cell beyond the strip's edge scrolls into sight too.
    Connections {
        target: page.Window.window
        function onActiveFocusItemChanged() {
            const item = page.Window.activeFocusItem
            let inside = false
            for (let p = item; p; p = p.parent)
                if (p === grid_header)
                    inside = true
            if (!inside)
                return
            const cell = item.parent
            const left = cell.mapToItem(grid_header, 0, 0).x
            const right = left + cell.width
            if (left < -Sites.site_grid_scroll_x)
                Sites.site_grid_scroll_x = -left
            else if (right > -Sites.site_grid_scroll_x + header_strip.width)
                Sites.site_grid_scroll_x = -Math.max(0, Math.min(left, right - header_strip.width))
        }
    }

    // The outcomes of the page's own actions (an import, a cell saved or
    // refused, a site hidden) in the 24 px below the grid while the site
    // editor, which shows them itself, is closed.
    PageStatusLine {
        objectName: "status_line"
        y: page.height
        width: page.page_width
        height: 24
        shown: !Sites.show_site_editor
    }
}
