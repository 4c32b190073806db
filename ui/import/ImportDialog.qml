import QtQuick
import QtQuick.Controls
import Norva

// The import dialog: choose or type a table's path, load it, check where each
// column goes, give defaults for empty or missing columns and import. It keeps
// nothing of its own: every value is a property of `Import` and every action
// one of its actions. Only "Cancel" and a successful import close it; a click
// beside the panel and Escape do nothing, and while it is open the keyboard
// stays inside it (see ModalFocusScope), in the path field from the start,
// after the dialog has been announced. While the import's write runs (off
// the window's thread) the dialog shows how far it is and offers nothing else.
// A loaded servers table is checked as it is mapped (off the window's
// thread): the dialog shows the first rows as they will be stored and every
// refused cell, and offers to import only the valid rows. A check that takes
// a moment says so; an Import pressed meanwhile goes on once it is in. A read
// that takes a moment offers to stop it; Cancel stops it too. Import is armed
// only for the table read from the path shown: an edit of the path or a
// refused load disarms it until a load succeeds.
ModalFocusScope {
    id: dialog

    readonly property bool sites: Import.import_target_is_sites
    readonly property bool writing: Import.import_running
    // Where the first row of default fields starts, below its caption.
    readonly property real first_defaults_y: Math.max(path_field.y + 64, defaults_caption.y + defaults_caption.height + 2)
    // The file is read, or the loaded table checked; the read comes first.
    readonly property bool waiting: Import.import_loading || Import.import_checking
    // A read or a check that takes a moment says so; a quick one never flickers.
    property bool busy_shown: false
    readonly property bool waiting_shown: busy_shown && waiting

    dialog_name: sites ? "Import sites" : "Import servers"
    first_field: path_field

    function is_within(item, root) {
        for (let p = item; p; p = p.parent)
            if (p === root)
                return true
        return false
    }

    // Another list in the space below. The keyboard on a row of the list it replaces (a view
    // chosen from assistive technology leaves it there) goes to the first control of the new
    // one: it stays inside the dialog, where the rows now are.
    function show_view(view) {
        const held = is_within(Window.activeFocusItem, mapping_list)
        Import.import_view = view
        const shown = mapping_list.item as Item
        if (!held || !shown)
            return
        const first = shown.nextItemInFocusChain(true)
        if (first && is_within(first, shown))
            first.forceActiveFocus(Qt.TabFocusReason)
    }

    Timer {
        interval: 200
        running: dialog.waiting
        onTriggered: dialog.busy_shown = true
    }
    // A read hands over to its check within one turn of the event loop: the
    // wait goes on showing instead of blinking out in between.
    Timer {
        interval: 0
        running: !dialog.waiting && dialog.busy_shown
        onTriggered: dialog.busy_shown = false
    }

    ModalBackdrop {}

    Rectangle {
        id: panel
        objectName: "panel"
        x: (dialog.width - 760) / 2
        y: (dialog.height - 590) / 2
        width: 760
        height: 590
        radius: 6
        color: AppTheme.surface
        // Nothing of the dialog acts while the write runs; its outcome ends the wait.
        enabled: !dialog.writing

        Text {
            objectName: "title"
            x: 24
            y: 20
            text: dialog.dialog_name
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.base_size + 6
            font.weight: 700
            color: AppTheme.text_color
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        // The rows below follow the texts above them, so a larger text size
        // pushes them down instead of under the wrapped lines.
        HintText {
            id: requirement_hint
            objectName: "requirement_hint"
            x: 24
            y: 49
            width: template_button.x - 12 - x
            text: dialog.sites
                  ? "Name and URL are required. Map source columns automatically or choose each destination."
                  : "IP Address and Ports are required. Optional data can become tags or custom columns."
        }

        AppButton {
            id: template_button
            objectName: "template_button"
            x: 736 - width
            y: 18
            // Never narrower than its caption: it keeps to one line at any text size.
            width: Math.max(158, implicitWidth)
            height: 32
            text: "Save CSV template"
            onClicked: Import.save_import_template()
        }

        TextField {
            id: path_field
            objectName: "path_field"
            x: 24
            y: Math.max(78, requirement_hint.y + requirement_hint.height + 1)
            width: 474
            height: 36
            placeholderText: "Choose a table or enter its full path"
            text: Import.import_file_path
            onTextEdited: Import.import_file_path = text
            // Return loads the typed path, as Load file does.
            onAccepted: Import.load_import_file()
            Accessible.name: placeholderText
        }

        AppButton {
            objectName: "browse_button"
            x: 510
            y: path_field.y
            width: 102
            height: 36
            text: "Browse"
            onClicked: Import.choose_import_file()
        }

        AppButton {
            objectName: "load_button"
            x: 624
            y: path_field.y
            width: 112
            height: 36
            text: "Load file"
            onClicked: Import.load_import_file()
        }

        FieldCaption {
            id: defaults_caption
            objectName: "defaults_caption"
            x: 24
            y: path_field.y + 46
            text: "Defaults for empty or missing columns"
            font.pixelSize: AppTheme.base_size - 1
        }

        // The default fields of the dialog's kind, row by row, left to right.
        component DefaultSlot: Loader {
            property bool for_sites: false
            active: Import.import_target_is_sites === for_sites
            height: 32
        }

        DefaultSlot {
            objectName: "site_default_environment"
            for_sites: true
            x: 24; y: dialog.first_defaults_y; width: 210
            sourceComponent: ImportDefaultField {
                placeholderText: "Default environment"
                caption: "Environment"
                value: Import.site_default_environment
                onEdited: text => Import.site_default_environment = text
            }
        }
        DefaultSlot {
            objectName: "site_default_status"
            for_sites: true
            x: 244; y: dialog.first_defaults_y; width: 210
            sourceComponent: ImportDefaultField {
                placeholderText: "Default status"
                caption: "Status"
                value: Import.site_default_status
                onEdited: text => Import.site_default_status = text
            }
        }
        DefaultSlot {
            objectName: "site_default_tags"
            for_sites: true
            x: 464; y: dialog.first_defaults_y; width: 140
            sourceComponent: ImportDefaultField {
                placeholderText: "Default tags"
                caption: "Tags"
                value: Import.site_default_tags
                onEdited: text => Import.site_default_tags = text
            }
        }
        DefaultSlot {
            objectName: "server_default_name"
            x: 24; y: dialog.first_defaults_y; width: 210
            sourceComponent: ImportDefaultField {
                placeholderText: "Default name (or uses IP)"
                caption: "Name"
                value: Import.server_default_name
                onEdited: text => Import.server_default_name = text
            }
        }
        DefaultSlot {
            objectName: "server_default_ip_address"
            x: 244; y: dialog.first_defaults_y; width: 210
            sourceComponent: ImportDefaultField {
                placeholderText: "Default IP address"
                caption: "IP address"
                value: Import.server_default_ip_address
                onEdited: text => Import.server_default_ip_address = text
            }
        }
        DefaultSlot {
            objectName: "server_default_ports"
            x: 464; y: dialog.first_defaults_y; width: 140
            sourceComponent: ImportDefaultField {
                placeholderText: "Default ports"
                caption: "Ports"
                value: Import.server_default_ports
                onEdited: text => Import.server_default_ports = text
            }
        }
        DefaultSlot {
            objectName: "server_default_environment"
            x: 24; y: dialog.first_defaults_y + 40; width: 210
            sourceComponent: ImportDefaultField {
                placeholderText: "Default environment"
                caption: "Environment"
                value: Import.server_default_environment
                onEdited: text => Import.server_default_environment = text
            }
        }
        DefaultSlot {
            objectName: "server_default_status"
            x: 244; y: dialog.first_defaults_y + 40; width: 210
            sourceComponent: ImportDefaultField {
                placeholderText: "Default status"
                caption: "Status"
                value: Import.server_default_status
                onEdited: text => Import.server_default_status = text
            }
        }
        DefaultSlot {
            objectName: "server_default_tags"
            x: 464; y: dialog.first_defaults_y + 40; width: 140
            sourceComponent: ImportDefaultField {
                placeholderText: "Default tags"
                caption: "Tags"
                value: Import.server_default_tags
                onEdited: text => Import.server_default_tags = text
            }
        }

        AppButton {
            objectName: "auto_match_button"
            x: 614
            y: dialog.first_defaults_y
            width: 122
            height: 32
            text: "Auto match"
            // Not while another file is read: the rows shown are about to be replaced.
            enabled: Import.import_loaded && !Import.import_loading
            onClicked: Import.refresh_import_preview()
        }

        HintText {
            id: fields_hint
            objectName: "fields_hint"
            x: 24
            y: dialog.first_defaults_y + 82
            width: 712
            text: dialog.sites
                  ? "Site fields: Name, URL, Environment, Status, Purpose, and Tags. Empty environment/status values use the defaults above."
                  : "Server fields: Name, IP Address, Ports, Environment, Status, Purpose, and Tags. Missing names use the IP address."
        }

        Text {
            id: status_line
            objectName: "status_line"
            x: 24
            y: Math.max(252, fields_hint.y + fields_hint.height + 6)
            // Beside the list choice, never under it.
            width: Import.import_loaded ? Math.min(implicitWidth, view_switch.x - 12 - x) : implicitWidth
            elide: Text.ElideRight
            text: dialog.writing ? Import.import_progress_text
                  : dialog.waiting_shown ? (Import.import_loading ? "Reading the file…" : "Checking the rows…")
                  : Import.import_loaded ? Import.import_row_count + " rows ready · "
                                           + (Import.import_mapping_recalled ? "the mapping last used for these columns"
                                                                             : "auto-matched where possible")
                  : "Load a file to configure column mapping"
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.base_size
            font.weight: 600
            color: AppTheme.secondary_text_color
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        BusyIndicator {
            id: busy_indicator
            objectName: "busy_indicator"
            x: status_line.x + status_line.implicitWidth + 8
            y: status_line.y + (status_line.implicitHeight - 20) / 2
            width: 20
            height: 20
            running: dialog.waiting_shown || dialog.writing
            visible: running
        }

        // A read that takes long (a large workbook, a slow disk) can be left.
        AppButton {
            objectName: "stop_load_button"
            x: busy_indicator.x + busy_indicator.width + 8
            y: status_line.y + (status_line.height - height) / 2
            width: Math.max(96, implicitWidth)
            height: 28
            font_size: AppTheme.base_size - 1
            visible: dialog.waiting_shown && Import.import_loading
            text: "Stop reading"
            onClicked: Import.stop_import_load()
        }

        // Said as soon as a servers table is loaded, before any mapping: the
        // rows beyond the inventory's room would make the import fail whole.
        HintText {
            id: room_note
            objectName: "room_note"
            x: 24
            y: status_line.y + status_line.height + 6
            width: 712
            visible: Import.import_loaded && text !== ""
            text: Import.import_room_text
            color: AppTheme.dark ? "#f4cf8e" : "#76501d"
        }

        // Which list the space below shows: the columns' mapping, the first
        // rows as they will be stored, or the problems (while there are any).
        Row {
            id: view_switch
            objectName: "view_switch"
            x: 736 - width
            y: status_line.y + (status_line.height - 28) / 2
            spacing: 6
            visible: Import.import_loaded

            component ViewChoice: AppButton {
                required property string view
                height: 28
                width: Math.max(84, implicitWidth)
                font_size: AppTheme.base_size - 1
                accessible_checkable: true
                checked: Import.import_view === view
                signal view_chosen(string view)
                onClicked: view_chosen(view)
            }

            ViewChoice {
                objectName: "columns_view_button"
                onView_chosen: chosen => dialog.show_view(chosen)
                view: "columns"
                text: "Columns"
            }
            ViewChoice {
                objectName: "preview_view_button"
                onView_chosen: chosen => dialog.show_view(chosen)
                view: "preview"
                text: "Preview"
                visible: Import.import_preview_rows.count > 0
            }
            ViewChoice {
                objectName: "problems_view_button"
                onView_chosen: chosen => dialog.show_view(chosen)
                view: "problems"
                text: "Problems (" + Import.import_problem_rows.count + ")"
                visible: Import.import_problem_rows.count > 0
            }
        }

        Loader {
            id: mapping_list
            objectName: "mapping_list"
            x: 24
            y: room_note.visible ? room_note.y + room_note.height + 6
                                 : Math.max(276, status_line.y + status_line.height + 6)
            width: 712
            height: 484 - y
            active: Import.import_loaded
            sourceComponent: Import.import_view === "preview" && Import.import_preview_rows.count > 0 ? preview_component
                           : Import.import_view === "problems" && Import.import_problem_rows.count > 0 ? problems_component
                           : mapping_component
        }

        Component {
            id: mapping_component
            ImportMappingList {}
        }
        Component {
            id: preview_component
            ImportCheckList {
                objectName: "preview_list"
                rows: Import.import_preview_rows
                list_name: "Preview of the first rows as they will be stored"
                columns: [{ field: "row", caption: "Row", width: 30 },
                          { field: "mark", caption: "Import", width: 124 },
                          { field: "name", caption: "Name", width: 104 },
                          { field: "ip_address", caption: "IP Address", width: 100 },
                          { field: "ports", caption: "Ports", width: 60 },
                          { field: "environment", caption: "Environment", width: 84 },
                          { field: "status", caption: "Status", width: 50 },
                          { field: "tags", caption: "Tags", width: 0 }]
            }
        }
        Component {
            id: problems_component
            ImportCheckList {
                objectName: "problem_list"
                rows: Import.import_problem_rows
                list_name: "Problems: " + Import.import_refusal_text
                columns: [{ field: "row", caption: "Row", width: 40 },
                          { field: "column", caption: "Column", width: 130 },
                          { field: "value", caption: "Value as read", width: 190 },
                          { field: "reason", caption: "Reason", width: 0 }]
            }
        }

        Loader {
            objectName: "status_message"
            x: 24
            y: 498
            active: Import.import_status !== "" || Import.import_refusal_text !== ""
            sourceComponent: ImportDialogStatusMessage {}
        }

        // Shown while some rows are refused and others pass: the valid ones can
        // go in alone, in one write.
        AppButton {
            objectName: "skip_invalid_button"
            x: 24
            y: 532
            width: Math.min(496, Math.max(200, implicitWidth))
            height: 36
            visible: !dialog.sites && Import.import_skip_text !== ""
            text: Import.import_skip_text
            enabled: Import.import_loaded && !Import.import_loading
            onClicked: Import.run_import_skipping_invalid()
        }

        AppButton {
            objectName: "cancel_button"
            x: 532
            y: 532
            width: 94
            height: 36
            text: "Cancel"
            onClicked: Import.close_import_dialog()
        }

        AppButton {
            objectName: "import_button"
            x: 638
            y: 532
            width: 98
            height: 36
            text: "Import"
            enabled: Import.import_loaded && !Import.import_loading
            onClicked: Import.run_import()
        }
    }
}
