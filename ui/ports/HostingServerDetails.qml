import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Norva

// The hosting servers of an inventory entry as one read-only text. The shell
// fills `hosting_details_text` before it sets `show_hosting_details`; this
// popup only shows the text and clears the flag (Close, Escape).
ModalOverlay {
    id: details

    dialog_name: title.text
    onEscape_pressed: Ports.show_hosting_details = false
    onShown: close_button.take_focus()

    Rectangle {
        id: panel
        objectName: "hosting_panel"
        width: Math.min(details.width - 40, 720)
        height: Math.min(details.height - 40, 620)
        x: (details.width - width) / 2
        y: (details.height - height) / 2
        radius: 8
        color: AppTheme.surface

        ColumnLayout {
            x: 20
            y: 20
            width: panel.width - 40
            height: panel.height - 40
            spacing: 12

            RowLayout {
                spacing: 0
                Layout.fillWidth: true
                // Keeps its height: only the text area takes what the panel leaves.
                Layout.fillHeight: false
                Layout.minimumHeight: Math.max(title.implicitHeight, 28)
                Layout.preferredHeight: Math.max(title.implicitHeight, 36)

                Text {
                    id: title
                    objectName: "hosting_title"
                    text: "Hosting server details"
                    textFormat: Text.PlainText
                    font.pixelSize: AppTheme.base_size + 5
                    font.weight: 700
                    color: AppTheme.text_color
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignTop
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                AppButton {
                    id: close_button
                    objectName: "close_button"
                    text: "Close"
                    fit_to_label: true
                    Layout.preferredWidth: label_width + 28
                    Layout.fillHeight: true
                    Layout.minimumHeight: 28
                    Layout.alignment: Qt.AlignTop
                    onClicked: Ports.show_hosting_details = false
                }
            }

            Flickable {
                id: scroller
                objectName: "hosting_scroll"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumHeight: 50
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                contentWidth: width
                contentHeight: Math.max(height, body.height)

                ScrollBar.vertical: ScrollBar {
                    policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                }

                // Lines wrap at the visible width (a word longer than the line
                // breaks inside), from the top-left of the area.
                Text {
                    id: body
                    objectName: "hosting_text"
                    text: Ports.hosting_details_text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: AppTheme.base_size
                    color: AppTheme.text_color
                    width: scroller.width
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }
}
