import QtQuick
import QtTest
import Norva
import NorvaTest

// A new user's first server, from the empty store: New server, the form typed
// in, Add server; the server is in the store, in the grid, and the editor now
// holds it, so Save changes right after works.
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
        name: "AddServer"
        when: windowShown

        function test_add_then_save_changes() {
            live.open()
            compare(TestStore.server_names(false), [])
            mouseClick(live.find("new_server_button"))
            const editor = live.find("server_editor")
            verify(editor.item, "the editor opens")
            live.type_into(live.find("name_field", editor.item), "web-01")
            live.type_into(live.find("ip_address_field", editor.item), "203.0.113.10")
            live.type_into(live.find("tags_field", editor.item), "web")
            const save = live.find("save_button", editor.item)
            compare(save.text, "Add server")
            mouseClick(save)

            compare(App.status_text, "Server added. Review the pending SSH service in Services.")
            compare(TestStore.server_names(false), ["web-01"])
            compare(App.status_is_error, false)
            compare(App.status_text, "Server added. Review the pending SSH service in Services.")
            compare(live.row_names(), ["web-01"])
            compare(save.text, "Save changes")

            live.type_into(live.find("name_field", editor.item), "web-02")
            mouseClick(save)
            compare(App.status_is_error, false)
            compare(App.status_text, "Server saved")
            compare(TestStore.server_names(false), ["web-02"])
            compare(live.row_names(), ["web-02"])
        }
    }
}
