import QtQuick

// The focusable, drawn face of a Connections map card. A type of its own so that the window's
// accessibility treats it as one of its pressable controls: it reports focus, presses first,
// reports whether it is the selected card (`current`) and tells when that changes, and does
// nothing for assistive technology while a modal dialog is open over the map.
Rectangle {
    property bool current: false
}
