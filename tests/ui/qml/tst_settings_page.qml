import QtQuick
import QtTest
import Norva
import NorvaTest

// The Settings page: its frame at each text size, what its sections invoke
// and write, the footer's note, and that nothing overlaps in a narrow window
// or at the Large text size.
TestCase {
    id: test_case
    name: "SettingsPage"
    when: windowShown

    WindowFixture { id: fixture; test_case: test_case }

    function init() {
        fixture.reset_state()
    }

    property var last_window: null

    function open_page(width, height) {
        App.put("current_page", 2)
        last_window = fixture.open_window(width, height)
        const page = findChild(fixture.find(last_window, "settings_page").item, "content")
        verify(page, "no settings page")
        waitForItemPolished(element(page, "choices_column"))
        return page
    }

    function element(page, name) {
        const item = findChild(page, name) || fixture.find_visual(page, name)
        verify(item, "no element " + name)
        return item
    }

    function bottom_of(item) {
        return item.mapToItem(null, 0, item.height).y
    }

    function top_of(item) {
        return item.mapToItem(null, 0, 0).y
    }

    function test_frame_follows_the_text_size_data() {
        return [
            { tag: "small", step: 1, title: 25, subtitle: 11, growth: 10 },
            { tag: "medium", step: 2, title: 28, subtitle: 12, growth: 20 },
            { tag: "large", step: 3, title: 30, subtitle: 14, growth: 40 },
        ]
    }

    function test_frame_follows_the_text_size(data) {
        App.font_size_step = data.step
        const page = open_page(1280, 800)
        compare(fixture.position(page), [184, 80])
        compare([page.width, page.height], [1072, 696])
        compare(element(page, "title").font.pixelSize, data.title)
        compare(element(page, "subtitle").font.pixelSize, data.subtitle)
        const scroll = element(page, "scroll_area")
        compare([scroll.y, scroll.width, scroll.height], [74, 1072, 552])
        const footer = element(page, "footer")
        compare([footer.y, footer.width, footer.height], [632, 1072, 64])

        // At this width no hint wraps past its place: the sections stand where
        // the text size alone puts them.
        const appearance = element(page, "appearance_section")
        compare(appearance.height, 396 + data.growth)
        const managed = element(page, "managed_choices_section")
        const fields = element(page, "server_fields_section")
        compare([managed.x, managed.y, managed.width, managed.height], [0, 412 + data.growth, 528, 224])
        compare([fields.x, fields.y, fields.width], [544, 412 + data.growth, 528])
        const import_section = element(page, "import_section")
        compare([import_section.y, import_section.height], [652 + data.growth, 206])
        compare(scroll.contentHeight, 920 + data.growth)
    }

    function test_sections_place_their_controls_at_1280() {
        const page = open_page(1280, 800)
        const environment = element(page, "environment_field")
        compare([environment.x, environment.y, environment.width, environment.height], [20, 86, 382, 34])
        compare([element(page, "add_environment").x, element(page, "add_tag").y], [412, 172])
        const name = element(page, "name_field")
        compare([name.x, name.y, name.width], [20, 104, 318])
        compare(element(page, "type_choice").x, 348)
        compare(element(page, "divider").width, 1032)
        compare(element(page, "open_demo").parent.x, 892)
        compare(element(page, "save_settings").x, 888)
        compare(findChild(element(page, "footer"), "note").width, 852)
    }

    function test_nothing_overlaps_data() {
        return [
            { tag: "narrow small", w: 1000, step: 1 },
            { tag: "narrow large", w: 1000, step: 3 },
            { tag: "wide large", w: 1600, step: 3 },
            { tag: "narrow large demo", w: 1000, step: 3, demo: true },
        ]
    }

    function test_nothing_overlaps(data) {
        App.font_size_step = data.step
        App.put("demo_active", data.demo === true)
        Settings.put("custom_field_labels", ["Region", "Owner"])
        const page = open_page(data.w, 900)
        const managed = element(page, "managed_choices_section")
        const fields = element(page, "server_fields_section")
        verify(bottom_of(findChild(managed, "hint")) <= top_of(element(page, "environment_field")),
               "the managed choices hint runs into its field")
        verify(bottom_of(findChild(fields, "hint")) <= top_of(element(page, "name_field")),
               "the server fields hint runs into its field")
        verify(bottom_of(element(page, "tag_field")) <= bottom_of(managed))
        verify(bottom_of(element(page, "add_custom_field")) <= bottom_of(fields))

        const appearance = element(page, "appearance_section")
        const hint = findChild(appearance, "hint")
        verify(hint.implicitHeight <= hint.height, "the appearance hint is cut")
        const choices = element(page, "choices")
        verify(choices.content_height <= choices.height, "the appearance choices run over")
        verify(bottom_of(element(page, "show_cell_text")) <= bottom_of(appearance))
        verify(bottom_of(appearance) < top_of(managed))
        verify(bottom_of(managed) < top_of(element(page, "import_section")))

        const note = element(page, "demo_note")
        const first_demo_button = element(page, data.demo ? "reset_demo" : "open_demo")
        verify(note.mapToItem(null, note.width, 0).x <= first_demo_button.mapToItem(null, 0, 0).x,
               "the demo note runs under the demo buttons")
        verify(bottom_of(note) <= bottom_of(element(page, "import_section")))
    }

    // Scrolls the page until the element is in sight.
    function reveal(page, item) {
        const scroll = element(page, "scroll_area")
        const y = item.mapToItem(scroll.contentItem, 0, 0).y
        scroll.contentY = Math.max(0, Math.min(y - 20, scroll.contentHeight - scroll.height))
        return item
    }

    function test_buttons_hand_over_the_window_values() {
        const page = open_page()
        for (const name of ["add_environment", "add_status", "add_tag", "add_custom_field"])
            mouseClick(reveal(page, element(page, name)))
        // Each action takes the entry field the Settings area owns.
        compare(Settings.calls, [["add_environment_choice"], ["add_status_choice"],
                                 ["add_tag_suggestion"], ["add_custom_column"]])
        mouseClick(reveal(page, element(page, "create_backup")))
        compare(Workspace.calls, [["create_backup"]])
        // The custom field's type choice writes its property.
        element(page, "type_choice").activated(4)
        compare(Settings.new_custom_column_type, 4)
        element(page, "name_field").forceActiveFocus()
        keyClick(Qt.Key_R)
        compare(Settings.new_custom_column_name, "r")
    }

    function test_fields_follow_their_window_texts() {
        const page = open_page()
        const field = element(page, "status_field")
        field.forceActiveFocus()
        keyClick(Qt.Key_O)
        keyClick(Qt.Key_K)
        compare(Settings.new_status_choice, "ok")
        Settings.put("new_status_choice", "")
        compare(field.text, "")
        // A value set by assistive technology is reported like typing.
        verify(TestAccess.set_text(field, "paused"))
        compare(Settings.new_status_choice, "paused")
        compare(TestAccess.name(field), "New status")
        compare(TestAccess.name(element(page, "tag_field")), "Suggested tag")
    }

    function test_server_fields_hint_counts_the_columns() {
        const page = open_page()
        const hint = findChild(element(page, "server_fields_section"), "hint")
        compare(hint.text, "Add a field only when a fact deserves its own sortable column.")
        Settings.put("custom_field_labels", ["Region", "Owner", "Rack"])
        compare(hint.text, "3 active custom fields. Existing values stay available when fields are hidden.")
    }

    function test_backups_choice_data() {
        return [
            { tag: "1", kept: 1, index: 0 },
            { tag: "14", kept: 14, index: 3 },
            { tag: "30", kept: 30, index: 4 },
            { tag: "unlisted 5", kept: 5, index: 4 },
        ]
    }

    function test_backups_choice(data) {
        Settings.put("backup_retention", data.kept)
        const page = open_page()
        const choice = element(page, "backups_choice")
        compare(choice.currentIndex, data.index)
        compare(Settings.backup_retention, data.kept, "showing a value does not change it")
        choice.activated(2)
        compare(Settings.backup_retention, 7)
        choice.activated(4)
        compare(Settings.backup_retention, 30)
    }

    function test_duplicate_policy_follows_the_window() {
        Settings.put("import_duplicate_policy", 2)
        const page = open_page()
        const choice = element(page, "duplicates_choice")
        compare(choice.currentIndex, 2)
        choice.activated(1)
        compare(Settings.import_duplicate_policy, 1)
    }

    function test_demo_controls_follow_the_mode() {
        const page = open_page()
        verify(element(page, "open_demo_slot").item)
        compare(element(page, "reset_demo_slot").item, null)
        const note = element(page, "demo_note")
        compare(note.text, "Try a complete fictional workspace without changing your records.")
        mouseClick(reveal(page, element(page, "open_demo")))

        App.put("demo_active", true)
        compare(element(page, "open_demo_slot").item, null)
        compare(note.text, "You are editing fictional local demo data. Your real workspace is untouched.")
        compare(String(note.color), "#76501d")
        const backup = reveal(page, element(page, "create_backup"))
        verify(!backup.enabled)
        mouseClick(backup)
        verify(TestAccess.press(backup))
        mouseClick(reveal(page, element(page, "reset_demo")))
        mouseClick(reveal(page, element(page, "exit_demo")))
        compare(Workspace.calls, [["open_demo"], ["reset_demo"], ["exit_demo"]])
        App.theme_index = 4
        compare(String(note.color), "#f4cf8e")
    }

    function test_footer_note_data() {
        return [
            { tag: "default", text: "", error: false, pending: false,
              shown: "Appearance, import and backup preferences are saved together.", colour: "#52645b" },
            { tag: "status", text: "Backup created: /x.db", error: false, pending: false,
              shown: "Backup created: /x.db", colour: "#52645b" },
            { tag: "preview beats a success", text: "Preferences saved", error: false, pending: true,
              shown: "Preview only · save settings to keep your choices.", colour: "#52645b" },
            { tag: "error beats the preview", text: "Database error", error: true, pending: true,
              shown: "Database error", colour: "#a33a32" },
            { tag: "empty error shows the preview in red", text: "", error: true, pending: true,
              shown: "Preview only · save settings to keep your choices.", colour: "#a33a32" },
            { tag: "dark error", text: "Database error", error: true, pending: false, dark: true,
              shown: "Database error", colour: "#ffb4ac" },
        ]
    }

    function test_footer_note(data) {
        const page = open_page()
        App.put("status_text", data.text)
        App.put("status_is_error", data.error)
        Appearance.put("appearance_preview_pending", data.pending)
        if (data.dark)
            App.theme_index = 4
        const note = findChild(element(page, "footer"), "note")
        compare(note.text, data.shown)
        compare(String(note.color), data.colour)
    }

    function test_a_choice_is_a_preview_and_save_settings_stores_it() {
        const page = open_page()
        const dark = element(page, "theme_4")
        mouseClick(dark)
        compare(App.theme_index, 4)
        compare(AppTheme.theme_index, 4)
        compare(Appearance.calls, [["preview_changed"]])

        // The check box is stored by the same save, but is no preview.
        const check = reveal(page, element(page, "show_cell_text"))
        mouseClick(check)
        compare(App.show_cell_tooltips, false)
        verify(TestAccess.press(check))
        compare(App.show_cell_tooltips, true)
        compare(Appearance.calls, [["preview_changed"]])

        mouseClick(element(page, "save_settings"))
        compare(Appearance.calls, [["preview_changed"], ["apply_appearance"]])
    }

    function test_a_low_window_scrolls_the_sections_only() {
        const page = open_page(1240, 700)
        const scroll = element(page, "scroll_area")
        verify(scroll.contentHeight > scroll.height)
        compare(scroll.contentY, 0)
        verify(element(page, "vertical_scroll_bar").visible)
        scroll.contentY = scroll.contentHeight - scroll.height
        compare(element(page, "title").y, 0)
        compare(element(page, "footer").y, page.height - 64)
        verify(bottom_of(element(page, "open_demo")) <= bottom_of(scroll))
    }

    function test_the_page_is_built_again_at_the_top() {
        Settings.put("new_tag_suggestion", "half typed")
        let page = open_page(1240, 700)
        element(page, "scroll_area").contentY = 200
        App.put("current_page", 0)
        App.put("current_page", 2)
        page = findChild(fixture.find(last_window, "settings_page").item, "content")
        compare(element(page, "scroll_area").contentY, 0)
        compare(element(page, "tag_field").text, "half typed")
    }
}
