import QtQuick
import QtQuick.Controls
import Norva

// The tooltip of a grid cell whose value is elided: a small frame (sized by an
// empty label) carrying a box, centred on it and never clipped to it, that
// shows the whole value up to 220 px. Box width, text and size follow the cell
// while the popup is open. It takes no input; only the value is accessible.
Popup {
    id: popup
    objectName: "grid_cell_popup"

    // The GridCell this tooltip belongs to: its text, font_size and natural_width.
    // The owner's type cannot be named here: it contains this component, and Qt 6.4
    // refuses cyclic type references, so its members are looked up at run time.
    property Item cell: null

    readonly property real box_width: cell ? Math.min(cell.natural_width + 20, 240) : 20 // qmllint disable type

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

    background: Rectangle { // qmllint disable deferred-property-id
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
            id: box
            objectName: "value_box"
            x: (popup.width - width) / 2
            y: (popup.height - height) / 2
            width: popup.box_width
            height: 36
            radius: 5
            color: AppTheme.surface_color
            border.width: 1
            border.color: AppTheme.border_color
            Accessible.ignored: true

            Text {
                objectName: "value_text"
                x: 10
                width: Math.max(0, box.width - 20)
                height: 36
                text: popup.cell ? popup.cell.text : "" // qmllint disable type
                textFormat: Text.PlainText
                font.pixelSize: popup.cell ? popup.cell.font_size : AppTheme.base_size - 2 // qmllint disable type
                color: AppTheme.text_color
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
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
