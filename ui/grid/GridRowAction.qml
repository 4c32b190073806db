import QtQuick
import Norva

// A button of a grid row's 116 px actions slot: 28 px high, centred vertically
// whatever the row height, and named with the row's record, so a screen reader
// hears which record it acts on. The actions slot (GridRowActions) gives it
// both and connects its click.
AppButton {
    // The height of the row that shows it.
    property real row_height: 0
    // The name of the row's record.
    property string record_name: ""

    accessible_label: record_name === "" ? text : text + " " + record_name
    y: (row_height - 28) / 2
    height: 28
}
