import QtQuick
import QtQuick.Layouts

// An optional block of the record editor: created while `active` holds and
// destroyed when it stops, taking no place and no gap in the column meanwhile.
// What the block shows lives in window properties, so nothing is lost with it.
Loader {
    visible: active
    Layout.fillWidth: true
    Layout.preferredHeight: item ? implicitHeight : 0
}
