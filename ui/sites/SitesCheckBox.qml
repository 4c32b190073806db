import QtQuick
import QtQuick.Controls
import Norva

// The program's check box: the toolkit's standard box drawn in the theme's
// colours. Its `checked` follows `value` (normally a window property); a click
// flips `checked` first and then runs `toggled`, in which the embedder writes
// the new state back to where `value` comes from, so the binding stays.
CheckBox {
    id: box

    property bool value: false

    font.pixelSize: AppTheme.base_size
    padding: 0
    spacing: 8
    Accessible.name: text

    Binding {
        target: box
        property: "checked"
        value: box.value
    }

    indicator: Rectangle {
        x: box.leftPadding
        y: (box.height - height) / 2
        width: 18
        height: 18
        radius: 3
        color: box.checked ? AppTheme.accent_color : AppTheme.surface_color
        border.width: box.visualFocus ? 2 : 1
        border.color: box.visualFocus ? AppTheme.focus_color : AppTheme.border_color
        Text {
            anchors.centerIn: parent
            visible: box.checked
            text: "✓"
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.weight: 700
            color: AppTheme.dark ? "#132c26" : "#ffffff"
            Accessible.ignored: true
        }
    }
    contentItem: Text {
        leftPadding: 18 + box.spacing
        text: box.text
        textFormat: Text.PlainText
        font: box.font
        color: AppTheme.text_color
        verticalAlignment: Text.AlignVCenter
        Accessible.ignored: true
    }
}
