import QtQuick
import QtTest
import Norva
import NorvaTest

// The tag filter popup of the Servers page: where it opens, its height and the
// entries' sizes for different numbers of tags, the choices, the popup id the
// page keeps, closing by an outside press, live list and theme changes.
Item {
    id: root
    width: 1280
    height: 800

    Item {
        id: host
        width: root.width
        height: root.height
    }

    Component {
        id: page_component
        ServersPage {}
    }

    TestCase {
        name: "ServersTagFilter"
        when: windowShown

        function init() {
            Servers.reset_to_starting_values()
            Servers.clear_calls()
            Servers.show_server_editor = false
            Servers.put("server_tag_filter", "")
            Servers.put("server_tag_options", [])
            AppTheme.theme_index = 0
            TestServers.record()
            TestServers.clear()
        }

        function tags(n) {
            const out = []
            for (let i = 0; i < n; ++i)
                out.push("tag " + i)
            return out
        }

        function open_popup(page) {
            mouseClick(findChild(page, "tag_filter_button"))
            const popup = page.open_popups[page.tag_filter_popup_id]
            verify(popup, "no popup is open")
            tryCompare(popup, "opened", true)
            return popup
        }

        function entries(popup) {
            const repeater = findChild(popup.contentItem, "tag_entries")
            const out = []
            for (let i = 0; i < repeater.count; ++i)
                out.push(repeater.itemAt(i))
            return out
        }

        function make_page() {
            const page = createTemporaryObject(page_component, host)
            verify(page)
            return page
        }

        function test_heights_data() {
            return [
                { tag: "no tags", n: 0, height: 52, entry: 36, content: 52 },
                { tag: "one tag", n: 1, height: 92, entry: 36, content: 92 },
                { tag: "seven tags", n: 7, height: 332, entry: 36, content: 332 },
                { tag: "eight tags", n: 8, height: 360, entry: -1, content: 360 },
                { tag: "nine tags", n: 9, height: 360, entry: -1, content: 360 },
                { tag: "ten tags", n: 10, height: 360, entry: 28, content: 364 },
                { tag: "twenty tags", n: 20, height: 360, entry: 28, content: 684 },
            ]
        }

        function test_heights(data) {
            Servers.put("server_tag_options", tags(data.n))
            const page = make_page()
            const popup = open_popup(page)
            compare([popup.x, popup.y, popup.width, popup.height], [134, 76, 240, data.height])
            const list = findChild(popup.contentItem, "tag_list")
            compare(list.contentHeight, data.content)
            compare(list.contentWidth, 240)

            const all = findChild(popup.contentItem, "all_servers_button")
            const cells = [all].concat(entries(popup))
            compare(cells.length, data.n + 1)
            compare([all.x, all.y, all.width], [0, 0, 224])
            let bottom = 0
            for (let i = 0; i < cells.length; ++i) {
                const cell = cells[i]
                if (data.entry > 0)
                    compare(cell.height, data.entry)
                else
                    verify(cell.height >= 28 && cell.height <= 36, "cell " + i + " is " + cell.height)
                compare(cell.width, 224)
                if (i > 0)
                    fuzzyCompare(cell.y, bottom + 4, 1)
                bottom = cell.y + cell.height
            }
            // The layout sits 8 px inside the list on every side but the right.
            const layout = findChild(popup.contentItem, "tag_list_layout")
            compare([layout.x, layout.y], [8, 8])
            fuzzyCompare(layout.y + bottom + 8, data.content, 1)
        }

        function test_one_tag_sits_below_all_servers() {
            Servers.put("server_tag_options", ["db"])
            const popup = open_popup(make_page())
            const entry = entries(popup)[0]
            const layout = findChild(popup.contentItem, "tag_list_layout")
            compare(layout.y + entry.y, 48)
            compare(entry.height, 36)
            compare(entry.text, "db")
        }

        function test_choices_data() {
            return [
                { tag: "all servers, no filter active", choose: -1, filter: "", sent: "" },
                { tag: "all servers clears a filter", choose: -1, filter: "db", sent: "" },
                { tag: "a tag", choose: 1, filter: "", sent: "Edge Zone" },
                { tag: "the active tag again", choose: 0, filter: "db", sent: "db" },
            ]
        }

        function test_choices(data) {
            Servers.put("server_tag_filter", data.filter)
            Servers.put("server_tag_options", ["db", "Edge Zone"])
            const page = make_page()
            const popup = open_popup(page)
            const button = data.choose < 0 ? findChild(popup.contentItem, "all_servers_button")
                                           : entries(popup)[data.choose]
            mouseClick(button)
            compare(TestServers.calls, [["choose_server_tag_filter", data.sent]])
            compare(page.tag_filter_popup_id, 0)
            tryCompare(popup, "visible", false)
            compare(Object.keys(page.open_popups).length, 0)
        }

        function test_accessible_choices() {
            Servers.put("server_tag_options", ["db"])
            const page = make_page()
            let popup = open_popup(page)
            const all = findChild(popup.contentItem, "all_servers_button")
            compare(TestAccess.name(all), "All servers")
            compare(TestAccess.role(all), 0x2B)
            // Each entry says whether it is the filter in force: none is, so All servers.
            compare(TestAccess.state(all, "checkable"), "true")
            compare(TestAccess.state(all, "checked"), "true")
            compare(TestAccess.name(entries(popup)[0]), "db")
            compare(TestAccess.state(entries(popup)[0], "checkable"), "true")
            compare(TestAccess.state(entries(popup)[0], "checked"), "false")
            compare(TestAccess.press(entries(popup)[0]), true)
            compare(TestServers.calls, [["choose_server_tag_filter", "db"]])
            compare(page.tag_filter_popup_id, 0)
        }

        function test_reopening_closes_the_old_popup() {
            const page = make_page()
            const first = open_popup(page)
            const first_id = page.tag_filter_popup_id
            verify(first_id !== 0)
            page.open_tag_filter()
            const second_id = page.tag_filter_popup_id
            verify(second_id !== 0 && second_id !== first_id)
            tryCompare(first, "visible", false)
            compare(Object.keys(page.open_popups), [String(second_id)])
            tryCompare(page.open_popups[second_id], "opened", true)
        }

        function test_outside_press_closes_and_keeps_the_id() {
            const page = make_page()
            const popup = open_popup(page)
            const id = page.tag_filter_popup_id
            mouseClick(root, 1200, 700)
            tryCompare(popup, "visible", false)
            compare(page.tag_filter_popup_id, id)
            compare(TestServers.calls, [])
            // The stale id is closed harmlessly by the next opening.
            const next = open_popup(page)
            verify(page.tag_filter_popup_id !== id)
            compare(next.visible, true)
        }

        function test_list_and_theme_follow_while_open() {
            Servers.put("server_tag_options", ["a"])
            const popup = open_popup(make_page())
            compare(popup.height, 92)
            Servers.put("server_tag_options", ["a", "b", "c"])
            compare(entries(popup).map(e => e.text), ["a", "b", "c"])
            compare(popup.height, 172)
            const frame = findChild(popup.contentItem, "popup_frame") || popup.contentItem
            compare(String(frame.color), "#fbfcf9")
            compare(String(frame.border.color), "#aebfb1")
            AppTheme.theme_index = 4
            compare(String(frame.color), "#1e2833")
            compare(String(frame.border.color), "#65798e")
        }
    }
}
