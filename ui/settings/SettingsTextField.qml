import QtQuick
import Norva

// A one-line entry field of the Settings page, bound to a window text through
// `value` and `edited`.
WindowTextField {
    id: field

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
    Accessible.name: placeholderText

    background: Rectangle {
        color: AppTheme.dark ? "#16202a" : "#ffffff"
        radius: 4
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? AppTheme.focus_color : AppTheme.border_color
    }
}
