import QtQuick
import QtQuick.Controls

// One default value of the import dialog: a plain single-line field whose
// placeholder is its only label. The dialog binds its text to a window
// property and writes every change of the text back to it: typing and a value
// set through assistive technology alike (the latter emits no textEdited).
TextField {
    Accessible.name: placeholderText
}
