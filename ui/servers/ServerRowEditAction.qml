import QtQuick
import Norva

// Edit the row's server in the server editor.
// Its place in the row's 116 px actions slot is fixed; it stays centred
// vertically whatever the row height. The row connects its click.
AppButton {
    // The height of the row that shows it.
    required property real row_height
    // The name of the row's record: a screen reader hears which record the button acts on.
    required property string record_name

    text: "Edit"
    accessible_label: record_name === "" ? text : text + " " + record_name
    x: 5
    y: (row_height - 28) / 2
    width: 44
    height: 28
}
