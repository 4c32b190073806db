import QtQuick
import Norva

// Edit the row's server in the server editor.
// Its place in the row's 116 px actions slot is fixed; it stays centred
// vertically whatever the row height. The row connects its click.
GridRowAction {
    text: "Edit"
    x: 5
    width: 44
}
