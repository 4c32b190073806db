import QtQuick
import QtTest
import Norva
import NorvaTest

// Searching the stored servers from the toolbar: every keystroke narrows the
// grid through the shell's refresh over the store, any field matches, and
// clearing the search brings every server back.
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
        name: "SearchServers"
        when: windowShown

        function test_search_narrows_and_clears() {
            verify(TestStore.add_server("api-gateway", "203.0.113.10", ["edge"]))
            verify(TestStore.add_server("db-primary", "10.0.0.5", ["database"]))
            verify(TestStore.add_server("db-replica", "10.0.0.6", ["database"]))
            live.open()
            compare(live.row_names(), ["api-gateway", "db-primary", "db-replica"])
            const search = live.find("search_field")

            live.type_into(search, "db")
            compare(live.row_names(), ["db-primary", "db-replica"])
            compare(Servers.listed_server_count, 2)
            // A tag is searched too; a text nothing holds leaves the empty state.
            live.type_into(search, "edge")
            compare(live.row_names(), ["api-gateway"])
            live.type_into(search, "10.0.0.6")
            compare(live.row_names(), ["db-replica"])
            live.type_into(search, "nothing-like-this")
            compare(live.row_names(), [])
            verify(live.find("empty_state").item)

            live.type_into(search, "")
            compare(live.row_names(), ["api-gateway", "db-primary", "db-replica"])
        }
    }
}
