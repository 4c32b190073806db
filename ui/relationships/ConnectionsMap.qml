pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Norva

// The Connections map: the four column headings over a scrolling canvas with
// the links under the cards, scaled across the canvas width (the shell lays
// the map out for a width of 1220). Dragging empty canvas pans it. When the
// map holds no resource the canvas shows a hint instead.
//
// Only the cards and links near the visible band (two card rows above and
// below it) have items: a map of 200 cards opens, and comes back from a
// business filter, with the few dozen in sight, and scrolling makes the
// others as they come near. Each item still hides itself by its own band test.
// A rebuilt map first makes the items in sight, and those of the margin once
// that frame is drawn. A card or link that leaves lends its item to one that
// comes in (a filter change shows the new cards in the items of the old ones),
// except the focused card, whose item goes with it. Items that no row takes wait
// hidden as spares, so a map narrowed to one business and widened again reuses
// them instead of making new ones.
Item {
    id: map

    // Set by the page that loads the map.
    property string selected_key: ""
    property bool show_all_links: false
    signal card_activated(string kind, double id, string title, string subtitle, real y)

    // 0 at the top, negative further down, as the page's scroll buttons count.
    readonly property real scroll_y: -canvas_view.contentY
    readonly property real scroll_x: -canvas_view.contentX
    readonly property real viewport_height: canvas_view.height
    readonly property real content_height: canvas_view.contentHeight
    readonly property real canvas_width: Math.max(AppTheme.base_size >= 15 ? 1080 : 820,
                                                  canvas_view.width)
    readonly property real scale_x: canvas_width / 1220
    readonly property var columns: ["Business", "Domain / Subdomain", "Server", "Service"]
    // How far above and below the visible band cards and links have items: two card rows.
    readonly property real item_margin: 192
    // How many spare items each of cards and links keeps: about what a tall window holds.
    readonly property int spare_items: 48

    // Scroll to offset `y` (0 or negative), kept within the content.
    function scroll_to(y) {
        const lowest = Math.min(viewport_height - content_height, 0)
        canvas_view.contentY = -Math.max(lowest, Math.min(y, 0))
    }

    // The keyboard to the card of `key` when it is in sight, else to the highest card in
    // sight: a control that vanished under the focus (the last hidden resource brought back)
    // leaves it on the map, not on nothing. False when no card is in sight.
    function focus_card(key) {
        let best = null
        for (let i = 0; i < cards.count; ++i) {
            const card = cards.itemAt(i) as ConnectionCard
            if (!card || !card.visible)
                continue
            if (card.key === key) {
                best = card
                break
            }
            if (!best || card.y < best.y)
                best = card
        }
        if (!best)
            return false
        best.take_focus()
        return true
    }

    Connections {
        target: map.Window.window
        function onFrameSwapped() {
            routes_near_view.settle()
            cards_near_view.settle()
        }
    }

    Rectangle {
        id: header_strip
        objectName: "column_headings"
        width: map.width
        height: 28
        color: AppTheme.accent_soft_color
        clip: true
        Repeater {
            model: map.columns
            Text {
                required property string modelData
                required property int index
                x: map.scale_x * (20 + 300 * index) + map.scroll_x
                y: 4
                width: map.scale_x * 220
                text: modelData
                textFormat: Text.PlainText
                font.weight: 700
                font.pixelSize: AppTheme.base_size
                color: AppTheme.secondary_text_color
                Accessible.role: Accessible.StaticText
                Accessible.name: "Connection column " + modelData
            }
        }
    }

    Flickable {
        id: canvas_view
        objectName: "canvas_view"
        y: 36
        width: map.width
        height: Math.max(50, map.height - 36)
        clip: true
        contentWidth: map.canvas_width
        contentHeight: Math.max(height, Relationships.connections_canvas_height)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { Accessible.name: "Connections map, vertical scroll" }
        ScrollBar.horizontal: ScrollBar { Accessible.name: "Connections map, horizontal scroll" }

        Rectangle {
            id: canvas
            objectName: "canvas"
            width: canvas_view.contentWidth
            height: canvas_view.contentHeight
            color: AppTheme.surface_color

            // Dragging empty canvas pans by the pointer's whole travel, however fast: the
            // Flickable's own drag starts only past its threshold and a quick stroke never
            // gets that far. Under the cards, whose clicks stay theirs; the wheel goes on to
            // the Flickable.
            MouseArea {
                id: pan_area
                objectName: "pan_area"
                anchors.fill: parent
                preventStealing: true
                property point pressed_at
                property point start_offset

                // In the view's coordinates, which do not move as the canvas pans.
                function in_view(mouse: MouseEvent): point {
                    return mapToItem(canvas_view, mouse.x, mouse.y)
                }
                onPressed: mouse => {
                    pressed_at = in_view(mouse)
                    start_offset = Qt.point(canvas_view.contentX, canvas_view.contentY)
                }
                onPositionChanged: mouse => {
                    const at = in_view(mouse)
                    const max_x = Math.max(0, canvas_view.contentWidth - canvas_view.width)
                    const max_y = Math.max(0, canvas_view.contentHeight - canvas_view.height)
                    canvas_view.contentX = Math.min(max_x, Math.max(0,
                        start_offset.x - (at.x - pressed_at.x)))
                    canvas_view.contentY = Math.min(max_y, Math.max(0,
                        start_offset.y - (at.y - pressed_at.y)))
                }
            }

            RowsNearView {
                id: routes_near_view
                rows: Relationships.connections_edges
                extent_roles: ["corridor_y", "start_y", "end_y"]
                key_roles: ["link_id"]
                spare_items: map.spare_items
                view_top: canvas_view.contentY
                view_height: canvas_view.height
                margin: map.item_margin
            }

            RowsNearView {
                id: cards_near_view
                rows: Relationships.connections_nodes
                extent_roles: ["y"]
                extent_below: 66
                key_roles: ["kind", "id"]
                spare_items: map.spare_items
                // A focused card's item never shows another resource: focus stays with it.
                held_key: {
                    const box = map.Window.activeFocusItem as ConnectionCardBox
                    return box ? (box.parent as ConnectionCard).key : ""
                }
                view_top: canvas_view.contentY
                view_height: canvas_view.height
                margin: map.item_margin
            }

            Repeater {
                objectName: "routes"
                model: routes_near_view.model
                // The route's required properties named as the link's roles are set, and kept,
                // from its row by the repeater itself: far cheaper than a binding each.
                ConnectionRoute {
                    objectName: spare ? "" : "route_" + Math.round(link_id)
                    scale_x: map.scale_x
                    selected_key: map.selected_key
                    editing_link_id: Relationships.editing_link_id
                    show_all_links: map.show_all_links
                    scroll_y: map.scroll_y
                    viewport_height: map.viewport_height
                }
            }

            Repeater {
                id: cards
                objectName: "cards"
                model: cards_near_view.model
                // Kind, title and subtitle are set from the row as the routes' roles are; the
                // id and place need bindings, their roles being names an item cannot take.
                ConnectionCard {
                    id: card
                    required property var model
                    objectName: spare ? "" : "card_" + kind + "_" + Math.round(model.id)
                    resource_id: model.id
                    node_x: model.x
                    node_y: model.y
                    scale_x: map.scale_x
                    selected_key: map.selected_key
                    scroll_y: map.scroll_y
                    viewport_height: map.viewport_height
                    onActivated: map.card_activated(card.kind, card.resource_id, card.title,
                                                    card.subtitle, card.node_y)
                }
            }

            Text {
                objectName: "map_empty_state"
                visible: Relationships.connections_nodes.count === 0
                x: 20
                y: 20
                text: "No connected resources. Add a business, domain, server or service to begin."
                textFormat: Text.PlainText
                font.pixelSize: AppTheme.base_size
                color: AppTheme.secondary_text_color
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.ignored: !visible
            }
        }
    }
}
