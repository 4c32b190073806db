import QtQuick
import Norva

// One value cell of the Servers or Sites grid, on a single line. A click, Space
// or the accessibility press copies the value; a double click (after copying
// for each of its clicks) or Return asks to edit it. A value too wide for the
// cell is elided and, while tooltips are allowed, shows in full in a tooltip
// after the pointer rests on it.
//
// The cell only reports: the row passes copy_requested on to the window's
// copy_text and edit_requested to the grid's open-cell-editor callback. An
// edit comes back through the row's model.
//
// The cell is its own mouse area, under its drawing: each frame with something
// changed hands the resting pointer's hover down every row of the grid, item
// by item, and a mouse area of its own inside each cell was one more item of
// every cell to walk.
MouseArea {
    id: grid_cell

    property string text: ""
    property string label: ""
    // Record ids are 64-bit: a QML number holds them exactly.
    property double record_id: 0
    property int column: 0
    property real font_size: AppTheme.base_size - 2
    property bool tooltip_enabled: true
    // False while the cell is out of sight: its value is not drawn (nor laid out, which a
    // keystroke in a search would do for every cell of every row), though the cell is still
    // named with it and acts on it.
    property bool shows_value: true
    // False where the record takes no edit (a hidden site): the cell only copies, and says
    // what would make it editable.
    property bool editable: true
    property string not_editable_reason: ""

    signal copy_requested(string text, string label)
    signal edit_requested(double record_id, int column, string text)

    // Reads the values at the moment of the request: the row keeps them current.
    function copy() {
        copy_requested(grid_cell.text, grid_cell.label)
    }

    function request_edit() {
        if (grid_cell.editable)
            edit_requested(grid_cell.record_id, grid_cell.column, grid_cell.text)
    }

    readonly property bool hovered: containsMouse
    readonly property bool focused: focus_target.activeFocus
    // What the whole value needs on one line: a text's implicit size ignores the width it is
    // given and its eliding, so the value text measures itself (a second, hidden text would lay
    // out and draw every value twice).
    readonly property real natural_width: value_text.implicitWidth
    readonly property real natural_height: value_text.implicitHeight
    readonly property bool tooltip_possible: tooltip_enabled && natural_width > width - 38

    // The cell's background and focus frame.
    property alias color: background.color
    property alias border: background.border

    implicitHeight: natural_height
    hoverEnabled: true
    acceptedButtons: Qt.LeftButton
    // Set by the second press of a double click; its release copies once
    // more and then asks for the editor.
    property bool double_pending: false
    onClicked: copy()
    onDoubleClicked: double_pending = true
    onReleased: {
        if (!double_pending)
            return
        double_pending = false
        copy()
        // The request may rebuild the row; nothing may follow it.
        request_edit()
    }
    onCanceled: double_pending = false

    // A cell of its table: assistive technology names it with its row's record too.
    Accessible.role: Accessible.Cell
    Accessible.name: label + ": " + (text === "" ? "empty" : text)
    Accessible.description: grid_cell.editable ? "Press Space to copy. Press Enter to edit."
                                               : "Press Space to copy. " + grid_cell.not_editable_reason
    Accessible.focusable: true
    Accessible.onPressAction: copy()

    Rectangle {
        id: background
        width: grid_cell.width
        height: grid_cell.height
        color: grid_cell.hovered ? AppTheme.accent_muted_color : "transparent"
        border.width: grid_cell.focused ? 2 : 0
        border.color: AppTheme.focus_color
        Accessible.ignored: true
    }

    Rectangle {
        objectName: "separator"
        x: grid_cell.width - 1
        width: 1
        height: grid_cell.height
        color: AppTheme.grid_line
        Accessible.ignored: true
    }

    Text {
        id: value_text
        objectName: "value"
        x: 10
        width: Math.max(0, grid_cell.width - 38)
        height: grid_cell.height
        text: grid_cell.shows_value ? grid_cell.text : ""
        textFormat: Text.PlainText
        font.pixelSize: grid_cell.font_size
        // A value is laid out anew for every row a search brings into sight: the font's
        // cosmetic shaping (kerning, ligatures) is left out, and kept where a script needs it.
        font.preferShaping: false
        color: AppTheme.text_color
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
        Accessible.role: Accessible.StaticText
        Accessible.name: grid_cell.text
    }

    Text {
        objectName: "copy_glyph"
        x: grid_cell.width - 28
        width: 18
        height: grid_cell.height
        text: "⧉"
        textFormat: Text.PlainText
        font.pixelSize: AppTheme.base_size + 2
        color: AppTheme.grid_accent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // The keyboard focus target: a zero-width strip, reached by the table's keys only.
    Item {
        id: focus_target
        objectName: "focus_target"
        x: grid_cell.width / 2
        width: 0
        height: grid_cell.height
        activeFocusOnTab: true
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Space) {
                event.accepted = true
                grid_cell.copy()
            } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                event.accepted = true
                grid_cell.request_edit()
            }
        }
    }

    // The tooltip host is made while the pointer is on a cell whose value does not fit: made
    // for every such cell in sight, a keystroke in the search made and dropped hosts (a timer,
    // a drop area, a popup facility each) for every value that came or went too wide. Made
    // under the resting pointer, the host starts its wait at once, so the tooltip opens as it
    // would have.
    Loader {
        id: tooltip_host
        objectName: "tooltip_host"
        active: grid_cell.tooltip_possible && grid_cell.hovered
        width: grid_cell.width
        height: grid_cell.height
        sourceComponent: GridCellPopupHost {}
        // The host follows the pointer on the cell's own mouse area and shows the cell's value.
        onLoaded: {
            const host = item as GridCellPopupHost
            host.text = Qt.binding(() => grid_cell.text)
            host.font_size = Qt.binding(() => grid_cell.font_size)
            host.natural_width = Qt.binding(() => grid_cell.natural_width)
            host.source = grid_cell
        }
    }
}
