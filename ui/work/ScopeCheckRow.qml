import QtQuick
import Norva

// One choosable row of a scope list: a mark ("✓ " or "□ ") and the label,
// tinted while chosen or under the pointer. A click, Space or Return while
// focused and the accessibility press all report `toggled`; the row never
// changes `checked` itself, the area's choice list decides what shows next.
Rectangle {
    id: row

    property string text: ""
    property bool checked: false
    property real font_size: AppTheme.base_size - 1

    signal toggled()

    radius: 4
    color: checked || touch.containsMouse ? AppTheme.selected_background : "transparent"
    border.width: row.activeFocus ? 2 : 0
    border.color: AppTheme.focus_color
    activeFocusOnTab: true

    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: row.toggled()
    Accessible.onToggleAction: row.toggled()

    Keys.onPressed: event => {
        if (event.text === " " || event.text === "\r" || event.text === "\n") {
            event.accepted = true
            row.toggled()
        }
    }

    Text {
        objectName: "scope_row_label"
        x: 8
        width: row.width - 16
        height: row.height
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        text: (row.checked ? "✓ " : "□ ") + row.text
        textFormat: Text.PlainText
        font.pixelSize: row.font_size
        color: AppTheme.text_color
        Accessible.ignored: true
    }

    MouseArea {
        id: touch
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.toggled()
    }
}
