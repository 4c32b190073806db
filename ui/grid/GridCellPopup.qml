import QtQuick
import QtQuick.Controls
import Norva

// The tooltip of a grid cell whose value is elided: a small frame (sized by an
// empty label) carrying a box, centred on it and never clipped to it, that
// shows the whole value: on one line up to 220 px, wrapped below that width
// beyond it (a long value is what the tooltip is for), growing downwards from
// the pointer. Box width, text and size follow the cell while the popup is
// open. It takes no input; only the value is accessible.
Popup {
    id: popup
    objectName: "grid_cell_popup"

    // The value of the cell it belongs to, its text size and the width the whole
    // value needs on one line.
    property string text: ""
    property real font_size: AppTheme.base_size - 2
    property real natural_width: 0

    readonly property real box_width: Math.min(natural_width + 20, 240)
    // The height of the value's lines, reported by the value's text.
    property real text_height: 0

    padding: 0
    leftPadding: 9
    rightPadding: 9
    topPadding: 6
    bottomPadding: 6
    modal: false
    focus: false
    closePolicy: Popup.NoAutoClose
    enter: null
    exit: null

    background: Rectangle {
        objectName: "frame"
        implicitWidth: 0
        implicitHeight: 0
        radius: 4
        border.width: 1
        border.color: AppTheme.dark ? "#14ffffff" : "#73000000"
        color: AppTheme.dark ? "#2c2c2c" : "#f0f0f0"
        clip: false
        Accessible.ignored: true

        Rectangle {
            objectName: "value_box"
            x: (popup.width - width) / 2
            y: (popup.height - 36) / 2
            width: popup.box_width
            height: Math.max(36, popup.text_height + 16)
            radius: 5
            color: AppTheme.surface_color
            border.width: 1
            border.color: AppTheme.border_color
            Accessible.ignored: true

            Text {
                objectName: "value_text"
                x: 10
                width: Math.max(0, parent.width - 20)
                height: parent.height
                text: popup.text
                textFormat: Text.PlainText
                font.pixelSize: popup.font_size
                color: AppTheme.text_color
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignVCenter
                // Addresses and tag lists have no spaces to break at.
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                // A value of thousands of characters stops at a dozen lines.
                maximumLineCount: 12
                elide: Text.ElideRight
                onImplicitHeightChanged: popup.text_height = implicitHeight
                Component.onCompleted: popup.text_height = implicitHeight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    // Only gives the popup its size: one empty line of the default style.
    contentItem: Text {
        objectName: "empty_label"
        text: ""
        textFormat: Text.StyledText
        color: AppTheme.dark ? "#ffffff" : "#e6000000"
        linkColor: "#0000ff"
        Accessible.ignored: true
    }
}
