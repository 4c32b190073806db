import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Norva

// The program's check box: the toolkit's box with its label beside it, drawn
// in the theme's colours. A click, Space and the accessibility default action
// flip `checked` and then report `toggled`; a disabled box does nothing.
//
// To link it to a window property, bind `checked` to the property and write
// the new state back in onToggled. The toolkit flips `checked` from C++, which
// leaves the binding in place, so a later change of the property (a failed
// save putting the old value back, a reset) shows in the box again.
CheckBox {
    id: box

    // The box, the gap and the label: what the check box needs at the least
    // and what it can use at the most.
    readonly property real minimum_width: 18 + spacing + Math.min(metrics.advanceWidth, 40)
    readonly property real maximum_width: 18 + spacing + metrics.advanceWidth + 4

    function activate() {
        if (!enabled)
            return
        toggle()
        toggled()
    }

    font.pixelSize: AppTheme.base_size
    padding: 0
    spacing: 8
    implicitWidth: maximum_width
    Layout.minimumWidth: minimum_width
    Layout.maximumWidth: maximum_width

    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: activate()
    Accessible.onToggleAction: activate()

    TextMetrics {
        id: metrics
        font: box.font
        text: box.text
    }

    HoverHandler {
        cursorShape: box.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    indicator: Rectangle {
        objectName: "box"
        x: box.leftPadding
        y: (box.height - height) / 2
        width: 18
        height: 18
        radius: 3
        color: box.checked ? AppTheme.accent_color : AppTheme.surface_color
        border.width: box.visualFocus ? 2 : 1
        border.color: box.visualFocus ? AppTheme.focus_color : AppTheme.border_color

        Text {
            objectName: "check_mark"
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
        objectName: "label"
        leftPadding: 18 + box.spacing
        text: box.text
        textFormat: Text.PlainText
        font: box.font
        color: box.enabled ? AppTheme.text_color : AppTheme.muted_text
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        Accessible.ignored: true
    }
}
