import QtQuick
import QtTest
import Norva
import NorvaTest

// The window's "Hide this server?" confirmation: texts and sizes, the card in
// the middle of the window, Hide and Cancel, the shield over the page behind,
// and its place in the real window, where a row's Hide opens it.
Item {
    id: root
    width: 1000
    height: 700

    // Stands for the page behind the dialog.
    MouseArea {
        id: behind
        anchors.fill: parent
        property int presses: 0
        onPressed: ++presses
    }

    Component {
        id: confirm_component
        HideServerConfirm {
            width: root.width
            height: root.height
        }
    }

    WindowFixture { id: fixture; test_case: test_case }

    TestCase {
        id: test_case
        name: "ServersHideConfirm"
        when: windowShown

        function init() {
            fixture.reset_state()
            behind.presses = 0
            Servers.pending_hide_server_id = 0
            Servers.put("pending_hide_server_name", "")
            TestServers.set_server_rows([])
            TestServers.record()
            TestServers.clear()
        }

        function make() {
            const confirm = createTemporaryObject(confirm_component, root)
            verify(confirm)
            return confirm
        }

        function test_texts_and_layout() {
            const confirm = make()
            const card = findChild(confirm, "card")
            compare([card.x, card.y, card.width, card.height], [310, 245, 380, 210])
            compare([card.radius, card.border.width], [8, 1])
            const title = findChild(confirm, "title")
            const body = findChild(confirm, "body")
            compare(title.text, "Hide this server?")
            compare(body.text, "Move this server out of your active list. You can restore it from Hidden servers at any time.")
            compare([title.x, title.y, title.font.weight], [24, 24, 700])
            compare([body.x, body.y, body.width, body.wrapMode], [24, 64, 332, Text.WordWrap])
            verify(body.lineCount > 1)
            compare(body.height, body.implicitHeight)
            const cancel = findChild(confirm, "cancel_button")
            const hide = findChild(confirm, "hide_button")
            compare([cancel.text, cancel.x, cancel.y, cancel.width, cancel.height, cancel.primary],
                    ["Cancel", 172, 146, 84, 36, false])
            compare([hide.text, hide.x, hide.y, hide.width, hide.height, hide.primary],
                    ["Hide", 268, 146, 88, 36, true])
            compare(String(findChild(confirm, "backdrop").color), "#66000000")
        }

        // Twins from an import look alike, so the card names the server it
        // hides: a line under the title, the card taller by it and centred
        // still, the text clear of the buttons at the largest text size, and
        // a long name shortened in the middle so the address stays in sight.
        function test_the_server_is_named() {
            AppTheme.font_size_step = 3
            Servers.put("pending_hide_server_name", "web-01 \u00B7 10.0.0.11")
            const confirm = make()
            const card = findChild(confirm, "card")
            compare([card.x, card.y, card.width, card.height], [310, 231, 380, 238])
            const subject = findChild(confirm, "subject")
            compare([subject.text, subject.visible, subject.x, subject.y, subject.width],
                    ["web-01 \u00B7 10.0.0.11", true, 24, 62, 332])
            compare(TestAccess.name(subject), "web-01 \u00B7 10.0.0.11")
            const body = findChild(confirm, "body")
            const cancel = findChild(confirm, "cancel_button")
            compare([body.y, cancel.y, findChild(confirm, "hide_button").y], [92, 174, 174])
            verify(subject.y + subject.height <= body.y)
            verify(body.y + body.height <= cancel.y, "the text runs into the buttons")

            Servers.put("pending_hide_server_name", "web-" + "0".repeat(200) + " \u00B7 10.0.0.11")
            verify(subject.truncated)
            compare(subject.width, 332)
        }

        function test_text_sizes_data() {
            return [
                { tag: "step 2", step: 2, title: 18, body: 13 },
                { tag: "step 3", step: 3, title: 20, body: 15 },
            ]
        }

        function test_text_sizes(data) {
            AppTheme.font_size_step = data.step
            const confirm = make()
            compare(findChild(confirm, "title").font.pixelSize, data.title)
            compare(findChild(confirm, "body").font.pixelSize, data.body)
        }

        function test_accessibility() {
            const confirm = make()
            compare(TestAccess.name(findChild(confirm, "title")), "Hide this server?")
            compare(TestAccess.role(findChild(confirm, "body")), 0x29) // static text
            for (const name of ["cancel_button", "hide_button"]) {
                const button = findChild(confirm, name)
                compare(TestAccess.role(button), 0x2B) // push button
                compare(TestAccess.name(button), button.text)
            }
        }

        // Hide asks for the id pending at the moment of the click and leaves it:
        // the shell clears it once the server is hidden.
        function test_hide_invokes_with_the_pending_id() {
            Servers.pending_hide_server_id = 41
            const confirm = make()
            Servers.pending_hide_server_id = 5000000000
            mouseClick(findChild(confirm, "hide_button"))
            compare(TestServers.calls, [["hide_server", 5000000000]])
            compare(Servers.pending_hide_server_id, 5000000000)
            // A failed hide leaves the question open; pressing again retries.
            compare(TestAccess.press(findChild(confirm, "hide_button")), true)
            compare(TestServers.calls.length, 2)
        }

        function test_cancel_clears_the_id() {
            Servers.pending_hide_server_id = 41
            const confirm = make()
            mouseClick(findChild(confirm, "cancel_button"))
            compare(Servers.pending_hide_server_id, 0)
            compare(TestServers.calls, [])
        }

        function test_presses_beside_the_card_do_nothing() {
            Servers.pending_hide_server_id = 41
            make()
            mouseClick(root, 20, 20)
            mouseClick(root, 980, 690)
            compare(behind.presses, 0)
            compare(Servers.pending_hide_server_id, 41)
            compare(TestServers.calls, [])
        }

        // In the window: a row's Hide shows the question over the page, Cancel
        // takes it away and the server stays listed.
        function test_in_the_window() {
            TestServers.set_server_rows([{ id: 8, name: "db-1", custom_values: [] }])
            Servers.put("listed_server_count", 1)
            // Wide enough that the actions column is in sight.
            const window = fixture.open_window(1400, 700)
            const page = fixture.find(window, "servers_page").item.children[0]
            const row = findChild(page, "rows_scroll_view").itemAtIndex(0)
            mouseClick(findChild(row, "hide_action").item)
            compare(Servers.pending_hide_server_id, 8)
            const slot = fixture.find(window, "hide_server_confirm")
            verify(slot.item)
            compare(fixture.position(findChild(slot.item, "card")), [510, 245])
            mouseClick(findChild(slot.item, "cancel_button"))
            compare(Servers.pending_hide_server_id, 0)
            compare(slot.item, null)
            compare(findChild(page, "rows_scroll_view").count, 1)
        }
    }
}
