import QtQuick
import Norva

// One value of a Projects or Operations row, under its column's caption. A value wider than its
// column ends in an ellipsis before the next column starts, shown whole in a tooltip;
// assistive technology reads it whole, after the caption. It is a stop of the table's keys
// (see TableKeys), framed while it has the focus.
ElidedText {
    id: cell

    property string caption: ""

    height: 56
    verticalAlignment: Text.AlignVCenter
    textFormat: Text.PlainText
    font.pixelSize: AppTheme.base_size
    color: AppTheme.text_color
    clip: true
    elide: Text.ElideRight
    activeFocusOnTab: true
    Accessible.role: Accessible.Cell
    Accessible.name: (caption === "" ? "" : caption + ": ") + (text === "" ? "empty" : text)

    TableCellFocusFrame {
        width: cell.width
        height: cell.height
        shown: cell.activeFocus
    }
}
