import QtQuick
import Norva

// Restore the row's hidden server at once, without a question.
// Its place in the row's 116 px actions slot is fixed; it stays centred
// vertically whatever the row height. The row connects its click.
GridRowAction {
    text: "Restore"
    x: 9
    width: 98
}
