import QtQuick
import QtQuick.Controls
import Norva

// A one-line text field of the Work area in the theme's colours. It shows
// `value` (an area property) and reports every other change of its text
// through `edited`, typing and a text set through assistive technology alike,
// so the property stays the one source of the value (a reload replaces it).
// A value put in from outside shows from its start, as a long line is read.
TextField {
    id: field

    property string value: ""
    property string accessible_label: placeholderText

    signal edited(string value)

    text: value
    onTextChanged: {
        if (text !== value)
            field.edited(text)
        else if (!activeFocus)
            cursorPosition = 0
    }

    font.pixelSize: AppTheme.base_size
    color: AppTheme.text_color
    placeholderTextColor: AppTheme.secondary_text_color
    selectByMouse: true
    leftPadding: 8
    rightPadding: 8
    topPadding: 0
    bottomPadding: 0
    verticalAlignment: TextInput.AlignVCenter
    background: Rectangle {
        radius: 5
        color: AppTheme.surface_color
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? AppTheme.focus_color : AppTheme.border_color
    }
    Accessible.name: accessible_label
}
