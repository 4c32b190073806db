import QtQuick
import QtQuick.Layouts
import Norva

// The editor's first row while the record still awaits confirmation.
Text {
    text: "Pending confirmation. Check the port, protocol and hosting server, then choose Confirm service."
    textFormat: Text.PlainText
    font.pixelSize: AppTheme.base_size
    color: AppTheme.dark ? Qt.rgba(244 / 255, 207 / 255, 142 / 255, 1) : Qt.rgba(118 / 255, 80 / 255, 29 / 255, 1)
    wrapMode: Text.WordWrap
    Layout.fillWidth: true
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
