import QtQuick
import QtTest
import Norva
import NorvaTest

// The top window's static layout: header band, sidebar, captions, the demo
// banner and the copy notice, at the minimum and the preferred size.
TestCase {
    id: test_case
    name: "WindowLayout"
    when: windowShown

    WindowFixture { id: fixture; test_case: test_case }

    function init() {
        fixture.reset_state()
    }

    function test_geometry_data() {
        return [
            // Below 726 px the entries above "Settings" scroll: "Projects" and
            // "Operations" keep their places under "Due" instead of moving up
            // over it.
            { tag: "minimum 1000x640", w: 1000, h: 640, guide: 754, appearance: 850, caption: 630, settings: 498,
              projects: 492, operations: 538 },
            { tag: "preferred 1240x800", w: 1240, h: 800, guide: 994, appearance: 1090, caption: 870, settings: 658,
              projects: 566, operations: 612 },
        ]
    }

    function test_geometry(data) {
        const window = fixture.open_window(data.w, data.h)
        const header = fixture.find(window, "header")
        compare([header.x, header.y, header.width, header.height], [0, 0, data.w, 56])
        const divider = fixture.find(window, "divider")
        compare([divider.y, divider.width, divider.height], [55, data.w, 1])

        const guide = fixture.find(window, "guide_button")
        compare([guide.x, guide.y, guide.width, guide.height], [data.guide, 10, 76, 36])
        const appearance = fixture.find(window, "appearance_button")
        compare([appearance.x, appearance.y, appearance.width, appearance.height], [data.appearance, 10, 122, 36])
        const caption = fixture.find(window, "page_caption")
        compare([caption.x, caption.y, caption.width], [data.caption, 22, 114])
        compare([fixture.find(window, "product_name").x, fixture.find(window, "product_name").y], [28, 12])

        const sidebar = fixture.find(window, "sidebar")
        compare([sidebar.x, sidebar.y, sidebar.width, sidebar.height], [12, 72, 152, data.h - 88])
        compare(sidebar.radius, 8)
        const entries = [["nav_servers", 48], ["nav_services", 94], ["nav_domains", 140],
                         ["nav_businesses", 224], ["nav_connections", 270], ["nav_sites", 354],
                         ["nav_work", 400], ["nav_due", 446], ["nav_projects", data.projects],
                         ["nav_operations", data.operations],
                         ["nav_settings", data.settings]]
        for (const [name, y] of entries) {
            const entry = fixture.find(window, name)
            compare([entry.x, entry.y, entry.width, entry.height], [6, y, 140, 42], name)
        }
    }

    readonly property var nav_entries: ["nav_servers", "nav_services", "nav_domains", "nav_businesses",
        "nav_connections", "nav_sites", "nav_work", "nav_due", "nav_projects", "nav_operations", "nav_settings"]

    // The part of the sidebar in which an entry can be seen: the scroller's
    // for the entries inside it, the whole panel for "Settings".
    function visible_span(window, entry) {
        const scroller = fixture.find(window, "nav_scroller")
        const sidebar = fixture.find(window, "sidebar")
        const inside = entry.parent === scroller.contentItem
        const top = inside ? scroller.mapToItem(sidebar, 0, 0).y : 0
        return [top, top + (inside ? scroller.height : sidebar.height)]
    }

    function test_sidebar_entries_never_overlap_data() {
        return [
            { tag: "minimum 640", h: 640, scrolls: true },
            { tag: "660", h: 660, scrolls: true },
            { tag: "725", h: 725, scrolls: true },
            { tag: "726", h: 726, scrolls: false },
            { tag: "preferred 800", h: 800, scrolls: false },
        ]
    }

    // However low the window, no entry is drawn over another, and Tab reaches
    // every entry in order, each one scrolled wholly into sight with the focus.
    function test_sidebar_entries_never_overlap(data) {
        const window = fixture.open_window(1000, data.h)
        const sidebar = fixture.find(window, "sidebar")
        const scroller = fixture.find(window, "nav_scroller")
        compare(scroller.interactive, data.scrolls)
        const boxes = nav_entries.map(name => {
            const entry = fixture.find(window, name)
            const y = entry.mapToItem(sidebar, 0, 0).y
            const [top, bottom] = visible_span(window, entry)
            // What the scroller hides of an entry is clipped, never overlapping.
            return { name: name, from: Math.max(y, top), to: Math.min(y + entry.height, bottom) }
        }).filter(box => box.to > box.from)
        for (let i = 0; i < boxes.length; ++i)
            for (let j = i + 1; j < boxes.length; ++j)
                verify(boxes[i].to <= boxes[j].from || boxes[j].to <= boxes[i].from,
                       boxes[i].name + " over " + boxes[j].name)

        fixture.find(window, "nav_servers").forceActiveFocus()
        for (let i = 0; i < nav_entries.length; ++i) {
            if (i > 0)
                keyClick(Qt.Key_Tab)
            const entry = fixture.find(window, nav_entries[i])
            verify(entry.activeFocus, nav_entries[i])
            const y = entry.mapToItem(sidebar, 0, 0).y
            const [top, bottom] = visible_span(window, entry)
            verify(y >= top && y + entry.height <= bottom, nav_entries[i] + " in sight")
        }
    }

    function test_current_entry_is_scrolled_into_sight_data() {
        return [
            { tag: "chosen at 640", page: 11, entry: "nav_operations", open_h: 640 },
            { tag: "chosen at 800, then 640", page: 10, entry: "nav_projects", open_h: 800 },
            { tag: "back to the top", page: 0, entry: "nav_servers", open_h: 640, from: 11 },
        ]
    }

    // The current page's entry is never left behind the pinned "Settings" or
    // above the panel, however the page was chosen and whatever the height.
    function test_current_entry_is_scrolled_into_sight(data) {
        const window = fixture.open_window(1000, data.open_h)
        const sidebar = fixture.find(window, "sidebar")
        if (data.from !== undefined)
            App.put("current_page", data.from)
        App.put("current_page", data.page)
        window.height = 640
        tryCompare(window.contentItem, "height", 640)
        const entry = fixture.find(window, data.entry)
        const y = entry.mapToItem(sidebar, 0, 0).y
        const [top, bottom] = visible_span(window, entry)
        verify(y >= top && y + entry.height <= bottom, data.entry + " at " + y + " in " + [top, bottom])
        const settings = fixture.find(window, "nav_settings")
        verify(y + entry.height <= settings.mapToItem(sidebar, 0, 0).y, "over Settings")
    }

    // The entries out of sight at the smallest window still navigate from the
    // pointer (after scrolling) and from the accessibility press action.
    function test_hidden_entries_stay_usable() {
        const window = fixture.open_window(1000, 640)
        const scroller = fixture.find(window, "nav_scroller")
        const operations = fixture.find(window, "nav_operations")
        compare(scroller.contentY, 0)
        verify(TestAccess.press(operations))
        compare(TestShell.navigations, [11])
        mouseWheel(scroller, 70, 300, 0, -240)
        tryCompare(scroller, "atYEnd", true)
        mouseClick(operations)
        compare(TestShell.navigations, [11, 11])
        verify(operations.activeFocus)

        // Growing the window to hold every entry brings the scroller home.
        window.height = 800
        tryCompare(window.contentItem, "height", 800)
        compare(scroller.contentY, 0)
        verify(!scroller.interactive)
    }

    function test_resizing_moves_only_the_bound_elements() {
        const window = fixture.open_window(1000, 640)
        window.width = 1400
        window.height = 900
        tryCompare(window.contentItem, "width", 1400)
        tryCompare(window.contentItem, "height", 900)
        compare(fixture.find(window, "guide_button").x, 1154)
        compare(fixture.find(window, "nav_settings").y, 758)
        compare(fixture.find(window, "nav_projects").y, 666)
        compare(fixture.find(window, "nav_sites").y, 354)
    }

    function test_new_window_defaults() {
        const window = fixture.open_window()
        compare(window.title, "NORVA - IT Resource Workspace")
        compare(window.minimumWidth, 1000)
        compare(window.minimumHeight, 640)
        compare(String(window.color), "#eef1eb")
        compare(AppTheme.base_size, 13)
        compare(window.font.pixelSize, 14)
        verify(fixture.find(window, "nav_servers").current)
        verify(!fixture.find(window, "nav_sites").current)
        compare(fixture.find(window, "page_caption").text, "0 SERVERS")
    }

    function test_header_texts_follow_the_size_step() {
        const window = fixture.open_window()
        const name = fixture.find(window, "product_name")
        const caption = fixture.find(window, "page_caption")
        compare([name.font.pixelSize, name.font.weight, String(name.color)], [20, 800, "#d7ee9d"])
        compare([caption.font.pixelSize, caption.font.weight, String(caption.color)], [12, 700, "#dceee8"])
        compare(fixture.find(window, "nav_servers").label_size, 14)
        App.font_size_step = 3
        compare(name.font.pixelSize, 22)
        compare(caption.font.pixelSize, 14)
        compare(fixture.find(window, "nav_servers").label_size, 16)
    }

    function test_caption_data() {
        return [
            { tag: "no server", page: 0, servers: 0, sites: 5, caption: "0 SERVERS" },
            { tag: "one server", page: 0, servers: 1, sites: 5, caption: "1 SERVER" },
            { tag: "twelve servers", page: 0, servers: 12, sites: 5, caption: "12 SERVERS" },
            { tag: "one site", page: 1, servers: 3, sites: 1, caption: "1 SITE" },
            { tag: "no site", page: 1, servers: 3, sites: 0, caption: "0 SITES" },
            { tag: "a search narrows the servers", page: 0, servers: 8, total: 11, caption: "8 OF 11 SERVERS" },
            { tag: "a search finds one of the servers", page: 0, servers: 1, total: 11, caption: "1 OF 11 SERVERS" },
            { tag: "a search finds none of one server", page: 0, servers: 0, total: 1, caption: "0 OF 1 SERVER" },
            { tag: "every server listed", page: 0, servers: 11, total: 11, caption: "11 SERVERS" },
            { tag: "hidden servers", page: 0, servers: 2, total: 2, hidden: true, caption: "2 HIDDEN SERVERS" },
            { tag: "no hidden server", page: 0, servers: 0, total: 0, hidden: true, caption: "0 HIDDEN SERVERS" },
            { tag: "a search among hidden servers", page: 0, servers: 1, total: 3, hidden: true, caption: "1 OF 3 HIDDEN SERVERS" },
            { tag: "a search narrows the sites", page: 1, servers: 3, sites: 2, total: 5, caption: "2 OF 5 SITES" },
            { tag: "one hidden site", page: 1, servers: 3, sites: 1, total: 1, hidden: true, caption: "1 HIDDEN SITE" },
            { tag: "settings", page: 2, servers: 3, sites: 1, caption: "SETTINGS" },
            { tag: "page 3", page: 3, servers: 3, sites: 1, caption: "SETTINGS" },
            { tag: "services", page: 4, servers: 3, sites: 1, caption: "SERVICES" },
            { tag: "domains", page: 5, servers: 3, sites: 1, caption: "DOMAINS" },
            { tag: "businesses", page: 6, servers: 3, sites: 1, caption: "BUSINESSES" },
            { tag: "connections", page: 7, servers: 3, sites: 1, caption: "CONNECTIONS" },
            { tag: "projects", page: 10, servers: 3, sites: 1, caption: "PROJECTS" },
            { tag: "operations", page: 11, servers: 3, sites: 1, caption: "OPERATIONS" },
            { tag: "work inbox", page: 12, servers: 3, sites: 1, caption: "WORK" },
            { tag: "page 8", page: 8, servers: 3, sites: 1, caption: "SETTINGS" },
            { tag: "due", page: 13, servers: 3, sites: 1, caption: "DUE" },
            { tag: "page 14", page: 14, servers: 3, sites: 1, caption: "SETTINGS" },
            { tag: "negative", page: -1, servers: 3, sites: 1, caption: "SETTINGS" },
        ]
    }

    function test_caption(data) {
        const window = fixture.open_window()
        Servers.put("listed_server_count", data.servers)
        Sites.put("listed_site_count", data.sites ?? 0)
        // The whole list holds as many as are listed unless the case narrows it.
        Servers.put("total_server_count", data.page === 0 && data.total !== undefined ? data.total : data.servers)
        Sites.put("total_site_count", data.page === 1 && data.total !== undefined ? data.total : data.sites ?? 0)
        Servers.put("show_hidden_servers", data.page === 0 && data.hidden === true)
        Sites.put("show_hidden_sites", data.page === 1 && data.hidden === true)
        App.put("current_page", data.page)
        const caption = fixture.find(window, "page_caption")
        compare(caption.text, data.caption)
        // The caption ends before Guide whatever its length.
        verify(caption.x + caption.width <= fixture.find(window, "guide_button").x - 10)
    }

    function test_header_colours_follow_the_theme() {
        const window = fixture.open_window()
        const header = fixture.find(window, "header")
        const divider = fixture.find(window, "divider")
        const sidebar = fixture.find(window, "sidebar")
        compare([String(header.color), String(divider.color), String(sidebar.color)],
                ["#183c32", "#16715e", "#fbfcf9"])
        App.theme_index = 4
        compare([String(header.color), String(divider.color), String(sidebar.color)],
                ["#101720", "#8bdcc7", "#1e2833"])
        compare(String(window.color), "#141b23")
    }

    function test_demo_banner_data() {
        return [
            { tag: "step 1", step: 1, size: 11 },
            { tag: "step 2", step: 2, size: 12 },
            { tag: "step 3", step: 3, size: 14 },
        ]
    }

    function test_demo_banner(data) {
        // The smallest window, where the page caption comes nearest.
        const window = fixture.open_window(1000, 640)
        const slot = fixture.find(window, "demo_banner")
        compare(slot.item, null)
        verify(TestAccess.names_in_window(slot).indexOf("DEMO WORKSPACE") < 0)

        App.font_size_step = data.step
        App.put("demo_active", true)
        const banner = slot.item
        verify(banner)
        compare(fixture.position(banner), [240, 22])
        compare(banner.width, 210)
        compare(banner.text, "DEMO WORKSPACE")
        compare(banner.font.pixelSize, data.size)
        compare(banner.font.weight, 800)
        compare(String(banner.color), "#dceee8")
        compare(banner.height, banner.implicitHeight)
        verify(TestAccess.names_in_window(slot).indexOf("DEMO WORKSPACE") >= 0)

        // The way out sits beside the label, on the band and clear of the page
        // caption at the smallest width, and leaves the demo as Settings does.
        const exit = findChild(banner, "banner_exit_demo")
        verify(exit)
        compare(exit.text, "Exit demo")
        compare(TestAccess.name(exit), "Exit demo workspace")
        compare(findChild(exit, "label").truncated, false)
        const caption = fixture.find(window, "page_caption")
        const exit_at = fixture.position(exit)
        verify(exit_at[0] >= 240 + 210, exit_at)
        verify(exit_at[0] + exit.width < fixture.position(caption)[0], exit_at + " vs " + fixture.position(caption))
        verify(exit_at[1] >= 0 && exit_at[1] + exit.height <= 56, exit_at)
        mouseClick(exit)
        compare(Workspace.calls, [["exit_demo"]])

        App.put("demo_active", false)
        compare(slot.item, null)
    }

    // The notice stays clear of the page caption and shows its whole text, even at the
    // window's smallest width and its largest text size.
    function test_read_only_notice() {
        const window = fixture.open_window(1000, 640)
        App.font_size_step = 3
        const slot = fixture.find(window, "read_only_notice")
        compare(slot.item, null)
        App.put("store_read_only", true)
        const notice = slot.item
        verify(notice)
        const names = TestAccess.names_in_window(slot)
        verify(names.indexOf("READ-ONLY: changes cannot be saved") >= 0, names)
        const caption = fixture.find(window, "page_caption")
        verify(fixture.position(notice)[0] + notice.width < fixture.position(caption)[0])
        const label = findChild(notice, "label")
        compare(label.truncated, false)

        App.put("store_read_only", false)
        compare(slot.item, null)
    }

    function test_copy_notice() {
        const window = fixture.open_window(1000, 640)
        const slot = fixture.find(window, "copy_notice")
        compare(slot.item, null)
        App.put("copied_notice", "Copied")
        const notice = findChild(slot.item, "notice")
        verify(notice)
        compare(fixture.position(notice), [444, 586])
        compare([notice.width, notice.height, notice.radius], [112, 34, 4])
        compare(String(notice.color), "#183c32")
        const label = findChild(notice, "label")
        compare([label.text, label.font.pixelSize, label.font.weight, String(label.color)],
                ["Copied", 11, 600, "#ffffff"])
        verify(TestAccess.names_in_window(notice).indexOf("Copied") >= 0)

        // It stays centred and 20 px above the lower edge, and keeps its size.
        window.width = 1300
        window.height = 700
        tryCompare(window.contentItem, "width", 1300)
        tryCompare(window.contentItem, "height", 700)
        App.put("copied_notice", "Copied to the clipboard just now")
        compare(fixture.position(notice), [594, 646])
        compare([notice.width, notice.height], [112, 34])

        App.put("copied_notice", "")
        compare(slot.item, null)
    }

    function test_accessibility_of_root_elements() {
        const window = fixture.open_window()
        const names = TestAccess.names_in_window(fixture.find(window, "header"))
        for (const name of ["NORVA", "0 SERVERS", "Guide", "Appearance", "Inventory",
                            "Relationships", "Bookmarks", "Servers", "Services", "Domains",
                            "Businesses", "Connections", "Sites", "Work", "Projects", "Operations",
                            "Settings"])
            verify(names.indexOf(name) >= 0, name)
        const entry = fixture.find(window, "nav_domains")
        compare(TestAccess.role(entry), 0x25) // QAccessible::PageTab
        compare(TestAccess.name(entry), "Domains")
        compare(TestAccess.role(fixture.find(window, "guide_button")), 0x2B) // Button
    }
}
