import QtQuick
import QtQuick.Controls
import Norva

// A one-line entry field of the Settings page whose text is a window text:
// it shows `value` and reports each edit through `edited`, so a handler that
// empties the window text empties the field. A value set through assistive
// technology changes the text without a textEdited, and is reported too.
TextField {
    id: field

    property string value: ""
    signal edited(string text)

    text: value
    height: 34
    leftPadding: 8
    rightPadding: 8
    topPadding: 0
    bottomPadding: 0
    verticalAlignment: TextInput.AlignVCenter
    font.pixelSize: AppTheme.base_size
    color: AppTheme.text_color
    placeholderTextColor: AppTheme.muted_text
    selectByMouse: true
    onTextChanged: if (text !== value) field.edited(text)
    Accessible.name: placeholderText

    background: Rectangle {
        color: AppTheme.dark ? "#16202a" : "#ffffff"
        radius: 4
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? AppTheme.focus_color : AppTheme.border_color
    }
}
