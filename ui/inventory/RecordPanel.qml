import QtQuick
import QtQuick.Controls
import Norva

// The side panel of the Inventory page: a heading naming the mode and the kind
// with Close, the details view or the editor, the status line, and the footer
// buttons (Hide record and Edit record, or Cancel and Save record while
// editing). The panel owns nothing: the record, the mode and the status are
// the page's and the window's.
Rectangle {
    id: panel

    required property InventoryPageState page

    // A blank record has nothing to view: it is always the add form.
    readonly property bool editing: page.editing || Inventory.record_id === 0
    readonly property real footer_height: Math.max(AppTheme.base_size + 24, 40)
    readonly property string heading: {
        const verb = Inventory.record_id === 0 ? "Add " : (editing ? "Edit " : "View ")
        return verb + (Inventory.record_kind === 0 ? "service" : "domain")
    }

    color: AppTheme.surface_color
    border.color: AppTheme.border_color
    border.width: 1
    radius: 6

    ScrollView {
        id: scroll
        objectName: "panel_scroll"
        x: 1
        y: 1
        width: panel.width - 2
        height: Math.max(0, panel.height - panel.footer_height - 28)
        contentWidth: availableWidth
        clip: true

        Column {
            id: content
            // The hosted views are laid out 14 px in from both sides.
            readonly property real inner_width: width - 28
            width: scroll.availableWidth
            padding: 14
            spacing: 8

            Item {
                objectName: "header_row"
                width: content.inner_width
                height: Math.max(36, heading_text.implicitHeight)

                Text {
                    id: heading_text
                    objectName: "heading"
                    width: parent.width - close_button.width
                    text: panel.heading
                    textFormat: Text.PlainText
                    font.pixelSize: AppTheme.base_size + 4
                    font.weight: 700
                    color: AppTheme.text_color
                    elide: Text.ElideRight
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                AppButton {
                    id: close_button
                    objectName: "close_button"
                    x: parent.width - width
                    width: Math.min(label_width + 24, label_width + 28)
                    height: Math.max(28, parent.height)
                    text: "Close"
                    flat: true
                    fit_to_label: true
                    onClicked: Inventory.inventory_panel_open = false
                }
            }
            Loader {
                objectName: "details_view"
                active: !panel.editing
                visible: active
                width: content.inner_width
                sourceComponent: RecordDetailsView {
                    width: content.inner_width // qmllint disable unqualified
                }
            }
            Loader {
                objectName: "record_editor"
                active: panel.editing
                visible: active
                width: content.inner_width
                sourceComponent: RecordEditorForm {
                    width: content.inner_width // qmllint disable unqualified
                    more_details_open: panel.page.more_details_open // qmllint disable unqualified
                    edit_access_account: panel.page.edit_access_account // qmllint disable unqualified
                    edit_service_relations: panel.page.edit_service_relations // qmllint disable unqualified
                    onMore_details_toggled: open => panel.page.more_details_open = open // qmllint disable unqualified
                    onEdit_access_account_toggled: open => panel.page.edit_access_account = open // qmllint disable unqualified
                    onEdit_service_relations_toggled: open => panel.page.edit_service_relations = open // qmllint disable unqualified
                }
            }
            Loader {
                id: status_slot
                objectName: "status_message"
                active: App.status_text !== ""
                visible: active
                width: content.inner_width
                sourceComponent: RecordPanelStatusMessage {
                    width: content.inner_width // qmllint disable unqualified
                }
            }
        }
    }

    readonly property RecordPanelStatusReveal status_reveal: RecordPanelStatusReveal {
        view: scroll.contentItem as Flickable
        message: status_slot
    }

    // The footer band: 14 px above the panel's bottom edge, outside the scroll.
    readonly property real footer_y: panel.height - footer_height - 14

    Loader {
        objectName: "edit_record_button"
        active: !panel.editing
        x: panel.width - 204
        y: panel.footer_y
        sourceComponent: AppButton {
            width: 190
            height: panel.footer_height // qmllint disable unqualified
            text: "Edit record"
            primary: true
            onClicked: panel.page.editing = true // qmllint disable unqualified
        }
    }
    // An active stored entry can be hidden from its view; the window asks first
    // (HideInventoryConfirm) and the entry can come back from "Hidden records".
    Loader {
        objectName: "hide_record_button"
        active: !panel.editing && Inventory.record_id !== 0 && !Inventory.show_hidden_inventory
        x: 14
        y: panel.footer_y
        sourceComponent: AppButton {
            width: Math.min(label_width + 28, panel.width - 232) // qmllint disable unqualified
            height: panel.footer_height // qmllint disable unqualified
            text: "Hide record"
            onClicked: Inventory.pending_hide_inventory_id = Inventory.record_id
        }
    }
    Loader {
        objectName: "cancel_record_button"
        active: panel.editing && Inventory.record_id !== 0
        x: 14
        y: panel.footer_y
        sourceComponent: AppButton {
            width: 92
            height: panel.footer_height // qmllint disable unqualified
            text: "Cancel"
            onClicked: panel.page.cancel_editing() // qmllint disable unqualified
        }
    }
    Loader {
        objectName: "save_record_button"
        active: panel.editing
        x: panel.width - 204
        y: panel.footer_y
        sourceComponent: AppButton {
            width: 190
            height: panel.footer_height // qmllint disable unqualified
            text: Inventory.record_pending_confirmation ? "Confirm service" : "Save record"
            primary: true
            enabled: !Inventory.show_hidden_inventory
            onClicked: {
                Inventory.save_inventory_entry()
                // A refusal repeated word for word changes no text; it is shown all the same.
                panel.status_reveal.start() // qmllint disable unqualified
            }
        }
    }
}
