import QtQuick
import QtTest
import Norva
import NorvaTest

// The service relations section inside the record editor: its choices, the
// notes, what Add and Remove ask of the window, and the rows it lists.
Item {
    id: root
    width: 600
    height: 1800

    Component {
        id: form_component
        RecordEditorForm {
            width: 420
            edit_service_relations: true
        }
    }

    TestCase {
        id: test_case
        name: "RecordEditorRelations"
        when: windowShown

        function init() {
            App.reset_to_starting_values()
            Inventory.reset_to_starting_values()
            TestRecordEditor.clear()
            TestRecordEditor.set_host_choices([])
            TestRecordEditor.set_relation_targets([])
            TestRecordEditor.set_relation_rows([])
        }

        function make(fields) {
            Inventory.put("record_kind", 0)
            Inventory.put("record_id", 7)
            for (const key in fields)
                Inventory.put("record_" + key, fields[key])
            const form = createTemporaryObject(form_component, root)
            verify(form)
            verify(waitForItemPolished(form))
            return form
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, "no element " + name)
            return found
        }

        function section(form) {
            return part(form, "relations_block").item
        }

        function rows(form) {
            const found = []
            const children = section(form).children
            for (let i = 0; i < children.length; ++i)
                if (findChild(children[i], "remove_relation_button"))
                    found.push(children[i])
            return found
        }

        function test_only_a_stored_service_has_the_section_data() {
            return [
                { tag: "stored service", fields: { kind: 0, id: 7 }, shown: true },
                { tag: "new service", fields: { kind: 0, id: 0 }, shown: false },
                { tag: "domain", fields: { kind: 1, id: 7 }, shown: false },
            ]
        }

        function test_only_a_stored_service_has_the_section(data) {
            const form = make(data.fields)
            const block = findChild(form, "relations_block")
            compare(block.item !== null, data.shown)
        }

        function test_kind_choices_and_the_index_they_set() {
            const form = make({})
            const kinds = part(section(form), "relation_kind_choice")
            compare(kinds.count, 4)
            compare([0, 1, 2, 3].map(i => kinds.textAt(i)),
                    ["Depends on", "Replicates to", "Fails over to", "Balances to"])
            kinds.activated(2)
            compare(Inventory.relation_kind_index, 2)
            Inventory.relation_kind_index = 3
            compare(kinds.shown_text, "Balances to")
        }

        function test_add_needs_a_target() {
            const form = make({})
            const add = part(section(form), "add_relation_button")
            verify(!add.enabled)
            mouseClick(add)
            compare(TestRecordEditor.calls, [])

            TestRecordEditor.set_relation_targets([{ text: "db", id: 7 }, { text: "cache", id: 9 }])
            verify(add.enabled)
            const targets = part(section(form), "relation_target_choice")
            compare(targets.count, 2)
            targets.activated(1)
            compare(Inventory.relation_target_id, 9)
            mouseClick(add)
            compare(TestRecordEditor.calls, [["add_service_relation"]])
        }

        function test_notes_are_the_window_relation_notes() {
            const form = make({})
            const notes = part(section(form), "relation_notes_field")
            compare(notes.placeholderText, "Relation notes")
            compare(TestAccess.name(notes), "Service relation notes")
            notes.forceActiveFocus()
            keyClick(Qt.Key_N)
            compare(Inventory.relation_notes, "n")
            Inventory.relation_notes = ""
            compare(notes.text, "")
        }

        function test_rows_follow_the_model_and_remove_sends_their_own_id() {
            const form = make({})
            TestRecordEditor.set_relation_rows([
                { title: "web \u2192 depends on \u2192 db", detail: "reads", id: 31 },
                { title: "web \u2192 depends on \u2192 db", detail: "", id: 32 },
                { title: "db [hidden] \u2192 replicates to \u2192 web", detail: "nightly", id: 40 },
            ])
            verify(waitForItemPolished(section(form)))
            const shown = rows(form)
            compare(shown.length, 3)
            compare(part(shown[2], "relation_line").text, "db [hidden] \u2192 replicates to \u2192 web")
            compare(part(shown[1], "relation_notes").text, "")
            verify(part(shown[1], "relation_notes").visible, "empty notes keep their place")
            mouseClick(part(shown[1], "remove_relation_button"))
            compare(TestRecordEditor.calls, [["remove_service_relation", 32]])

            TestRecordEditor.set_relation_rows([{ title: "web \u2192 depends on \u2192 db", detail: "reads", id: 31 }])
            compare(rows(form).length, 1)
        }

        // A screen reader hears each control's purpose, not its value, and
        // which relation each Remove removes; its press removes that one.
        function test_a_screen_reader_hears_what_each_control_is_for() {
            const form = make({})
            TestRecordEditor.set_relation_targets([{ text: "db", id: 7 }, { text: "cache", id: 9 }])
            TestRecordEditor.set_relation_rows([
                { title: "web \u2192 depends on \u2192 db", detail: "", id: 31 },
                { title: "db [hidden] \u2192 replicates to \u2192 web", detail: "", id: 40 },
            ])
            verify(waitForItemPolished(section(form)))
            compare(TestAccess.name(part(section(form), "relation_kind_choice")), "Relation kind")
            compare(TestAccess.name(part(section(form), "relation_target_choice")), "Related service")
            const removes = rows(form).map(row => part(row, "remove_relation_button"))
            compare(removes.map(button => TestAccess.name(button)),
                    ["Remove relation web depends on db", "Remove relation db [hidden] replicates to web"])
            verify(TestAccess.press(removes[1]))
            compare(TestRecordEditor.calls, [["remove_service_relation", 40]])
        }

        function test_rows_stand_below_the_add_button() {
            const form = make({})
            TestRecordEditor.set_relation_rows([{ title: "a \u2192 depends on \u2192 b", detail: "x", id: 1 }])
            verify(waitForItemPolished(section(form)))
            const add = part(section(form), "add_relation_button")
            const row = rows(form)[0]
            compare(row.y, add.y + add.height + 8)
            const line = part(row, "relation_line")
            const notes = part(row, "relation_notes")
            compare(notes.y, line.y + line.height + 3)
        }
    }
}
