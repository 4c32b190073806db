import QtQuick
import Norva

// The 116 px actions slot of a grid row: Edit and Hide for a listed record,
// Restore in the hidden list. The buttons not shown are not made. Each sits
// at a fixed place, centred vertically whatever the row height, and is named
// with the row's record; the row connects the slot's requests.
//
// The slot stands at its place after the value cells while that is in sight;
// when the columns are wider than the grid it is pinned at the right edge of
// what is in sight, over the cells there, as a spreadsheet freezes a column,
// so a record can always be edited, hidden or restored without scrolling.
Rectangle {
    id: actions

    // The slot's place after the value cells, and the right edge of the row's
    // part in sight (both in the row's coordinates).
    property real natural_x: 0
    property real sight_right: Infinity
    readonly property bool pinned: sight_right - width < natural_x

    // The hidden list is shown: Restore instead of Edit and Hide.
    property bool hidden_list: false
    // The height of the row that shows the slot.
    property real row_height: 0
    // The name of the row's record.
    property string record_name: ""

    // Edit the row's record in the page's editor.
    signal edit_clicked()
    // Hide the row's record; the window asks for confirmation first.
    signal hide_clicked()
    // Restore the row's hidden record at once, without a question.
    signal restore_clicked()

    x: pinned ? Math.max(0, sight_right - width) : natural_x
    // The last cell of its row, under the ACTIONS header.
    Accessible.role: Accessible.Cell
    Accessible.name: "Actions"
    width: 116
    height: row_height
    color: AppTheme.surface_color

    // The edge of the frozen column, over the cells it covers.
    Rectangle {
        objectName: "pinned_edge"
        visible: actions.pinned
        width: 1
        height: actions.row_height
        color: AppTheme.border_color
        Accessible.ignored: true
    }

    // A loaded button names the row's record and sits in the row's height;
    // its click is the slot's request. (A button's own bindings could not
    // reach the slot from inside its component.)
    function show_action(loaded, request) {
        const action = loaded as GridRowAction
        action.row_height = Qt.binding(() => actions.row_height)
        action.record_name = Qt.binding(() => actions.record_name)
        action.clicked.connect(request)
    }

    Loader {
        objectName: "edit_action"
        active: !actions.hidden_list
        sourceComponent: GridRowAction {
            text: "Edit"
            x: 5
            width: 44
        }
        onLoaded: actions.show_action(item, actions.edit_clicked)
    }
    Loader {
        objectName: "hide_action"
        active: !actions.hidden_list
        sourceComponent: GridRowAction {
            text: "Hide"
            x: 53
            width: 58
        }
        onLoaded: actions.show_action(item, actions.hide_clicked)
    }
    Loader {
        objectName: "restore_action"
        active: actions.hidden_list
        sourceComponent: GridRowAction {
            text: "Restore"
            x: 9
            width: 98
        }
        onLoaded: actions.show_action(item, actions.restore_clicked)
    }
}
