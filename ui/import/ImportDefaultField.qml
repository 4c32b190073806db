import QtQuick
import QtQuick.Controls

// One default value of the import dialog: a plain single-line field whose
// placeholder is its only label. The dialog binds its text to a window
// property and writes every keystroke back to it.
TextField {
    Accessible.name: placeholderText
}
