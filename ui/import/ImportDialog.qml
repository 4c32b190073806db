import QtQuick
import QtQuick.Controls
import Norva

// The import dialog: choose or type a table's path, load it, check where each
// column goes, give defaults for empty or missing columns and import. It keeps
// nothing of its own: every value is a window property and every action a
// window callback. Only "Cancel" and a successful import close it; a click
// beside the panel and Escape do nothing.
Item {
    id: dialog

    readonly property bool sites: App.import_target_is_sites
    // A read that takes a moment says so; a quick one never flickers.
    property bool busy_shown: false

    Timer {
        interval: 200
        running: App.import_loading
        onTriggered: dialog.busy_shown = true
    }
    Connections {
        target: App
        function onImport_loading_changed() {
            if (!App.import_loading)
                dialog.busy_shown = false
        }
    }

    Rectangle {
        objectName: "backdrop"
        width: dialog.width
        height: dialog.height
        color: Qt.rgba(0, 0, 0, 102 / 255)
    }

    MouseArea {
        objectName: "input_shield"
        width: dialog.width
        height: dialog.height
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => wheel.accepted = true
    }

    Rectangle {
        id: panel
        objectName: "panel"
        x: (dialog.width - 760) / 2
        y: (dialog.height - 590) / 2
        width: 760
        height: 590
        radius: 6
        color: AppTheme.surface

        Text {
            objectName: "title"
            x: 24
            y: 20
            text: dialog.sites ? "Import sites" : "Import servers"
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.base_size + 6
            font.weight: 700
            color: AppTheme.text_color
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        HintText {
            objectName: "requirement_hint"
            x: 24
            y: 49
            width: 540
            height: 28
            text: dialog.sites
                  ? "Name and URL are required. Map source columns automatically or choose each destination."
                  : "IP Address and Ports are required. Optional data can become tags or custom columns."
        }

        AppButton {
            objectName: "template_button"
            x: 578
            y: 18
            width: 158
            height: 32
            text: "Save CSV template"
            onClicked: App.invoke_save_import_template()
        }

        TextField {
            objectName: "path_field"
            x: 24
            y: 78
            width: 474
            height: 36
            placeholderText: "Choose a table or enter its full path"
            text: App.import_file_path
            onTextEdited: App.import_file_path = text
            Accessible.name: placeholderText
        }

        AppButton {
            objectName: "browse_button"
            x: 510
            y: 78
            width: 102
            height: 36
            text: "Browse"
            onClicked: App.invoke_choose_import_file()
        }

        AppButton {
            objectName: "load_button"
            x: 624
            y: 78
            width: 112
            height: 36
            text: "Load file"
            onClicked: App.invoke_load_import_file(App.import_file_path)
        }

        FieldCaption {
            objectName: "defaults_caption"
            x: 24
            y: 124
            text: "Defaults for empty or missing columns"
            font.pixelSize: AppTheme.base_size - 1
        }

        // The default fields of the dialog's kind, row by row, left to right.
        component DefaultSlot: Loader {
            property bool for_sites: false
            active: App.import_target_is_sites === for_sites
            height: 32
        }

        DefaultSlot {
            objectName: "site_default_environment"
            for_sites: true
            x: 24; y: 142; width: 210
            sourceComponent: ImportDefaultField {
                placeholderText: "Default environment"
                value: App.import_default_1
                onEdited: text => App.import_default_1 = text
            }
        }
        DefaultSlot {
            objectName: "site_default_status"
            for_sites: true
            x: 244; y: 142; width: 210
            sourceComponent: ImportDefaultField {
                placeholderText: "Default status"
                value: App.import_default_2
                onEdited: text => App.import_default_2 = text
            }
        }
        DefaultSlot {
            objectName: "site_default_tags"
            for_sites: true
            x: 464; y: 142; width: 140
            sourceComponent: ImportDefaultField {
                placeholderText: "Default tags"
                value: App.import_default_3
                onEdited: text => App.import_default_3 = text
            }
        }
        DefaultSlot {
            objectName: "server_default_name"
            x: 24; y: 142; width: 210
            sourceComponent: ImportDefaultField {
                placeholderText: "Default name (or uses IP)"
                value: App.import_default_4
                onEdited: text => App.import_default_4 = text
            }
        }
        DefaultSlot {
            objectName: "server_default_ip_address"
            x: 244; y: 142; width: 210
            sourceComponent: ImportDefaultField {
                placeholderText: "Default IP address"
                value: App.import_default_2
                onEdited: text => App.import_default_2 = text
            }
        }
        DefaultSlot {
            objectName: "server_default_ports"
            x: 464; y: 142; width: 140
            sourceComponent: ImportDefaultField {
                placeholderText: "Default ports"
                value: App.import_default_3
                onEdited: text => App.import_default_3 = text
            }
        }
        DefaultSlot {
            objectName: "server_default_environment"
            x: 24; y: 182; width: 210
            sourceComponent: ImportDefaultField {
                placeholderText: "Default environment"
                value: App.import_default_5
                onEdited: text => App.import_default_5 = text
            }
        }
        DefaultSlot {
            objectName: "server_default_status"
            x: 244; y: 182; width: 210
            sourceComponent: ImportDefaultField {
                placeholderText: "Default status"
                value: App.import_default_6
                onEdited: text => App.import_default_6 = text
            }
        }
        DefaultSlot {
            objectName: "server_default_tags"
            x: 464; y: 182; width: 140
            sourceComponent: ImportDefaultField {
                placeholderText: "Default tags"
                value: App.import_default_1
                onEdited: text => App.import_default_1 = text
            }
        }

        AppButton {
            objectName: "auto_match_button"
            x: 614
            y: 142
            width: 122
            height: 32
            text: "Auto match"
            // Not while another file is read: the rows shown are about to be replaced.
            enabled: App.import_loaded && !App.import_loading
            onClicked: App.invoke_refresh_import_preview()
        }

        HintText {
            objectName: "fields_hint"
            x: 24
            y: 224
            width: 712
            text: dialog.sites
                  ? "Site fields: Name, URL, Environment, Status, Purpose, and Tags. Empty environment/status values use the defaults above."
                  : "Server fields: Name, IP Address, Ports, Environment, Status, Purpose, and Tags. Missing names use the IP address."
        }

        Text {
            id: status_line
            objectName: "status_line"
            x: 24
            y: 252
            text: dialog.busy_shown ? "Reading the file…"
                  : App.import_loaded ? App.import_row_count + " rows ready · auto-matched where possible"
                  : "Load a file to configure column mapping"
            textFormat: Text.PlainText
            font.pixelSize: AppTheme.base_size
            font.weight: 600
            color: AppTheme.secondary_text_color
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        BusyIndicator {
            objectName: "busy_indicator"
            x: status_line.x + status_line.implicitWidth + 8
            y: 252 + (status_line.implicitHeight - 20) / 2
            width: 20
            height: 20
            running: dialog.busy_shown
            visible: dialog.busy_shown
        }

        Loader {
            objectName: "mapping_list"
            x: 24
            y: 276
            width: 712
            height: 208
            active: App.import_loaded
            sourceComponent: ImportMappingList {}
        }

        Loader {
            objectName: "status_message"
            x: 24
            y: 498
            active: App.import_status !== ""
            sourceComponent: ImportDialogStatusMessage {}
        }

        AppButton {
            objectName: "cancel_button"
            x: 532
            y: 532
            width: 94
            height: 36
            text: "Cancel"
            onClicked: App.show_import = false
        }

        AppButton {
            objectName: "import_button"
            x: 638
            y: 532
            width: 98
            height: 36
            text: "Import"
            enabled: App.import_loaded && !App.import_loading
            onClicked: App.invoke_run_import()
        }
    }
}
