import QtQuick
import QtTest
import Norva
import NorvaTest

// Which page and dialog elements exist for each window state, and how the
// sidebar asks for another page.
TestCase {
    id: test_case
    name: "WindowPages"
    when: windowShown

    WindowFixture { id: fixture; test_case: test_case }

    readonly property var page_slots: ["relationships_page", "inventory_page", "servers_page",
        "server_editor", "sites_page", "site_editor", "settings_page", "projects_view",
        "operations_view", "work_inbox_page", "due_page"]

    function init() {
        fixture.reset_state()
    }

    function present(window) {
        return page_slots.filter(name => fixture.find(window, name).item !== null)
    }

    function test_page_switching_data() {
        return [
            { tag: "0 servers", page: 0, shown: ["servers_page"] },
            { tag: "1 sites", page: 1, shown: ["sites_page"] },
            { tag: "2 settings", page: 2, shown: ["settings_page"] },
            { tag: "3 nothing", page: 3, shown: [] },
            { tag: "4 services", page: 4, shown: ["inventory_page"] },
            { tag: "5 domains", page: 5, shown: ["inventory_page"] },
            { tag: "6 businesses", page: 6, shown: ["relationships_page"] },
            { tag: "7 connections", page: 7, shown: ["relationships_page"] },
            { tag: "8 nothing", page: 8, shown: [] },
            { tag: "9 nothing", page: 9, shown: [] },
            { tag: "10 projects", page: 10, shown: ["projects_view"] },
            { tag: "11 operations", page: 11, shown: ["operations_view"] },
            { tag: "12 work inbox", page: 12, shown: ["work_inbox_page"] },
            { tag: "13 due", page: 13, shown: ["due_page"] },
            { tag: "-1 nothing", page: -1, shown: [] },
        ]
    }

    function test_page_switching(data) {
        const window = fixture.open_window()
        App.put("current_page", data.page)
        compare(present(window), data.shown)
        // The header band and the sidebar stay whatever the page.
        verify(fixture.find(window, "header").visible)
        verify(fixture.find(window, "nav_settings").visible)
    }

    function test_pages_sit_beside_the_sidebar() {
        const window = fixture.open_window(1000, 640)
        const content = findChild(fixture.find(window, "servers_page").item, "content")
        compare(fixture.position(content), [184, 80])
        compare([content.width, content.height], [792, 536])
    }

    function test_editors_follow_their_page() {
        const window = fixture.open_window()
        Servers.show_server_editor = true
        compare(present(window), ["servers_page", "server_editor"])
        const editor = findChild(fixture.find(window, "server_editor").item, "content")
        compare(fixture.position(editor), [788, 80])
        compare([editor.width, editor.height], [424, 696])

        App.put("current_page", 1)
        compare(present(window), ["sites_page"])
        App.put("current_page", 0)
        compare(present(window), ["servers_page", "server_editor"])

        App.put("current_page", 1)
        Sites.show_site_editor = true
        compare(present(window), ["sites_page", "site_editor"])
        const site_editor = findChild(fixture.find(window, "site_editor").item, "content")
        compare(fixture.position(site_editor), [884, 138])
        compare([site_editor.width, site_editor.height], [328, 638])
        Sites.show_site_editor = false
    }

    // Dialogs do not depend on the page: they show over pages without content too.
    function test_dialogs_on_any_page_data() {
        const rows = []
        const dialogs = [
            { slot: "work_checklist_dialog", on: () => Work.put("work_checklist_open", true) },
            { slot: "hide_server_confirm", on: () => Servers.pending_hide_server_id = 17 },
            { slot: "hide_server_confirm", on: () => Servers.pending_hide_server_id = -3 },
            { slot: "hide_site_confirm", on: () => Sites.pending_hide_site_id = 4 },
            { slot: "hide_inventory_confirm", on: () => Inventory.pending_hide_inventory_id = 9 },
            { slot: "import_dialog", on: () => Import.put("show_import", true) },
            { slot: "cell_editor", on: () => App.edit_cell_column_index = 0 },
            { slot: "copy_notice", on: () => App.put("copied_notice", "Copied") },
        ]
        for (const page of [0, 3, 8]) {
            for (const dialog of dialogs)
                rows.push({ tag: dialog.slot + " on page " + page + " " + rows.length, page: page,
                            slot: dialog.slot, on: dialog.on })
        }
        return rows
    }

    function test_dialogs_on_any_page(data) {
        const window = fixture.open_window()
        App.put("current_page", data.page)
        const slot = fixture.find(window, data.slot)
        compare(slot.item, null)
        data.on()
        verify(slot.item)
        // Navigation leaves it open.
        App.put("current_page", 2)
        verify(slot.item)
    }

    function test_closing_dialogs() {
        const window = fixture.open_window()
        App.edit_cell_column_index = 3
        verify(fixture.find(window, "cell_editor").item)
        App.edit_cell_column_index = -1
        compare(fixture.find(window, "cell_editor").item, null)
        Servers.pending_hide_server_id = 5
        Servers.pending_hide_server_id = 0
        compare(fixture.find(window, "hide_server_confirm").item, null)
    }

    // The copy notice lies above every page but below the import and edit-cell dialogs.
    function test_stacking_order() {
        const window = fixture.open_window()
        App.put("copied_notice", "Copied")
        Import.put("show_import", true)
        App.edit_cell_column_index = 0
        const host = fixture.find(window, "page_host")
        const order = []
        for (let i = 0; i < host.children.length; ++i)
            order.push(host.children[i].objectName)
        const notice = order.indexOf("copy_notice")
        verify(notice > order.indexOf("servers_page"))
        verify(notice > order.indexOf("hide_site_confirm"))
        verify(notice < order.indexOf("import_dialog"))
        verify(order.indexOf("import_dialog") < order.indexOf("cell_editor"))
    }

    function test_navigation_by_pointer_data() {
        return [
            { tag: "Servers", entry: "nav_servers", page: 0 },
            { tag: "Services", entry: "nav_services", page: 4 },
            { tag: "Domains", entry: "nav_domains", page: 5 },
            { tag: "Businesses", entry: "nav_businesses", page: 6 },
            { tag: "Connections", entry: "nav_connections", page: 7 },
            { tag: "Sites", entry: "nav_sites", page: 1 },
            { tag: "Work", entry: "nav_work", page: 12 },
            { tag: "Due", entry: "nav_due", page: 13 },
            { tag: "Projects", entry: "nav_projects", page: 10 },
            { tag: "Operations", entry: "nav_operations", page: 11 },
            { tag: "Settings", entry: "nav_settings", page: 2 },
        ]
    }

    function test_navigation_by_pointer(data) {
        const window = fixture.open_window()
        const entry = fixture.find(window, data.entry)
        mouseClick(entry)
        compare(TestShell.navigations, [data.page])
        verify(entry.activeFocus)
        verify(entry.current)
        const others = test_navigation_by_pointer_data().filter(row => row.entry !== data.entry)
        for (const other of others)
            verify(!fixture.find(window, other.entry).current, other.entry)
    }

    function test_navigation_by_keys_and_accessibility() {
        const window = fixture.open_window()
        const domains = fixture.find(window, "nav_domains")
        domains.forceActiveFocus()
        keyClick(Qt.Key_Space)
        keyClick(Qt.Key_Return)
        keyClick(Qt.Key_Enter)
        keyClick(Qt.Key_A)
        verify(TestAccess.press(fixture.find(window, "nav_sites")))
        compare(TestShell.navigations, [5, 5, 5, 1])
    }

    function test_navigation_waits_for_modal_popups_data() {
        return [
            { tag: "guide", flag: "show_guide" },
            { tag: "ports dialog", owner: Ports, flag: "show_ports_dialog" },
            { tag: "appearance", owner: Appearance, flag: "appearance_open" },
        ]
    }

    function test_navigation_waits_for_modal_popups(data) {
        const window = fixture.open_window()
        const sites = fixture.find(window, "nav_sites")
        set_flag(data, true)
        // The popup covers the sidebar; the entry's own actions are refused too.
        sites.clicked()
        verify(TestAccess.press(sites))
        compare(TestShell.navigations, [])
        compare(App.current_page, 0)
        set_flag(data, false)
        wait(0) // the closed popup is deleted on the next turn of the event loop
        mouseClick(sites)
        compare(TestShell.navigations, [1])
    }

    // The object a test row's flag lives on: the window, unless the row names an area.
    function owner_of(data) {
        return data.owner || App
    }

    // Sets a row's flag as its owner's controller would, through its double.
    function set_flag(data, value) {
        owner_of(data).put(data.flag, value)
    }

    // A modal dialog holds the keyboard from opening to closing: keys never
    // reach the sidebar entry that had the focus, Tab and Shift+Tab go round
    // the dialog's controls, and the focus comes back to the entry afterwards.
    // `first` is the control focused on opening (the Edit cell field), if any.
    function test_modal_dialogs_keep_the_keyboard_data() {
        return [
            // Return in the cell editor's field saves (the double keeps it open); Escape
            // closes it, so it is left out here.
            { tag: "edit cell", slot: "cell_editor", flag: "edit_cell_column_index", open: 3, closed: -1,
              ring: ["value_field", "cancel_button", "save_button"], first: "value_field",
              keys: [Qt.Key_Return, Qt.Key_Enter, Qt.Key_Space] },
            { tag: "hide server", slot: "hide_server_confirm", owner: Servers, flag: "pending_hide_server_id", open: 7, closed: 0,
              ring: ["cancel_button", "hide_button"], first: "" },
            { tag: "hide site", slot: "hide_site_confirm", owner: Sites, flag: "pending_hide_site_id", open: 4, closed: 0,
              ring: ["cancel_button", "hide_button"], first: "" },
            { tag: "hide inventory entry", slot: "hide_inventory_confirm", owner: Inventory,
              flag: "pending_hide_inventory_id", open: 9, closed: 0, ring: ["cancel_button", "hide_button"], first: "" },
        ]
    }

    function test_modal_dialogs_keep_the_keyboard(data) {
        const window = fixture.open_window()
        const sites = fixture.find(window, "nav_sites")
        sites.forceActiveFocus()
        owner_of(data)[data.flag] = data.open
        const dialog = fixture.find(window, data.slot).item
        verify(dialog)
        verify(!sites.activeFocus)
        // Opened with its first control focused (or none), and keys go nowhere.
        compare(focused_control(window, dialog, data.ring), data.first)
        for (const key of data.keys ?? [Qt.Key_Return, Qt.Key_Enter, Qt.Key_Space, Qt.Key_Escape])
            keyClick(key)
        compare(TestShell.navigations, [])
        compare(App.current_page, 0)
        verify(fixture.find(window, data.slot).item)

        const rounds = data.ring.length * 2
        const forward = []
        for (let i = 0; i < rounds; ++i) {
            keyClick(Qt.Key_Tab)
            forward.push(focused_control(window, dialog, data.ring))
        }
        // From the focused control, Tab goes on to the next one.
        const start = data.ring.indexOf(data.first) + 1
        const ring = data.ring.slice(start).concat(data.ring.slice(0, start))
        compare(forward, ring.concat(ring))
        const backward = []
        for (let i = 0; i < rounds; ++i) {
            keyClick(Qt.Key_Backtab)
            backward.push(focused_control(window, dialog, data.ring))
        }
        const reversed = ring.slice().reverse()
        compare(backward, reversed.slice(1).concat(reversed).concat(reversed.slice(0, 1)))
        compare(TestShell.navigations, [])

        owner_of(data)[data.flag] = data.closed
        compare(fixture.find(window, data.slot).item, null)
        verify(sites.activeFocus, "the focus is back where it was")
        keyClick(Qt.Key_Return)
        compare(TestShell.navigations, [1])
    }

    // The name of the dialog's control that holds the focus, "" for none of
    // them, "outside" when the focus left the dialog.
    function focused_control(window, dialog, ring) {
        for (let item = window.activeFocusItem; item; item = item.parent) {
            if (ring.indexOf(item.objectName) >= 0)
                return item.objectName
            if (item === dialog)
                return ""
        }
        return "outside"
    }

    function test_entry_states() {
        const window = fixture.open_window()
        const servers = fixture.find(window, "nav_servers")
        const sites = fixture.find(window, "nav_sites")
        const background = findChild(servers, "background")
        const bar = findChild(servers, "accent_bar")
        compare([String(background.color), String(bar.color)], ["#dceee8", "#245947"])
        compare(findChild(servers, "label").font.weight, 750)
        compare(String(findChild(sites, "background").color), "#00000000")
        compare(findChild(sites, "label").font.weight, 500)
        compare([bar.x, bar.y, bar.width, bar.height], [0, 8, 3, 26])

        mouseMove(sites, 20, 20)
        compare(String(findChild(sites, "background").color), "#dceee8")

        sites.forceActiveFocus()
        compare(findChild(sites, "background").border.width, 2)
        compare(String(findChild(sites, "background").border.color), "#0f7665")
        compare(background.border.width, 0)
    }
}
