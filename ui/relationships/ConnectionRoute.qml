pragma ComponentBehavior: Bound
import QtQuick
import Norva

// One link of the Connections map: five straight runs from the source card's
// side along its lane, the corridor and the target's lane to the target card,
// and an arrowhead at the end. Structural links are always drawn; the others
// only for the selected resource, for the link open in the editor, or while
// "All links" is on. Each drawn route names its kind on its corridor run.
// Routes outside the visible band (12 px margin) are not drawn. Not
// interactive and not accessible. A spare (an item waiting for a link
// to show) is not drawn.
Item {
    id: route

    required property string source_key
    required property string target_key
    required property double link_id
    required property string label
    required property bool structural
    required property real source_lane_x
    required property real target_lane_x
    required property real corridor_y
    required property real start_x
    required property real start_y
    required property real end_x
    required property real end_y
    required property bool target_on_right
    required property bool spare
    required property real scale_x
    required property string selected_key
    required property double editing_link_id
    required property bool show_all_links
    required property real scroll_y
    required property real viewport_height

    readonly property bool open_in_editor: editing_link_id > 0 && editing_link_id === link_id
    readonly property bool touches_selection: selected_key !== ""
                                              && (selected_key === source_key
                                                  || selected_key === target_key)
    readonly property bool highlighted: open_in_editor || touches_selection
    readonly property bool wanted: show_all_links || structural || touches_selection
                                   || open_in_editor
    readonly property real band_top: Math.min(corridor_y, start_y, end_y)
    readonly property real band_bottom: Math.max(corridor_y, start_y, end_y)
    readonly property bool on_screen: band_bottom + scroll_y >= -12
                                     && band_top + scroll_y <= viewport_height + 12
    readonly property real line: highlighted ? 2 : 1
    readonly property color line_color: highlighted ? AppTheme.accent_color
                                                    : AppTheme.secondary_text_color
    readonly property real sx: start_x * scale_x
    readonly property real slx: source_lane_x * scale_x
    readonly property real tlx: target_lane_x * scale_x
    readonly property real ex: end_x * scale_x

    visible: !spare && wanted && on_screen
    z: highlighted ? 1 : 0

    // The runs are drawn a shade short of opaque. The software renderer repaints only what
    // changed, and takes an opaque rectangle to cover just the whole pixels inside it: a thin
    // run off the pixel grid (most are, the map being scaled) covers none, so when something
    // under it was repainted (the canvas shrinking on a business filter) it stayed erased.
    // A blended run is repainted over whatever was repainted beneath it.
    readonly property color run_color: Qt.rgba(line_color.r, line_color.g, line_color.b,
                                               line_color.a * 254 / 255)

    component Run: Rectangle {
        color: route.run_color
    }

    Run { x: Math.min(route.sx, route.slx); y: route.start_y
          width: Math.max(1, Math.abs(route.slx - route.sx)); height: route.line }
    Run { x: route.slx; y: Math.min(route.corridor_y, route.start_y)
          width: route.line; height: Math.max(1, Math.abs(route.corridor_y - route.start_y)) }
    Run { x: Math.min(route.slx, route.tlx); y: route.corridor_y
          width: Math.max(1, Math.abs(route.tlx - route.slx)); height: route.line }
    Run { x: route.tlx; y: Math.min(route.corridor_y, route.end_y)
          width: route.line; height: Math.max(1, Math.abs(route.corridor_y - route.end_y)) }
    Run { x: Math.min(route.tlx, route.ex); y: route.end_y
          width: Math.max(1, Math.abs(route.ex - route.tlx)); height: route.line }

    // The link's kind ("depends on", "owns"), where no card can cover it. A link with a
    // corridor names it on that run, which lies in the gap below its source's row: centred on
    // the run and on the line, kept inside the gap (below the source row's cards, above the
    // next row's). A link that stays in one lane has no corridor: it names it across its
    // lane where the lane crosses a gap between rows, the one nearest the lane's middle, and
    // not at all where the lane crosses none (it runs beside one row only); neighbouring lanes
    // take the gap's upper and lower half by turns, so their labels do not cover each other
    // where the lanes run side by side. Outlined in the canvas colour, so a line does not
    // strike it through. Only a drawn route lays its text out: a filter change gives every
    // route near the view another link, most of them not drawn.
    readonly property bool has_corridor: Math.abs(target_lane_x - source_lane_x) >= 1
    // Rows start 48 down and 96 apart; their cards are 66 high, so the gap below row r runs
    // from 48 + 96 r + 66 to 48 + 96 (r + 1), its middle at 129 + 96 r.
    readonly property real gap_top: 48 + 96 * Math.floor((corridor_y - 48) / 96) + 66
    readonly property real lane_top: Math.min(start_y, end_y)
    readonly property real lane_bottom: Math.max(start_y, end_y)
    function lane_gap_middle(label_height) {
        const nearest = ((lane_top + lane_bottom) / 2 - 129) / 96
        for (const r of [Math.round(nearest), Math.floor(nearest), Math.ceil(nearest)]) {
            const middle = 129 + 96 * r
            if (middle - label_height - 1 >= lane_top && middle + label_height + 1 <= lane_bottom)
                return middle
        }
        return -1
    }
    Text {
        objectName: "route_label"
        readonly property real lane_middle: route.has_corridor ? -1 : route.lane_gap_middle(implicitHeight)
        visible: implicitHeight <= 28 && (route.has_corridor || lane_middle >= 0)
        x: route.has_corridor ? (route.slx + route.tlx - implicitWidth) / 2 : route.slx - implicitWidth / 2
        y: route.has_corridor
            ? Math.max(route.gap_top + 1, Math.min(route.corridor_y - implicitHeight / 2,
                                                   route.gap_top + 29 - implicitHeight))
            : Math.floor(route.source_lane_x / 12) % 2 === 0
              ? Math.max(lane_middle - 15, lane_middle - implicitHeight - 1)
              : Math.min(lane_middle + 1, lane_middle + 15 - implicitHeight)
        text: route.visible ? route.label : ""
        textFormat: Text.PlainText
        color: route.line_color
        style: Text.Outline
        styleColor: AppTheme.surface_color
        font.pixelSize: AppTheme.base_size - 2
    }

    // The arrowhead: two strokes meeting at the end point, opening away from the card.
    // Written out rather than repeated: a route is made for every link coming into sight, and
    // a repeater of its own in each would be a model and two more delegates to make.
    // Each stroke starts at the end point itself rather than inside an item of their own there:
    // one item fewer for every route.
    component Stroke: Rectangle {
        required property real turn
        x: route.ex
        y: route.end_y
        width: 8
        height: route.line
        color: route.line_color
        transformOrigin: Item.Left
        rotation: route.target_on_right ? -turn : 180 + turn
    }
    Stroke { turn: -45 }
    Stroke { turn: 45 }
}
