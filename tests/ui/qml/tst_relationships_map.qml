import QtQuick
import QtTest
import Norva
import NorvaTest

// The Connections page over the Relationships area's double: cards and routes
// outside the visible band are not drawn, and only those near it have items; a
// card is selected by pointer, keys and its accessibility action and names
// itself to a screen reader, the selection decides which links are drawn and
// listed, and the tool rows send their requests to the area.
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

    ActionSpy { id: view_spy; area: Relationships; action: "view_action" }
    ActionSpy { id: open_link_spy; area: Relationships; action: "open_relationship_link" }
    ActionSpy { id: open_resource_spy; area: Relationships; action: "open_resource" }
    ActionSpy { id: filter_spy; area: Relationships; action: "choose_business_filter" }

    WindowFixture { id: fixture; test_case: test_case }

    TestCase {
        id: test_case
        name: "RelationshipsMap"
        when: windowShown

        function node(kind, id, title, row, column) {
            return { kind: kind, title: title, subtitle: kind + " detail", id: id,
                     x: [20, 320, 620, 920][column], y: 48 + 96 * row }
        }

        function edge(id, source, target, source_row, target_row, structural) {
            return { label: "depends on", description: source + " -> depends on -> " + target,
                     source_key: source, target_key: target, link_id: id,
                     source_lane_x: 850, target_lane_x: 850, corridor_y: 48 + 96 * target_row + 30,
                     start_x: 840, start_y: 48 + 96 * source_row + 30, end_x: 840,
                     end_y: 48 + 96 * target_row + 30, shown: true, target_on_right: true,
                     structural: structural }
        }

        // 40 servers in the server column, alpha first; two links from alpha, one far down.
        function fill() {
            const nodes = []
            for (let i = 0; i < 40; ++i)
                nodes.push(node("server", i + 1, i === 0 ? "alpha" : "server " + (i + 1), i, 2))
            Relationships.put("connections_nodes", nodes)
            Relationships.put("connections_canvas_height", 80 + 96 * 40)
            Relationships.put("connections_edges", [
                edge(1, "server:1", "server:2", 0, 1, false),
                edge(2, "server:1", "server:39", 0, 38, false),
                edge(3, "server:3", "server:4", 2, 3, true)
            ])
            Relationships.put("connections_locate_choices",
                              nodes.map(n => ({ text: "server: " + n.title, key: "server:" + n.id })))
        }

        function init() {
            fixture.reset_state()
            for (const spy of [view_spy, open_link_spy, open_resource_spy, filter_spy])
                spy.clear()
            App.put("current_page", Page.Connections)
        }

        function make_page() {
            fill()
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

        function map_of(page) {
            return find(page, "map").item
        }

        // Whether the element exists and is drawn (an element far from the view has no item).
        function drawn(page, name) {
            const item = fixture.find_visual(page, name)
            return item !== null && item.visible
        }

        // The map's cards and routes that have an item, by name.
        function items_of(page) {
            const items = {}
            const children = find(page, "canvas").children
            for (let i = 0; i < children.length; ++i) {
                const name = children[i].objectName
                if (name.startsWith("card_") || name.startsWith("route_"))
                    items[name] = children[i]
            }
            return items
        }

        // One quick stroke over empty canvas (a single move, no pause): the map follows the
        // pointer all the way, no more (no flick after the release) and no less.
        function test_a_fast_drag_pans_by_the_whole_travel_data() {
            return [
                { tag: "up the map", from: 400, to: 100, moved: 300 },
                { tag: "past the top", from: 100, to: 400, moved: 0 }
            ]
        }
        function test_a_fast_drag_pans_by_the_whole_travel(data) {
            const page = make_page()
            const view = find(page, "canvas_view")
            compare(view.contentY, 0)
            mousePress(view, 100, data.from)
            mouseMove(view, 100, data.to, -1, Qt.LeftButton)
            mouseRelease(view, 100, data.to)
            compare(view.contentY, data.moved)
            wait(100)
            compare(view.contentY, data.moved, "the map stays where the pointer left it")
        }

        function test_cards_and_routes_outside_the_view_are_not_drawn() {
            const page = make_page()
            const map = map_of(page)
            verify(map.viewport_height > 200)
            verify(drawn(page, "card_server_1"))
            verify(!drawn(page, "card_server_40"), "the 40th card lies far below the view")
            // Structural route near the top is drawn; the ordinary ones only with a selection.
            verify(drawn(page, "route_3"))
            verify(!drawn(page, "route_1"))

            map.scroll_to(-(96 * 39))
            verify(!drawn(page, "card_server_1"), "scrolled away")
            verify(drawn(page, "card_server_40"))
            verify(!drawn(page, "route_3"), "the structural route is outside the band")

            // The edges of the band: a card whose bottom touches the top is still drawn.
            map.scroll_to(-(48 + 66))
            verify(drawn(page, "card_server_1"))
            map.scroll_to(-(48 + 67))
            verify(!drawn(page, "card_server_1"))
        }

        // A card has an item only near the view: all those in sight, those within the margin
        // (two card rows) when the map opens, none further than twice the margin. Scrolling
        // 48 px at a time from the top to the bottom never leaves a card in sight without its
        // item, and a screen reader finds each card in sight by name.
        function test_only_the_cards_near_the_view_have_items() {
            const page = make_page()
            const map = map_of(page)
            const margin = 192
            const height = map.viewport_height
            const card_top = i => 48 + 96 * (i - 1)
            const in_sight = (i, top) => card_top(i) + 66 >= top && card_top(i) <= top + height

            let items = items_of(page)
            for (let i = 1; i <= 40; ++i) {
                const near = card_top(i) + 66 >= -margin && card_top(i) <= height + margin
                compare(items["card_server_" + i] !== undefined, near, "card " + i + " at opening")
            }
            verify(items["route_2"], "a route reaching through the view has its item")
            verify(!items["route_3"].visible || in_sight(3, 0))

            const bottom = map.content_height - height
            verify(bottom > 96 * 30)
            for (let top = 0; top <= bottom + 47; top += 48) {
                map.scroll_to(-top)
                const at = -map.scroll_y
                items = items_of(page)
                for (let i = 1; i <= 40; ++i) {
                    const item = items["card_server_" + i]
                    if (in_sight(i, at))
                        verify(item && item.visible, "card " + i + " in sight at " + at)
                    else if (card_top(i) + 66 < at - 2 * margin || card_top(i) > at + height + 2 * margin)
                        verify(!item, "card " + i + " far from the view at " + at)
                }
                verify(items["route_2"], "route 2 reaches through every position")
            }

            // At the bottom: the cards in sight are read by name, those far above are gone.
            const names = TestAccess.names_in_window(page)
            verify(!names.includes("Select server: alpha"))
            for (let i = 2; i <= 40; ++i) {
                if (in_sight(i, -map.scroll_y))
                    verify(names.includes("Select server: server " + i), "card " + i + " read")
                else if (card_top(i) + 66 < -map.scroll_y - 2 * margin)
                    verify(!names.includes("Select server: server " + i), "card " + i + " gone")
            }
            verify(!items["route_3"], "a route far above has no item")

            map.scroll_to(0)
            const top_names = TestAccess.names_in_window(page)
            verify(top_names.includes("Select server: alpha"))
            verify(!top_names.includes("Select server: server 40"))
        }

        // A map rebuilt with many more cards (a filter back to all businesses) makes items
        // for the new cards near the view only.
        function test_a_larger_map_makes_items_near_the_view_only() {
            const page = make_page()
            const map = map_of(page)
            const nodes = Relationships.connections_nodes
            const all = []
            for (let i = 0; i < nodes.count; ++i)
                all.push(nodes.get(i))
            Relationships.put("connections_nodes", all.slice(0, 2))
            compare(Object.keys(items_of(page)).filter(n => n.startsWith("card_")).length, 2)
            Relationships.put("connections_nodes", all)
            const items = items_of(page)
            verify(items["card_server_1"].visible)
            verify(items["card_server_3"].visible)
            verify(!items["card_server_40"])
            const cards = Object.keys(items).filter(n => n.startsWith("card_")).length
            verify(cards < 20, cards + " cards have items")
            // The repeater's other items are the spares the narrowed map left: hidden, nameless.
            const repeater = find(page, "cards")
            verify(repeater.count < 20, repeater.count + " card items")
            for (let i = 0; i < repeater.count; ++i) {
                const item = repeater.itemAt(i)
                verify(item.objectName !== "" || (item.spare && !item.visible), "item " + i)
            }
            compare(repeater.count - cards, Array.from({ length: repeater.count },
                                                       (_, i) => repeater.itemAt(i))
                                                .filter(item => item.spare).length)
            verify(map.viewport_height > 0)

            // The frame that shows the new map makes the items in sight; the first card
            // below the view, in the margin, has its item once that frame is drawn.
            let below = 1
            while (48 + 96 * (below - 1) <= map.viewport_height)
                ++below
            verify(!items["card_server_" + below], "card " + below + " waits for the frame")
            tryVerify(() => items_of(page)["card_server_" + below] !== undefined, 2000,
                      "card " + below + " has its item after the frame")
        }

        // A map narrowed to two cards keeps the other cards' items as spares, hidden, nameless
        // and unheard by a screen reader, and the map widened again (a filter back to all
        // businesses) shows its cards in those same items, making none.
        function test_a_map_narrowed_and_widened_again_reuses_its_items() {
            const page = make_page()
            const repeater = find(page, "cards")
            const nodes = Relationships.connections_nodes
            const all = []
            for (let i = 0; i < nodes.count; ++i)
                all.push(nodes.get(i))
            const items_then = []
            for (let i = 0; i < repeater.count; ++i)
                items_then.push(repeater.itemAt(i))
            verify(items_then.length > 4)

            Relationships.put("connections_nodes", all.slice(0, 2))
            compare(repeater.count, items_then.length)
            compare(Object.keys(items_of(page)).filter(n => n.startsWith("card_")).length, 2)
            for (let i = 2; i < repeater.count; ++i) {
                const spare = repeater.itemAt(i)
                verify(spare.spare && !spare.visible && spare.objectName === "", "spare " + i)
            }
            const names = TestAccess.names_in_window(page)
            verify(names.includes("Select server: server 2"))
            verify(!names.includes("Select server: server 3"), "a spare is not heard")

            Relationships.put("connections_nodes", all)
            tryVerify(() => Object.keys(items_of(page)).filter(n => n.startsWith("card_")).length
                      === items_then.length, 2000,
                      "the margin's cards have items again")
            compare(repeater.count, items_then.length)
            for (let i = 0; i < repeater.count; ++i)
                verify(items_then.includes(repeater.itemAt(i)), "item " + i + " is one of before")
            verify(drawn(page, "card_server_3"))
            verify(TestAccess.names_in_window(page).includes("Select server: server 3"))
        }

        // A link or card whose row changes in place keeps its item, which follows the row.
        function test_an_item_follows_its_row_changed_in_place() {
            const page = make_page()
            const route = items_of(page)["route_3"]
            const card = items_of(page)["card_server_2"]
            verify(route.visible, "structural")
            verify(Relationships.connections_edges.set(
                       2, { target_key: "server:5", end_y: 48 + 96 * 4 + 30, structural: false }))
            verify(Relationships.connections_nodes.set(1, { title: "beta", x: 320 }))

            const items = items_of(page)
            verify(items["route_3"] === route, "the route kept its item")
            compare(route.target_key, "server:5")
            compare(route.end_y, 48 + 96 * 4 + 30)
            verify(!route.visible, "no longer structural, with nothing selected")
            verify(items["card_server_2"] === card, "the card kept its item")
            compare(card.title, "beta")
            compare(card.x, 320 * map_of(page).scale_x)
            compare(TestAccess.name(find(card, "card_box")), "Select server: beta")
        }

        // Another map in place of this one shows its cards in the items the old cards had,
        // but never in the focused card's: the focus does not pass to another resource.
        function test_new_cards_take_the_items_of_old_ones_but_the_focused_one() {
            const page = make_page()
            const box = find(find(page, "card_server_1"), "card_box")
            const second = find(page, "card_server_2")
            box.forceActiveFocus()
            verify(box.activeFocus)
            const nodes = []
            for (let i = 0; i < 40; ++i)
                nodes.push(node("server", 101 + i, "other " + (101 + i), i, 2))
            Relationships.put("connections_nodes", nodes)

            const items = items_of(page)
            verify(!items["card_server_1"])
            compare(items["card_server_101"], second, "the first newcomer took an old card's item")
            compare(TestAccess.name(find(second, "card_box")), "Select server: other 101")
            const focused = page.Window.activeFocusItem
            verify(!focused || focused.objectName !== "card_box", "no card has the focus")
        }

        // A drawn link names its kind where no card covers it, in a gap between two rows of
        // cards: on its corridor run (on the line where the gap leaves room, else pressed into
        // it below the source row's cards); a link in one lane across the lane, in the gap it
        // crosses nearest its middle, and nowhere when it crosses none.
        function test_a_link_label_stands_where_no_card_covers_it_data() {
            return [
                { tag: "a long run, the gap's middle", from: 250, to: 850, corridor: 48 + 80, shown: true },
                { tag: "a run near the source row's cards", from: 250, to: 850, corridor: 48 + 70, shown: true },
                { tag: "a run near the next row's cards", from: 550, to: 850, corridor: 48 + 96 + 90, shown: true },
                { tag: "a long run at the largest text", from: 250, to: 850, corridor: 48 + 72, shown: true, step: 3 },
                { tag: "a run shorter than its label", from: 840, to: 870, corridor: 48 + 80, shown: true },
                { tag: "one lane", from: 850, to: 850, corridor: 48 + 96 + 30, shown: true, lane: true },
                { tag: "one lane, the largest text", from: 850, to: 850, corridor: 48 + 96 + 30, shown: true,
                  lane: true, step: 3 },
                { tag: "one lane in a narrow map", from: 850, to: 850, corridor: 48 + 96 + 30, shown: true,
                  lane: true, map_width: 700 },
                { tag: "one lane over three rows", from: 850, to: 850, corridor: 48 + 96 * 3 + 30,
                  end: 48 + 96 * 3 + 30, shown: true, lane: true },
                { tag: "one lane too short", from: 850, to: 850, corridor: 48 + 40, start: 48 + 36, end: 48 + 40,
                  shown: false, lane: true },
            ]
        }

        function test_a_link_label_stands_where_no_card_covers_it(data) {
            AppTheme.font_size_step = data.step ?? 2
            if (data.map_width)
                host.width = data.map_width
            const link = edge(9, "server:1", "server:2", 0, 1, true)
            Object.assign(link, { source_lane_x: data.from, target_lane_x: data.to, corridor_y: data.corridor })
            if (data.end !== undefined)
                link.end_y = data.end
            if (data.start !== undefined)
                link.start_y = data.start
            const page = make_page()
            Relationships.put("connections_edges", [link])
            waitForRendering(page)
            const route = find(page, "route_9")
            const label = find(route, "route_label")
            verify(route.visible)
            compare(label.visible, data.shown)
            host.width = Qt.binding(() => root.width)
            if (!data.shown) {
                AppTheme.font_size_step = 2
                return
            }
            compare(label.text, "depends on")
            const scale = map_of(page).scale_x
            if (data.lane) {
                // Across the lane, inside a gap between rows the lane crosses.
                fuzzyCompare(label.x + label.width / 2, data.from * scale, 0.5)
                const gap_top = 48 + 96 * Math.floor((label.y - 48) / 96) + 66
                verify(label.y >= gap_top && label.y + label.height <= gap_top + 30,
                       "the label runs behind a row of cards: " + label.y)
                verify(label.y >= Math.min(link.start_y, link.end_y))
                verify(label.y + label.height <= Math.max(link.start_y, link.end_y))
                AppTheme.font_size_step = 2
                return
            }
            fuzzyCompare(label.x + label.width / 2, (data.from + data.to) / 2 * scale, 0.5)
            // Inside the gap: below the source row's cards (66 high), above the next row.
            const row_top = 48 + 96 * Math.floor((data.corridor - 48) / 96)
            verify(label.y >= row_top + 66, "the label runs behind the source row's cards: " + label.y)
            verify(label.y + label.height <= row_top + 96, "the label runs behind the next row's cards")
            // On the line where the gap allows it.
            if (data.corridor - label.height / 2 >= row_top + 67 && data.corridor + label.height / 2 <= row_top + 95)
                fuzzyCompare(label.y + label.height / 2, data.corridor, 0.5)
            AppTheme.font_size_step = 2
        }

        // A map narrowed to one business, as the filter does: the canvas shrinks, cards go and
        // a link moves, while a link that stays where it was is left unchanged. The window then
        // shows what a fresh drawing of the map shows: the link that stayed keeps every run, even
        // those off the pixel grid (the software renderer's partial repaint used to erase them).
        function test_a_narrowed_map_shows_what_a_fresh_drawing_does() {
            const staying = edge(3, "server:1", "server:2", 0, 1, true)
            Object.assign(staying, { start_y: 62.25, start_x: 803.4, source_lane_x: 861.7,
                                     target_lane_x: 861.7, corridor_y: 81 })
            const page = make_page()
            Relationships.put("connections_edges",
                              [staying, edge(4, "server:3", "server:5", 2, 4, true)])
            waitForRendering(page)

            const nodes = []
            for (let i = 0; i < 3; ++i)
                nodes.push(node("server", i + 1, "server " + (i + 1), i, 2))
            Relationships.put("connections_nodes", nodes)
            Relationships.put("connections_canvas_height", 80 + 96 * 3)
            Relationships.put("connections_edges",
                              [staying, edge(4, "server:3", "server:1", 2, 0, true)])
            waitForRendering(page)

            const canvas = find(page, "canvas")
            if (!TestScreen.take_screen(canvas))
                skip("this platform does not show what is on screen")
            // The grab's result lives only as long as its callback.
            let unlike = null
            canvas.grabToImage(drawn => unlike = TestScreen.pixels_unlike_screen(canvas, drawn))
            tryVerify(() => unlike !== null)
            compare(unlike, 0, "pixels of the map on screen unlike a fresh drawing")
        }

        function test_a_card_is_selected_by_pointer_keys_and_screen_reader() {
            const page = make_page()
            const alpha = find(page, "card_server_1")
            const box = find(alpha, "card_box")
            compare(TestAccess.name(box), "Select server: alpha")
            compare(TestAccess.role(box), 0x2B) // a push button

            mouseClick(box)
            compare(page.selected_key, "server:1")
            verify(alpha.selected)
            compare(box.border.width, 2)

            page.selected_key = ""
            verify(TestAccess.press(box))
            compare(page.selected_key, "server:1")

            for (const key of [Qt.Key_Return, Qt.Key_Enter, Qt.Key_Space]) {
                page.selected_key = ""
                box.forceActiveFocus()
                keyClick(key)
                compare(page.selected_key, "server:1", "key " + key)
            }
            page.selected_key = ""
            keyClick(Qt.Key_A)
            compare(page.selected_key, "", "another key selects nothing")
        }

        function test_the_selection_draws_and_lists_its_links() {
            const page = make_page()
            page.show_relationship_list = true
            waitForRendering(page)
            const list = find(page, "link_list").item
            verify(list)
            const row1 = find(list, "link_row_1")
            const row3 = find(list, "link_row_3")
            compare(TestAccess.name(row1), "Edit relationship server:1 -> depends on -> server:2")
            compare(row1.width, row1.label_width + 28, "a link's button is as wide as its label")
            verify(row1.width < list.width)
            verify(row1.visible && row3.visible, "with nothing selected every link is listed")

            mouseClick(find(find(page, "card_server_1"), "card_box"))
            verify(find(page, "route_1").visible, "alpha's own link is drawn")
            verify(find(page, "route_1").highlighted)
            compare(find(find(page, "route_1"), "route_label").text, "depends on",
                    "a drawn link names its kind")
            verify(row1.visible)
            verify(!row3.visible, "another resource's link is left out of the strip")

            const clear = find(page, "clear_selection")
            compare(TestAccess.name(clear), "Clear selection")
            verify(TestAccess.press(clear))
            compare(page.selected_key, "")
            verify(!find(page, "route_1").visible)
            verify(row3.visible)

            mouseClick(row1)
            compare(open_link_spy.count, 1)
            compare(open_link_spy.signalArguments[0][0], 1)
        }

        // The strip shows two and a half rows; a resource whose only link is listed
        // sixth is listed first, no slot above it being another link's.
        function test_a_selection_lists_its_links_first() {
            const page = make_page()
            const edges = []
            for (let i = 0; i < 5; ++i)
                edges.push(edge(10 + i, "server:1", "server:" + (10 + i), 0, 9 + i, false))
            edges.push(edge(20, "server:4", "server:2", 3, 1, false))
            Relationships.put("connections_edges", edges)
            page.show_relationship_list = true
            waitForRendering(page)
            const list = find(page, "link_list").item
            const flick = list.contentItem as Flickable

            function in_view(row) {
                const top = row.mapToItem(list, 0, 0).y
                return row.visible && top >= 0 && top + row.height <= list.height
            }
            mouseClick(find(find(page, "card_server_4"), "card_box"))
            compare(page.selected_key, "server:4")
            tryVerify(() => in_view(find(list, "link_row_20")), 1000,
                      "the selected resource's link is in view")
            compare(find(list, "link_row_20").parent.y, 0, "first in the strip")
            compare(flick.contentY, 0)
            verify(!find(list, "link_row_10").visible)

            // Another selection whose first link is at the top scrolls back up.
            mouseClick(find(find(page, "card_server_1"), "card_box"))
            tryCompare(flick, "contentY", 0)
            verify(in_view(find(list, "link_row_10")))

            compare(find(list, "link_row_14").parent.y, 4 * 36)
            verify(!find(list, "link_row_20").visible)

            // Clearing the selection leaves the strip where it is and lists every link again;
            // a resource with no link listed starts the empty strip at its top.
            flick.contentY = 72
            page.selected_key = ""
            compare(flick.contentY, 72)
            verify(find(list, "link_row_20").visible)
            page.select_resource("server", 33, "server 33", "")
            compare(flick.contentY, 0)
        }

        function test_a_rebuild_clears_the_selection_and_scrolls_to_the_top() {
            const page = make_page()
            const map = map_of(page)
            mouseClick(find(find(page, "card_server_1"), "card_box"))
            map.scroll_to(-300)
            Relationships.put("connections_revision", 1)
            compare(page.selected_key, "")
            compare(map.scroll_y, 0)
        }

        function test_view_actions_and_the_open_button_reach_the_area() {
            const page = make_page()
            mouseClick(find(find(page, "card_server_1"), "card_box"))
            const actions = find(page, "view_actions")
            verify(actions.enabled)
            actions.activated(3)
            compare(view_spy.count, 1)
            compare(view_spy.signalArguments[0], [4, "server:1"])
            compare(actions.currentIndex, -1)
            compare(actions.shown_text, "Selected resource…", "the list shows its prompt again")
            actions.activated(-1)
            compare(view_spy.count, 1, "the prompt sends nothing")

            const open = find(page, "open_record")
            compare(open.text, "Edit record")
            verify(TestAccess.press(open))
            compare(open_resource_spy.signalArguments[0], ["server", 1])

            // Nothing selected: the open button cannot send the empty ":0" selection.
            page.selected_key = ""
            verify(!open.enabled)
            TestAccess.press(open)
            compare(open_resource_spy.count, 1)
        }

        function test_locate_selects_and_scrolls_the_card_near_the_top() {
            const page = make_page()
            const locate = find(page, "locate_choice")
            locate.activated(20)
            compare(page.selected_key, "server:21")
            compare(map_of(page).scroll_y, 28 - (48 + 96 * 20))
            locate.activated(-1)
            compare(page.selected_key, "server:21", "no entry selects nothing new")
        }

        function test_an_empty_map_says_what_to_do() {
            const page = make_page()
            Relationships.put("connections_nodes", [])
            const empty = find(page, "map_empty_state")
            verify(empty.visible)
            compare(TestAccess.name(empty),
                    "No connected resources. Add a business, domain, server or service to begin.")
        }
    }
}
