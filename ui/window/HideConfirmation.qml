import QtQuick
import Norva

// The window's question before a record is hidden (or another write the user
// asked for is made): a dimmed backdrop over the whole window and a card with
// a title, the record it concerns (namesakes from an import look alike, so the
// embedder names it with its address), a text, "Cancel" and "Hide" (or
// `action_label`). The record's line, when there is one, makes the card that
// much taller rather than crowding the text into the buttons. It only
// reports the choice; the embedder closes it (Cancel) or asks the shell to
// hide, which closes it on success, so a failed hide keeps it open. A press
// beside the card does nothing and never reaches the page behind it, and while
// it is open the keyboard stays inside it (see ModalFocusScope).
ModalFocusScope {
    id: confirm
    dialog_name: title

    property string title: ""
    property string subject: ""
    property string body: ""
    // The label of the button that goes ahead.
    property string action_label: "Hide"

    signal cancel_clicked()
    signal hide_clicked()

    readonly property real subject_step: subject === "" ? 0 : 28
    readonly property real card_height: 210 + subject_step
    readonly property real card_x: (width - 380) / 2
    readonly property real card_y: (height - card_height) / 2

    Rectangle {
        objectName: "backdrop"
        width: confirm.width
        height: confirm.height
        color: Qt.rgba(0, 0, 0, 0x66 / 255)

        MouseArea {
            objectName: "input_shield"
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
            onWheel: wheel => wheel.accepted = true
        }

        // A soft shadow 8 px below the card: rings of falling opacity stand
        // in for a 24 px blur of #102B33 at a quarter opacity. They spread out
        // from a card-sized frame, so each ring needs only its own index.
        Item {
            x: confirm.card_x
            y: confirm.card_y + 8
            width: 380
            height: confirm.card_height

            // Each ring's height comes with the model: the card's height
            // changes with the record's line, and a delegate sees only its own.
            Repeater {
                model: {
                    const h = confirm.card_height
                    return [h + 4, h + 8, h + 12, h + 16, h + 20, h + 24]
                }
                Rectangle {
                    required property int index
                    required property real modelData
                    readonly property real spread: 2 + index * 2
                    x: -spread
                    y: -spread
                    width: 380 + 2 * spread
                    height: modelData
                    radius: 8 + spread
                    color: Qt.rgba(0x10 / 255, 0x2b / 255, 0x33 / 255, (0x40 / 255) / 6 * (1 - index / 7))
                }
            }
        }

        Rectangle {
            objectName: "card"
            x: confirm.card_x
            y: confirm.card_y
            width: 380
            height: confirm.card_height
            radius: 8
            color: AppTheme.surface
            border.width: 1
            border.color: AppTheme.border_color

            Text {
                objectName: "title"
                x: 24
                y: 24
                text: confirm.title
                textFormat: Text.PlainText
                font.pixelSize: AppTheme.base_size + 5
                font.weight: 700
                color: AppTheme.text_color
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            Text {
                objectName: "subject"
                visible: confirm.subject !== ""
                x: 24
                y: 62
                width: 332
                text: confirm.subject
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                font.pixelSize: AppTheme.base_size + 1
                font.weight: 600
                color: AppTheme.text_color
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.ignored: !visible
            }

            Text {
                objectName: "body"
                x: 24
                y: 64 + confirm.subject_step
                width: 332
                text: confirm.body
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.pixelSize: AppTheme.base_size
                color: AppTheme.muted_text
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            AppButton {
                objectName: "cancel_button"
                x: 172
                y: 146 + confirm.subject_step
                width: 84
                height: 36
                text: "Cancel"
                onClicked: confirm.cancel_clicked()
            }

            AppButton {
                objectName: "hide_button"
                x: 268
                y: 146 + confirm.subject_step
                width: 88
                height: 36
                text: confirm.action_label
                primary: true
                onClicked: confirm.hide_clicked()
            }
        }
    }
}
