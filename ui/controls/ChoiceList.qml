import QtQuick
import QtQuick.Controls
import Norva

// A drop-down whose current value is a window text. The row shown follows the
// value (none while the value is not among the rows, which the list then
// leaves alone), and a pick reports the picked label for the embedder to
// write back.
ComboBox {
    // The Basic style draws the entry under the pointer in the highlighted
    // text colour on the window's light colour, both white in the light
    // themes: keep that entry's text readable.
    palette.highlightedText: AppTheme.text_color
    id: choice

    property var rows: []
    property string value: ""

    signal picked(string label)

    model: rows
    // Depends on the rows too, so a new list of rows selects the value's row
    // again instead of the first one.
    currentIndex: rows ? rows.indexOf(value) : -1
    displayText: value
    onActivated: index => choice.picked(choice.textAt(index))
}
