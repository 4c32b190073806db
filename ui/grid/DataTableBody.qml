import QtQuick
import QtQuick.Controls
import Norva

// The scrolling body of a DataTable: a ListView of the rows, which reach the
// table's shared layout through the view they belong to, with scroll bars
// shown only while there is more to see, and `empty_text` at the top while
// there is no row.
ListView {
    id: body

    required property DataTableLayout table
    property string empty_text: ""
    // What the rows are, naming the scroll bars to assistive technology ("Services").
    property string scrolled_name: "Rows"
    // The control that takes the focus when the last row goes with it (see RecordFocus).
    property Item focus_when_empty: null

    clip: true
    reuseItems: true
    // Only the rows in sight and one row beyond each edge exist: a search keystroke
    // gives every row that exists another record, and rows kept further out were
    // bound, laid out and drawn into nodes again for nothing on screen. The row
    // beyond the top edge stays: with none there, rows that come back above the
    // rows in sight (a search widened while scrolled down) moved the view to the
    // top. A row scrolled into sight takes one that left, and the row beyond the
    // focused one is brought into sight by reveal(), so Down still reaches it.
    cacheBuffer: table.row_height
    flickableDirection: Flickable.AutoFlickIfNeeded
    boundsBehavior: Flickable.StopAtBounds
    pixelAligned: true
    ScrollBar.vertical: ScrollBar {
        policy: body.contentHeight > body.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        Accessible.name: body.scrolled_name + ", vertical scroll"
    }
    ScrollBar.horizontal: ScrollBar {
        policy: body.contentWidth > body.width ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        Accessible.name: body.scrolled_name + ", horizontal scroll"
    }

    // The rows in sight and in the cache, told to the model: an update over
    // thousands of rows keeps them in place, so that they keep their delegates,
    // and a row that comes where one of them leaves is shown in the leaving
    // row's delegate, since a row shows whatever its model entry holds.
    // The row holding the focus keeps its own record, so that a key goes on
    // acting on the record the user chose.
    function report_rows_in_sight() {
        const rows = model as RowListModel
        if (rows && table.row_height > 0)
            rows.set_rows_in_sight(Math.max(0, Math.floor((contentY - cacheBuffer) / table.row_height)),
                                   Math.ceil((contentY + height + cacheBuffer) / table.row_height),
                                   true, DelegateOrder.focused_row(body))
    }
    // The focused row and the rows on either side of it in sight, so that Up and
    // Down find the next row among the rows that exist.
    function reveal(item) {
        let row = item
        while (row && row.parent !== contentItem)
            row = row.parent
        const shown = row as DataTableRow
        if (!shown)
            return
        positionViewAtIndex(Math.max(0, shown.row_index - 1), ListView.Contain)
        positionViewAtIndex(Math.min(count - 1, shown.row_index + 1), ListView.Contain)
        positionViewAtIndex(shown.row_index, ListView.Contain)
    }
    readonly property Item focus_item: Window.activeFocusItem
    onFocus_itemChanged: {
        reveal(focus_item)
        report_rows_in_sight()
    }
    onContentYChanged: report_rows_in_sight()
    onHeightChanged: report_rows_in_sight()
    onCacheBufferChanged: report_rows_in_sight()
    onModelChanged: report_rows_in_sight()

    // A sort, a save, a hide or a filter changes which record each row shows: the
    // focus goes with its record (or, when that leaves, to its neighbour).
    RecordFocus {
        view: body
        when_empty: body.focus_when_empty
    }

    // Stands after the rows, so with no row it is at the top of the body.
    footer: Item {
        id: footer
        readonly property bool empty: ListView.view !== null && ListView.view.count === 0
        readonly property string empty_text: ListView.view ? (ListView.view as DataTableBody).empty_text : ""
        width: ListView.view ? ListView.view.contentWidth : 0
        height: empty ? 76 : 0
        Loader {
            objectName: "empty_state"
            // The loaded text takes the loader's width.
            width: footer.width
            active: footer.empty
            sourceComponent: DataTableEmptyState {}
            onLoaded: (item as DataTableEmptyState).text = Qt.binding(() => footer.empty_text)
        }
    }
}
