import QtQuick
import Norva

// One server choice under "LINKED SERVERS": its label while the server is
// linked to the open entry, nothing (and no height) otherwise.
Item {
    id: server_row

    required property string label
    required property bool selected

    height: selected ? line.implicitHeight : 0

    BodyText {
        id: line
        objectName: "linked_server"
        visible: server_row.selected
        width: server_row.width
        text: server_row.label
        textFormat: Text.PlainText
        color: AppTheme.text_color
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Accessible.ignored: !server_row.selected
    }
}
