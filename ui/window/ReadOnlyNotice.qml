import QtQuick
import Norva

// Tells the user, from the moment the workspace opens, that its file can only
// be read: nothing they change will be saved. It stays while that file is in
// use, where the status line's word would be replaced by the next outcome.
// Its colours are fixed: it sits on the header band, which is dark in every
// theme.
Rectangle {
    id: notice

    readonly property string text: "READ-ONLY: changes cannot be saved"

    // As wide as its text, up to the room left of the page caption at the window's
    // smallest width.
    width: Math.min(label.implicitWidth + 20, 380)
    height: 26
    radius: 4
    color: "#f4cf8e"

    Text {
        id: label
        objectName: "label"
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        text: notice.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: "#3d2a0c"
        font.weight: 700
        font.pixelSize: AppTheme.base_size - 1
    }

    Accessible.role: Accessible.StaticText
    Accessible.name: notice.text
}
