import QtQuick
import QtQuick.Controls
import Norva

// The tooltip bubble of a grid column header: the header's sort-state text in
// the light or dark tooltip colours of the window's colour scheme. It takes no
// input, stays open until the header closes it and has no accessible node.
Popup {
    id: popup
    objectName: "grid_header_popup"

    property string text: ""
    // Top-left corner relative to the header's tooltip area.
    property point position: Qt.point(0, 0)

    x: position.x
    y: position.y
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
        objectName: "bubble"
        implicitWidth: 0
        implicitHeight: 0
        radius: 4
        border.width: 1
        border.color: AppTheme.dark ? "#14ffffff" : "#73000000"
        color: AppTheme.dark ? "#2c2c2c" : "#f0f0f0"
        Accessible.ignored: true
    }

    contentItem: Text {
        objectName: "text"
        // The header's text may hold a custom column's name, which is any text.
        text: popup.text
        textFormat: Text.PlainText
        font.pixelSize: AppTheme.default_text_size
        linkColor: "#0000ff"
        color: AppTheme.dark ? "#ffffff" : "#e6000000"
        Accessible.ignored: true
    }
}
