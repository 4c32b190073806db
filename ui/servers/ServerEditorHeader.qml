import QtQuick
import QtQuick.Layouts
import Norva

// The top row of the server editor's form: the title, which says whether a
// new server is being added, and the flat Close button, which only lowers
// `show_server_editor` (the form keeps its values for the next opening).
RowLayout {
    id: header

    spacing: 0
    // At least the title's height and 28 px; 36 px where the row has room.
    Layout.minimumHeight: Math.max(title.implicitHeight, 28)
    Layout.preferredHeight: Math.max(title.implicitHeight, 36)

    PanelTitle {
        id: title
        objectName: "title"
        text: Number(Servers.editing_server_id) !== 0 ? "Edit server" : "Add server"
        font.pixelSize: AppTheme.base_size + 5
        Layout.fillWidth: true
        Layout.fillHeight: true
    }

    AppButton {
        id: close_button
        objectName: "close_button"
        text: "Close"
        flat: true
        fit_to_label: true
        Layout.fillHeight: true
        Layout.minimumHeight: 28
        onClicked: Servers.show_server_editor = false
    }
}
