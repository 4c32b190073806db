import QtQuick
import QtTest
import Norva
import NorvaTest

// Each page's inputs (searches, filters, choices) against what happens
// around them: the page left and entered again, the demo opened, reset and
// closed, an import, a write on another page, a load the import dialog
// refuses; the open work item's scope (a scope list's search, a server chosen
// into it) among them. Afterwards the input shows exactly what its list is built from,
// and the list holds what the store in use answers for it. Another store
// starts every input empty; the Services page starts its search afresh
// whenever it is entered. The choice lists that another page's write can
// change hold what the store holds after it, an import and a switch.
Item {
    id: root
    width: 100
    height: 100

    LiveWindow {
        id: live
        test_case: test_case
    }

    EndToEndCase {
        id: test_case
        name: "PageInputs"
        when: windowShown

        // The rows a list model holds, each read by `read`.
        function model_rows(model, read) {
            const out = []
            for (let i = 0; i < model.count; ++i)
                out.push(read(model.get(i)))
            return out.sort()
        }

        // The work listed, in the table or on the cards, whichever shows.
        function work_titles() {
            return Work.work_table_view ? model_rows(Work.work_rows, row => row.cells[0])
                                        : model_rows(Work.work_cards, card => card.title)
        }

        function names_in_use(kind, keep) {
            return TestStore.in_use(kind).map(record => record.split("|"))
                .filter(record => keep(record)).map(record => record[0]).sort()
        }

        function named_like(text) {
            const query = text.trim().toLowerCase()
            return record => record[0].toLowerCase().includes(query)
        }

        function page_item(loader) {
            return live.find("content", live.find(loader).item)
        }

        // The Work editor, opened on a new item when the table shows.
        function work_editor() {
            const page = page_item("work_inbox_page")
            if (Work.work_table_view)
                mouseClick(visual(page, "new_work_button"))
            const editor = visual(page, "work_editor")
            verify(editor, "the editor shows")
            return editor
        }

        // The server choices of the scope as the list shows them: those its
        // search lets through, each by its server's name.
        function scope_servers(keep) {
            const list = visual(work_editor(), "server_scope_list")
            const query = list.filter_text.toLowerCase()
            return model_rows(Work.work_server_choices, row => row)
                .filter(row => query === "" || row.label.toLowerCase().includes(query))
                .filter(row => keep(row)).map(row => row.label.split(" · ")[0]).sort()
        }

        function choose_in(box, label) {
            for (let i = 0; i < box.count; ++i)
                if (box.textAt(i) === label) {
                    box.activated(i)
                    return
                }
            fail("no choice " + label)
        }

        // Each input: its page's sidebar entry, what the user sets it to, how
        // it is set, what it shows, what its list is built from, the rows
        // listed and the store's answer for what it shows. `kept` says
        // whether the page keeps it when entered again.
        readonly property var inputs: [
            {
                name: "servers search", entry: "nav_servers", value: "srv-1", kept: true,
                set: text => live.type_into(live.find("search_field", page_item("servers_page")), text),
                shown: () => live.find("search_field", page_item("servers_page")).text,
                held: () => Servers.server_search_text,
                rows: () => model_rows(Servers.server_rows, row => row.name),
                answer: text => names_in_use("servers", named_like(text)),
            },
            {
                name: "servers tag filter", entry: "nav_servers", value: "edge", kept: true,
                set: tag => Servers.choose_server_tag_filter(tag),
                shown: () => {
                    const text = live.find("tag_filter_button", page_item("servers_page")).text
                    return text === "Filter tags" ? "" : text
                },
                held: () => Servers.server_tag_filter,
                rows: () => model_rows(Servers.server_rows, row => row.name),
                answer: tag => names_in_use("servers",
                                            record => tag === "" || record[1].split(",").includes(tag)),
            },
            {
                name: "sites search", entry: "nav_sites", value: "site-1", kept: true,
                set: text => live.type_into(live.find("search_field", page_item("sites_page")), text),
                shown: () => live.find("search_field", page_item("sites_page")).text,
                held: () => Sites.site_search_text,
                rows: () => model_rows(Sites.site_rows, row => row.name),
                answer: text => names_in_use("sites", named_like(text)),
            },
            {
                name: "businesses search", entry: "nav_businesses", value: "acme", kept: true,
                set: text => live.type_into(visual(page_item("relationships_page"), "business_search"), text),
                shown: () => visual(page_item("relationships_page"), "business_search").text,
                held: () => Relationships.business_search,
                rows: () => model_rows(Relationships.business_rows, row => row.cells[0]),
                answer: text => names_in_use("businesses", named_like(text)),
            },
            {
                name: "connections business filter", entry: "nav_connections", kept: true,
                // A business of the store in use.
                value: () => App.demo_active ? "Juniper Lane Outfitters" : "Acme",
                set: name => choose_in(visual(page_item("relationships_page"), "business_filter"), name),
                shown: () => {
                    const text = visual(page_item("relationships_page"), "business_filter").shown_text
                    return text === "All businesses" ? "" : text
                },
                held: () => {
                    const id = String(Relationships.business_filter_id)
                    const found = TestStore.in_use("businesses").map(record => record.split("|"))
                        .find(record => record[1] === id)
                    return found ? found[0] : ""
                },
                // The map's businesses: the chosen one alone, or every one.
                rows: () => model_rows(Relationships.connections_nodes, node => node.kind + ":" + node.title)
                    .filter(key => key.startsWith("business:")).map(key => key.slice(9)),
                answer: name => names_in_use("businesses", record => name === "" || record[0] === name),
            },
            {
                name: "work search", entry: "nav_work", value: "job-1", kept: true,
                set: text => live.type_into(visual(page_item("work_inbox_page"), "work_search_field"), text),
                shown: () => visual(page_item("work_inbox_page"), "work_search_field").text,
                held: () => Work.work_search_text,
                rows: () => work_titles(),
                answer: text => names_in_use("work", named_like(text)),
            },
            {
                name: "work type filter", entry: "nav_work", value: "Renewal", kept: true,
                set: label => choose_in(visual(page_item("work_inbox_page"), "work_kind_choice"), label),
                shown: () => {
                    const text = visual(page_item("work_inbox_page"), "work_kind_choice").shown_text
                    return text === "All types" ? "" : text
                },
                held: () => Work.work_kind_filter === 0 ? "" : kinds[Work.work_kind_filter - 1],
                rows: () => work_titles(),
                answer: label => names_in_use("work", record => label === ""
                                              || kinds[Number(record[1])] === label),
            },
            {
                name: "work scope server search", entry: "nav_work", value: "srv-1", kept: true,
                set: text => live.type_into(visual(work_editor(), "server_scope_search"), text),
                shown: () => visual(work_editor(), "server_scope_search").text,
                held: () => Work.work_server_scope_search,
                rows: () => scope_servers(() => true),
                answer: text => names_in_use("servers", named_like(text)),
            },
            {
                name: "work scope server choice", entry: "nav_work", kept: true,
                // A server of the store in use (the user's "srv-2").
                value: () => TestStore.in_use("servers")[1].split("|")[0],
                set: name => {
                    const list = visual(work_editor(), "server_scope_list")
                    let at = -1
                    for (let i = 0; i < list.count; ++i)
                        if (Work.work_server_choices.get(i).label.startsWith(name + " · "))
                            at = i
                    verify(at >= 0, "no server " + name + " to choose")
                    list.positionViewAtIndex(at, ListView.Contain)
                    mouseClick(list.itemAtIndex(at))
                },
                // What IN SCOPE lists of the servers.
                shown: () => {
                    const entries = visual(work_editor(), "scope_entry_list")
                    return model_rows(entries.model, entry => entry)
                        .filter(entry => entry.kind === "server")
                        .map(entry => entry.label.split(" · ")[0]).join(",")
                },
                held: () => scope_servers(row => row.selected).join(","),
                rows: () => scope_servers(() => true),
                answer: () => names_in_use("servers", () => true),
            },
            {
                name: "services search", entry: "nav_services", value: "ssh", kept: false,
                set: text => live.type_into(live.find("search_field", page_item("inventory_page")), text),
                shown: () => live.find("search_field", page_item("inventory_page")).text,
                held: () => Inventory.inventory_search,
                rows: () => model_rows(Inventory.inventory_rows, row => row.cells[0]),
                answer: text => names_in_use("services", named_like(text)),
            },
        ]
        readonly property var kinds: ["Change", "Task", "Renewal", "Incident", "Migration", "Launch",
                                      "Maintenance"]

        function settings_button(name) {
            live.show_page("nav_settings")
            const button = live.find(name, page_item("settings_page"))
            tryVerify(() => button.visible && button.enabled, 5000, name)
            // Scrolled into sight, as the user does before pressing it.
            const scroll = live.find("scroll_area")
            const y = button.mapToItem(scroll.contentItem, 0, 0).y
            scroll.contentY = Math.max(0, Math.min(y - 20, scroll.contentHeight - scroll.height))
            return button
        }

        function demo(button) {
            mouseClick(settings_button(button))
            compare(App.status_is_error, false, App.status_text)
        }

        function import_dialog() {
            live.show_page("nav_servers")
            mouseClick(live.find("import_button"))
            const slot = live.find("import_dialog")
            tryVerify(() => slot.item !== null && slot.item.opened, 5000, "the dialog opens")
            return slot
        }

        function load(slot, path) {
            live.type_into(findChild(slot.item, "path_field"), path)
            mouseClick(findChild(slot.item, "load_button"))
            // The file is read on a worker thread.
            tryVerify(() => Import.import_loaded || Import.import_status !== "", 10000, "the file is read")
        }

        property int written: 0

        // What happens while the input holds its value, and what the input
        // shows after it: the value, or nothing.
        readonly property var events: [
            { name: "leave and return", keeps: true, before: () => {},
              run: input => live.show_page(input.entry === "nav_sites" ? "nav_domains" : "nav_sites") },
            { name: "demo opened", keeps: false, before: () => {}, run: () => demo("open_demo") },
            { name: "demo reset", keeps: false, before: () => demo("open_demo"),
              run: () => demo("reset_demo") },
            { name: "demo closed", keeps: false, before: () => demo("open_demo"),
              run: () => demo("exit_demo") },
            { name: "an import", keeps: true, before: () => {}, run: () => {
                const number = 20 + ++written
                const slot = import_dialog()
                load(slot, TestStore.write_file("more.csv", "Name,IP Address,Tags\nsrv-1" + number
                                                + ",10.9.0." + number + ",edge\n"))
                tryVerify(() => Import.import_loaded && !Import.import_checking, 10000, Import.import_status)
                mouseClick(findChild(slot.item, "import_button"))
                tryVerify(() => !slot.active, 10000, "the dialog closes once the import is in")
            } },
            { name: "a write on another page", keeps: true, before: () => {}, run: input => {
                const number = 40 + ++written
                if (input.entry === "nav_servers") {
                    live.show_page("nav_sites")
                    mouseClick(live.find("new_site_button"))
                    const editor = live.find("site_editor").item
                    live.type_into(live.find("name_field", editor), "site-1" + number)
                    live.type_into(live.find("url_field", editor), "https://s" + number + ".example.org")
                    mouseClick(live.find("save_button", editor))
                } else {
                    live.show_page("nav_servers")
                    mouseClick(live.find("new_server_button"))
                    const editor = live.find("server_editor").item
                    live.type_into(live.find("name_field", editor), "srv-1" + number)
                    live.type_into(live.find("ip_address_field", editor), "10.8.0." + number)
                    live.type_into(live.find("tags_field", editor), "core")
                    mouseClick(live.find("save_button", editor))
                }
                compare(App.status_is_error, false, App.status_text)
            } },
            { name: "a refused load", keeps: true, before: () => {}, run: () => {
                const slot = import_dialog()
                load(slot, TestStore.data_file("import/no-such-file.csv"))
                compare(Import.import_status, "Cannot read the selected file")
                mouseClick(findChild(slot.item, "cancel_button"))
                verify(!slot.active)
            } },
        ]

        // The texts of a list model's rows, by `read`, without those `skip` names.
        function texts(model, read, skip) {
            return model_rows(model, read).filter(text => text !== skip)
        }

        // Each choice list or count that another page's write can change: its
        // page, how it is brought into sight there, its entries and the store's
        // answer.
        readonly property var lists: [
            {
                name: "link editor's servers", entry: "nav_connections", open: () => {},
                entries: () => texts(Relationships.link_resources, row => row.text, "")
                    .filter(text => text.startsWith("server: ")).map(text => text.slice(8)),
                answer: () => names_in_use("servers", () => true),
            },
            {
                name: "Services editor's hosting servers", entry: "nav_services",
                open: () => mouseClick(live.find("new_button", page_item("inventory_page"))),
                entries: () => texts(Inventory.inventory_host_choices, row => row.label.split(" (")[0], ""),
                answer: () => names_in_use("servers", () => true),
            },
            {
                name: "Connections business choices", entry: "nav_connections", open: () => {},
                entries: () => texts(Relationships.business_filter_choices, row => row.text, "All businesses"),
                answer: () => names_in_use("businesses", () => true),
            },
            {
                name: "Servers tag choices", entry: "nav_servers", open: () => {},
                entries: () => Servers.server_tag_options.slice().sort(),
                answer: () => {
                    const tags = new Set()
                    for (const record of TestStore.in_use("servers"))
                        for (const tag of record.split("|")[1].split(","))
                            if (tag !== "")
                                tags.add(tag)
                    return [...tags].sort()
                },
            },
        ]

        function add_business(name) {
            live.show_page("nav_businesses")
            const page = page_item("relationships_page")
            const button = visual(page, "new_business")
            // Coming from Connections, the same page lays its title row out again.
            tryVerify(() => button.height > 0, 5000, "the button is laid out")
            mouseClick(button)
            tryVerify(() => findChild(page, "business_name") !== null, 5000, "the panel opens")
            live.type_into(live.find("business_name", page), name)
            mouseClick(live.find("save_business", page))
            compare(App.status_is_error, false, App.status_text)
        }

        // What changes the store behind a list.
        readonly property var writes: [
            events[4],
            events[5],
            { name: "a business added on its page", before: () => {},
              run: () => add_business("Gamma " + ++written) },
            events[1],
            events[3],
        ]

        function test_list_follows_the_store_data() {
            const cases = []
            for (const list of lists)
                for (const write of writes)
                    cases.push({ tag: list.name + " / " + write.name, list: list, write: write })
            return cases
        }

        function test_list_follows_the_store(data) {
            const list = data.list
            live.open()
            data.write.before(list)
            live.show_page(list.entry)
            list.open()
            compare(list.entries(), list.answer(), "the list before")
            data.write.run(list)
            live.show_page(list.entry)
            list.open()
            compare(list.entries(), list.answer(), "the list after")
        }

        function initTestCase() {
            for (let i = 1; i <= 12; ++i)
                verify(TestStore.add_server("srv-" + i, "10.0.0." + i, [i <= 4 ? "edge" : "core"]))
            for (let i = 1; i <= 12; ++i)
                verify(TestStore.add_site("site-" + i, "https://s" + i + ".example.org"))
            verify(TestStore.add_business("Acme"))
            verify(TestStore.add_business("Beta"))
            for (let i = 1; i <= 12; ++i)
                verify(TestStore.add_work_due("job-" + i, i))
        }

        // Every input starts empty in the user's own store.
        function init() {
            if (Import.show_import)
                Import.close_import_dialog()
            if (App.demo_active)
                Workspace.exit_demo()
            Servers.server_search_changed("")
            Servers.choose_server_tag_filter("")
            Sites.site_search_changed("")
            Relationships.search_businesses("")
            Relationships.choose_business_filter(0)
            Work.work_search_changed("", 0, 0, Work.work_sort)
            for (const list of ["project", "server", "linked", "asset"])
                Work.search_work_scope(list, "")
            Work.new_work_item()
            Inventory.search_inventory("")
        }

        function test_input_shows_what_its_list_is_built_from_data() {
            const cases = []
            for (const input of inputs)
                for (const event of events)
                    cases.push({ tag: input.name + " / " + event.name, input: input, event: event })
            return cases
        }

        function test_input_shows_what_its_list_is_built_from(data) {
            const input = data.input
            live.open()
            data.event.before(input)
            live.show_page(input.entry)
            const value = typeof input.value === "function" ? input.value() : input.value
            input.set(value)
            compare(input.shown(), value, "the input took the value")
            compare(input.held(), value, "its list is built from it")

            data.event.run(input)
            live.show_page(input.entry)
            const expected = data.event.keeps && input.kept ? value : ""
            compare(input.shown(), expected, "the input shows")
            compare(input.held(), expected, "its list is built from what it shows")
            compare(input.rows(), input.answer(expected), "the rows are the store's answer")
        }
    }
}
