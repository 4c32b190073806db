import QtQuick
import QtTest
import Norva
import NorvaTest

// A theme previewed on the Settings page and not saved, then the store in use
// changes under it (or a restore is refused): the look the window is drawn in,
// the theme the Settings page's choices show and what its footer says tell one
// story. The user's stored theme is Slate (1), the backup's Slate too, the
// store's Sand (2) by the time of the restore; the preview is Dark (4).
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
        name: "PreviewThroughSwitches"
        when: windowShown

        readonly property string saved_together: "Appearance, import and backup preferences are saved together."
        readonly property string preview_only: "Preview only · save settings to keep your choices."

        // The shell and its store outlive each case: the next starts in the user's workspace.
        function cleanup() {
            Workspace.close_restore()
            Workspace.exit_demo()
        }

        function settings_part(name) {
            const page = live.find("settings_page").item
            verify(page, "the Settings page is not shown")
            const part = visual(page, name)
            verify(part, "no element " + name + " on the Settings page")
            return part
        }

        // Scrolls the Settings page until `item` is in sight.
        function reveal(item) {
            const scroll = live.find("scroll_area")
            const y = item.mapToItem(scroll.contentItem, 0, 0).y
            scroll.contentY = Math.max(0, Math.min(y - 20, scroll.contentHeight - scroll.height))
            wait(0)
            return item
        }

        function click(name) {
            mouseClick(reveal(settings_part(name)))
        }

        function pick_theme(index) {
            click("theme_" + index)
            compare(App.theme_index, index)
        }

        function save_theme(index) {
            pick_theme(index)
            click("save_settings")
            compare(App.status_text, "Preferences saved")
            compare(TestStore.preferences().theme_index, index)
        }

        function footer_text() {
            return visual(settings_part("footer"), "note").text
        }

        // The themes the Settings page's choices show as chosen.
        function chosen_themes() {
            const chosen = []
            for (let i = 0; i < 5; ++i)
                if (settings_part("theme_" + i).checked)
                    chosen.push(i)
            return chosen
        }

        // Makes a backup and gives its file name.
        function make_backup() {
            click("create_backup")
            tryVerify(() => !Workspace.backup_running, 20000, "the backup is made")
            verify(App.status_text.startsWith("Backup created: "), App.status_text)
            return App.status_text.split("/").pop()
        }

        // Chooses `file_name` in the restore dialog and replaces the workspace by it; the
        // dialog, when it stays.
        function restore(file_name) {
            click("open_restore")
            const slot = live.find("restore_dialog")
            tryVerify(() => slot.item && slot.item.opened, 2000, "the restore dialog opens")
            const dialog = slot.item
            mouseClick(visual(dialog, "backup_" + file_name))
            compare(Workspace.restore_choice, file_name)
            mouseClick(visual(dialog, "restore_button"))
            verify(Workspace.restore_confirming, Workspace.restore_message)
            mouseClick(visual(dialog, "replace_button"))
            tryVerify(() => !Workspace.backup_running, 20000, "the restore is done")
            return slot.item
        }

        // Each road: what is done after the preview of Dark, then the theme the
        // window is drawn in and what the footer says on the Settings page.
        function test_the_look_the_choices_and_the_footer_agree_data() {
            return [
                { tag: "demo opened", act: "open_demo", theme: 1, footer: saved_together },
                { tag: "demo left", act: "exit_demo", theme: 1, footer: "Returned to your workspace" },
                { tag: "backup restored", act: "restore", theme: 1, footer: "Backup restored: " },
                { tag: "restore refused", act: "refused_restore", theme: 4, footer: preview_only }
            ]
        }

        function test_the_look_the_choices_and_the_footer_agree(data) {
            live.open()
            live.show_page("nav_settings")
            save_theme(1)
            let backup = ""
            if (data.act === "restore" || data.act === "refused_restore") {
                backup = make_backup()
                save_theme(2)
            }
            if (data.act === "refused_restore") {
                backup = "norva-backup-5.db"
                verify(TestStore.write_file("backups/" + backup, "no store of ours") !== "")
            }
            if (data.act === "exit_demo") {
                click("open_demo")
                live.show_page("nav_settings")
            }

            pick_theme(4)
            compare(footer_text(), preview_only)
            compare(AppTheme.dark, true, "the preview is on screen")

            if (data.act === "open_demo") {
                click("open_demo")
                compare(App.status_text, "Demo workspace opened — real data is untouched")
                live.show_page("nav_settings")
            } else if (data.act === "exit_demo") {
                click("exit_demo")
            } else if (data.act === "restore") {
                verify(!restore(backup), "the dialog closes")
            } else {
                const dialog = restore(backup)
                verify(dialog, "the dialog stays with its reason")
                compare(Workspace.restore_message,
                        "Backup database is invalid: The file is not a NORVA store")
                mouseClick(visual(dialog, "close_button"))
            }

            compare(App.current_page, Page.Settings)
            compare(App.theme_index, data.theme, "the theme the window holds")
            compare(AppTheme.theme_index, data.theme, "the theme the window is drawn in")
            compare(AppTheme.dark, data.theme === 4)
            compare(chosen_themes(), [data.theme], "the theme the choices show")
            verify(footer_text().startsWith(data.footer), footer_text())
            compare(Appearance.appearance_preview_pending, data.theme === 4)
        }
    }
}
