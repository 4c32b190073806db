import QtQuick
import QtQuick.Controls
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
        if (App.show_guide || Ports.show_ports_dialog || Appearance.appearance_open || Import.show_import)
            return
        App.navigate(page)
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
        current: Math.abs(App.current_page - page) < 1e-6
    }

    // The entries above "Settings" scroll when the panel is too low for all
    // of them (a window lower than 680 px), so none ever lies over another.
    // The entry that takes the keyboard focus is scrolled into sight.
    Flickable {
        id: entries
        objectName: "nav_scroller"

        // "Projects" keeps 4 px below "Due" (446 + 42) and "Operations" ends
        // 2 px above the scroller's lower edge, which is 2 px above "Settings".
        readonly property real least_height: 492 + 90
        readonly property Item focused: Window.activeFocusItem

        function reveal(item) {
            if (!item || item.parent !== contentItem)
                return
            if (item.y < contentY)
                contentY = item.y
            else if (item.y + item.height > contentY + height)
                contentY = item.y + item.height - height
        }

        width: sidebar.width
        height: sidebar.height - 56
        clip: true
        contentWidth: width
        contentHeight: Math.max(height, least_height)
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        // The current page's entry, wherever the page was chosen from (a
        // shortcut, a link, the start), so the user sees where they are.
        function reveal_current() {
            const items = contentItem.children
            for (let i = 0; i < items.length; ++i) {
                const entry = items[i] as NavEntry
                if (entry && entry.current)
                    reveal(entry)
            }
        }

        onFocusedChanged: reveal(focused)
        // A new height starts from the top and scrolls only as far as the
        // current entry and the focused one need, so no height met on the
        // way (the window is laid out in steps) leaves the list scrolled.
        onHeightChanged: {
            contentY = 0
            reveal_current()
            reveal(focused)
        }
        Component.onCompleted: reveal_current()
        Connections {
            target: App
            function onCurrent_pageChanged() { entries.reveal_current() }
        }
        // Shown for as long as there is more to scroll to, not only while moving.
        ScrollBar.vertical: ScrollBar {
            objectName: "nav_scroll_bar"
            Accessible.name: "Sidebar pages, vertical scroll"
            width: 6 // beside the entries, never over them
            policy: ScrollBar.AlwaysOn
            visible: entries.interactive
        }

        SectionCaption { y: 18; text: "Inventory" }
        Entry { id: servers_entry; objectName: "nav_servers"; y: 48; label: "Servers"; page: 0; onClicked: sidebar.navigate_to(page) }
        Entry { objectName: "nav_services"; y: 94; label: "Services"; page: 4; onClicked: sidebar.navigate_to(page) }
        Entry { objectName: "nav_domains"; y: 140; label: "Domains"; page: 5; onClicked: sidebar.navigate_to(page) }

        SectionCaption { y: 196; text: "Relationships" }
        Entry { objectName: "nav_businesses"; y: 224; label: "Businesses"; page: 6; onClicked: sidebar.navigate_to(page) }
        Entry { objectName: "nav_connections"; y: 270; label: "Connections"; page: 7; onClicked: sidebar.navigate_to(page) }

        SectionCaption { y: 326; text: "Bookmarks" }
        Entry { objectName: "nav_sites"; y: 354; label: "Sites"; page: 1; onClicked: sidebar.navigate_to(page) }
        Entry { objectName: "nav_work"; y: 400; label: "Work"; page: 12; onClicked: sidebar.navigate_to(page) }
        // Its label carries the count of overdue rows, so what is late shows from any page.
        Entry {
            objectName: "nav_due"
            y: 446
            label: Due.overdue_count > 0 ? "Due · " + Due.overdue_count + " late" : "Due"
            Accessible.name: Due.overdue_count > 0 ? "Due, " + Due.overdue_count + " overdue" : "Due"
            page: 13
            onClicked: sidebar.navigate_to(page)
        }
        // The two value views keep the lists of values that Settings also
        // keeps, so they sit directly above it and move with it.
        Entry { objectName: "nav_projects"; y: entries.contentHeight - 90; label: "Projects"; page: 10; onClicked: sidebar.navigate_to(page) }
        Entry { objectName: "nav_operations"; y: entries.contentHeight - 44; label: "Operations"; page: 11; onClicked: sidebar.navigate_to(page) }
    }
    // Pinned 12 px above the bottom edge of the panel whatever the window height.
    Entry { objectName: "nav_settings"; y: sidebar.height - 54; label: "Settings"; page: 2; onClicked: sidebar.navigate_to(page) }
}
