import QtQuick
import Norva

// The clickable content of a DataTable's hosting column: the servers of the
// row's record, highlighted under the pointer; a click or the accessibility
// press reports the row and column. The keyboard focus is its cell's, where Space and
// Return do the same.
Rectangle {
    id: link

    property string cell_text: ""
    property real cell_width: 0
    property real row_height: 0
    property string first_cell: ""

    signal activated()

    objectName: "hosting_servers_cell"
    width: cell_width
    height: row_height
    color: touch.containsMouse ? AppTheme.accent_muted_color : "transparent"

    Accessible.role: Accessible.Button
    Accessible.name: "View hosting servers for " + first_cell
    Accessible.onPressAction: link.activated()

    ElidedText {
        pointer_inside: touch.containsMouse
        x: 8
        width: Math.max(0, link.cell_width - 16)
        height: link.row_height
        text: link.cell_text
        textFormat: Text.PlainText
        font.pixelSize: AppTheme.base_size
        font.weight: 600
        color: AppTheme.text_color
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        visible: width > 0
        Accessible.role: Accessible.StaticText
        Accessible.name: link.cell_text
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: link.activated()
    }
}
