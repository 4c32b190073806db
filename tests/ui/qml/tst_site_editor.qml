import QtQuick
import QtTest
import Norva
import NorvaTest

// The site editor panel: its place beside the page, the two modes, the save
// that hands over the form exactly as typed, Close, the fields that write
// back, and the status message in green or red.
Item {
    id: root
    width: 1240
    height: 800

    Component {
        id: editor_component
        SiteEditor {
            width: root.width
            height: root.height
        }
    }

    ActionSpy { id: save_spy; area: Sites; action: "save_site" }

    WindowFixture { id: fixture; test_case: test_case }

    TestCase {
        id: test_case
        name: "SiteEditor"
        when: windowShown

        // The arguments of one recorded call, as an array.
        function args(spy, call) {
            return Array.from(spy.signalArguments[call] || [])
        }

        function init() {
            fixture.reset_state()
            save_spy.clear()
            App.put("current_page", 1)
            Sites.show_site_editor = true
        }

        function make() {
            const editor = createTemporaryObject(editor_component, root)
            verify(editor)
            return editor
        }

        function test_panel_place_and_save_button() {
            const editor = make()
            const panel = findChild(editor, "content")
            compare([panel.x, panel.y, panel.width, panel.height], [884, 138, 328, 638])
            const save = findChild(editor, "save_button")
            compare([save.x, save.y, save.width, save.height], [150, 638 - 40 - 14, 160, 40])
            compare(findChild(editor, "scroll_area").height, 638 - 40 - 28)
        }

        function test_mode_follows_the_id_data() {
            return [
                { tag: "new", id: 0, title: "Add site", save: "Add site" },
                { tag: "stored", id: 8, title: "Edit site", save: "Save changes" },
                { tag: "large id", id: 6000000000, title: "Edit site", save: "Save changes" },
            ]
        }

        function test_mode_follows_the_id(data) {
            Sites.put("editing_site_id", data.id)
            const editor = make()
            compare(findChild(editor, "title").text, data.title)
            compare(findChild(editor, "save_button").text, data.save)
        }

        function test_save_asks_the_area_to_store_its_form() {
            Sites.put("editing_site_id", 5)
            Sites.site_name = "  Portal "
            Sites.site_url = "portal"
            Sites.site_environment = "Local"
            Sites.site_status = ""
            Sites.site_purpose = "x"
            Sites.site_tags = "a,,b"
            const editor = make()
            mouseClick(findChild(editor, "save_button"))
            compare(save_spy.count, 1)
            compare(args(save_spy, 0), [])
            // The form stays as typed: the controller reads it from here.
            compare([Sites.site_name, Sites.site_url, Sites.site_environment, Sites.site_status,
                     Sites.site_purpose, Sites.site_tags], ["  Portal ", "portal", "Local", "", "x", "a,,b"])
        }

        function test_typing_writes_the_form() {
            const editor = make()
            const name = findChild(editor, "name_field")
            name.forceActiveFocus()
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_B)
            compare(Sites.site_name, "ab")
            const tags = findChild(editor, "tags_field")
            tags.forceActiveFocus()
            keyClick(Qt.Key_T)
            compare(Sites.site_tags, "t")
        }

        function test_close_only_lowers_the_flag() {
            Sites.site_name = "draft"
            const editor = make()
            mouseClick(findChild(editor, "close_button"))
            compare(Sites.show_site_editor, false)
            compare(Sites.site_name, "draft")
        }

        function test_status_message_data() {
            return [
                { tag: "success", error: false, theme: 0, color: "#16715e" },
                { tag: "refusal", error: true, theme: 0, color: "#a33a32" },
                { tag: "success, dark", error: false, theme: 4, color: "#8bdcc7" },
                { tag: "refusal, dark", error: true, theme: 4, color: "#ffb4ac" },
            ]
        }

        function test_status_message(data) {
            AppTheme.theme_index = data.theme
            App.put("status_text", "")
            const editor = make()
            const slot = findChild(editor, "status_message")
            compare(slot.active, false)
            App.put("status_text", "Site name is required")
            App.put("status_is_error", data.error)
            compare(slot.active, true)
            compare(slot.item.text, "Site name is required")
            compare(String(slot.item.color), data.color)
            compare([slot.item.font.pixelSize, slot.item.font.weight], [13, Font.Normal])
            // It stands last in the form, under the Tags field.
            const tags = findChild(editor, "tags_field")
            tryVerify(() => slot.y >= tags.y + tags.height)
        }

        // A cell's refusal belongs to the cell's dialog: the form, which may hold another
        // site, does not repeat it; a servers-grid cell's dialog leaves the form as it was.
        function test_a_cells_refusal_stays_out_of_the_form_data() {
            return [
                { tag: "sites cell open", site: true, column: 1, shown: false },
                { tag: "servers cell open", site: false, column: 1, shown: true },
                { tag: "no cell open", site: true, column: -1, shown: true },
            ]
        }

        function test_a_cells_refusal_stays_out_of_the_form(data) {
            App.put("edit_cell_is_site", data.site)
            App.edit_cell_column_index = data.column
            App.put("status_text", "Enter a URL beginning with http:// or https://")
            App.put("status_is_error", true)
            const editor = make()
            compare(findChild(editor, "status_message").active, data.shown)
            App.edit_cell_column_index = -1
        }

        function test_a_long_message_wraps_and_the_form_scrolls() {
            App.put("status_text", "word ".repeat(400))
            const editor = make()
            const slot = findChild(editor, "status_message")
            verify(slot.item.lineCount > 3)
            compare(slot.item.width, 290)
            const scroll = findChild(editor, "scroll_area")
            verify(scroll.contentHeight > scroll.height)
        }
    }
}
