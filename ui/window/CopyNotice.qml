import QtQuick
import Norva

// The small notice that confirms a copy to the clipboard, centred 20 px above
// the lower edge of the window; it keeps its size whatever the text.
Rectangle {
    id: notice

    property string text

    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - 54 : 0
    width: 112
    height: 34
    radius: 4
    color: AppTheme.header_background

    Text {
        objectName: "label"
        anchors.fill: parent
        text: notice.text
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: "#ffffff"
        font.weight: 600
        font.pixelSize: AppTheme.base_size - 2
        Accessible.role: Accessible.StaticText
        Accessible.name: notice.text
    }
}
