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
    // An opened record: the focus that falls from the page that opened it lands here, and the
    // list whose row opened it gives that row's record the focus back (see RecordFocus).
    readonly property bool focus_returns: true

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

    // The heading and Close stay pinned above the scrolled content, so that
    // Close is in reach however far the form is scrolled.
    Item {
        id: header_row
        objectName: "header_row"
        x: 14
        y: 14
        width: panel.width - 28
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

    ScrollView {
        id: scroll
        objectName: "panel_scroll"
        ScrollBar.vertical.Accessible.name: "Record editor, vertical scroll"
        ScrollBar.horizontal.Accessible.name: "Record editor, horizontal scroll"
        x: 1
        y: header_row.y + header_row.height
        width: panel.width - 2
        height: Math.max(0, panel.height - panel.footer_height - 28 - y + 1)
        contentWidth: availableWidth
        clip: true

        Column {
            id: content
            // The hosted views are laid out 14 px in from both sides.
            readonly property real inner_width: width - 28
            width: scroll.availableWidth
            padding: 14
            // Below the pinned heading, the gap the column keeps between parts.
            topPadding: 8
            spacing: 8

            // Each view takes its slot's width.
            Loader {
                objectName: "details_view"
                active: !panel.editing
                visible: active
                width: content.inner_width
                sourceComponent: RecordDetailsView {}
            }
            // The editor's section switches are the page's: bound in, and
            // written back when the form reports a toggle.
            Loader {
                id: editor_slot
                objectName: "record_editor"
                active: panel.editing
                visible: active
                width: content.inner_width
                sourceComponent: RecordEditorForm {}
                Binding {
                    target: editor_slot.item
                    property: "more_details_open"
                    value: panel.page.more_details_open
                }
                Binding {
                    target: editor_slot.item
                    property: "edit_access_account"
                    value: panel.page.edit_access_account
                }
                Binding {
                    target: editor_slot.item
                    property: "edit_service_relations"
                    value: panel.page.edit_service_relations
                }
                Connections {
                    target: editor_slot.item as RecordEditorForm
                    function onMore_details_toggled(open) {
                        panel.page.more_details_open = open
                    }
                    function onEdit_access_account_toggled(open) {
                        panel.page.edit_access_account = open
                    }
                    function onEdit_service_relations_toggled(open) {
                        panel.page.edit_service_relations = open
                    }
                }
            }
            Loader {
                id: status_slot
                objectName: "status_message"
                active: App.status_text !== ""
                visible: active
                width: content.inner_width
                sourceComponent: RecordPanelStatusMessage {}
            }
        }
    }

    readonly property RecordPanelStatusReveal status_reveal: RecordPanelStatusReveal {
        view: scroll.contentItem as Flickable
        message: status_slot
        scope: panel
    }
    // Watches presses without taking them from the buttons and fields.
    PointHandler {
        onActiveChanged: {
            if (active) {
                panel.status_reveal.pressed_recently = true
                press_expiry.stop()
            } else {
                press_expiry.restart()
            }
        }
    }
    Timer {
        id: press_expiry
        interval: 1500
        onTriggered: panel.status_reveal.pressed_recently = false
    }

    // The footer band: 14 px above the panel's bottom edge, outside the scroll.
    readonly property real footer_y: panel.height - footer_height - 14

    // The footer buttons take their slots' sizes; a slot handles its button's
    // click where the page is at hand.
    Loader {
        id: edit_button_slot
        objectName: "edit_record_button"
        active: !panel.editing
        x: panel.width - 204
        y: panel.footer_y
        height: panel.footer_height
        sourceComponent: AppButton {
            width: 190
            text: "Edit record"
            primary: true
        }
        Connections {
            target: edit_button_slot.item as AppButton
            function onClicked() {
                panel.page.editing = true
            }
        }
    }
    // An active stored entry can be hidden from its view; the window asks first
    // (HideInventoryConfirm) and the entry can come back from "Hidden records".
    Loader {
        objectName: "hide_record_button"
        active: !panel.editing && Inventory.record_id !== 0 && !Inventory.show_hidden_inventory
        x: 14
        y: panel.footer_y
        // Its label + 28, leaving the Edit record button its place.
        width: item ? Math.min((item as AppButton).label_width + 28, panel.width - 232) : 0
        height: panel.footer_height
        sourceComponent: AppButton {
            text: "Hide record"
            onClicked: Inventory.pending_hide_inventory_id = Inventory.record_id
        }
    }
    Loader {
        id: cancel_button_slot
        objectName: "cancel_record_button"
        active: panel.editing && Inventory.record_id !== 0
        x: 14
        y: panel.footer_y
        height: panel.footer_height
        sourceComponent: AppButton {
            width: 92
            text: "Cancel"
        }
        Connections {
            target: cancel_button_slot.item as AppButton
            function onClicked() {
                panel.page.cancel_editing()
            }
        }
    }
    Loader {
        id: save_button_slot
        objectName: "save_record_button"
        active: panel.editing
        x: panel.width - 204
        y: panel.footer_y
        height: panel.footer_height
        sourceComponent: AppButton {
            width: 190
            text: Inventory.record_pending_confirmation ? "Confirm service" : "Save record"
            primary: true
            enabled: !Inventory.show_hidden_inventory
        }
        Connections {
            target: save_button_slot.item as AppButton
            function onClicked() {
                Inventory.save_inventory_entry()
                // A refusal repeated word for word changes no text; it is shown all the same.
                panel.status_reveal.start()
            }
        }
    }
}
