import QtQuick
import QtTest
import Norva
import NorvaTest

// Choosing a theme in the Appearance popup: the window restyles at once,
// Apply stores it and closes the popup; Cancel puts back what was in force
// and stores nothing.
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
        name: "ChooseTheme"
        when: windowShown

        function theme(popup, index) {
            const button = visual(popup, "theme_" + index)
            verify(button, "no theme " + index)
            return button
        }

        function open_popup() {
            mouseClick(live.find("appearance_button"))
            const slot = live.find("appearance")
            tryVerify(() => slot.item !== null && slot.item.opened)
            return slot.item
        }

        function test_apply_stores_the_theme() {
            live.open()
            compare(TestStore.preferences().theme_index, 0)
            const popup = open_popup()
            mouseClick(theme(popup, 4))
            compare(App.theme_index, 4)
            compare(AppTheme.dark, true, "the window restyles at once")
            compare(TestStore.preferences().theme_index, 0, "a preview is not stored")

            mouseClick(live.find("apply_button", popup))
            compare(App.status_text, "Preferences saved")
            compare(TestStore.preferences().theme_index, 4)
            verify(!Appearance.appearance_open)
            verify(!live.find("appearance").active)
            compare(AppTheme.dark, true)
        }

        function test_cancel_puts_the_theme_back() {
            live.open()
            const before = App.theme_index
            compare(TestStore.preferences().theme_index, before)
            const popup = open_popup()
            mouseClick(theme(popup, 2))
            compare(App.theme_index, 2)
            keyClick(Qt.Key_Escape)
            compare(App.theme_index, before)
            verify(!live.find("appearance").active)
            compare(TestStore.preferences().theme_index, before, "nothing is stored")
        }
    }
}
