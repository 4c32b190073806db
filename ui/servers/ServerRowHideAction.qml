import QtQuick
import Norva

// Hide the row's server; the window asks for confirmation first.
// Its place in the row's 116 px actions slot is fixed; it stays centred
// vertically whatever the row height. The row connects its click.
GridRowAction {
    text: "Hide"
    x: 53
    width: 58
}
