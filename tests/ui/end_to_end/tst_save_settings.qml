import QtQuick
import QtTest
import Norva
import NorvaTest

// The Settings page's choices stored together by "Save settings": the
// duplicate-import policy, the backups kept and the cell tooltips reach the
// store, and the footer says so.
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
        name: "SaveSettings"
        when: windowShown

        // Scrolls the page's sections until `item` is in sight.
        function reveal(item) {
            const scroll = live.find("scroll_area")
            const y = item.mapToItem(scroll.contentItem, 0, 0).y
            scroll.contentY = Math.max(0, Math.min(y - 20, scroll.contentHeight - scroll.height))
            return item
        }

        function test_choices_are_stored_by_save_settings() {
            live.open()
            live.show_page("nav_settings")
            compare(App.current_page, Page.Settings)
            const before = TestStore.preferences()
            compare([before.import_duplicate_policy, before.backup_retention, before.show_cell_tooltips],
                    [0, 7, true])

            live.find("duplicates_choice").activated(2)
            live.find("backups_choice").activated(3)
            const check = live.find("show_cell_text")
            mouseClick(reveal(check))
            compare(App.show_cell_tooltips, false)
            compare(TestStore.preferences().backup_retention, 7, "nothing is stored before the save")

            mouseClick(live.find("save_settings"))
            compare(App.status_is_error, false, App.status_text)
            compare(App.status_text, "Preferences saved")
            compare(live.find("note").text, "Preferences saved")
            const after = TestStore.preferences()
            compare([after.import_duplicate_policy, after.backup_retention, after.show_cell_tooltips],
                    [2, 14, false])
        }

        function test_an_added_status_choice_is_offered_by_the_editors() {
            live.open()
            live.show_page("nav_settings")
            live.type_into(reveal(live.find("status_field")), "Paused")
            mouseClick(reveal(live.find("add_status")))
            compare(App.status_text, "Managed choice added")
            compare(live.find("status_field").text, "", "the field empties after an add")
            verify(App.status_choice_labels.indexOf("Paused") >= 0)
        }
    }
}
