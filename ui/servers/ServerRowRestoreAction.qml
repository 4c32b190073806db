import QtQuick
import Norva

// Restore the row's hidden server at once, without a question.
// Its place in the row's 116 px actions slot is fixed; it stays centred
// vertically whatever the row height.
AppButton {
    // The row that shows it; a click after the row has gone does nothing.
    // The owner's type cannot be named here: it contains this component, and Qt 6.4
    // refuses cyclic type references, so its members are looked up at run time.
    property Item row: null

    text: "Restore"
    x: 9
    y: ((row ? row.row_height : 0) - 28) / 2 // qmllint disable type
    width: 98
    height: 28
    onClicked: {
        if (row)
            row.restore_clicked() // qmllint disable type
    }
}
