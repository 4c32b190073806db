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

    // The caption names the page shown: the listed counts on the Servers and
    // Sites pages, the page's name elsewhere, and "SETTINGS" for Settings and
    // for any number that is not a page.
    function caption_for(page, servers, sites) {
        const near = n => Math.abs(page - n) < 1e-6
        if (near(Page.Servers))
            return servers + (servers === 1 ? " SERVER" : " SERVERS")
        if (near(Page.Sites))
            return sites + (sites === 1 ? " SITE" : " SITES")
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
        // 114 wide, ending 10 px before "Guide"; a caption that needs more at a
        // large text size grows to the left instead of running under the button.
        x: header.width - 256 - width
        y: 22
        width: Math.max(114, implicitWidth)
        text: header.caption_for(App.current_page, Servers.listed_server_count, Sites.listed_site_count)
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
