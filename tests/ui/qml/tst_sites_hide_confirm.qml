import QtQuick
import QtTest
import Norva
import NorvaTest

// The window's "Hide this site?" confirmation: its texts, Cancel and Hide,
// the shield over the page behind, and a failed hide that keeps it open.
Item {
    id: root
    width: 1000
    height: 700

    MouseArea {
        id: behind
        anchors.fill: parent
        property int presses: 0
        onPressed: ++presses
    }

    Component {
        id: confirm_component
        HideSiteConfirm {
            width: root.width
            height: root.height
        }
    }

    ActionSpy { id: hide_spy; area: Sites; action: "hide_site" }

    WindowFixture { id: fixture; test_case: test_case }

    TestCase {
        id: test_case
        name: "SitesHideConfirm"
        when: windowShown

        // The arguments of one recorded call, as an array.
        function args(spy, call) {
            return Array.from(spy.signalArguments[call] || [])
        }

        function init() {
            fixture.reset_state()
            behind.presses = 0
            hide_spy.clear()
        }

        function make() {
            const confirm = createTemporaryObject(confirm_component, root)
            verify(confirm)
            return confirm
        }

        function test_texts_and_card() {
            const confirm = make()
            const card = findChild(confirm, "card")
            compare([card.x, card.y, card.width, card.height], [310, 245, 380, 210])
            compare(findChild(confirm, "title").text, "Hide this site?")
            compare(findChild(confirm, "body").text,
                    "Move this site out of your active list. You can restore it from Hidden sites at any time.")
            compare(findChild(confirm, "cancel_button").text, "Cancel")
            compare(findChild(confirm, "hide_button").primary, true)
        }

        function test_cancel_closes_without_hiding() {
            Sites.pending_hide_site_id = 12
            const confirm = make()
            mouseClick(findChild(confirm, "cancel_button"))
            compare(Sites.pending_hide_site_id, 0)
            compare(hide_spy.count, 0)
        }

        // Only the shell closes it after Hide: a failed hide leaves the question open.
        function test_hide_asks_for_the_pending_site_and_leaves_it_pending() {
            Sites.pending_hide_site_id = 6000000000
            const confirm = make()
            mouseClick(findChild(confirm, "hide_button"))
            compare(hide_spy.count, 1)
            compare(hide_spy.signalArguments[0][0], 6000000000)
            compare(Sites.pending_hide_site_id, 6000000000)
        }

        function test_a_press_beside_the_card_reaches_nothing() {
            Sites.pending_hide_site_id = 3
            make()
            mouseClick(root, 20, 20)
            compare(behind.presses, 0)
            compare(Sites.pending_hide_site_id, 3)
        }
    }
}
