import QtQuick
import QtTest
import Norva
import NorvaTest

// One servers grid row: cells at the header's positions, what each cell shows
// and reports on click, double click, Space and Return, the accessible labels,
// the action buttons of the active and the hidden list, the filler and the
// colours.
Item {
    id: root
    width: 1600
    height: 300

    readonly property var server_12: ({
        id: 12, name: "web-1", ip_address: "10.0.0.5", ports: "80, 443", environment: "Staging",
        status: "Active", purpose: "shop", tags: "", custom_values: ["rack 4", "alice"]
    })

    Component {
        id: row_component
        ServerGridRow {
            y: 20
            server: root.server_12
            widths: [160, 140, 0, 130, 110, 220, 170, 150, 120]
            custom_column_names: ["Rack", "Owner"]
            columns_width: 1200
            table_width: 1316
            row_height: 42
        }
    }

    Component {
        id: header_component
        ServerGridHeader {
            widths: [160, 140, 0, 130, 110, 220, 170, 150, 120]
            custom_column_names: ["Rack", "Owner"]
            columns_width: 1200
            table_width: 1316
        }
    }

    SignalSpy { id: copy_spy; signalName: "copy_cell" }
    SignalSpy { id: edit_spy; signalName: "edit_cell" }
    SignalSpy { id: edit_clicked_spy; signalName: "edit_clicked" }
    SignalSpy { id: hide_spy; signalName: "hide_clicked" }
    SignalSpy { id: restore_spy; signalName: "restore_clicked" }

    TestCase {
        name: "ServersGridRow"
        when: windowShown

        readonly property var fixed_cells: ["name_cell", "ip_address_cell", "environment_cell", "status_cell",
                                            "purpose_cell", "tags_cell"]

        function init() {
            AppTheme.theme_index = 0
            AppTheme.font_size_step = 2
        }

        function make(props) {
            const row = createTemporaryObject(row_component, root, props || {})
            verify(row)
            for (const spy of [copy_spy, edit_spy, edit_clicked_spy, hide_spy, restore_spy]) {
                spy.target = row
                spy.clear()
            }
            return row
        }

        function args(spy, i) {
            return Array.prototype.slice.call(spy.signalArguments[i])
        }

        function custom_cell(row, i) {
            return findChild(row, "custom_cells").itemAt(i)
        }

        function cell(row, name) {
            return name.startsWith("custom ") ? custom_cell(row, Number(name.slice(7))) : findChild(row, name)
        }

        function test_cells_stand_under_their_headers() {
            const row = make()
            const header = createTemporaryObject(header_component, root)
            const titles = ["NAME", "IP ADDRESS", "ENVIRONMENT", "STATUS", "PURPOSE", "TAGS"]
            const columns = findChild(header, "column_row").children
            const header_at = title => {
                for (let i = 0; i < columns.length; ++i)
                    if (columns[i].title === title)
                        return [columns[i].x, columns[i].width]
                return null
            }
            for (let i = 0; i < fixed_cells.length; ++i) {
                const c = findChild(row, fixed_cells[i])
                compare([c.x, c.width], header_at(titles[i]), fixed_cells[i])
                compare([c.y, c.height], [0, 42])
            }
            compare([custom_cell(row, 0).x, custom_cell(row, 0).width], header_at("Rack"))
            compare([custom_cell(row, 1).x, custom_cell(row, 1).width], header_at("Owner"))
            const slot = findChild(row, "actions_slot")
            compare([slot.x, slot.width, slot.height], [header_at("ACTIONS")[0], 116, 42])
            compare([row.width, row.height], [1316, 42])
        }

        function test_texts_and_labels_data() {
            return [
                { tag: "name", cell: "name_cell", text: "web-1", label: "Name", column: 0, spoken: "Name: web-1" },
                { tag: "address", cell: "ip_address_cell", text: "10.0.0.5", label: "IP address", column: 1 },
                { tag: "environment", cell: "environment_cell", text: "Staging", label: "Environment", column: 3 },
                { tag: "status", cell: "status_cell", text: "Active", label: "Status", column: 4 },
                { tag: "purpose", cell: "purpose_cell", text: "shop", label: "Purpose", column: 5 },
                { tag: "no tags", cell: "tags_cell", text: "", label: "Tags", column: 6, spoken: "web-1, Tags: empty" },
                { tag: "first custom", cell: "custom 0", text: "rack 4", label: "Rack", column: 7 },
                { tag: "second custom", cell: "custom 1", text: "alice", label: "Owner", column: 8 },
            ]
        }

        function test_texts_and_labels(data) {
            const c = cell(make(), data.cell)
            compare([c.text, c.label, c.column], [data.text, data.label, data.column])
            // A cell is named with its row's record, but once.
            compare(TestAccess.name(c), data.spoken || "web-1, " + data.label + ": " + data.text)
            compare(c.font_size, 13)
        }

        // An edit names the record the row shows when it is asked for, on every cell, after
        // the row has been handed another server too.
        function test_an_edit_names_the_record_shown_data() {
            return [{ tag: "name", cell: "name_cell", column: 0 },
                    { tag: "tags", cell: "tags_cell", column: 6 },
                    { tag: "custom", cell: "custom 1", column: 8 }]
        }

        function test_an_edit_names_the_record_shown(data) {
            const row = make()
            findChild(cell(row, data.cell), "focus_target").forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(args(edit_spy, 0)[0], 12)
            row.server = Object.assign({}, root.server_12, { id: 9007199254740991 })
            findChild(cell(row, data.cell), "focus_target").forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(edit_spy.count, 2)
            compare(args(edit_spy, 1).slice(0, 2), [9007199254740991, data.column])
        }

        function test_custom_cell_without_a_name() {
            const row = make({ custom_column_names: ["Rack"] })
            compare(TestAccess.name(custom_cell(row, 1)), "web-1, : alice")
        }

        function test_joined_tags_are_one_text() {
            const server = Object.assign({}, root.server_12, { tags: "db, edge" })
            const tags = findChild(make({ server: server }), "tags_cell")
            compare(tags.text, "db, edge")
            findChild(tags, "focus_target").forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(args(copy_spy, 0), ["db, edge", "Tags"])
        }

        function test_keys_data() {
            return [
                { tag: "space copies the address", cell: "ip_address_cell", key: Qt.Key_Space,
                  copy: ["10.0.0.5", "IP address"] },
                { tag: "space copies an empty cell", cell: "tags_cell", key: Qt.Key_Space, copy: ["", "Tags"] },
                { tag: "return edits the environment", cell: "environment_cell", key: Qt.Key_Return,
                  edit: [12, 3, "Staging"] },
                { tag: "enter edits the second custom value", cell: "custom 1", key: Qt.Key_Enter,
                  edit: [12, 8, "alice"] },
                { tag: "space copies a custom value", cell: "custom 0", key: Qt.Key_Space, copy: ["rack 4", "Rack"] },
            ]
        }

        function test_keys(data) {
            const row = make()
            findChild(cell(row, data.cell), "focus_target").forceActiveFocus()
            keyClick(data.key)
            compare(copy_spy.count, data.copy ? 1 : 0)
            compare(edit_spy.count, data.edit ? 1 : 0)
            if (data.copy)
                compare(args(copy_spy, 0), data.copy)
            if (data.edit)
                compare(args(edit_spy, 0), data.edit)
        }

        function test_click_copies_and_double_click_edits() {
            const row = make()
            const status = findChild(row, "status_cell")
            mouseClick(status)
            compare(copy_spy.count, 1)
            compare(args(copy_spy, 0), ["Active", "Status"])
            compare(edit_spy.count, 0)

            copy_spy.clear()
            mouseDoubleClickSequence(custom_cell(row, 0))
            verify(copy_spy.count >= 1)
            compare(args(copy_spy, 0), ["rack 4", "Rack"])
            compare(edit_spy.count, 1)
            compare(args(edit_spy, 0), [12, 7, "rack 4"])
        }

        function test_only_the_name_follows_the_tooltip_preference() {
            const row = make({ show_cell_tooltips: false })
            compare(findChild(row, "name_cell").tooltip_enabled, false)
            for (const name of fixed_cells.slice(1))
                compare(findChild(row, name).tooltip_enabled, true, name)
            compare(custom_cell(row, 0).tooltip_enabled, true)
        }

        function test_short_widths_give_empty_custom_cells() {
            const row = make({ widths: [160, 140, 0, 130, 110, 220, 170, 150] })
            compare(custom_cell(row, 1).width, 0)
            compare(findChild(row, "actions_slot").x, 1080)
        }

        function test_custom_cells_follow_the_record() {
            const row = make()
            const slot = findChild(row, "actions_slot")
            compare(slot.x, 1200)
            row.server = Object.assign({}, root.server_12, { custom_values: [] })
            compare(findChild(row, "custom_cells").count, 0)
            compare(slot.x, 930)
        }

        // Cells start at 0 (Name), 160, 300, 430, 540, 760, 930 (Rack) and 1080 (Owner).
        function test_cells_out_of_sight_draw_no_value_data() {
            return [
                { tag: "whole row", left: -Infinity, right: Infinity, drawn: ["name_cell", "ip_address_cell",
                  "environment_cell", "status_cell", "purpose_cell", "custom 0", "custom 1"] },
                { tag: "left part, a cell cut at the edge", left: 0, right: 500,
                  drawn: ["name_cell", "ip_address_cell", "environment_cell", "status_cell"] },
                { tag: "a cell ending at the left edge", left: 160, right: 600,
                  drawn: ["ip_address_cell", "environment_cell", "status_cell", "purpose_cell"] },
                { tag: "a cell starting at the right edge", left: 0, right: 300,
                  drawn: ["name_cell", "ip_address_cell"] },
                { tag: "scrolled to the custom cells", left: 900, right: 1300,
                  drawn: ["custom 0", "custom 1"] },
            ]
        }

        // A cell out of sight lays out no text, yet is still named with its value and copies it.
        function test_cells_out_of_sight_draw_no_value(data) {
            const row = make({ sight_left: data.left, sight_right: data.right })
            for (const name of fixed_cells.concat(["custom 0", "custom 1"])) {
                const c = cell(row, name)
                compare(findChild(c, "value").text, data.drawn.includes(name) ? c.text : "", name)
                if (c.text !== "")
                    compare(TestAccess.name(c), (name === "name_cell" ? "" : "web-1, ") + c.label + ": " + c.text, name)
            }
            findChild(cell(row, "custom 1"), "focus_target").forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(args(copy_spy, 0), ["alice", "Owner"])
        }

        function test_a_cell_scrolled_into_sight_draws_the_current_value() {
            const row = make({ sight_left: 0, sight_right: 500 })
            const owner = custom_cell(row, 1)
            row.server = Object.assign({}, root.server_12, { custom_values: ["rack 4", "bob"] })
            compare(findChild(owner, "value").text, "")
            row.sight_left = 800
            row.sight_right = 1300
            compare(findChild(owner, "value").text, "bob")
            compare(findChild(cell(row, "name_cell"), "value").text, "")
        }

        function test_filler_data() {
            return [
                { tag: "narrow grid", table: 816, filler: 100 },
                { tag: "exact grid", table: 716, filler: 0 },
                { tag: "table narrower than its columns", table: 700, filler: 0 },
            ]
        }

        function test_filler(data) {
            const row = make({ widths: [100, 100, 0, 100, 100, 100, 100], columns_width: 600,
                               table_width: data.table, server: Object.assign({}, root.server_12, { custom_values: [] }) })
            const filler = findChild(row, "row_filler")
            compare(filler.width, data.filler)
            compare(filler.x, 716)
        }

        function test_actions_data() {
            return [
                { tag: "spacing 0", height: 37, y: 4.5 },
                { tag: "spacing 1", height: 42, y: 7 },
                { tag: "spacing 2", height: 50, y: 11 },
            ]
        }

        function test_actions(data) {
            const row = make({ row_height: data.height })
            const edit = findChild(row, "edit_action").item
            const hide = findChild(row, "hide_action").item
            compare(findChild(row, "restore_action").item, null)
            compare([edit.text, edit.x, edit.y, edit.width, edit.height], ["Edit", 5, data.y, 44, 28])
            compare([hide.text, hide.x, hide.y, hide.width, hide.height], ["Hide", 53, data.y, 58, 28])
            compare(edit.primary || edit.flat || edit.fit_to_label, false)

            row.showing_hidden = true
            compare(findChild(row, "edit_action").item, null)
            compare(findChild(row, "hide_action").item, null)
            const restore = findChild(row, "restore_action").item
            compare([restore.text, restore.x, restore.y, restore.width, restore.height],
                    ["Restore", 9, data.y, 98, 28])
        }

        function test_action_requests() {
            const row = make()
            mouseClick(findChild(row, "edit_action").item)
            compare(TestAccess.press(findChild(row, "hide_action").item), true)
            compare([edit_clicked_spy.count, hide_spy.count, restore_spy.count], [1, 1, 0])
            // Each button names the server it acts on, and follows the row's record.
            compare(TestAccess.name(findChild(row, "edit_action").item), "Edit web-1")
            compare(TestAccess.name(findChild(row, "hide_action").item), "Hide web-1")
            row.server = Object.assign({}, root.server_12, { name: "db-2" })
            compare(TestAccess.name(findChild(row, "edit_action").item), "Edit db-2")
            compare(TestAccess.name(findChild(row, "hide_action").item), "Hide db-2")
            row.server = Object.assign({}, root.server_12, { name: "" })
            compare(TestAccess.name(findChild(row, "edit_action").item), "Edit", "no name, no trailing space")
            row.server = root.server_12
            row.showing_hidden = true
            const restore = findChild(row, "restore_action").item
            compare(TestAccess.name(restore), "Restore web-1")
            mouseClick(restore)
            compare(restore_spy.count, 1)
            compare(copy_spy.count + edit_spy.count, 0)
        }

        // Tab goes through the cells left to right, then Edit, then Hide.
        function test_focus_order() {
            const row = make()
            findChild(findChild(row, "name_cell"), "focus_target").forceActiveFocus()
            const seen = []
            for (let i = 0; i < 10; ++i) {
                const owner = row.Window.activeFocusItem.parent
                seen.push(owner.label !== undefined ? owner.label : owner.text)
                keyClick(Qt.Key_Tab)
            }
            compare(seen, ["Name", "IP address", "Environment", "Status", "Purpose", "Tags", "Rack", "Owner",
                           "Edit", "Hide"])
        }

        function test_colours_data() {
            return [
                { tag: "field atlas", theme: 0, background: "#fbfcf9", divider: "#b0bfb4" },
                { tag: "slate", theme: 1, background: "#f4f8ff", divider: "#b0bfb4" },
                { tag: "sand", theme: 2, background: "#fff8ec", divider: "#b0bfb4" },
                { tag: "dark", theme: 4, background: "#1e2833", divider: "#526477" },
            ]
        }

        function test_colours(data) {
            AppTheme.theme_index = data.theme
            const row = make()
            const divider = findChild(row, "divider")
            compare(String(row.color), data.background)
            compare(String(divider.color), data.divider)
            compare([divider.y, divider.width, divider.height], [41, 1316, 1])
        }
    }
}
