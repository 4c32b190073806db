import QtQuick
import QtTest
import Norva
import NorvaTest

// Every form with a choice whose list the window changes while the form is
// open: the list changes under the chosen entry (an entry added before it or
// after it, the chosen one renamed or removed, the list given anew), and what
// the box shows, what its owner keeps (and a save acts on) and where the focus
// is must still agree. A list change never chooses: only the user does.
Item {
    id: root
    width: 1300
    height: 800

    Item {
        id: host
        width: root.width
        height: root.height
    }

    Component {
        id: page_component
        RelationshipsPage {}
    }

    Component {
        id: record_form_component
        RecordEditorForm {
            width: 420
            edit_service_relations: true
        }
    }

    Component {
        id: projects_view_component
        ProjectsView {}
    }

    Component {
        id: operations_view_component
        OperationsView {}
    }

    ActionSpy { id: create_spy; area: Relationships; action: "create_link" }
    ActionSpy { id: filter_spy; area: Relationships; action: "choose_business_filter" }
    ActionSpy { id: view_spy; area: Relationships; action: "view_action" }

    WindowFixture { id: fixture; test_case: test_case }

    TestCase {
        id: test_case
        name: "ChoiceForms"
        when: windowShown

        readonly property var resources: [{ text: "server: db-01", key: "server:2" },
                                          { text: "domain: third.net", key: "domain:8" },
                                          { text: "service: shop", key: "service:3" }]

        function init() {
            fixture.reset_state()
            Inventory.reset_to_starting_values()
            TestRecordEditor.clear()
            TestRecordEditor.set_relation_targets([])
            for (const spy of [create_spy, filter_spy, view_spy])
                spy.clear()
        }

        function find(item, name) {
            const found = fixture.find_visual(item, name)
            verify(found, "no element " + name)
            return found
        }

        function connections_page() {
            App.put("current_page", Page.Connections)
            const page = createTemporaryObject(page_component, host)
            verify(page)
            waitForRendering(page)
            return page
        }

        function link_editor_page() {
            Relationships.put("link_editor_open", true)
            return connections_page()
        }

        function node(kind, id, title) {
            return { kind: kind, title: title, subtitle: "", id: id, x: 20, y: 48 }
        }

        // A value list of the Settings views: Remove acts on the value kept
        // chosen, and only while the box shows it.
        function value_list_form(name, component, values, chosen_property, remove_action) {
            return {
                name: name,
                rows: ["V0", "V1", "V2"].map(label => ({ text: label, key: label })),
                key: "key",
                chosen: "V1",
                make: ctx => {
                    Settings.put(chosen_property, "V1")
                    ctx.page = createTemporaryObject(component, host)
                    verify(ctx.page)
                    waitForRendering(ctx.page)
                    return find(ctx.page, "value_choice")
                },
                model: () => Settings[values],
                owner: () => Settings[chosen_property],
                save: ctx => {
                    const shown = find(ctx.page, "value_choice").chosen_missing === false
                    mouseClick(find(ctx.page, "remove_value"))
                    compare(Settings.calls, shown ? [[remove_action]] : [],
                            "Remove acts only on a value the box shows")
                    return Settings[chosen_property]
                }
            }
        }

        // Each form: how to build it over its first rows, its box, the model
        // the window changes, the key field of its rows, the owner's chosen
        // value, and what a save does with it (the value acted on).
        function forms() {
            return [
                {
                    name: "link source",
                    rows: resources,
                    key: "key",
                    chosen: "server:2",
                    make: ctx => {
                        Relationships.link_source_key = "server:2"
                        ctx.page = link_editor_page()
                        return find(ctx.page, "link_source")
                    },
                    model: () => Relationships.link_resources,
                    owner: () => Relationships.link_source_key,
                    save: ctx => {
                        mouseClick(find(ctx.page, "create_link"))
                        compare(create_spy.count, 1)
                        return Relationships.link_source_key
                    }
                },
                {
                    name: "link target",
                    rows: resources,
                    key: "key",
                    chosen: "domain:8",
                    make: ctx => {
                        Relationships.link_target_key = "domain:8"
                        ctx.page = link_editor_page()
                        return find(ctx.page, "link_target")
                    },
                    model: () => Relationships.link_resources,
                    owner: () => Relationships.link_target_key,
                    save: ctx => {
                        mouseClick(find(ctx.page, "create_link"))
                        compare(create_spy.count, 1)
                        return Relationships.link_target_key
                    }
                },
                {
                    name: "business filter",
                    rows: [{ text: "All businesses", id: 0 }, { text: "Bee", id: 4 },
                           { text: "Mango", id: 6 }],
                    key: "id",
                    chosen: 4,
                    make: () => {
                        Relationships.put("business_filter_id", 4)
                        return find(connections_page(), "business_filter")
                    },
                    model: () => Relationships.business_filter_choices,
                    owner: () => Relationships.business_filter_id,
                    // The map is narrowed to what the box shows: nothing asked of the area.
                    save: () => {
                        compare(filter_spy.count, 0)
                        return Relationships.business_filter_id
                    }
                },
                {
                    name: "locate",
                    rows: [{ text: "server: db-01", key: "server:2" },
                           { text: "server: web", key: "server:5" }],
                    key: "key",
                    chosen: "server:5",
                    make: ctx => {
                        Relationships.put("connections_nodes", [node("server", 2, "db-01"),
                                                                node("server", 5, "web")])
                        ctx.page = connections_page()
                        const box = find(ctx.page, "locate_choice")
                        box.activated(1)
                        compare(ctx.page.selected_key, "server:5")
                        return box
                    },
                    model: () => Relationships.connections_locate_choices,
                    owner: ctx => ctx.page.locate_key,
                    save: ctx => ctx.page.selected_key
                },
                {
                    name: "related service",
                    rows: [{ text: "db", id: 7 }, { text: "cache", id: 9 }],
                    key: "id",
                    chosen: 9,
                    make: ctx => {
                        Inventory.put("record_kind", 0)
                        Inventory.put("record_id", 7)
                        Inventory.relation_target_id = 9
                        ctx.page = createTemporaryObject(record_form_component, host)
                        verify(ctx.page)
                        verify(waitForItemPolished(ctx.page))
                        const box = findChild(ctx.page, "relation_target_choice")
                        verify(box)
                        return box
                    },
                    model: () => Inventory.relation_targets,
                    owner: () => Inventory.relation_target_id,
                    save: ctx => {
                        mouseClick(findChild(ctx.page, "add_relation_button"))
                        compare(TestRecordEditor.calls, [["add_service_relation"]])
                        return Inventory.relation_target_id
                    }
                },
                value_list_form("priority values", projects_view_component, "priority_options",
                                "chosen_priority_option", "delete_priority_option"),
                value_list_form("media values", operations_view_component, "media_options",
                                "chosen_media_option", "delete_media_option")
            ]
        }

        // The list changes: the rows after it and whether the chosen entry is
        // still among them, and the text it reads then.
        function changes() {
            return [
                { tag: "added before", change: (rows, form) =>
                      [Object.assign({ text: "aaa first" }, key_of(form, 901))].concat(rows) },
                { tag: "added after", change: (rows, form) =>
                      rows.concat([Object.assign({ text: "zzz last" }, key_of(form, 902))]) },
                { tag: "chosen renamed", renamed: true, change: (rows, form) =>
                      rows.map(row => row[form.key] === form.chosen
                               ? Object.assign({}, row, { text: "renamed" }) : row) },
                { tag: "chosen removed", removed: true, change: (rows, form) =>
                      rows.filter(row => row[form.key] !== form.chosen) }
            ]
        }

        function key_of(form, id) {
            return form.key === "id" ? { id: id } : { key: "server:" + id }
        }

        function text_of(rows, form) {
            return rows.find(row => row[form.key] === form.chosen).text
        }

        function test_a_list_change_under_an_open_form_data() {
            const out = []
            for (const form of forms())
                for (const change of changes())
                    out.push({ tag: form.name + ": " + change.tag, form: form.name,
                               change: change.tag })
            return out
        }

        function test_a_list_change_under_an_open_form(data) {
            const form = forms().find(f => f.name === data.form)
            const change = changes().find(c => c.tag === data.change)
            TestChoices.update(form.model(), form.rows)
            const ctx = {}
            const box = form.make(ctx)
            compare(box.shown_text, text_of(form.rows, form), "the chosen entry is shown")
            box.forceActiveFocus()
            verify(box.activeFocus)
            compare(form.owner(ctx), form.chosen)

            const after = change.change(form.rows, form)
            TestChoices.update(form.model(), after)
            // Waits for the box to follow the change, not for a frame: an entry added out of
            // sight changes nothing drawn, and no frame would come.
            if (change.removed) {
                tryCompare(box, "currentIndex", -1)
                tryCompare(box, "shown_text", box.fallback_text, 5000,
                           "no neighbour takes the gone entry's place")
                verify(box.chosen_missing)
            } else {
                const text = change.renamed ? "renamed" : text_of(after, form)
                tryCompare(box, "shown_text", text)
                tryCompare(box, "currentValue", form.chosen)
                compare(box.textAt(box.currentIndex), text)
            }
            compare(form.owner(ctx), form.chosen, "a list change never changes the choice")
            verify(box.activeFocus, "the focus stays on the box")
            compare(form.save(ctx), form.chosen, "what is acted on is what was chosen")
        }

        // A list given as a whole anew (the area's double replaces it in one
        // reset) still shows the chosen entry, wherever it now is.
        function test_a_reset_list_shows_the_chosen_entry_data() {
            return forms().filter(f => f.name !== "locate").map(f => ({ tag: f.name, form: f.name }))
        }

        function test_a_reset_list_shows_the_chosen_entry(data) {
            const form = forms().find(f => f.name === data.form)
            TestChoices.update(form.model(), form.rows)
            const box = form.make({})
            const reversed = form.rows.slice().reverse()
            const property = {
                "link source": ["Relationships", "link_resources"],
                "link target": ["Relationships", "link_resources"],
                "business filter": ["Relationships", "business_filter_choices"],
                "related service": ["Inventory", "relation_targets"],
                "priority values": ["Settings", "priority_options"],
                "media values": ["Settings", "media_options"]
            }[form.name]
            const areas = { Relationships: Relationships, Inventory: Inventory, Settings: Settings }
            areas[property[0]].put(property[1], reversed)
            compare(box.shown_text, text_of(form.rows, form))
            compare(box.currentValue, form.chosen)
        }

        // The restore list and the view actions are action lists: they always
        // read their prompt, whatever their list does, and only a choice acts.
        function test_action_lists_show_their_prompt_through_list_changes() {
            Relationships.put("connections_nodes", [node("server", 2, "db-01")])
            TestChoices.update(Relationships.connections_restore_choices,
                               [{ text: "Show server: web", key: "server:5" }])
            const page = connections_page()
            const restore = find(page, "restore_choice")
            compare(restore.shown_text, "Show or expand…")
            TestChoices.update(Relationships.connections_restore_choices,
                               [{ text: "Expand business: Acme", key: "business:1" },
                                { text: "Show server: web", key: "server:5" }])
            compare(restore.shown_text, "Show or expand…", "an entry added before is not chosen")
            compare(restore.currentIndex, -1)
            compare(view_spy.count, 0)
            restore.activated(1)
            compare(view_spy.signalArguments[0], [5, "server:5"])
            compare(restore.shown_text, "Show or expand…")
        }

        // Moving through a drop-down chooses nothing: on the closed box the
        // arrows open its list, in the open list they move the highlight; only
        // Return, Space or a click choose.
        function test_arrows_choose_nothing_and_return_chooses_data() {
            return [{ tag: "Return", key: Qt.Key_Return }, { tag: "Space", key: Qt.Key_Space }]
        }

        function test_arrows_choose_nothing_and_return_chooses(data) {
            Relationships.put("connections_nodes", [node("server", 2, "db-01")])
            const page = connections_page()
            page.select_resource("server", 2, "db-01", "")
            const actions = find(page, "view_actions")
            actions.forceActiveFocus()
            keyClick(Qt.Key_Down)
            tryCompare(actions.popup, "opened", true)
            for (let i = 0; i < 4; ++i)
                keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Up)
            compare(view_spy.count, 0, "moving through the list applies nothing")
            compare(actions.shown_text, "Selected resource…")
            // Down to the last entry and one up: "Expand branch".
            compare(actions.valueAt(actions.highlightedIndex), 3)
            keyClick(data.key)
            compare(view_spy.count, 1)
            compare(view_spy.signalArguments[0], [3, "server:2"])
            compare(actions.shown_text, "Selected resource…")
        }

        // A screen reader meets a combo box: named for its purpose, reading the
        // entry shown, opening its list with the press action.
        function test_a_screen_reader_reads_the_chosen_entry_and_opens_the_list() {
            TestChoices.update(Relationships.link_resources, resources)
            Relationships.link_source_key = "domain:8"
            const box = find(link_editor_page(), "link_source")
            compare(TestAccess.role(box), 46) // QAccessible::ComboBox
            compare(TestAccess.name(box), "Relationship source")
            compare(TestAccess.description(box), "domain: third.net")
            verify(!box.popup.visible)
            verify(TestAccess.press(box))
            tryCompare(box.popup, "opened", true)
        }

        // A long list opens a dozen entries tall, in sight of its chosen entry,
        // and scrolls to what the keys highlight; a short one opens whole.
        function test_a_long_list_opens_a_dozen_entries_tall_data() {
            return [{ tag: "3 entries", entries: 3, chosen: 2, shown: 3 },
                    { tag: "12 entries", entries: 12, chosen: 11, shown: 12 },
                    { tag: "40 entries", entries: 40, chosen: 30, shown: 12 }]
        }

        function test_a_long_list_opens_a_dozen_entries_tall(data) {
            const entries = [{ text: "All businesses", id: 0 }]
            for (let i = 1; i < data.entries; ++i)
                entries.push({ text: "business-" + i, id: 100 + i })
            TestChoices.update(Relationships.business_filter_choices, entries)
            Relationships.put("business_filter_id", 100 + data.chosen - 1)
            const box = find(connections_page(), "business_filter")
            box.forceActiveFocus()
            keyClick(Qt.Key_Down)
            tryCompare(box.popup, "opened", true)
            const list = box.popup.contentItem
            tryVerify(() => list.itemAtIndex(data.chosen) !== null, 1000, "the chosen entry is made")
            const entry_height = list.itemAtIndex(data.chosen).height
            fuzzyCompare(box.popup.height, data.shown * entry_height, 1)
            const in_sight = index => {
                const entry = list.itemAtIndex(index)
                return entry !== null && entry.y >= list.contentY - 0.5
                        && entry.y + entry.height <= list.contentY + list.height + 0.5
            }
            verify(in_sight(data.chosen), "the chosen entry is in sight")
            keyClick(Qt.Key_End)
            compare(box.highlightedIndex, data.entries - 1)
            tryVerify(() => in_sight(data.entries - 1), 1000, "the last entry is in sight")
            keyClick(Qt.Key_Escape)
            compare(filter_spy.count, 0)
        }

        // Names are plain text in the box and in its list, never markup.
        function test_entries_are_plain_text() {
            TestChoices.update(Relationships.business_filter_choices,
                               [{ text: "All businesses", id: 0 }, { text: "<b>Bee</b>", id: 4 }])
            Relationships.put("business_filter_id", 4)
            const box = find(connections_page(), "business_filter")
            compare(box.contentItem.textFormat, Text.PlainText)
            compare(box.contentItem.text, "<b>Bee</b>")
            box.popup.open()
            tryCompare(box.popup, "opened", true)
            const entry = box.popup.contentItem.itemAtIndex(1)
            verify(entry)
            compare(entry.text, "<b>Bee</b>")
            compare(entry.contentItem.textFormat, Text.PlainText)
        }
    }
}
