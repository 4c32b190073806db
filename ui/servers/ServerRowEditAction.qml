import QtQuick
import Norva

// Edit the row's server in the server editor.
// Its place in the row's 116 px actions slot is fixed; it stays centred
// vertically whatever the row height. The row connects its click.
AppButton {
    // The height of the row that shows it.
    required property real row_height

    text: "Edit"
    x: 5
    y: (row_height - 28) / 2
    width: 44
    height: 28
}
