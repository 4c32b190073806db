import QtQuick
import QtTest
import Norva
import NorvaTest

// Every text the window shows takes its size from the text-size step: on
// every page and in every dialog, over the demo workspace, each text item in
// the item tree has a pixel size (a text left to the toolkit has a point size
// instead, about 11 px whatever the step) that grows from step 1 to 2 to 3.
Item {
    id: root
    width: 100
    height: 100

    LiveWindow {
        id: live
        test_case: test_case
    }

    TestCase {
        id: test_case
        name: "TextSizes"
        when: windowShown

        // Texts drawn at a size that is not the reader's choice: the text-size
        // choice's step numbers each show their own step's size, and the check
        // box's tick is a mark inside its fixed 18 px box.
        readonly property var fixed_size_names: ["step_label", "check_mark"]

        // Text, TextInput, TextEdit and the controls built on them; a button's
        // label is the text inside it and is reached on the way down.
        function is_text(item) {
            return item.font !== undefined && typeof item.text === "string"
                && item.horizontalAlignment !== undefined && item.contentWidth !== undefined
        }

        function texts_in(item, out) {
            if (!item || !item.visible || item.opacity === 0)
                return out
            if (is_text(item))
                out.push(item)
            const kids = item.children || []
            for (let i = 0; i < kids.length; ++i)
                texts_in(kids[i], out)
            return out
        }

        // The window's texts and those of the popups above it.
        function shown_texts() {
            const out = texts_in(live.window.contentItem, [])
            return texts_in(live.window.overlay, out)
        }

        // Where an item sits, by the names of its ancestors, for the messages.
        function where(item) {
            const names = []
            for (let at = item; at && names.length < 6; at = at.parent)
                if (at.objectName)
                    names.unshift(at.objectName)
            return names.join("/") + " \"" + String(item.text).slice(0, 40) + "\""
        }

        function set_step(step) {
            if (App.font_size_step === step)
                return
            App.font_size_step = step
            compare(AppTheme.font_size_step, step)
            // Layouts and the views' delegates follow on the next frames.
            wait(100)
        }

        function open_demo() {
            if (!App.demo_active)
                Workspace.open_demo()
            tryVerify(() => App.demo_active, 5000, "the demo opens")
        }

        function page(slot) {
            return live.find("content", live.find(slot).item)
        }

        function first_id(rows) {
            tryVerify(() => rows.count > 0, 5000, "the list has rows")
            return rows.value(0, "id")
        }

        function init() {
            if (!live.window)
                live.open()
            live.window.width = 1000
            live.window.height = 640
            set_step(2)
            open_demo()
        }

        function cleanup() {
            if (Import.show_import)
                Import.close_import_dialog()
            if (Appearance.appearance_open)
                Appearance.cancel_appearance()
            if (App.show_guide)
                Guide.close_guide()
            if (Workspace.restore_open)
                Workspace.close_restore()
            if (Ports.show_ports_dialog)
                Ports.show_ports_dialog = false
            if (Ports.show_hosting_details)
                Ports.show_hosting_details = false
            if (Inventory.show_hidden_inventory)
                Inventory.choose_hidden_inventory(false)
            set_step(2)
        }

        // Each page, editor and dialog as the user reaches it.
        function test_every_text_follows_the_step_data() {
            return [
                { tag: "Servers", entry: "nav_servers" },
                { tag: "Server editor", entry: "nav_servers",
                  open: () => Servers.edit_server(first_id(Servers.server_rows)) },
                { tag: "Ports", entry: "nav_servers",
                  open: () => Ports.load_server_ports(first_id(Servers.server_rows)) },
                { tag: "Sites", entry: "nav_sites" },
                { tag: "Site editor", entry: "nav_sites",
                  open: () => Sites.edit_site(first_id(Sites.site_rows)) },
                { tag: "Services", entry: "nav_services" },
                { tag: "Service record", entry: "nav_services",
                  open: () => Inventory.open_inventory_entry(first_id(Inventory.inventory_rows)) },
                { tag: "Service checked", entry: "nav_services", open: () => {
                    Inventory.open_inventory_entry(first_id(Inventory.inventory_rows))
                    Inventory.mark_checked()
                    tryVerify(() => App.status_text !== "", 5000, "the panel says what it did")
                } },
                { tag: "Pending service", entry: "nav_services", open: () => {
                    Workspace.exit_demo()
                    verify(TestStore.add_server("web-01", "10.0.0.1", ["web"]))
                    // Entered afresh, the page reads the service the new server brought.
                    live.show_page("nav_servers")
                    live.show_page("nav_services")
                    Inventory.open_inventory_entry(first_id(Inventory.inventory_rows))
                    tryVerify(() => Inventory.record_pending_confirmation, 5000, "the service waits")
                } },
                { tag: "Hidden services", entry: "nav_services",
                  open: () => Inventory.choose_hidden_inventory(true) },
                { tag: "Hosting servers", entry: "nav_services",
                  open: () => Ports.show_hosting_servers(first_id(Inventory.inventory_rows)) },
                { tag: "Domains", entry: "nav_domains" },
                { tag: "Domain record", entry: "nav_domains",
                  open: () => Inventory.open_inventory_entry(first_id(Inventory.inventory_rows)) },
                { tag: "Businesses", entry: "nav_businesses" },
                { tag: "Business details", entry: "nav_businesses",
                  open: () => Relationships.open_business_details(first_id(Relationships.business_rows)) },
                { tag: "Connections", entry: "nav_connections" },
                { tag: "Link editor", entry: "nav_connections", open: () => Relationships.add_link() },
                { tag: "Projects", entry: "nav_projects" },
                { tag: "Operations", entry: "nav_operations" },
                { tag: "Work table", entry: "nav_work", open: () => { Work.work_table_view = true } },
                { tag: "Work cards", entry: "nav_work", open: () => { Work.work_table_view = false } },
                { tag: "Work editor", entry: "nav_work",
                  open: () => Work.open_work_item(first_id(Work.work_rows)) },
                { tag: "Due", entry: "nav_due" },
                { tag: "Settings", entry: "nav_settings" },
                { tag: "Appearance", entry: "nav_settings", open: () => Appearance.open_appearance() },
                { tag: "Guide", entry: "nav_servers", open: () => Guide.open_guide() },
                { tag: "Import", entry: "nav_servers", open: () => Import.open_import_dialog(false) },
                { tag: "Restore", entry: "nav_settings", open: () => {
                    Workspace.exit_demo()
                    Workspace.open_restore()
                } },
            ]
        }

        function test_every_text_follows_the_step(data) {
            live.show_page(data.entry)
            if (data.open)
                data.open()
            wait(50)

            const sizes = new Map()
            for (const step of [1, 2, 3]) {
                set_step(step)
                for (const item of shown_texts()) {
                    if (fixed_size_names.indexOf(item.objectName) >= 0 || item.text === "")
                        continue
                    if (!sizes.has(item))
                        sizes.set(item, {})
                    sizes.get(item)[step] = item.font.pixelSize
                }
            }
            verify(sizes.size > 0, "no text found")

            const stuck = []
            for (const [item, by_step] of sizes) {
                if (by_step[1] === undefined || by_step[2] === undefined || by_step[3] === undefined)
                    continue
                if (!(by_step[1] < by_step[2] && by_step[2] < by_step[3]))
                    stuck.push(where(item) + " " + [by_step[1], by_step[2], by_step[3]].join("/"))
            }
            compare(stuck, [], "texts that do not follow the step")
        }
    }
}
