import QtQuick
import Norva

// The dark band across the top of the window: product name, demo banner, the
// current page's caption and the "Guide" and "Appearance" buttons.
Rectangle {
    id: header

    // Give the keyboard focus back to a header button after its popup closed.
    function focus_guide() {
        guide_button.take_focus()
    }
    function focus_appearance() {
        appearance_button.take_focus()
    }

    // The caption names the page shown: on the Servers and Sites pages how many
    // rows are listed, out of how many the list holds while a search or a
    // filter narrows it ("8 OF 11 SERVERS"), and whether the list is the hidden
    // one; the page's name elsewhere, and "SETTINGS" for Settings and for any
    // number that is not a page.
    function caption_for(page, servers, sites) {
        const near = n => Math.abs(page - n) < 1e-6
        const count = (list, noun) => {
            const narrowed = list.total > list.listed
            const of = narrowed ? " OF " + list.total : ""
            const total = narrowed ? list.total : list.listed
            return list.listed + of + (list.hidden ? " HIDDEN " : " ") + noun + (total === 1 ? "" : "S")
        }
        if (near(Page.Servers))
            return count(servers, "SERVER")
        if (near(Page.Sites))
            return count(sites, "SITE")
        const names = [[Page.Services, "SERVICES"], [Page.Domains, "DOMAINS"],
                       [Page.Businesses, "BUSINESSES"], [Page.Connections, "CONNECTIONS"],
                       [Page.Projects, "PROJECTS"], [Page.Operations, "OPERATIONS"],
                       [Page.Work, "WORK"], [Page.Due, "DUE"]]
        for (const [number, name] of names)
            if (near(number))
                return name
        return "SETTINGS"
    }

    height: 56
    color: AppTheme.header_background

    Rectangle {
        objectName: "divider"
        y: 55
        width: header.width
        height: 1
        color: AppTheme.dark ? "#8bdcc7" : "#16715e"
    }

    Text {
        objectName: "product_name"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        x: 28
        y: 12
        text: "NORVA"
        textFormat: Text.PlainText
        color: "#d7ee9d"
        font.weight: 800
        font.pixelSize: AppTheme.base_size + 7
    }

    Loader {
        objectName: "demo_banner"
        x: 240
        y: 22
        active: App.demo_active
        sourceComponent: DemoBanner {}
    }

    Text {
        objectName: "page_caption"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        // Ends 10 px before Guide and grows to the left, so a longer count stays whole.
        x: header.width - 256 - width
        y: 22
        width: Math.max(114, implicitWidth)
        text: header.caption_for(App.current_page,
                                 { listed: Servers.listed_server_count, total: Servers.total_server_count,
                                   hidden: Servers.show_hidden_servers },
                                 { listed: Sites.listed_site_count, total: Sites.total_site_count,
                                   hidden: Sites.show_hidden_sites })
        textFormat: Text.PlainText
        color: "#dceee8"
        font.weight: 700
        font.pixelSize: AppTheme.base_size - 1
    }

    AppButton {
        id: guide_button
        objectName: "guide_button"
        x: header.width - 246
        y: 10
        width: 76
        height: 36
        text: "Guide"
        onClicked: Guide.open_guide()
    }

    AppButton {
        id: appearance_button
        objectName: "appearance_button"
        x: header.width - 150
        y: 10
        width: 122
        height: 36
        text: "Appearance"
        onClicked: Appearance.open_appearance()
    }
}
