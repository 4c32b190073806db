import QtQuick
import Norva

// Stands in the server picker while no server can be offered: 64 px high.
Item {
    implicitHeight: 64

    Text {
        objectName: "no_servers_text"
        anchors.fill: parent
        text: "No servers yet. Add a server in the Servers tab, then return to link it here."
        textFormat: Text.PlainText
        font.pixelSize: AppTheme.default_text_size
        color: AppTheme.secondary_text_color
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
