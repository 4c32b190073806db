import QtQuick
import Norva

// Hide the row's server; the window asks for confirmation first.
// Its place in the row's 116 px actions slot is fixed; it stays centred
// vertically whatever the row height.
AppButton {
    // The row that shows it; a click after the row has gone does nothing.
    // The owner's type cannot be named here: it contains this component, and Qt 6.4
    // refuses cyclic type references, so its members are looked up at run time.
    property Item row: null

    text: "Hide"
    x: 53
    y: ((row ? row.row_height : 0) - 28) / 2 // qmllint disable type
    width: 58
    height: 28
    onClicked: {
        if (row)
            row.hide_clicked() // qmllint disable type
    }
}
