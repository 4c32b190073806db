import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Norva

// The server editor: the side panel at the right edge of the window in which
// one server is added or edited. The window shows it while the Servers page is
// shown and `show_server_editor` is set; the root fills the window, and the
// panel places itself 28 px from the right edge, below the header band.
//
// The panel keeps no form value of its own. Every field is linked two-way to a
// property of the Servers area: the opening actions fill those properties, the
// fields write them back on each user edit, and the save button asks the area
// to `save_server` them. So the same panel is the new-server form (`editing_server_id`
// 0) and the edit form of a stored server, and turns from one into the other
// in place when the shell changes the id.
//
// Only `server_editor_scroll_y` carries layout over from one opening to the
// next; the responsibility toggle starts closed each time.
Item {
    id: panel

    // A row that opened the form gets the focus back when it closes.
    readonly property bool focus_returns: true

    FormFocus {
        form: panel
        first_field: identity_fields.first_field
        record: Servers.editing_server_id
    }

    readonly property real control_height: Math.max(AppTheme.base_size + 24, 40)
    readonly property real panel_height: height - 104
    // Content width of the scroll area; no cell of the column asks for more
    // than 422 - 36 px (the widest minimum is a text field's 160 px).
    readonly property real content_width: 422
    readonly property bool editing_stored_server: Number(Servers.editing_server_id) !== 0

    // The area stores the form as typed: it validates, stores and reports
    // through the status line.
    function save() {
        Servers.save_server()
        // A refusal repeated word for word changes no text; it is shown all the same.
        scroll_area.start_revealing_status()
    }

    Rectangle {
        id: surface
        objectName: "content"
        x: panel.width - 452
        y: 80
        width: 424
        height: panel.panel_height
        radius: 6
        color: AppTheme.surface_color
        border.width: 1
        border.color: AppTheme.border_color

        // Tab to a field below the fold scrolls it into sight.
        FocusInSight {
            flickable: scroll_area
        }

        Flickable {
            id: scroll_area
            objectName: "scroll_area"
            x: 1
            y: 1
            width: 422
            height: panel.panel_height - panel.control_height - 28
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            contentWidth: panel.content_width
            contentHeight: Math.max(height, column.implicitHeight + 36)

            // The window keeps the offset as the form's viewport position (0 or
            // negative); the Flickable counts it the other way round. Shown
            // within the content's bounds, but never clipped in the window: the
            // content is laid out after the panel is created, so the offset is
            // shown again whenever the content or the view changes size.
            readonly property real wanted_y: -Servers.server_editor_scroll_y
            property bool showing_wanted: false
            property real seen_content_height: 0
            property real seen_height: 0

            // Only a real change is assigned: any write of contentY, even of
            // the value it has, stops a flick, and the view's own moves come
            // back here through the window's offset (a wheel notch would end
            // after its first frame).
            function show_wanted() {
                const target = Math.max(0, Math.min(wanted_y, contentHeight - height))
                if (target === contentY)
                    return
                showing_wanted = true
                contentY = target
                showing_wanted = false
            }

            onWanted_yChanged: show_wanted()
            onContentHeightChanged: {
                seen_content_height = contentHeight
                show_wanted()
            }
            onHeightChanged: {
                seen_height = height
                show_wanted()
            }
            Component.onCompleted: {
                seen_content_height = contentHeight
                seen_height = height
                show_wanted()
            }
            // The status message is read where the user works: a new text or
            // outcome, and the outcome of every save, brings it into view. It
            // is the column's last cell, right below the purpose fields, which
            // a new text does not move; its height settles once the column has
            // given it its width, so each new height is revealed again until
            // the user scrolls.
            property bool revealing_status: false

            function start_revealing_status() {
                revealing_status = true
                // Qt 6.4's qmllint takes Qt.callLater for a property of unknown kind.
                // qmllint disable type
                Qt.callLater(reveal_status)
                // qmllint enable type
            }

            function reveal_status() {
                const message = status_slot.item as Item
                if (!revealing_status || !message)
                    return
                const top = column.y + purpose_fields.y + purpose_fields.height + column.spacing
                const bottom = top + message.implicitHeight
                // Brought up with the form's bottom margin below it.
                let target = contentY
                if (bottom > contentY + height)
                    target = bottom + 18 - height
                if (top < target)
                    target = top
                target = Math.max(0, Math.min(target, Math.max(contentHeight, bottom + 18) - height))
                if (target !== contentY)
                    Servers.server_editor_scroll_y = -target
            }

            Connections {
                target: App
                function onStatus_textChanged() {
                    scroll_area.start_revealing_status()
                }
                function onStatus_is_errorChanged() {
                    scroll_area.start_revealing_status()
                }
            }

            onContentYChanged: {
                // A move that comes with a new content or view size is the view
                // keeping itself in bounds, not the user scrolling.
                if (showing_wanted || contentHeight !== seen_content_height || height !== seen_height)
                    return
                revealing_status = false
                if (Servers.server_editor_scroll_y !== -contentY)
                    Servers.server_editor_scroll_y = -contentY
            }

            ScrollBar.vertical: ScrollBar {
                policy: ScrollBar.AsNeeded
                Accessible.name: "Server editor, vertical scroll"
            }
            ScrollBar.horizontal: ScrollBar {
                policy: ScrollBar.AsNeeded
                Accessible.name: "Server editor, horizontal scroll"
            }

            ColumnLayout {
                id: column
                objectName: "form_column"
                x: 18
                y: 18
                width: panel.content_width - 36
                spacing: 10

                ServerEditorHeader {
                    objectName: "header_row"
                    Layout.fillWidth: true
                }

                // Present while a stored server is in the editor.
                Loader {
                    objectName: "action_row"
                    active: panel.editing_stored_server
                    visible: active
                    Layout.fillWidth: true
                    Layout.minimumHeight: 28
                    Layout.preferredHeight: 36
                    sourceComponent: ServerEditorActionRow {}
                }

                ServerEditorIdentityFields {
                    id: identity_fields
                    objectName: "identity_fields"
                    Layout.fillWidth: true
                }

                ServerEditorPurposeFields {
                    id: purpose_fields
                    objectName: "purpose_fields"
                    Layout.fillWidth: true
                }

                // Repeats the window's status line while it has something to say.
                Loader {
                    id: status_slot
                    objectName: "status_message"
                    onHeightChanged: {
                        if (scroll_area.revealing_status)
                            scroll_area.reveal_status()
                    }
                    active: App.status_text !== ""
                    visible: active
                    Layout.fillWidth: true
                    Layout.preferredHeight: item ? (item as Item).implicitHeight : 0
                    sourceComponent: ServerEditorStatusMessage {}
                }
            }
        }

        // Outside the scroll area, so it never scrolls: 18 px from the right
        // edge and 14 px above the bottom edge of the panel.
        AppButton {
            id: save_button
            objectName: "save_button"
            x: 246
            y: panel.panel_height - panel.control_height - 14
            width: 160
            height: panel.control_height
            primary: true
            text: panel.editing_stored_server ? "Save changes" : "Add server"
            onClicked: panel.save()
        }
    }
}
