import QtQuick
import Norva

// The cell of custom value `index` of a servers grid row: column 7 + index,
// slot 6 + index, labelled with that custom column's name. Its row hands it the
// strip, the text and the label as it is made.
GridStripCell {
    required property int index

    slot: index + 6
    column: index + 7
}
