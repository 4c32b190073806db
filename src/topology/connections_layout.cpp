/*
 * Places resources in four columns by type and computes a route for each link between them. Nodes
 * must be placed first, because routing reads their positions back to find columns and sides.
 * Routing takes two passes over the links: one counts how many share each node side, lane and
 * corridor, the next hands out evenly spaced offsets from those totals. Links name nodes by index
 * into the drawn list, so those indexes must be in range; nodes and edges come out in input order.
 */
#include "topology/connections_layout.hpp"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace norva {

namespace {

constexpr float kColumnSpacing = 300.0f;
constexpr float kFirstColumnX = 20.0f;
constexpr float kLaneInset = 8.0f;
constexpr float kLaneSpread = 64.0f;
constexpr float kEndSpread = 50.0f;
constexpr float kEndInset = 8.0f;
constexpr float kCorridorDrop = 70.0f;
constexpr float kCorridorSpread = 20.0f;
constexpr float kCanvasMargin = 80.0f;
constexpr float kRowOffset = 48.0f;
constexpr int kColumns = 4;

// These values must equal `kFirstColumnX` plus a multiple of `kColumnSpacing`, since `column_of`
// recovers the column by that formula.
float column_x(ResourceType type) {
    switch (type) {
    case ResourceType::Business:
        return 20.0f;
    case ResourceType::Domain:
        return 320.0f;
    case ResourceType::Server:
        return 620.0f;
    case ResourceType::Service:
        return 920.0f;
    }
    return 920.0f;
}

float row_y(std::size_t row) {
    return static_cast<float>(row) * kConnectionRowHeight + kRowOffset;
}

/// The column a node stands in, read back from its x.
int column_of(float x) {
    // The x of a server, 620, gives (620 - 20) / 300 = 2. Both bounds below matter because the
    // result indexes arrays of `kColumns` entries.
    const float offset = (x - kFirstColumnX) / kColumnSpacing;
    if (offset < 0)
        return 0;
    return std::min(static_cast<int>(offset), kColumns - 1);
}

/// Where one edge leaves and enters, before any counting.
struct EdgeSides {
    bool source_right = false;
    bool target_right = false;
    // Lane n is the vertical strip to the right of column n.
    int source_lane = 0;
    int target_lane = 0;
    // The source's y as a whole number; edges whose sources share it share a corridor, whatever
    // column they start from.
    std::int32_t source_row_key = 0;
};

// From column 0 to column 2 an edge leaves right, enters left and uses lanes 0 and 1; from 2 to 0
// it leaves left, enters right and uses lanes 1 and 0. Within one column both ends are on the
// right, in that column's own lane. Subtracting 1 cannot go negative, as it happens only for the
// higher of two columns.
EdgeSides edge_sides(const NodePosition& source, const NodePosition& target) {
    const int s = column_of(source.x);
    const int t = column_of(target.x);
    EdgeSides sides;
    sides.source_right = t >= s;
    sides.target_right = s >= t;
    sides.source_lane = t < s ? s - 1 : s;
    sides.target_lane = s < t ? t - 1 : t;
    sides.source_row_key = static_cast<std::int32_t>(source.y);
    return sides;
}

/// Counters of one side of every node: index 2 × node + 1 is the right side.
std::size_t end_slot(std::size_t node, bool right) {
    return node * 2 + (right ? 1 : 0);
}

void place_nodes(std::span<const ResourceRef> drawn, std::span<const LayoutLink> links,
                 ConnectionsLayout& layout) {
    // A service sits beside the server of its lowest-id hosting link.
    std::vector<std::size_t> host_of(drawn.size(), drawn.size());
    // `drawn.size()` marks a service without a host, as it is no valid index. The first hosting
    // link wins, so the lowest id is chosen only if the links arrive in id order.
    for (const LayoutLink& link : links) {
        if (!link.hosted_on || drawn[link.source].type != ResourceType::Service ||
            drawn[link.target].type != ResourceType::Server)
            continue;
        if (host_of[link.source] == drawn.size())
            host_of[link.source] = link.target;
    }
    std::vector<std::size_t> hosted_count(drawn.size(), 0);
    for (const std::size_t host : host_of)
        if (host != drawn.size())
            ++hosted_count[host];

    // Each server's block is as tall as the services beside it, at least one row.
    std::vector<std::size_t> block_row(drawn.size(), 0);
    // Servers with 3, 0 and 2 services start at rows 0, 3 and 4, and the total ends at 6. The
    // minimum of one row keeps a server without services from sharing its row with the next.
    std::size_t server_rows = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (drawn[i].type != ResourceType::Server)
            continue;
        block_row[i] = server_rows;
        server_rows += std::max<std::size_t>(hosted_count[i], 1);
    }

