import QtQuick
import QtTest
import Norva
import NorvaTest

// After an import two servers can bear one name. The hide question says which
// of them goes, by its address, and the link editor's ends name each twin by
// its address while a name nobody else listed bears stays plain (a twin that
// is hidden is not offered). A chosen twin is the one stored.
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
        name: "SameNames"
        when: windowShown

        function row_at(index) {
            const view = live.find("rows_scroll_view")
            view.forceLayout()
            const row = view.itemAtIndex(index)
            verify(row, "row " + index + " is not built")
            return row
        }

        // Opens the hide question from the row at `index`; the card's title and the line naming the server.
        function ask_to_hide(index) {
            mouseClick(live.find("hide_action", row_at(index)).item)
            const confirm = live.find("hide_server_confirm").item
            verify(confirm, "the question is not open")
            return [findChild(confirm, "title").text, findChild(confirm, "subject").text]
        }

        function test_twins_are_told_apart() {
            verify(TestStore.add_server("web-01", "10.0.0.11", ["web"]))
            verify(TestStore.add_server("web-01", "10.0.0.21", ["web"]))
            verify(TestStore.add_server("web-02", "10.0.0.12", ["web"]))
            verify(TestStore.add_server("web-02", "10.0.0.22", ["web"]))
            verify(TestStore.add_business("Acme"))
            live.open()
            compare(live.row_names(), ["web-01", "web-01", "web-02", "web-02"])

            compare(ask_to_hide(1), ["Hide this server?", "web-01 \u00B7 10.0.0.21"])
            mouseClick(live.find("cancel_button", live.find("hide_server_confirm").item))
            compare(TestStore.server_names(true), [])

            compare(ask_to_hide(3), ["Hide this server?", "web-02 \u00B7 10.0.0.22"])
            mouseClick(live.find("hide_button", live.find("hide_server_confirm").item))
            compare(live.find("hide_server_confirm").item, null)
            compare(TestStore.server_names(true), ["web-02"])

            mouseClick(live.find("nav_connections"))
            const page = live.find("content", live.find("relationships_page").item)
            mouseClick(visual(page, "graph_tools"))
            mouseClick(visual(page, "add_link"))
            const target = visual(page, "link_target")
            const servers = []
            for (let i = 0; i < target.count; ++i)
                if (target.textAt(i).startsWith("server: "))
                    servers.push(target.textAt(i))
            compare(servers, ["server: web-01 \u00B7 10.0.0.11", "server: web-01 \u00B7 10.0.0.21",
                              "server: web-02"])

            choose(page, "link_source", "business: Acme")
            choose(page, "link_kind", "Owns")
            choose(page, "link_target", "server: web-01 \u00B7 10.0.0.21")
            mouseClick(visual(page, "create_link"))
            compare(TestStore.links().filter(link => link.startsWith("business:")),
                    ["business:1 owns server:2"])
        }
    }
}
