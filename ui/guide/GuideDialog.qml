import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Norva

// The first-run guide: a centred card over a dimmed window that leads to a
// first server or to an import. Every way out goes through `Guide`, which
// clears `show_guide`; the window builds one per opening and closes it when
// the flag turns false. While it is open the keyboard stays inside it (see
// ModalFocusScope), on its Close button from the start.
ModalFocusScope {
    id: guide
    dialog_name: "Start with one server"

    initial_focus: close_button
    onEscape_pressed: Guide.close_guide()

    ModalBackdrop {}

    Rectangle {
        id: card
        objectName: "panel"
        readonly property real b: AppTheme.base_size
        width: Math.min(guide.width - 48, 760)
        height: Math.min(guide.height - 48, 380)
        x: (guide.width - width) / 2
        y: (guide.height - height) / 2
        radius: 8
        color: AppTheme.surface

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 24
            spacing: 16

            RowLayout {
                objectName: "header_row"
                Layout.fillWidth: true
                Layout.fillHeight: false
                Layout.preferredHeight: 38
                spacing: 16
                Text {
                    objectName: "title"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    text: "Start with one server"
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: AppTheme.text_color
                    font.pixelSize: card.b + 9
                    font.weight: 750
                    verticalAlignment: Text.AlignTop
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                AppButton {
                    id: close_button
                    objectName: "close_button"
                    Layout.preferredWidth: 90
                    Layout.maximumWidth: 90
                    Layout.preferredHeight: 38
                    Layout.alignment: Qt.AlignTop
                    text: "Close"
                    accessible_label: "Close guide"
                    onClicked: Guide.close_guide()
                }
            }

            Flickable {
                id: body
                objectName: "scroll_area"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumHeight: 50
                clip: true
                contentWidth: width
                contentHeight: Math.max(height, paragraphs.implicitHeight)
                flickableDirection: Flickable.VerticalFlick
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                Column {
                    id: paragraphs
                    objectName: "paragraphs"
                    width: body.width
                    spacing: 18
                    // Height the scroll area has beyond what the texts need, shared
                    // equally by the three paragraphs; each text stays at the top.
                    readonly property real spare: Math.max(0, (body.height
                        - first.implicitHeight - second.implicitHeight
                        - third.implicitHeight - 2 * spacing) / 3)
                    // A paragraph as wide as the column, `spare` taller than its text.
                    component Paragraph: Text {
                        property real spare: 0
                        height: implicitHeight + spare
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        font.pixelSize: AppTheme.base_size
                        color: AppTheme.muted_text
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Paragraph {
                        id: first
                        width: paragraphs.width
                        spare: paragraphs.spare
                        text: "Keep the facts you need before a change. Add detail when it helps."
                    }
                    Paragraph {
                        id: second
                        width: paragraphs.width
                        spare: paragraphs.spare
                        text: "Add a name and IP address. A pending SSH service on port 22 is created for you to check in Services."
                        color: AppTheme.text_color
                    }
                    Paragraph {
                        id: third
                        width: paragraphs.width
                        spare: paragraphs.spare
                        text: "Already have a spreadsheet? Import it instead. Add domains, contacts and connections when you need them."
                    }
                }
            }

            Item {
                id: action_row
                objectName: "action_row"
                Layout.fillWidth: true
                Layout.fillHeight: false
                Layout.preferredHeight: 40
                Layout.maximumHeight: 40
                // Two buttons 12 apart, each asking for its label's width plus
                // 24: what the row has beyond that is shared equally (a layout
                // would share it in proportion to the labels), never below 28.
                readonly property real spare: (width - add_first.implicitWidth
                    - import_table_button.implicitWidth - 12) / 2
                AppButton {
                    id: add_first
                    objectName: "add_first_server"
                    width: Math.max(28, implicitWidth + action_row.spare)
                    height: 40
                    text: "Add first server"
                    primary: true
                    onClicked: Guide.add_first_server()
                }
                AppButton {
                    id: import_table_button
                    objectName: "import_table"
                    x: add_first.width + 12
                    width: Math.max(28, implicitWidth + action_row.spare)
                    height: 40
                    text: "Import a table"
                    onClicked: Guide.import_table()
                }
            }
        }
    }
}
