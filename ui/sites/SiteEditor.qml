import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Norva

// The site editor: the side panel at the right edge of the window in which one
// site is added or edited. The window shows it while the Sites page is shown
// and `show_site_editor` is set; the root fills the window and the panel
// places itself 28 px from the right edge, below the page's title row.
//
// The panel keeps no value of its own: every field shows a property of the
// Sites area and writes it back on each edit, and `Sites.save_site()` stores
// them as typed. So the same panel is the new-site form (`editing_site_id` 0)
// and the edit form of a stored site, and turns from one into the other in
// place when the controller changes the id.
Item {
    id: editor

    // A row that opened the form gets the focus back when it closes.
    readonly property bool focus_returns: true

    FormFocus {
        form: editor
        first_field: site_name_field
        record: Sites.editing_site_id
    }

    readonly property real base_size: AppTheme.base_size
    readonly property real control_height: AppTheme.control_height
    readonly property real panel_height: height - 162
    readonly property bool editing_stored_site: Number(Sites.editing_site_id) !== 0

    function save() {
        Sites.save_site()
    }

    // A caption above an input, one pixel larger than the style's default.
    component Caption: FieldCaption {
        font.pixelSize: AppTheme.base_size - 1
        Layout.fillWidth: true
    }

    component FormField: TextField {
        id: form_field

        // The field's name in a refusal of the save (`App.status_field`).
        property string error_key: ""

        font.pixelSize: AppTheme.base_size
        Layout.fillWidth: true
        Layout.minimumWidth: 160
        Layout.minimumHeight: AppTheme.control_height
        Layout.preferredHeight: implicitHeight

        FieldErrorReport {
            field: form_field
            key: form_field.error_key
        }
    }

    component FormChoice: ChoiceList {
        font.pixelSize: AppTheme.base_size
        Layout.fillWidth: true
        Layout.minimumHeight: AppTheme.control_height
        Layout.preferredHeight: implicitHeight
    }

    Rectangle {
        objectName: "content"
        x: editor.width - 356
        y: 138
        width: 328
        height: editor.panel_height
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
            width: 326
            height: editor.panel_height - editor.control_height - 28
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            contentWidth: width
            contentHeight: Math.max(height, form.implicitHeight + 36)
            ScrollBar.vertical: ScrollBar {
                policy: ScrollBar.AsNeeded
                Accessible.name: "Site editor, vertical scroll"
            }

            // The area holds the form's offset (0 or negative; the Flickable
            // counts it the other way round), so that New site, chosen while
            // the panel stays open, starts the new form at its title. Only a
            // real change is assigned: any write of contentY stops a flick.
            readonly property real wanted_y: -Sites.site_editor_scroll_y
            onWanted_yChanged: {
                const target = Math.max(0, Math.min(wanted_y, contentHeight - height))
                if (target !== contentY)
                    contentY = target
            }
            onContentYChanged: {
                if (Sites.site_editor_scroll_y !== -contentY)
                    Sites.site_editor_scroll_y = -contentY
            }
            // A panel opened afresh starts at its top, whatever the last one was
            // left at.
            Component.onCompleted: Sites.site_editor_scroll_y = 0

            ColumnLayout {
                id: form
                objectName: "form_column"
                x: 18
                y: 18
                width: scroll_area.width - 36
                spacing: 10

                RowLayout {
                    objectName: "title_row"
                    spacing: 0
                    Layout.fillWidth: true

                    PanelTitle {
                        objectName: "title"
                        text: editor.editing_stored_site ? "Edit site" : "Add site"
                        font.pixelSize: editor.base_size + 5
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    AppButton {
                        objectName: "close_button"
                        text: "Close"
                        flat: true
                        fit_to_label: true
                        Layout.fillHeight: true
                        Layout.minimumHeight: 28
                        onClicked: Sites.show_site_editor = false
                    }
                }

                Caption { objectName: "name_caption"; text: "Name *" }
                FormField {
                    id: site_name_field
                    objectName: "name_field"
                    placeholderText: "Customer portal"
                    text: Sites.site_name
                    onTextEdited: Sites.site_name = text
                    Accessible.name: "Site name"
                    error_key: "site_name"
                }

                Caption { objectName: "url_caption"; text: "URL *" }
                FormField {
                    objectName: "url_field"
                    placeholderText: "https://portal.example.com"
                    text: Sites.site_url
                    onTextEdited: Sites.site_url = text
                    Accessible.name: "Site URL"
                    error_key: "site_url"
                }

                Caption { objectName: "environment_caption"; text: "Environment" }
                FormChoice {
                    objectName: "environment_choice"
                    rows: App.environment_choice_labels
                    value: Sites.site_environment
                    onPicked: label => Sites.site_environment = label
                    accessible_label: "Site environment"
                }

                Caption { objectName: "status_caption"; text: "Status" }
                FormChoice {
                    objectName: "status_choice"
                    rows: App.status_choice_labels
                    value: Sites.site_status
                    onPicked: label => Sites.site_status = label
                    accessible_label: "Site status"
                }

                Caption { objectName: "purpose_caption"; text: "Purpose" }
                FormField {
                    objectName: "purpose_field"
                    placeholderText: "What this site is for"
                    text: Sites.site_purpose
                    onTextEdited: Sites.site_purpose = text
                    Accessible.name: "Purpose"
                    error_key: "site_purpose"
                }

                Caption { objectName: "tags_caption"; text: "Tags" }
                FormField {
                    objectName: "tags_field"
                    placeholderText: "customer-facing, billing"
                    text: Sites.site_tags
                    onTextEdited: Sites.site_tags = text
                    Accessible.name: "Tags"
                    error_key: "site_tags"
                }

                // The outcome of this form's own save: a cell's refusal shows in the cell's
                // dialog, with its site, not under whichever site this form holds.
                Loader {
                    objectName: "status_message"
                    active: App.status_text !== ""
                            && !(App.edit_cell_is_site && App.edit_cell_column_index >= 0)
                    visible: active
                    Layout.fillWidth: true
                    Layout.preferredHeight: item ? (item as Item).implicitHeight : 0
                    sourceComponent: SiteEditorStatusMessage {}
                    onLoaded: item.width = Qt.binding(() => form.width)
                }
            }
        }

        // Outside the scroll area, so it stays at the panel's bottom right
        // while the form scrolls.
        AppButton {
            objectName: "save_button"
            x: 150
            y: editor.panel_height - editor.control_height - 14
            width: 160
            height: editor.control_height
            primary: true
            text: editor.editing_stored_site ? "Save changes" : "Add site"
            onClicked: editor.save()
        }
    }
}
