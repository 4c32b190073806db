pragma Singleton
import QtQuick

// The waits of the window's own interactions, in milliseconds, in one place so
// that tests can shorten them instead of waiting them out.
QtObject {
    // How long the pointer rests on an element before its tooltip opens.
    property int tooltip: 500
}
