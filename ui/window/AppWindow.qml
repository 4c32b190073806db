import QtQuick
import QtQuick.Controls
import Norva

// The top window. All state lives in `App`; this file draws the header band,
// the sidebar and the page host, keeps `AppTheme` in step with the window's
// preferences and opens the popups when their flags change.
ApplicationWindow {
    id: window
    objectName: "app_window"

    title: "NORVA - IT Resource Workspace"
    width: 1240
    height: 800
    minimumWidth: 1000
    minimumHeight: 640
    color: AppTheme.page_background
    // Controls that set no size of their own use the window's default size.
    font.pixelSize: AppTheme.default_text_size

    // Heights shared by the pages' form controls and table rows.
    readonly property real control_height: Math.max(40, AppTheme.base_size + 24)
    readonly property real table_row_height: {
        const density = App.table_density
        const minimum = Math.abs(density) < 1e-6 ? 34 : Math.abs(density - 1) < 1e-6 ? 42 : 50
        return Math.max(AppTheme.base_size + 24, minimum)
    }

    // Copies the window's preferences into the theme record. The standard
    // widgets' palette follows `AppTheme.dark`, so the operating system's own
    // dark mode never changes the program's look.
    function sync_theme_globals() {
        AppTheme.theme_index = App.theme_index
        AppTheme.font_size_step = App.font_size_step
    }

    function scheme(light, dark) {
        return AppTheme.dark ? dark : light
    }

    palette.window: scheme("#efefef", "#353535")
    palette.windowText: scheme("#000000", "#ffffff")
    palette.base: scheme("#ffffff", "#2a2a2a")
    palette.alternateBase: scheme("#f7f7f7", "#424242")
    palette.text: scheme("#000000", "#ffffff")
    palette.placeholderText: scheme("#80000000", "#80ffffff")
    palette.button: scheme("#efefef", "#353535")
    palette.buttonText: scheme("#000000", "#ffffff")
    palette.brightText: scheme("#ffffff", "#ffffff")
    palette.highlight: scheme("#308cc6", "#2a82da")
    palette.highlightedText: scheme("#ffffff", "#ffffff")
    palette.light: scheme("#ffffff", "#505050")
    palette.midlight: scheme("#cacaca", "#404040")
    palette.mid: scheme("#b8b8b8", "#303030")
    palette.dark: scheme("#9f9f9f", "#232323")
    palette.shadow: scheme("#767676", "#141414")
    palette.toolTipBase: scheme("#ffffdc", "#353535")
    palette.toolTipText: scheme("#000000", "#ffffff")
    palette.link: scheme("#0000ff", "#8bdcc7")

    WindowHeader {
        id: header
        objectName: "header"
        width: window.width
    }

    // Where the demo banner would be: the demo's store is never read-only.
    Loader {
        objectName: "read_only_notice"
        x: 240
        y: 15
        active: App.store_read_only
        sourceComponent: ReadOnlyNotice {}
    }

    WindowSidebar {
        id: sidebar
        objectName: "sidebar"
        x: 12
        y: 72
        width: 152
        height: window.height - 88
    }

    PageHost {
        id: page_host
        objectName: "page_host"
        anchors.fill: parent
    }

    AnnouncementRegion {
        objectName: "announcements"
    }

    // The focus never stays on nothing when its control goes.
    LostFocus {
        area: page_host
    }

    // Popups driven by flags. Each opening builds a fresh instance; the
    // watchers below act on changes only, never on the starting values.
    component PopupSlot: Loader {
        active: false
        anchors.fill: parent
    }

    PopupSlot {
        id: ports_dialog
        objectName: "ports_dialog"
        sourceComponent: PortsDialog {}
    }
    PopupSlot {
        id: hosting_details
        objectName: "hosting_details"
        sourceComponent: HostingServerDetails {}
    }
    // The first-run guide waits while the import dialog is open: it would take
    // the keyboard from it. It shows once the dialog closes, if still wanted.
    function sync_guide() {
        guide.active = App.show_guide && !Import.show_import
    }
    function guide_holds_focus() {
        for (let p = window.activeFocusItem; p; p = p.parent)
            if (p === guide.item)
                return true
        return !window.activeFocusItem || window.activeFocusItem === window.contentItem
    }

    PopupSlot {
        id: guide
        objectName: "guide"
        sourceComponent: GuideDialog {}
    }
    PopupSlot {
        id: appearance
        objectName: "appearance"
        sourceComponent: AppearanceDialog {}
    }
    PopupSlot {
        id: restore_dialog
        objectName: "restore_dialog"
        sourceComponent: RestoreBackupDialog {}
    }
    PopupSlot {
        id: import_dialog
        objectName: "import_dialog"
        sourceComponent: ImportDialog {}
    }

    Connections {
        target: Ports

        function onShow_ports_dialog_changed() {
            ports_dialog.active = Ports.show_ports_dialog
            // The dialog gives the focus back to its "Ports" button; only when that is
            // gone does the Servers entry take it.
            const now = window.activeFocusItem
            if (!Ports.show_ports_dialog && (!now || now === window.contentItem || !now.visible))
                sidebar.focus_servers()
        }
        function onShow_hosting_details_changed() {
            hosting_details.active = Ports.show_hosting_details
        }
    }

    Connections {
        target: App

        function onFont_size_step_changed() {
            AppTheme.font_size_step = App.font_size_step
        }
        function onShow_guide_changed() {
            // The guide's button takes the focus back before the guide goes, so it never rests
            // on nothing; what the guide's action opened (the new server's form) keeps the
            // focus it took.
            if (!App.show_guide && window.guide_holds_focus())
                header.focus_guide()
            window.sync_guide()
        }
        function onTheme_index_changed() {
            window.sync_theme_globals()
        }
        function onNavigation_focus_requested() {
            sidebar.focus_servers()
        }
    }
    Connections {
        target: Appearance
        function onAppearance_open_changed() {
            appearance.active = Appearance.appearance_open
            if (!Appearance.appearance_open)
                header.focus_appearance()
        }
    }
    Connections {
        target: Workspace
        function onRestore_open_changed() {
            restore_dialog.active = Workspace.restore_open
        }
    }
    Connections {
        target: Import
        function onShow_import_changed() {
            import_dialog.active = Import.show_import
            window.sync_guide()
        }
    }

    Component.onCompleted: sync_theme_globals()
}
