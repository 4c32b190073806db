import QtQuick
import QtQuick.Controls

// A one-line field whose text is a window text: it shows `value` and reports
// every other change of its text through `edited`, so the user writes it back
// and a handler that empties the window text empties the field. Typing and a
// value set through assistive technology both count; the latter replaces the
// text without a textEdited.
TextField {
    property string value: ""
    signal edited(string text)

    text: value
    onTextChanged: if (text !== value) edited(text)
}
