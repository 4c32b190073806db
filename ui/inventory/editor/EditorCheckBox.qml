import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Norva

// The editor's check box: its label beside an 18 px box in the theme's colours.
// It shows `value`, which its user binds to a window or page property, and a
// click, Space and both accessibility actions (press and toggle) report the
// flipped state through `toggled_to`; the user writes it back, and the change
// returns through `value`. A disabled box reacts to nothing.
CheckBox {
    id: box

    property bool value: false
    signal toggled_to(bool checked)

    // What the accessibility actions run: the toolkit's own answer to a toggle
    // would flip `checked` without `toggled`, so the box would tick on screen
    // and the user would never hear of it.
    function activate() {
        if (!enabled)
            return
        toggle()
        toggled()
    }

    font.pixelSize: AppTheme.default_text_size
    padding: 0
    spacing: 8
    Layout.fillWidth: true
    Layout.minimumHeight: 18
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: activate()
    Accessible.onToggleAction: activate()
    onToggled: box.toggled_to(box.checked)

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
        opacity: box.enabled ? 1 : 0.5
        color: box.checked ? AppTheme.accent_color : AppTheme.surface_color
        border.width: box.visualFocus ? 2 : 1
        border.color: box.visualFocus ? AppTheme.focus_color : AppTheme.border_color
        Text {
            anchors.centerIn: parent
            visible: box.checked
            text: "\u2713"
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
        opacity: box.enabled ? 1 : 0.6
        color: AppTheme.text_color
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        Accessible.ignored: true
    }
}
