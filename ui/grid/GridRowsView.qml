import QtQuick
import QtQuick.Controls
import Norva

// The scrolling body of a grid whose rows are window models: a ListView in
// which only the rows in sight (and a small cache) exist, so a list of 10,000
// rows builds in the time of one screen. The horizontal offset belongs to the
// window (0 or negative); the view shows it and reports the user's scrolling
// through `scroll_x_requested`, and it never lets the offset stay past the
// table's right end. The arrow keys of the table (see TableKeys) walk the rows in index
// order, also into rows that are out of sight: the focused row and its neighbours are
// brought in.
ListView {
    id: view

    // The window's offset (0 or negative) and the width of the rows.
    // What the rows are, naming the scroll bars to assistive technology ("Servers").
    property string scrolled_name: "Rows"
    // The control that takes the focus when the last row goes with it (see RecordFocus).
    property Item focus_when_empty: null
    property real scroll_x: 0
    property real table_width: 0
    // The height of every row; the rows read it through the view they belong to.
    property real row_height: 0

    signal scroll_x_requested(real x)

    clip: true
    // How far the rows scroll: a table wider than the rows in sight scrolls on
    // by the width the vertical scroll bar covers, so that at its right end the
    // actions stand at their place after the last column instead of pinned over
    // its right end (its copy icon).
    readonly property real scroll_width: table_width > sight_width ? table_width + width - sight_width : table_width
    // The viewport is never smaller than the visible area; an empty list
    // leaves nothing to scroll sideways.
    contentWidth: count > 0 ? Math.max(width, scroll_width) : width
    flickableDirection: Flickable.AutoFlickIfNeeded
    boundsBehavior: Flickable.StopAtBounds
    pixelAligned: true
    spacing: 0
    // Only the rows in sight exist: a keystroke in the search changes every row
    // that exists, and rows kept beyond the edges were re-bound, laid out and
    // hidden or shown again with the others in the frame the user waits for,
    // for nothing on screen. A row scrolled into sight takes a row that left
    // (the views reuse their rows), and the next row of the arrow keys is made sure of by
    // reveal().
    cacheBuffer: 0

    // Flickable's contentX is positive where the window keeps 0 or less.
    Binding {
        target: view
        property: "contentX"
        value: -view.scroll_x
    }
    onContentXChanged: {
        if (Math.abs(-contentX - scroll_x) > 1e-6)
            scroll_x_requested(-contentX)
    }

    // Judged on the table's width, not on the rows, which a refresh may
    // change for a moment.
    function keep_in_bounds() {
        const most = Math.max(0, scroll_width - width)
        if (-scroll_x > most)
            scroll_x_requested(-most)
    }
    onScroll_widthChanged: keep_in_bounds()
    onWidthChanged: keep_in_bounds()

    // The width of the rows in sight: the vertical scroll bar, while shown, covers
    // their right end, where the actions column is pinned.
    readonly property real sight_width: Math.max(0, width - (vertical_bar.visible && vertical_bar.policy === ScrollBar.AlwaysOn ? vertical_bar.width : 0))

    ScrollBar.vertical: ScrollBar {
        id: vertical_bar
        objectName: "vertical_scroll_bar"
        Accessible.name: view.scrolled_name + ", vertical scroll"
        policy: view.contentHeight > view.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
    }
    ScrollBar.horizontal: ScrollBar {
        objectName: "horizontal_scroll_bar"
        Accessible.name: view.scrolled_name + ", horizontal scroll"
        policy: view.contentWidth > view.width ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
    }

    // The rows in sight, told to the model: an update over thousands of rows
    // keeps them in place, so that they keep their delegates, and a row that
    // comes where one of them leaves (a keystroke in the search) is shown in the
    // leaving row's delegate, which only takes new texts: no row is set aside,
    // shown again or restacked. The row holding the focus keeps its own record,
    // so that a key goes on acting on the record the user chose.
    function report_rows_in_sight() {
        const rows = model as RowListModel
        if (rows && row_height > 0)
            rows.set_rows_in_sight(Math.floor(contentY / row_height),
                                   Math.ceil((contentY + height) / row_height),
                                   true, DelegateOrder.focused_row(view))
    }
    readonly property Item focus_item: Window.activeFocusItem
    onFocus_itemChanged: report_rows_in_sight()
    onContentYChanged: report_rows_in_sight()
    onHeightChanged: report_rows_in_sight()
    onRow_heightChanged: report_rows_in_sight()
    onModelChanged: report_rows_in_sight()

    // A sort, a save, a hide or a filter changes which record each row shows: the
    // focus goes with its record (or, when that leaves, to its neighbour).
    RecordFocus {
        view: view
        when_empty: view.focus_when_empty
    }

    // A row calls this when it is complete, so that the keys and assistive technology
    // keep going down the list after the view has been scrolled up; a view that
    // reuses its rows sets them aside and shows them again through the other two.
    function keep_in_index_order(row) {
        DelegateOrder.keep_in_index_order(row)
    }

    function set_aside(row) {
        DelegateOrder.set_aside(row)
    }

    function show_again(row) {
        DelegateOrder.show_again(row)
    }

    // Brings the row (and, sideways, the item) holding the keyboard focus
    // into sight, with its neighbours: rows in the cache are built later, and
    // the keys must find the next one now.
    function reveal(item) {
        let row = item
        while (row && row.parent !== contentItem)
            row = row.parent
        if (!row || row.index === undefined)
            return
        positionViewAtIndex(Math.max(0, row.index - 1), ListView.Contain)
        positionViewAtIndex(Math.min(count - 1, row.index + 1), ListView.Contain)
        positionViewAtIndex(row.index, ListView.Contain)
        const left = item.mapToItem(contentItem, 0, 0).x
        const right = left + item.width
        // A cell must come out from under the actions pinned at the right edge.
        const shown = sight_width - (in_actions(item) || table_width <= sight_width ? 0 : 116)
        if (left < contentX)
            scroll_x_requested(-left)
        else if (right > contentX + shown)
            scroll_x_requested(-Math.max(0, Math.min(left, right - shown)))
    }

    function in_actions(item) {
        for (let p = item; p; p = p.parent)
            if ((p as GridRowActions) !== null)
                return true
        return false
    }

    function holds(item) {
        for (let p = item; p; p = p.parent)
            if (p === contentItem)
                return true
        return false
    }

    Connections {
        target: view.Window.window
        function onActiveFocusItemChanged() {
            const item = view.Window.activeFocusItem
            // The cells' focus targets are zero wide: reveal their whole cell.
            if (item && view.holds(item))
                view.reveal(item.parent)
        }
    }
}
