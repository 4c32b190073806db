import QtQuick
import Norva

// Hide the row's server; the window asks for confirmation first.
// Its place in the row's 116 px actions slot is fixed; it stays centred
// vertically whatever the row height. The row connects its click.
AppButton {
    // The height of the row that shows it.
    required property real row_height

    text: "Hide"
    x: 53
    y: (row_height - 28) / 2
    width: 58
    height: 28
}
