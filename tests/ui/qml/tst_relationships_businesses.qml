import QtQuick
import QtTest
import Norva
import NorvaTest

// The Businesses page over the Relationships area's double: the table's rows
// and sorting, the search, "Show hidden businesses", and the details panel's
// fields and its save, hide and restore, by pointer and by screen reader.
Item {
    id: root
    width: 1240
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

    ActionSpy { id: search_spy; area: Relationships; action: "search_businesses" }
    ActionSpy { id: hidden_spy; area: Relationships; action: "choose_hidden_businesses" }
    ActionSpy { id: new_spy; area: Relationships; action: "new_business" }
    ActionSpy { id: open_spy; area: Relationships; action: "open_business_details" }
    ActionSpy { id: save_spy; area: Relationships; action: "save_business" }
    ActionSpy { id: archive_spy; area: Relationships; action: "archive_business" }
    ActionSpy { id: sort_spy; area: Relationships; action: "sort_businesses" }
    ActionSpy { id: documentation_spy; area: Clipboard; action: "open_documentation_link" }

    WindowFixture { id: fixture; test_case: test_case }

    TestCase {
        id: test_case
        name: "RelationshipsBusinesses"
        when: windowShown

        readonly property string map_summary: "34 resources. Services sit beside their host."

        function init() {
            fixture.reset_state()
            for (const spy of [search_spy, hidden_spy, new_spy, open_spy, save_spy, archive_spy,
                               sort_spy, documentation_spy])
                spy.clear()
            App.put("current_page", Page.Businesses)
            Relationships.put("business_rows", [
                { cells: ["Acme", "retail", "Contact: Dana | Not checked"], id: 4 },
                { cells: ["Beta", "", "Contact: Not recorded | Not checked"], id: 7 }])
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

        function test_only_the_businesses_parts_are_shown() {
            const page = make_page()
            compare(find(page, "page_title").text, "Businesses")
            verify(find(page, "new_business").visible)
            verify(!find(page, "business_filter").visible)
            verify(find(page, "business_search").visible)
            verify(!find(page, "graph_tools_bar").visible)
            verify(!find(page, "map").active)
            compare(TestAccess.name(find(page, "business_search")), "Search businesses")
        }

        // The shared message line: the map's summary belongs to the Connections page, an
        // outcome (or a summary the outcome has replaced) to whichever page is shown.
        function test_each_page_shows_its_own_status_data() {
            const summary = test_case.map_summary
            return [
                { tag: "summary on Businesses", page: Page.Businesses, message: summary, shown: "" },
                { tag: "summary on Connections", page: Page.Connections, message: summary,
                  shown: summary },
                { tag: "outcome on Businesses", page: Page.Businesses, message: "Business saved.",
                  shown: "Business saved." },
                { tag: "outcome on Connections", page: Page.Connections, message: "Link removed.",
                  shown: "Link removed." }
            ]
        }
        function test_each_page_shows_its_own_status(data) {
            App.put("current_page", data.page)
            Relationships.put("connections_map_summary", test_case.map_summary)
            Relationships.put("connections_message", data.message)
            const page = make_page()
            compare(find(page, "message_line").text, data.shown)
        }

        function test_search_and_hidden_toggle_reach_the_area() {
            const page = make_page()
            const search = find(page, "business_search")
            search.forceActiveFocus()
            keyClick(Qt.Key_A)
            compare(search_spy.count, 1)
            compare(search_spy.signalArguments[0], ["a"])

            const toggle = find(page, "show_hidden_businesses")
            compare(TestAccess.name(toggle), "Show hidden businesses")
            verify(TestAccess.press(toggle))
            compare(hidden_spy.signalArguments[0], [true])
        }

        function test_the_panel_saves_hides_and_restores() {
            const page = make_page()
            mouseClick(find(page, "new_business"))
            compare(new_spy.count, 1)
            Relationships.put("business_details_open", true)
            waitForRendering(page)
            verify(find(page, "details_panel").item)
            const name = find(page, "business_name")
            compare(TestAccess.name(name), "Business name")
            verify(!find(page, "business_visibility").visible, "a new business has no hide button")

            name.forceActiveFocus()
            keyClick(Qt.Key_Z)
            compare(Relationships.business_name, "z")
            const save = find(page, "save_business")
            mouseClick(save)
            compare(save_spy.count, 1)

            // The saved business: the panel offers to hide it.
            Relationships.put("business_edit_id", 4)
            const visibility = find(page, "business_visibility")
            verify(visibility.visible)
            compare(visibility.text, "Hide business")
            verify(TestAccess.press(visibility))
            compare(archive_spy.count, 1)

            // Hidden businesses listed: saving is off, the button restores.
            Relationships.put("show_hidden_businesses", true)
            compare(visibility.text, "Restore business")
            verify(!save.enabled)
            TestAccess.press(save)
            mouseClick(save)
            compare(save_spy.count, 1, "a disabled save sends nothing")
            waitForRendering(page)
            mouseClick(visibility)
            compare(archive_spy.count, 2)

            mouseClick(find(page, "close_details"))
            compare(Relationships.business_details_open, false)
        }

        // The documentation link of a business opens through the Clipboard area, which owns
        // the browser, as the other forms' links do.
        function test_the_documentation_link_opens() {
            const page = make_page()
            Relationships.put("business_details_open", true)
            Relationships.business_responsibility.documentation = "https://wiki/acme"
            Relationships.business_responsibility.documentation_state = 3
            waitForRendering(page)
            const toggle = find(page, "responsibility_toggle")
            mouseClick(fixture.find_visual(toggle, "toggle_button"))
            waitForRendering(page)
            const open = fixture.find_visual(toggle.section_item, "open_documentation_button")
            verify(open, "no Open button")
            verify(TestAccess.press(open))
            compare(documentation_spy.signalArguments, [["https://wiki/acme"]])
        }

        // An empty table says there is no business yet and how to add one, unless a
        // search narrows it.
        function test_the_empty_table_says_why_data() {
            return [
                { tag: "none yet", text: "No businesses yet. Choose New business to add one." },
                { tag: "a blank search", search: "  ", text: "No businesses yet. Choose New business to add one." },
                { tag: "a search finds nothing", search: "zz", text: "No matching records." },
                { tag: "no hidden business", hidden: true, text: "No hidden businesses." },
                { tag: "a search among hidden ones", hidden: true, search: "a", text: "No matching records." },
            ]
        }

        function test_the_empty_table_says_why(data) {
            Relationships.put("business_rows", [])
            Relationships.put("business_search", data.search ?? "")
            Relationships.put("show_hidden_businesses", data.hidden ?? false)
            const page = make_page()
            const table = find(page, "business_data_table")
            tryVerify(() => findChild(table, "empty_state_text") !== null)
            compare(findChild(table, "empty_state_text").text, data.text)
        }

        function test_rows_open_the_panel_and_headers_sort() {
            const page = make_page()
            const table = find(page, "business_data_table")
            compare(table.row_count, 2)
            table.open_row(7)
            compare(open_spy.signalArguments[0], [7])
            table.sort_requested(3)
            compare(sort_spy.signalArguments[0], [3])
        }
    }
}
