import QtQuick
import QtQuick.Layouts
import Norva

// One server of the editor's picker: a framed check box with the server's
// label. Switching it chooses or leaves that server in the Inventory area's
// picker and nothing else; the save applies the choice.
Rectangle {
    id: row

    required property string label
    required property bool selected
    // The row's server; `id` cannot be a property's name.
    required property var model

    Layout.fillWidth: true
    Layout.preferredHeight: 56
    Layout.minimumHeight: 56
    Layout.maximumHeight: 56
    radius: 5
    border.width: 1
    color: selected ? AppTheme.pick("#dceee8", "#cbdff9", "#e9d5b1", "#dceee8", "#314a60")
                    : AppTheme.pick("#fbfcf9", "#f4f8ff", "#fff8ec", "#fbfcf9", "#1e2833")
    border.color: selected ? (AppTheme.dark ? "#8bdcc7" : "#16715e")
                           : AppTheme.pick("#aebfb1", "#aebfb1", "#aebfb1", "#52645b", "#65798e")
    Accessible.ignored: true

    AppCheckBox {
        objectName: "server_check"
        x: 10
        y: 4
        width: row.width - 20
        height: 48
        text: row.label
        checked: row.selected
        onToggled: Inventory.choose_host(row.model.id, checked)
    }
}
