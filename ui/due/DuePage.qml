import QtQuick
import QtQuick.Controls
import Norva

// The Due page: everything that falls due across the workspace, nearest
// first, each row with its date, what is due, how far off it is and the
// record it belongs to; the entries never verified come after the dated
// rows, under a band of their own, so that an import's new entries never
// push a real date out of sight. A row opens that record where it lives. It
// keeps no state: the rows and counts are properties of the Due area.
//
// Its parent is the window's page host, which covers the whole window; the
// page places itself at (184, 80), 24 px from the window's right and bottom
// edges.
Item {
    id: page
    objectName: "due_page_root"

    readonly property real window_width: parent ? parent.width : 0
    readonly property real window_height: parent ? parent.height : 0

    x: 184
    y: 80
    width: window_width - 208
    height: window_height - 104

    PageTitle {
        objectName: "due_title"
        text: "Due"
    }

    readonly property int dated_row_count: Due.due_row_count - Due.unverified_row_count

    HintText {
        id: summary
        objectName: "due_summary"
        y: 44
        width: page.width
        text: Due.due_row_count === 0
              ? "Nothing falls due: no domain registration ends within 90 days, no verification is due and no open work is due within 14 days"
              : page.dated_row_count + (page.dated_row_count === 1 ? " dated row" : " dated rows") + " · "
                + Due.overdue_count + " overdue"
                + (Due.unverified_row_count === 0 ? ""
                   : " · then " + Due.unverified_row_count
                     + (Due.unverified_row_count === 1 ? " entry" : " entries") + " never verified")
                + " · domain registrations within 90 days, verifications due, open work within 14 days"
    }

    Rectangle {
        id: due_panel
        objectName: "due_table_panel"
        // Below the summary however many lines it wraps to at a large text size.
        y: Math.max(78, summary.y + summary.height + 12)
        width: page.width
        height: page.height - y
        color: AppTheme.surface_color
        border.width: 1
        border.color: AppTheme.border_color
        Accessible.role: Accessible.Table
        Accessible.name: "Due"

        // One Tab stop for the table, the arrow keys inside it.
        TableKeys {
            table: due_panel
            view: list
            header: due_header
        }

        // The columns' captions, for assistive technology only: the rows' texts show what
        // they are.
        Item {
            id: due_header
            objectName: "due_header"
            Accessible.role: Accessible.Row
            Accessible.name: "Column headers"
            Repeater {
                model: ["Date", "Due", "What", "Record"]
                Item {
                    required property string modelData
                    Accessible.role: Accessible.ColumnHeader
                    Accessible.name: modelData
                }
            }
        }

        ListView {
            id: list
            objectName: "due_list"
            x: 1
            y: 1
            width: parent.width - 2
            height: parent.height - 2
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                policy: ScrollBar.AsNeeded
                Accessible.name: "Due items, vertical scroll"
            }
            model: Due.due_rows

            delegate: Item {
                id: row

                required property int index
                required property string date
                required property string what
                required property string name
                required property string days_text
                required property bool overdue
                required property bool opens_unverified
                required property int record_kind
                required property double record_id

                // The page's ids are out of a delegate's reach: its sizes and colours
                // are its own.
                readonly property real row_height: Math.max(AppTheme.base_size + 24, 42)
                // The band over the first entry never verified.
                readonly property real band_height: row.opens_unverified ? AppTheme.base_size + 20 : 0
                // The date, days and reason columns widen with the text size, so
                // "overdue by 10 days" still fits at the largest step; the name
                // takes what is left.
                readonly property real column_scale: AppTheme.base_size / 13
                readonly property color late: AppTheme.dark ? "#ffb4ac" : "#a33a32"

                width: ListView.view ? ListView.view.width : 0
                height: band_height + row_height
                objectName: "due_row_" + row.index

                Accessible.role: Accessible.Row
                Accessible.name: row.date + ", " + row.what + ", " + row.name + ", " + row.days_text
                // The band is drawn for the eye; a screen reader hears where the group begins
                // with the row itself.
                Accessible.description: row.opens_unverified
                                        ? "First of " + Due.unverified_row_count + " never verified" : ""
                // What its cells are named with.
                readonly property string record_name: row.name

                Rectangle {
                    objectName: "due_unverified_band"
                    visible: row.opens_unverified
                    width: row.width
                    height: row.band_height
                    color: AppTheme.surface_color
                    Rectangle {
                        width: parent.width
                        height: 1
                        color: AppTheme.border_color
                    }
                    SectionLabel {
                        x: 14
                        width: parent.width - 28
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Never verified · " + Due.unverified_row_count
                              + (Due.unverified_row_count === 1 ? " entry" : " entries")
                              + ", each to be confirmed once"
                        elide: Text.ElideRight
                        Accessible.ignored: true
                    }
                }

                Rectangle {
                    y: row.band_height
                    width: row.width
                    height: row.row_height
                    color: row.index % 2 === 1 ? AppTheme.subtle_background : "transparent"
                }

                // A stop of the table's keys, framed while it has the focus.
                component Cell: ElidedText {
                    id: cell
                    property string caption: ""
                    // Where the row's line starts: below the band over the first entry never
                    // verified.
                    property real line_top: 0
                    y: parent ? line_top + (parent.height - line_top - height) / 2 : 0
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: AppTheme.base_size
                    color: AppTheme.text_color
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Cell
                    Accessible.name: cell.caption + ": " + cell.text
                    TableCellFocusFrame {
                        x: -4
                        y: -4
                        width: cell.width + 8
                        height: cell.height + 8
                        shown: cell.activeFocus
                    }
                }

                Cell {
                    objectName: "due_date"
                    caption: "Date"
                    line_top: row.band_height
                    x: 14
                    width: 110 * row.column_scale
                    text: row.date
                }
                Cell {
                    objectName: "due_days"
                    caption: "Due"
                    line_top: row.band_height
                    x: 22 + 110 * row.column_scale
                    width: 150 * row.column_scale
                    text: row.days_text
                    font.weight: row.overdue ? 700 : 400
                    color: row.overdue ? row.late : AppTheme.text_color
                }
                Cell {
                    objectName: "due_what"
                    caption: "What"
                    line_top: row.band_height
                    x: 30 + 260 * row.column_scale
                    width: 190 * row.column_scale
                    text: row.what
                    color: AppTheme.secondary_text_color
                }
                Cell {
                    objectName: "due_name"
                    caption: "Record"
                    line_top: row.band_height
                    x: 38 + 450 * row.column_scale
                    width: Math.max(80, row.width - x - 100)
                    text: row.name
                }
                AppButton {
                    objectName: "due_open_button"
                    x: row.width - 90
                    y: row.band_height + (row.row_height - height) / 2
                    width: 76
                    height: 28
                    text: "Open"
                    Accessible.name: "Open " + row.name
                    onClicked: Due.open_due_record(row.record_kind, row.record_id)
                }
            }
        }
    }
}
