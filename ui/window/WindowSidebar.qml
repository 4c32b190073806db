import QtQuick
import Norva

// The sidebar panel with the navigation entries. Entries do nothing while a
// modal popup is open; otherwise they ask the shell to navigate, and the
// shell's handler changes `current_page`.
Rectangle {
    id: sidebar

    function focus_servers() {
        servers_entry.forceActiveFocus()
    }

    function navigate_to(page) {
        if (App.show_guide || Ports.show_ports_dialog || App.appearance_open)
            return
        App.invoke_navigate(page)
    }

    function is_page(page) {
        return Math.abs(App.current_page - page) < 1e-6
    }

    radius: 8
    color: AppTheme.surface

    component SectionCaption: Text {
        x: 14
        textFormat: Text.PlainText
        color: AppTheme.muted_text
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        font.pixelSize: AppTheme.base_size - 1
    }

    component Entry: NavEntry {
        required property int page
        x: 6
        label_size: AppTheme.base_size + 1
        current: sidebar.is_page(page) // qmllint disable unqualified
        onClicked: sidebar.navigate_to(page) // qmllint disable unqualified
    }

    SectionCaption { y: 18; text: "Inventory" }
    Entry { id: servers_entry; objectName: "nav_servers"; y: 48; label: "Servers"; page: 0 }
    Entry { objectName: "nav_services"; y: 94; label: "Services"; page: 4 }
    Entry { objectName: "nav_domains"; y: 140; label: "Domains"; page: 5 }

    SectionCaption { y: 196; text: "Relationships" }
    Entry { objectName: "nav_businesses"; y: 224; label: "Businesses"; page: 6 }
    Entry { objectName: "nav_connections"; y: 270; label: "Connections"; page: 7 }

    SectionCaption { y: 326; text: "Bookmarks" }
    Entry { objectName: "nav_sites"; y: 354; label: "Sites"; page: 1 }
    Entry { objectName: "nav_work"; y: 400; label: "Work"; page: 12 }
    // The two value views belong with Settings (the header calls all three
    // "SETTINGS"), so they sit directly above it and move with it; at the
    // minimum window height "Projects" still clears "Sites" by 10 px.
    Entry { objectName: "nav_projects"; y: sidebar.height - 146; label: "Projects"; page: 10 }
    Entry { objectName: "nav_operations"; y: sidebar.height - 100; label: "Operations"; page: 11 }
    // Pinned 12 px above the bottom edge of the panel whatever the window height.
    Entry { objectName: "nav_settings"; y: sidebar.height - 54; label: "Settings"; page: 2 }
}
