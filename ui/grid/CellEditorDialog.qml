import QtQuick
import QtQuick.Controls
import Norva

// The "Edit cell" dialog of the Servers and Sites grids. It exists while the
// window's edit-cell state names a column (the window's loader creates it as
// `edit_cell_column_index` becomes 0 or more and destroys it at -1), covers the
// whole window with a scrim that swallows the pointer, and edits
// `edit_cell_text` in place. Save hands the value to the callback of the grid
// the cell belongs to and leaves closing to its handler, so a refused save
// keeps the typed value on screen. Return (or Enter) in the field saves, as
// Save does, and Escape closes the dialog, as Cancel does; while it is open the
// keyboard stays inside it (see ModalFocusScope), in the text field from the
// start, so the value can be typed at once.
ModalFocusScope {
    id: dialog
    objectName: "cell_editor_dialog"
    dialog_name: "Edit cell"
    onEscape_pressed: dialog.cancel()

    // Cancel: close without saving; the other edit-cell values stay as they are.
    function cancel() {
        App.edit_cell_column_index = -1
    }

    // Save: the text as typed, to the callback of the cell's grid. Its handler
    // closes the dialog on success; nothing may follow the call.
    function save() {
        const is_site = App.edit_cell_is_site
        const record_id = App.edit_cell_record_id
        const column = App.edit_cell_column_index
        const value = App.edit_cell_text
        if (is_site)
            Sites.save_site_cell(record_id, column, value)
        else
            Servers.save_server_cell(record_id, column, value)
    }

    Rectangle {
        objectName: "scrim"
        anchors.fill: parent
        color: "#66000000"
        Accessible.ignored: true
    }

    // Pointer input outside the box does nothing, and never reaches the grid.
    MouseArea {
        objectName: "blocker"
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => wheel.accepted = true
    }

    Rectangle {
        id: box
        objectName: "box"
        x: (dialog.width - width) / 2
        y: (dialog.height - height) / 2
        width: 480
        // A refusal of the value, when there is one, stands between the field and the
        // buttons.
        readonly property real refusal_height: refusal.visible ? refusal.height + 10 : 0
        height: 190 + refusal_height
        radius: 6
        color: AppTheme.surface_color
        Accessible.ignored: true

        Text {
            objectName: "title"
            x: 24
            y: 22
            text: "Edit cell"
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.base_size + 5
            font.weight: 700
            color: AppTheme.text_color
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        TextField {
            objectName: "value_field"
            x: 24
            y: 64
            width: 432
            height: 40
            // The field is the scope's focus: it holds the keyboard as the dialog takes it.
            focus: true
            text: App.edit_cell_text
            // Named by the column and the record it edits ("Tags of web-01").
            Accessible.name: App.edit_cell_field_name !== "" ? App.edit_cell_field_name : "Cell value"
            // Every edit lands in the window at once; a value set there shows here.
            onTextEdited: App.edit_cell_text = text
            // The save may close the dialog; nothing may follow it.
            onAccepted: dialog.save()
        }

        // Why the value was refused, with the cell it is about: the status line beneath
        // may lie under another record's open form.
        StatusMessageText {
            id: refusal
            objectName: "refusal"
            x: 24
            y: 114
            width: 432
            visible: App.status_is_error && App.status_text !== ""
            is_error: true
            text: App.status_text
            font.weight: Font.Normal
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
        }

        AppButton {
            objectName: "cancel_button"
            x: 250
            y: 128 + box.refusal_height
            width: 96
            height: 36
            text: "Cancel"
            onClicked: dialog.cancel()
        }

        AppButton {
            objectName: "save_button"
            x: 360
            y: 128 + box.refusal_height
            width: 96
            height: 36
            text: "Save"
            primary: true
            onClicked: dialog.save()
        }
    }
}
