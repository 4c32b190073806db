import QtQuick
import QtTest
import Norva
import NorvaTest

// The server editor panel with the real window state: its place in the
// window, the frame, the title, hint and save label for a new and a stored
// server, the conditional cells, Close, the scroll offset that outlives the
// panel, and what assistive technology sees.
Item {
    id: root
    width: 1280
    height: 800

    Component {
        id: panel_component
        ServerEditorPanel {
            width: root.width
            height: root.height
        }
    }

    // A list built as the servers grid is, to compare wheel steps with.
    Component {
        id: table_component
        ListView {
            width: 400
            height: 300
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            pixelAligned: true
            model: 200
            delegate: Item {
                width: 400
                height: 42
            }
        }
    }

    TestCase {
        id: test_case
        name: "ServerEditorPanel"
        when: windowShown

        function init() {
            Servers.reset_to_starting_values()
            Servers.clear_calls()
            Servers.show_server_editor = true
            Servers.put("editing_server_id", 0)
            App.put("status_text", "")
            App.put("status_is_error", false)
            Servers.server_editor_scroll_y = 0
            Servers.server_name = ""
            Servers.server_ip_address = ""
            Servers.put("server_ports", "")
            Servers.server_environment = "Production"
            Servers.server_status = "Active"
            Servers.server_purpose = ""
            Servers.server_tags = ""
            AppTheme.theme_index = 0
            AppTheme.font_size_step = 2
            root.width = 1280
            root.height = 800
        }

        function make() {
            const panel = createTemporaryObject(panel_component, root)
            verify(panel)
            settle(panel)
            return panel
        }

        function part(panel, name) {
            const item = findChild(panel, name)
            verify(item, "no element " + name)
            return item
        }

        // Layouts place their cells at the next polish; wait for it.
        function settle(panel) {
            for (const name of ["form_column", "header_row", "identity_fields", "purpose_fields"])
                verify(waitForItemPolished(part(panel, name)), name + " was not laid out")
        }

        function rect(item) {
            const p = item.mapToItem(root, 0, 0)
            return [p.x, p.y, item.width, item.height]
        }

        function rect_in(item, parent_item) {
            const p = item.mapToItem(parent_item, 0, 0)
            return [p.x, p.y, item.width, item.height]
        }

        function test_frame_geometry_data() {
            return [
                { tag: "1280x800", width: 1280, height: 800,
                  panel: [828, 80, 424, 696], scroll: [1, 1, 422, 628], save: [246, 642, 160, 40] },
                { tag: "1000x900", width: 1000, height: 900,
                  panel: [548, 80, 424, 796], scroll: [1, 1, 422, 728], save: [246, 742, 160, 40] },
            ]
        }

        function test_frame_geometry(data) {
            root.width = data.width
            root.height = data.height
            const panel = make()
            const surface = part(panel, "content")
            compare(rect(surface), data.panel)
            compare(rect_in(part(panel, "scroll_area"), surface), data.scroll)
            compare(rect_in(part(panel, "save_button"), surface), data.save)
        }

        function test_frame_follows_resize_and_text_size() {
            const panel = make()
            const surface = part(panel, "content")
            root.width = 1400
            root.height = 700
            compare(rect(surface), [948, 80, 424, 596])
            compare(rect_in(part(panel, "scroll_area"), surface), [1, 1, 422, 528])
            compare(rect_in(part(panel, "save_button"), surface), [246, 542, 160, 40])
            // H is 40 for every step, so the text size moves nothing.
            AppTheme.font_size_step = 3
            compare(rect_in(part(panel, "save_button"), surface), [246, 542, 160, 40])
        }

        function test_surface_colours_data() {
            return [
                { tag: "Field Atlas", theme: 0, fill: "#fbfcf9", border: "#aebfb1" },
                { tag: "Slate", theme: 1, fill: "#f4f8ff", border: "#aebfb1" },
                { tag: "Sand", theme: 2, fill: "#fff8ec", border: "#aebfb1" },
                { tag: "Contrast", theme: 3, fill: "#fbfcf9", border: "#52645b" },
                { tag: "Dark", theme: 4, fill: "#1e2833", border: "#65798e" },
            ]
        }

        function test_surface_colours(data) {
            const surface = part(make(), "content")
            AppTheme.theme_index = data.theme
            compare(String(surface.color), data.fill)
            compare(String(surface.border.color), data.border)
            compare(surface.border.width, 1)
            compare(surface.radius, 6)
        }

        // The id alone decides between the new-server and the edit form.
        function test_texts_follow_the_id_data() {
            const added = ["Add server", "Add server",
                           "A pending SSH service on port 22 will be created in Services. Review it there before confirming."]
            const edited = ["Edit server", "Save changes", "Manage ports, versions and access accounts in Services."]
            return [
                { tag: "new", id: 0, texts: added },
                { tag: "stored", id: 5, texts: edited },
                { tag: "negative", id: -1, texts: edited },
                { tag: "beyond 32 bits", id: 4294967298, texts: edited },
            ]
        }

        function test_texts_follow_the_id(data) {
            Servers.put("editing_server_id", data.id)
            const panel = make()
            const texts = () => [part(panel, "title").text, part(panel, "save_button").text, part(panel, "hint").text]
            compare(texts(), data.texts)
            // The shell turning a new server into a stored one changes them in place.
            Servers.put("editing_server_id", data.id === 0 ? 7 : 0)
            verify(texts()[0] !== data.texts[0])
        }

        function test_text_sizes_data() {
            return [
                { tag: "step 1", step: 1, title: 17, caption: 11, hint: 12, input: 40 },
                { tag: "step 2", step: 2, title: 18, caption: 12, hint: 13, input: 40 },
                { tag: "step 3", step: 3, title: 20, caption: 14, hint: 15, input: 40 },
            ]
        }

        function test_text_sizes(data) {
            AppTheme.font_size_step = data.step
            const panel = make()
            compare(part(panel, "title").font.pixelSize, data.title)
            for (const caption of ["name_caption", "ip_address_caption", "environment_caption",
                                   "status_caption", "purpose_caption", "tags_caption"])
                compare(part(panel, caption).font.pixelSize, data.caption, caption)
            compare(part(panel, "hint").font.pixelSize, data.hint)
            for (const input of ["name_field", "ip_address_field", "environment_choice",
                                 "status_choice", "purpose_field", "tags_field"])
                verify(part(panel, input).height >= data.input, input)
        }

        function test_form_column_order_and_insets() {
            const panel = make()
            const column = part(panel, "form_column")
            const names = ["header_row", "name_caption", "name_field", "ip_address_caption",
                           "ip_address_field", "environment_caption", "environment_choice",
                           "status_caption", "status_choice", "purpose_caption", "purpose_field",
                           "tags_caption", "tags_field", "responsibility_toggle", "hint"]
            let previous_bottom = -10
            for (const name of names) {
                const r = rect_in(part(panel, name), column)
                compare(r[0], 0, name + " starts 18 px inside the content")
                compare(r[2], 386, name + " is W - 36 wide")
                compare(r[1], previous_bottom + 10, name + " follows 10 px below its neighbour")
                previous_bottom = r[1] + r[3]
            }
            compare(rect_in(column, part(panel, "scroll_area").contentItem)[0], 18)
            compare(rect_in(column, part(panel, "scroll_area").contentItem)[1], 18)
        }

        // The action row sits between the header and NAME while a stored
        // server is shown; the rows below move by its height plus 10.
        function test_action_row_presence() {
            const panel = make()
            const row = part(panel, "action_row")
            const name_y = () => rect_in(part(panel, "name_caption"), part(panel, "form_column"))[1]
            compare(row.item, null)
            const y_without = name_y()
            Servers.put("editing_server_id", 12)
            verify(row.item)
            settle(panel)
            const header = rect_in(part(panel, "header_row"), part(panel, "form_column"))
            compare(rect_in(row, part(panel, "form_column"))[1], header[1] + header[3] + 10)
            compare(name_y(), y_without + row.height + 10)
            Servers.put("editing_server_id", 0)
            compare(row.item, null)
            settle(panel)
            compare(name_y(), y_without)
        }

        function test_status_message_presence() {
            const panel = make()
            const slot = part(panel, "status_message")
            // The error flag alone shows nothing.
            App.put("status_is_error", true)
            compare(slot.item, null)
            // Any status text shows at the end of the column, below the hint.
            App.put("status_text", "Sites saved")
            verify(slot.item)
            compare(slot.item.text, "Sites saved")
            settle(panel)
            const hint = rect_in(part(panel, "hint"), part(panel, "form_column"))
            compare(rect_in(slot, part(panel, "form_column"))[1], hint[1] + hint[3] + 10)
            App.put("status_text", "")
            compare(slot.item, null)
        }

        // The message is read where the user works: each new outcome comes
        // into view, through the window's offset, whatever part of the form
        // the user had scrolled to. The cases put the message below the
        // visible part of the form.
        function test_status_message_comes_into_view_data() {
            return [
                { tag: "low window", height: 560, step: 2, text: "Enter a valid IPv4 or IPv6 address" },
                { tag: "large text", height: 800, step: 4, text: "Enter a valid IPv4 or IPv6 address" },
                { tag: "long message", height: 640, step: 2,
                  text: "Server name is required. ".repeat(12) },
            ]
        }

        function test_status_message_comes_into_view(data) {
            root.height = data.height
            AppTheme.font_size_step = data.step
            Servers.put("editing_server_id", 5)
            const panel = make()
            const view = part(panel, "scroll_area")
            const slot = part(panel, "status_message")
            function in_view() {
                if (!slot.item || !waitForItemPolished(part(panel, "form_column")))
                    return false
                const r = slot.mapToItem(view, 0, 0, slot.width, slot.height)
                return r.y >= 0 && r.y + r.height <= view.height
            }
            compare(view.contentY, 0)
            verify(view.contentHeight > view.height, "the form fits, nothing to scroll")

            App.put("status_text", data.text)
            App.put("status_is_error", true)
            tryVerify(in_view, 1000, "a new message is in view")
            verify(view.contentY > 0)
            compare(Servers.server_editor_scroll_y, -view.contentY)

            // Scrolled back to the top, a change of outcome comes into view again.
            Servers.server_editor_scroll_y = 0
            compare(view.contentY, 0)
            App.put("status_is_error", false)
            tryVerify(in_view, 1000, "a new outcome is in view")

            // A save refused with the same words changes nothing in the window,
            // and the message still comes back into view.
            Servers.server_editor_scroll_y = 0
            mouseClick(part(panel, "save_button"))
            tryVerify(in_view, 1000, "the outcome of a save is in view")
        }

        // Where the message shows without scrolling, nothing moves.
        function test_status_message_in_view_does_not_scroll() {
            const panel = make()
            const view = part(panel, "scroll_area")
            App.put("status_text", "Server added. Review the pending SSH service in Services.")
            settle(panel)
            wait(0)
            compare(view.contentY, 0)
            compare(Servers.server_editor_scroll_y, 0)
        }

        function test_close_keeps_the_form() {
            Servers.put("editing_server_id", 9)
            Servers.server_name = "db-01"
            Servers.server_tags = "db"
            const panel = make()
            mouseClick(part(panel, "close_button"))
            compare(Servers.show_server_editor, false)
            compare(Servers.editing_server_id, 9)
            compare(Servers.server_name, "db-01")
            compare(Servers.server_tags, "db")
        }

        // The panel shows only what the area and the window hold: brought back to
        // their starting values (a new server, no choice rows, nothing to say),
        // so is the panel, and a press then asks for nothing more than usual.
        function test_follows_the_area_back_to_its_start() {
            Servers.put("editing_server_id", 5)
            App.put("status_text", "Server saved")
            const panel = make()
            Servers.reset_to_starting_values()
            App.put("environment_choice_labels", [])
            App.put("status_choice_labels", [])
            App.put("status_text", "")
            compare(part(panel, "title").text, "Add server")
            compare(part(panel, "save_button").text, "Add server")
            compare(part(panel, "environment_choice").count, 0)
            compare(part(panel, "status_choice").count, 0)
            compare(part(panel, "action_row").item, null)
            compare(part(panel, "status_message").item, null)
            Servers.clear_calls()
            mouseClick(part(panel, "save_button"))
            compare(Servers.calls, [["save_server"]])
            Servers.show_server_editor = true
            mouseClick(part(panel, "close_button"))
            compare(Servers.show_server_editor, false)
        }

        // In a low window the form scrolls; the offset lives in the window and
        // comes back with the next panel.
        function test_scroll_offset_outlives_the_panel() {
            root.height = 500
            let panel = make()
            let area = part(panel, "scroll_area")
            verify(area.contentHeight > area.height, "the form fits, nothing to scroll")
            compare(area.contentY, 0)
            // Over the left margin: the text fields take wheel events themselves.
            mouseWheel(area, 5, 150, 0, -120)
            tryVerify(() => area.contentY > 0 && !area.moving, 3000)
            const offset = area.contentY
            compare(Servers.server_editor_scroll_y, -offset)
            panel.destroy()
            wait(0)
            panel = make()
            area = part(panel, "scroll_area")
            compare(area.contentY, offset)
            // A write from outside scrolls the form.
            Servers.server_editor_scroll_y = 0
            compare(area.contentY, 0)
        }

        // One wheel notch moves the form as far as it moves the servers grid,
        // and the window keeps the offset.
        function test_wheel_step_is_the_tables() {
            root.height = 500
            Servers.put("editing_server_id", 3)
            const panel = make()
            const area = part(panel, "scroll_area")
            const table = createTemporaryObject(table_component, root)
            verify(table)
            mouseWheel(table, 200, 100, 0, -120)
            tryVerify(() => table.contentY > 0 && !table.moving, 3000)
            const step = table.contentY
            verify(area.contentHeight - area.height > 2 * step, "the form has room for the step")
            // Over the left margin: the text fields take wheel events themselves.
            mouseWheel(area, 5, 150, 0, -120)
            tryVerify(() => area.contentY > 0 && !area.moving, 3000)
            verify(Math.abs(area.contentY - step) <= step * 0.15,
                   "a notch moved the form " + area.contentY + " px, the grid " + step + " px")
            compare(Servers.server_editor_scroll_y, -area.contentY)
        }

        function test_accessibility() {
            Servers.put("editing_server_id", 3)
            const panel = make()
            const expected = [
                ["title", Accessible.StaticText, "Edit server"],
                ["close_button", Accessible.Button, "Close"],
                ["name_caption", Accessible.StaticText, "NAME *"],
                ["ip_address_caption", Accessible.StaticText, "IP ADDRESS *"],
                ["environment_caption", Accessible.StaticText, "ENVIRONMENT *"],
                ["status_caption", Accessible.StaticText, "STATUS *"],
                ["purpose_caption", Accessible.StaticText, "PURPOSE"],
                ["tags_caption", Accessible.StaticText, "TAGS"],
                ["name_field", Accessible.EditableText, "Server name"],
                ["ip_address_field", Accessible.EditableText, "Server IP address"],
                ["environment_choice", Accessible.ComboBox, "Server environment"],
                ["status_choice", Accessible.ComboBox, "Server status"],
                ["purpose_field", Accessible.EditableText, "Server purpose"],
                ["tags_field", Accessible.EditableText, "Server tags"],
                ["hint", Accessible.StaticText, "Manage ports, versions and access accounts in Services."],
                ["save_button", Accessible.Button, "Save changes"],
            ]
            for (const [name, role, label] of expected) {
                const item = part(panel, name)
                compare(TestAccess.role(item), role, name)
                compare(TestAccess.name(item), label, name)
            }
            // The accessibility press saves like a click: the panel stays.
            verify(TestAccess.press(part(panel, "save_button")))
            compare(Servers.show_server_editor, true)
        }

        // Tab runs through the header, the action row, then the fields in order.
        function test_tab_order() {
            Servers.put("editing_server_id", 3)
            const panel = make()
            const close = part(panel, "close_button")
            close.take_focus()
            const expected = ["services_button", "ports_button", "new_button", "name_field", "ip_address_field",
                              "environment_choice", "status_choice", "purpose_field", "tags_field"]
            for (const name of expected) {
                keyClick(Qt.Key_Tab)
                const target = part(panel, name)
                const focused = target.activeFocus || (target.has_focus === true)
                verify(focused, "Tab should reach " + name)
            }
        }
    }
}
