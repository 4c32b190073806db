import QtQuick
import QtTest
import Norva
import NorvaTest

// The link editor over the Relationships area's double: "Add link" opens it,
// the choices and notes are the area's, "Create link" becomes "Save link" for
// an opened link, "Remove link" only acts on an opened one, and the editor
// closes; each button answers a screen reader's press as it answers a click.
Item {
    id: root
    width: 1300
    height: 800

    Item {
        id: host
        width: root.width
        height: root.height
    }

    Component {
        id: page_component
        RelationshipsPage {}
    }

    ActionSpy { id: add_spy; area: Relationships; action: "add_link" }
    ActionSpy { id: create_spy; area: Relationships; action: "create_link" }
    ActionSpy { id: delete_spy; area: Relationships; action: "delete_link" }
    ActionSpy { id: close_spy; area: Relationships; action: "close_link_editor" }

    WindowFixture { id: fixture; test_case: test_case }

    TestCase {
        id: test_case
        name: "RelationshipsLinkEditor"
        when: windowShown

        function init() {
            fixture.reset_state()
            for (const spy of [add_spy, create_spy, delete_spy, close_spy])
                spy.clear()
            App.put("current_page", Page.Connections)
            Relationships.put("link_resources", [{ text: "business: Acme", key: "business:1" },
                                                 { text: "server: web", key: "server:2" },
                                                 { text: "service: shop", key: "service:3" }])
        }

        function make_page() {
            const page = createTemporaryObject(page_component, host)
            verify(page)
            waitForRendering(page)
            return page
        }

        function find(page, name) {
            const item = fixture.find_visual(page, name)
            verify(item, "no element " + name)
            return item
        }

        function test_create_save_and_remove_cycle() {
            const page = make_page()
            page.graph_tools_open = true
            waitForRendering(page)
            mouseClick(find(page, "add_link"))
            compare(add_spy.count, 1)
            Relationships.put("link_editor_open", true)
            waitForRendering(page)

            const source = find(page, "link_source")
            compare(TestAccess.name(source), "Relationship source")
            compare(TestAccess.name(find(page, "link_kind")), "Relationship type")
            compare(TestAccess.name(find(page, "link_target")), "Relationship target")
            source.activated(0)
            compare(Relationships.link_source_key, "business:1")
            find(page, "link_target").activated(1)
            compare(Relationships.link_target_key, "server:2")
            find(page, "link_kind").activated(3)
            compare(Relationships.link_relation, "hosted_on")

            const notes = find(page, "link_notes")
            compare(TestAccess.name(notes), "Relationship notes")
            notes.forceActiveFocus()
            keyClick(Qt.Key_N)
            compare(Relationships.link_notes, "n")

            const create = find(page, "create_link")
            const remove = find(page, "remove_link")
            compare(create.text, "Create link")
            verify(!remove.enabled, "a new link cannot be removed")
            TestAccess.press(remove)
            compare(delete_spy.count, 0)
            verify(TestAccess.press(create))
            compare(create_spy.count, 1)

            // An opened link: the same button saves it, and it can be removed.
            Relationships.put("editing_link_id", 12)
            compare(create.text, "Save link")
            verify(remove.enabled)
            mouseClick(create)
            compare(create_spy.count, 2)
            verify(TestAccess.press(remove))
            compare(delete_spy.count, 1)

            verify(TestAccess.press(find(page, "close_link_editor")))
            compare(close_spy.count, 1)
            Relationships.put("link_editor_open", false)
            verify(!find(page, "link_editor").active)
        }

        function test_the_route_of_the_opened_link_is_drawn_highlighted() {
            Relationships.put("connections_nodes", [
                { kind: "server", title: "web", subtitle: "", id: 1, x: 620, y: 48 },
                { kind: "service", title: "shop", subtitle: "", id: 2, x: 920, y: 48 }])
            Relationships.put("connections_edges", [
                { label: "related to", description: "web -> related to -> shop",
                  source_key: "server:1", target_key: "service:2", link_id: 12,
                  source_lane_x: 860, target_lane_x: 860, corridor_y: 80, start_x: 840,
                  start_y: 70, end_x: 920, end_y: 70, shown: true, target_on_right: false,
                  structural: false }])
            const page = make_page()
            const route = find(page, "route_12")
            verify(!route.visible, "an ordinary link needs a reason to be drawn")
            Relationships.put("editing_link_id", 12)
            verify(route.visible)
            verify(route.highlighted)
            compare(route.line, 2)
            Relationships.put("editing_link_id", 0)
            page.show_all_links = true
            verify(route.visible)
            verify(!route.highlighted)
        }
    }
}
