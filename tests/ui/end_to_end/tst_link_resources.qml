import QtQuick
import QtTest
import Norva
import NorvaTest

// On the Connections page a business is linked to a server: the link is
// stored, drawn from the business's card and listed; opened from the list and
// removed, it leaves the store and the map. The link editor's choices are the
// resources they show while the lists change under them.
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
        name: "LinkResources"
        when: windowShown

        function test_create_a_link_see_it_drawn_then_remove_it() {
            verify(TestStore.add_server("web", "10.0.0.1", ["web"]))
            verify(TestStore.add_business("Acme"))
            live.open()
            mouseClick(live.find("nav_connections"))
            const page = live.find("content", live.find("relationships_page").item)
            compare(visual(page, "page_title").text, "Connections")
            verify(visual(page, "card_business_1"), "the business is drawn")
            verify(visual(page, "card_server_1"), "the server is drawn")

            mouseClick(visual(page, "graph_tools"))
            mouseClick(visual(page, "add_link"))
            choose(page, "link_source", "business: Acme")
            choose(page, "link_kind", "Owns")
            choose(page, "link_target", "server: web")
            mouseClick(visual(page, "create_link"))
            // (The server's pending SSH service is hosted on it by a link of its own.)
            const owned = () => TestStore.links().filter(link => link.startsWith("business:"))
            compare(owned(), ["business:1 owns server:1"])
            let id = 0
            const edges = Relationships.connections_edges
            for (let i = 0; i < edges.count; ++i)
                if (edges.get(i).description === "Acme -> owns -> web")
                    id = edges.get(i).link_id
            verify(id > 0, "the link is drawn")

            // Drawn: selecting the business shows its route.
            mouseClick(visual(visual(page, "card_business_1"), "card_box"))
            const route = visual(page, "route_" + id)
            verify(route, "the link has a route")
            verify(route.visible)
            verify(route.highlighted)

            mouseClick(visual(page, "relationships_toggle"))
            const row = visual(page, "link_row_" + id)
            verify(row)
            compare(row.text, "Acme -> owns -> web")
            waitForRendering(live.window.contentItem)
            mouseClick(row)
            compare(visual(page, "create_link").text, "Save link")
            mouseClick(visual(page, "remove_link"))
            compare(owned(), [])
            compare(visual(page, "route_" + id), null)
            compare(visual(page, "link_row_" + id), null)
        }

        // Chosen ends, then a server and a domain added that list before them: the
        // boxes still show the chosen ends, and those are what is stored.
        function test_the_chosen_ends_stay_while_resources_are_added() {
            verify(TestStore.add_server("db-01", "10.0.0.5", ["db"]))
            verify(TestStore.add_domain("third.net"))
            live.open()
            mouseClick(live.find("nav_connections"))
            let page = live.find("content", live.find("relationships_page").item)
            mouseClick(visual(page, "graph_tools"))
            mouseClick(visual(page, "add_link"))
            choose(page, "link_source", "server: db-01")
            choose(page, "link_target", "domain: third.net")

            mouseClick(live.find("nav_servers"))
            verify(TestStore.add_server("api-00", "10.0.0.6", ["api"]))
            verify(TestStore.add_domain("alpha.net"))
            mouseClick(live.find("nav_connections"))
            page = live.find("content", live.find("relationships_page").item)
            verify(!visual(page, "link_editor").active, "leaving the page closed the editor")
            if (!visual(page, "links_bar").visible)
                mouseClick(visual(page, "graph_tools"))
            mouseClick(visual(page, "add_link"))
            compare(visual(page, "link_source").shown_text, "server: db-01")
            compare(visual(page, "link_target").shown_text, "domain: third.net")
            choose(page, "link_kind", "Related to")
            mouseClick(visual(page, "create_link"))

            // The store holds the link between the resources listed under those names.
            const keys = {}
            const resources = Relationships.link_resources
            for (let i = 0; i < resources.count; ++i)
                keys[resources.get(i).text] = resources.get(i).key
            const chosen = TestStore.links().filter(link => link.indexOf(" related_to ") > 0)
            compare(chosen, [keys["server: db-01"] + " related_to " + keys["domain: third.net"]])
            compare(visual(page, "link_source").shown_text, "server: db-01")
            compare(visual(page, "link_target").shown_text, "domain: third.net")
        }
    }
}