    std::size_t businesses = 0;
    std::size_t domains = 0;
    // Services without a host start below the last server block, so they cannot land on a hosted
    // one in the same column.
    std::size_t free_rows = server_rows;
    std::vector<std::size_t> placed_beside(drawn.size(), 0);
    layout.nodes.resize(drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        std::size_t row = 0;
        switch (drawn[i].type) {
        case ResourceType::Business:
            row = businesses++;
            break;
        case ResourceType::Domain:
            row = domains++;
            break;
        case ResourceType::Server:
            row = block_row[i];
            break;
        case ResourceType::Service:
            // The first service takes its server's own row, and later ones fill the rest of the
            // block, in drawn order.
            if (const std::size_t host = host_of[i]; host != drawn.size())
                row = block_row[host] + placed_beside[host]++;
            else
                row = free_rows++;
            break;
        }
        layout.nodes[i] = NodePosition{column_x(drawn[i].type), row_y(row)};
    }
    const std::size_t tallest = std::max({businesses, domains, server_rows, free_rows});
    layout.canvas_height = kCanvasMargin + static_cast<float>(tallest) * kConnectionRowHeight;
}

void route_edges(std::span<const ResourceRef> drawn, std::span<const LayoutLink> links,
                 ConnectionsLayout& layout) {
    std::vector<EdgeSides> sides;
    sides.reserve(links.size());
    // Every total must be final before the second pass, because an offset divides by the total
    // plus one.
    std::vector<int> end_totals(drawn.size() * 2, 0);
    std::array<int, kColumns> lane_totals{};
    std::unordered_map<std::int32_t, int> corridor_totals;
    for (const LayoutLink& link : links) {
        const EdgeSides& s =
            sides.emplace_back(edge_sides(layout.nodes[link.source], layout.nodes[link.target]));
        ++end_totals[end_slot(link.source, s.source_right)];
        ++end_totals[end_slot(link.target, s.target_right)];
        ++lane_totals[static_cast<std::size_t>(s.source_lane)];
        // An edge within one lane needs a single vertical run, so it is counted once and takes no
        // corridor. The second pass must apply the same test, or positions would no longer match
        // the totals.
        if (s.target_lane != s.source_lane) {
            ++lane_totals[static_cast<std::size_t>(s.target_lane)];
            ++corridor_totals[s.source_row_key];
        }
    }

    std::vector<int> end_counters(end_totals.size(), 0);
    std::array<int, kColumns> lane_counters{};
    std::unordered_map<std::int32_t, int> corridor_counters;
    // Counting up before use makes positions run from 1 to the total, which keeps offsets strictly
    // inside the spread. `next_lane` does the same.
    auto next_end = [&](std::size_t node, bool right) {
        const std::size_t slot = end_slot(node, right);
        return edge_end_offset(++end_counters[slot], end_totals[slot]);
    };
    auto next_lane = [&](int column) {
        const auto c = static_cast<std::size_t>(column);
        return edge_lane_x(column, ++lane_counters[c], lane_totals[c]);
    };

    layout.edges.reserve(links.size());
    for (std::size_t e = 0; e < links.size(); ++e) {
        const LayoutLink& link = links[e];
        const EdgeSides& s = sides[e];
        const NodePosition& source = layout.nodes[link.source];
        const NodePosition& target = layout.nodes[link.target];
        EdgeRoute route;
        route.target_on_right = s.target_right;
        route.start_x = s.source_right ? source.x + kConnectionNodeWidth : source.x;
        route.start_y = source.y + next_end(link.source, s.source_right);
        route.end_x = s.target_right ? target.x + kConnectionNodeWidth : target.x;
        route.end_y = target.y + next_end(link.target, s.target_right);
        route.source_lane_x = next_lane(s.source_lane);
        if (s.target_lane != s.source_lane) {
            route.target_lane_x = next_lane(s.target_lane);
            const int k = ++corridor_counters[s.source_row_key];
            const int n = corridor_totals[s.source_row_key];
            // A lone edge runs 70 + 20 / 2 = 80 below the top of its source; more edges from that
            // row divide the same 20 units.
            route.corridor_y = source.y + kCorridorDrop +
                               static_cast<float>(k) * kCorridorSpread / static_cast<float>(n + 1);
        } else {
            // Both lanes coincide and the corridor lies at the end's height, so every field of the
            // route is set here too.
            route.target_lane_x = route.source_lane_x;
            route.corridor_y = route.end_y;
        }
        layout.edges.push_back(route);
    }
}

} // namespace

float edge_end_offset(int index, int total) {
    // One edge sits at 50 / 2 + 8 = 33 from the node's top; two sit at about 24.7 and 41.3.
    return static_cast<float>(index) * kEndSpread / static_cast<float>(total + 1) + kEndInset;
}

float edge_lane_x(int column, int index, int total) {
    // The lane begins 8 units past the right edge of the column's nodes; a lone edge runs 32 units
    // further, half of the spread.
    float x = static_cast<float>(column) * kColumnSpacing + kFirstColumnX;
    x += kConnectionNodeWidth;
    x += kLaneInset;
    x += static_cast<float>(index) * kLaneSpread / static_cast<float>(total + 1);
    return x;
}

ConnectionsLayout layout_connections(std::span<const ResourceRef> drawn,
                                     std::span<const LayoutLink> links) {
    ConnectionsLayout layout;
    // Fills the nodes that the routing reads. With nothing drawn, it leaves no nodes and a canvas
    // as high as the margin.
    place_nodes(drawn, links, layout);
    route_edges(drawn, links, layout);
    return layout;
}

} // namespace norva
