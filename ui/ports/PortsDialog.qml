import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Norva

// The ports of one server over the whole window: a title with Close, a help
// line, one row per stored port and the form that adds or edits a port. The
// shell fills every window property shown here before it sets
// `show_ports_dialog`; Close and Escape only clear that flag.
ModalOverlay {
    id: dialog

    dialog_name: Ports.ports_server_label
    onEscape_pressed: Ports.show_ports_dialog = false
    onShown: close_button.take_focus()

    Rectangle {
        id: card
        objectName: "ports_card"
        width: Math.min(dialog.width - 48, 860)
        height: Math.min(dialog.height - 48, 650)
        x: (dialog.width - width) / 2
        y: (dialog.height - height) / 2
        radius: 8
        color: AppTheme.surface

        ColumnLayout {
            x: 24
            y: 24
            width: card.width - 48
            height: card.height - 48
            spacing: 12

            RowLayout {
                spacing: 12
                Layout.fillWidth: true
                Layout.preferredHeight: 38
                Layout.minimumHeight: 38
                Layout.maximumHeight: 38

                Text {
                    objectName: "ports_title"
                    text: Ports.ports_server_label
                    textFormat: Text.PlainText
                    font.pixelSize: AppTheme.base_size + 6
                    font.weight: 700
                    color: AppTheme.text_color
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                AppButton {
                    id: close_button
                    objectName: "close_button"
                    text: "Close"
                    accessible_label: "Close ports"
                    Layout.preferredWidth: 90
                    Layout.minimumWidth: 90
                    Layout.maximumWidth: 90
                    Layout.preferredHeight: 38
                    onClicked: Ports.show_ports_dialog = false
                }
            }

            Text {
                objectName: "ports_help"
                text: "One row per access point. Copy an address or describe its protocol and purpose."
                textFormat: Text.PlainText
                font.pixelSize: AppTheme.base_size
                color: AppTheme.secondary_text_color
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            Flickable {
                id: port_list
                objectName: "port_list"
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumHeight: 110
                Layout.minimumWidth: 50

                // Rows fill the visible width (less the vertical bar while it
                // shows) but never shrink below their buttons.
                readonly property real row_width: width - (vertical_bar.visible ? 14 : 0)
                contentWidth: Math.max(row_width, rows.width)
                contentHeight: rows.height

                // Shown exactly while the rows do not fit.
                ScrollBar.vertical: ScrollBar {
                    id: vertical_bar
                    policy: port_list.contentHeight > port_list.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                    Accessible.name: "Ports list, vertical scroll"
                }
                ScrollBar.horizontal: ScrollBar {
                    policy: port_list.contentWidth > port_list.width ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                    Accessible.name: "Ports list, horizontal scroll"
                }

                Column {
                    id: rows
                    spacing: 10

                    Repeater {
                        model: Ports.port_rows
                        delegate: PortRow {
                            required property var model
                            port: model.port
                            transport: model.transport
                            protocol: model.protocol
                            service_protocol: model.service_protocol
                            purpose: model.purpose
                            address: model.address
                            command: model.command
                            endpoint_id: model.id
                        }
                        // Each row fills the visible width, never narrower than its buttons.
                        onItemAdded: (index, item) => {
                            const row = item as PortRow
                            row.width = Qt.binding(() => Math.max(port_list.row_width, row.minimum_width))
                        }
                    }
                }
            }

            PortForm {
                Layout.fillWidth: true
                Layout.fillHeight: false
            }
        }
    }
}
