import QtQuick
import QtQuick.Controls
import QtTest
import Norva
import NorvaTest

// Every text the window shows takes its size from the text-size step: on
// every page and in every dialog, over the demo workspace, each text item in
// the item tree grows from step 1 to 2 to 3 (a text left to the toolkit keeps
// the toolkit's size whatever the step).
// At step 3 in the smallest window (1000 x 640) a text of a table, a list or
// a card that is cut short gives its whole text to assistive technology and,
// under the pointer, in a tooltip.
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

        // What the tooltip an element makes for itself would show (its loader is
        // named "tool_tip" or "..._tool_tip"); "" when it has none.
        function tool_tip_text(at) {
            for (let i = 0; i < at.children.length; ++i) {
                const child = at.children[i]
                if (String(child.objectName).endsWith("tool_tip"))
                    return String(child.text)
            }
            return ""
        }

        // Whether the whole of a cut text reaches the reader: the text itself or
        // the element it belongs to names it whole to assistive technology and
        // offers it whole in a tooltip (a grid cell and a grid column header open
        // their own).
        function whole_reading(item) {
            let heard = false
            let tip = false
            for (let at = item, up = 0; at && up < 5; at = at.parent, ++up) {
                const name = String(at.Accessible.name || "")
                const description = String(at.Accessible.description || "")
                heard = heard || name.indexOf(item.text) >= 0 || description.indexOf(item.text) >= 0
                tip = tip || at.tooltip_possible === true || tool_tip_text(at).indexOf(item.text) >= 0
                      || String(at.tooltip_text || "").indexOf(item.text) >= 0
            }
            return { heard: heard, tip: tip }
        }

        function test_cut_texts_are_read_whole_data() {
            const shown = ["Servers", "Sites", "Services", "Domains", "Businesses", "Projects",
                           "Operations", "Work table", "Work cards", "Due"]
            // Beside the cards the Work page opens its editor for new work, whose
            // scope lists are checked on their own.
            return test_every_text_follows_the_step_data().filter(row => shown.indexOf(row.tag) >= 0)
                .map(row => Object.assign(row, row.tag === "Work cards" ? { within: "work_card_list" } : {}))
        }

        function test_cut_texts_are_read_whole(data) {
            live.show_page(data.entry)
            if (data.open)
                data.open()
            set_step(3)
            const lost = []
            const texts = data.within ? texts_in(live.find(data.within), []) : shown_texts()
            for (const item of texts) {
                if (item.truncated !== true || item.text === "")
                    continue
                const reading = whole_reading(item)
                if (!reading.heard || !reading.tip)
                    lost.push(where(item) + (reading.heard ? "" : " unheard") + (reading.tip ? "" : " no tooltip"))
            }
            compare(lost, [], "cut texts that are not read whole")
        }

        // Resting the pointer on a cut table cell opens its whole text.
        function test_a_cut_cell_opens_its_text_under_the_pointer() {
            live.show_page("nav_services")
            set_step(3)
            const cell = shown_texts().find(item => item.objectName === "cell_text" && item.truncated)
            verify(cell, "a cut cell at step 3 in the smallest window")
            mouseMove(cell, cell.width / 2, cell.height / 2)
            tryVerify(() => cell.tool_tip !== null && cell.tool_tip.opened
                      && cell.tool_tip.text === cell.text, 3000, "the tooltip opens")
            mouseMove(live.window.contentItem, 1, 1)
            tryVerify(() => cell.tool_tip === null, 3000, "and closes when the pointer leaves")
        }
    }
}
