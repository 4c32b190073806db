#pragma once

#include "topology/resource_keys.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

/// Where the Connections map draws its resources and how it routes the links between them:
/// four fixed columns (businesses, domains, servers, services), rows 96 units apart, services
/// beside their host server, and each link along vertical lanes in the 80-unit gaps between
/// columns and a horizontal corridor below its source's row. Coordinates are in the drawing's
/// own units, y growing downwards; a node is 220 units wide and placed by its top-left corner.
namespace norva {

inline constexpr float kConnectionNodeWidth = 220.0f;
inline constexpr float kConnectionRowHeight = 96.0f;

/// One drawn link between two drawn nodes, by their indexes in the drawn list.
struct LayoutLink {
    std::size_t source = 0;
    std::size_t target = 0;
    /// The link's relation is `hosted_on` (a service placed beside its server).
    bool hosted_on = false;
};

struct NodePosition {
    float x = 0;
    float y = 0;

    bool operator==(const NodePosition&) const = default;
};

struct EdgeRoute {
    float source_lane_x = 0;
    float target_lane_x = 0;
    float corridor_y = 0;
    float start_x = 0;
    float start_y = 0;
    float end_x = 0;
    float end_y = 0;
    /// The edge enters its target at the right side.
    bool target_on_right = false;

    bool operator==(const EdgeRoute&) const = default;
};

struct ConnectionsLayout {
    /// One per drawn resource, in drawn order.
    std::vector<NodePosition> nodes;
    /// One per link, in the order given.
    std::vector<EdgeRoute> edges;
    /// 80 plus 96 per row of the tallest column.
    float canvas_height = 80.0f;
};

/// How far below a node's top the k-th (from 1) of n edges at one side attaches:
/// k × 50 / (n + 1) + 8, so they spread over 8 to 58.
[[nodiscard]] float edge_end_offset(int index, int total);

/// The x of the k-th (from 1) of n lanes in the gap to the right of column `column`:
/// column × 300 + 20 + 220 + 8 + k × 64 / (n + 1), added in this order in single precision.
[[nodiscard]] float edge_lane_x(int column, int index, int total);

/// Place the drawn resources (in drawn order) and route the links between them (in link id
/// order). Every link must join two different drawn nodes. Cannot fail.
[[nodiscard]] ConnectionsLayout layout_connections(std::span<const ResourceRef> drawn,
                                                   std::span<const LayoutLink> links);

} // namespace norva
