import QtQuick
import Norva

// The cell of custom value `index` of a servers grid row: column 7 + index,
// labelled with that custom column's name. Its row hands it the text, the
// label, the place and the size, and connects its requests.
GridCell {
    required property int index

    column: index + 7
}
