import QtQuick
import Norva

// The keyboard focus frame of a table cell that takes the focus itself: drawn only while it
// has it, over the cell's content.
Rectangle {
    property bool shown: false

    visible: shown
    color: "transparent"
    border.width: 2
    border.color: AppTheme.focus_color
}
