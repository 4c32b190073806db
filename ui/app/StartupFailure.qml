import QtQuick
import QtQuick.Controls
import Norva

// The one window a start that failed shows: what happened, what to do about
// it, and the error as standard error carries it, for a report. It stands on
// its own (no area, no page): nothing of the workspace is open behind it.
ApplicationWindow {
    id: failure
    objectName: "startup_failure"

    property string heading: ""
    property string what: ""
    property string todo: ""
    property string detail: ""

    title: "NORVA could not start"
    width: 520
    height: Math.max(220, content.implicitHeight + 40)
    minimumWidth: 400
    color: AppTheme.page_background
    font.pixelSize: AppTheme.default_text_size

    Column {
        id: content
        x: 20
        y: 20
        width: failure.width - 40
        spacing: 12

        // A window is no item: its content is what a screen reader meets as the dialog,
        // read with what happened and what to do, as the window shows them.
        Accessible.role: Accessible.Dialog
        Accessible.name: failure.heading
        Accessible.description: failure.what === "" ? failure.todo
                              : failure.todo === "" ? failure.what
                              : failure.what + " " + failure.todo

        Text {
            objectName: "heading"
            width: parent.width
            text: failure.heading
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: AppTheme.base_size + 4
            font.weight: 700
            color: AppTheme.text_color
        }
        Text {
            objectName: "what"
            width: parent.width
            text: failure.what
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: AppTheme.base_size
            color: AppTheme.text_color
        }
        Text {
            objectName: "todo"
            width: parent.width
            text: failure.todo
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: AppTheme.base_size
            color: AppTheme.text_color
        }
        Text {
            objectName: "detail"
            width: parent.width
            text: failure.detail
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            textFormat: Text.PlainText
            wrapMode: Text.WrapAnywhere
            font.pixelSize: AppTheme.base_size - 2
            color: AppTheme.secondary_text_color
        }
        AppButton {
            id: close_button
            objectName: "close"
            width: 96
            height: 36
            text: "Close"
            primary: true
            onClicked: failure.close()
        }
    }

    Component.onCompleted: close_button.take_focus()
}
