import QtQuick
import Norva

// One default value of the import dialog: a plain single-line field whose
// placeholder is its only label, bound to a window text through `value` and
// `edited`.
WindowTextField {
    Accessible.name: placeholderText
}
