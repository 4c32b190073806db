/*
 * Places resources as cards in four columns and routes the links between them, with positions
 * checked as exact numbers. The columns start at x = 20 for businesses, 320 for domains, 620 for
 * servers and 920 for services, and rows are 96 apart from y = 48. Links name their ends by index
 * in the drawn list, so nodes and edges come back in the order of their inputs. The early tests
 * fix the node positions, and the later ones build on them for the edges.
 */
#include "topology/connections_layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

namespace norva {
namespace {

using T = ResourceType;

ResourceRef ref(T type, std::int64_t id) {
    return ResourceRef{type, id};
}

TEST(ConnectionsLayoutTest, EmptyDrawingIsEightyUnitsHigh) {
    const ConnectionsLayout layout = layout_connections({}, {});
    EXPECT_TRUE(layout.nodes.empty());
    EXPECT_TRUE(layout.edges.empty());
    // This is the height with no rows; each row in use adds 96.
    EXPECT_FLOAT_EQ(layout.canvas_height, 80.0f);
}

TEST(ConnectionsLayoutTest, HostedServicesSitBesideTheirServerInItsBlock) {
    // Drawn order: two servers, three services on the first, one free service, one business.
    const std::vector<ResourceRef> drawn{
        ref(T::Server, 1),   ref(T::Server, 2),   ref(T::Service, 10), ref(T::Service, 11),
        ref(T::Service, 12), ref(T::Service, 13), ref(T::Business, 5)};
    // Each link gives two places in the drawn list, not ids: {2, 0, true} ties service 10 to
    // server 1. The flag marks the link as one that seats the service beside its server.
    const std::vector<LayoutLink> links{{2, 0, true}, {3, 0, true}, {4, 0, true}};
    const ConnectionsLayout layout = layout_connections(drawn, links);

    // Server 1 takes three rows, one for each of its services, which pushes server 2 to row 3. The
    // free service follows in row 4, so five rows are used and the height is 80 + 480 = 560.
    const std::vector<NodePosition> expected{
        {620, 48},
        {620, 48 + 3 * 96},
        {920, 48},
        {920, 48 + 96},
        {920, 48 + 2 * 96},
        {920, 48 + 4 * 96}, // first free row after the four server rows
        {20, 48}};
    EXPECT_EQ(layout.nodes, expected);
    EXPECT_FLOAT_EQ(layout.canvas_height, 80.0f + 5 * 96.0f);
}

TEST(ConnectionsLayoutTest, HeightCoversTheLowestCardNotTheLongestColumn) {
    // Two servers and two services each: a count per column says two rows, but the services
    // sit beside the second server, in rows 1 and 2, and so does its block.
    const std::vector<ResourceRef> drawn{ref(T::Server, 1), ref(T::Server, 2), ref(T::Service, 10),
                                         ref(T::Service, 11)};
    const std::vector<LayoutLink> links{{2, 1, true}, {3, 1, true}};
    const ConnectionsLayout layout = layout_connections(drawn, links);
    float lowest = 0;
    for (const NodePosition& node : layout.nodes)
        lowest = std::max(lowest, node.y);
    EXPECT_FLOAT_EQ(lowest, 48.0f + 2 * 96.0f);
    // A card is 66 high, so the lowest one ends at 240 + 66 = 306. Two rows would give a canvas of
    // only 272 and cut it off; three give 368.
    EXPECT_GE(layout.canvas_height, lowest + 66.0f);
    EXPECT_FLOAT_EQ(layout.canvas_height, 80.0f + 3 * 96.0f);
}

TEST(ConnectionsLayoutTest, ServiceOnTwoServersSitsBesideTheLowerIdLink) {
    const std::vector<ResourceRef> drawn{ref(T::Server, 1), ref(T::Server, 2), ref(T::Service, 10)};
    // Links arrive in id order: the first names server 2.
    const std::vector<LayoutLink> links{{2, 1, true}, {2, 0, true}};
    const ConnectionsLayout layout = layout_connections(drawn, links);
    // Server 1 seats no service but still takes row 0, so server 2 is in row 1 at y = 144.
    // Following the second link instead would put the service at y = 48.
    EXPECT_EQ(layout.nodes[2], (NodePosition{920, layout.nodes[1].y}));
    EXPECT_FLOAT_EQ(layout.nodes[1].y, 48 + 96);
}

struct RouteCase {
    const char* name;
    std::vector<ResourceRef> drawn;
    LayoutLink link;
    // The values are listed as source lane x, target lane x, corridor y, start x and y, end x and
    // y, and then whether the edge enters on the target's right side.
    EdgeRoute expected;
};

void PrintTo(const RouteCase& c, std::ostream* os) {
    *os << c.name;
}

class SingleEdgeRoute : public ::testing::TestWithParam<RouteCase> {};

// Cards are 220 wide, so an edge leaves a business at 240 and reaches a domain at 320. A server
// lies one column further, so that edge needs lanes in two gaps, 280 and 580, joined by a corridor
// at 128, below the cards of the row. Where one gap is enough, both lanes are the same and the
// corridor y is simply the end's y.
TEST_P(SingleEdgeRoute, FollowsLanesAndCorridor) {
    const RouteCase& c = GetParam();
    const std::vector<LayoutLink> links{c.link};
    const ConnectionsLayout layout = layout_connections(c.drawn, links);
    // Stops the test here if the count is wrong, as the next line reads the first edge.
    ASSERT_EQ(layout.edges.size(), 1u);
    const EdgeRoute& r = layout.edges[0];
    EXPECT_FLOAT_EQ(r.start_x, c.expected.start_x);
    EXPECT_FLOAT_EQ(r.start_y, c.expected.start_y);
    EXPECT_FLOAT_EQ(r.end_x, c.expected.end_x);
    EXPECT_FLOAT_EQ(r.end_y, c.expected.end_y);
    EXPECT_FLOAT_EQ(r.source_lane_x, c.expected.source_lane_x);
    EXPECT_FLOAT_EQ(r.target_lane_x, c.expected.target_lane_x);
    EXPECT_FLOAT_EQ(r.corridor_y, c.expected.corridor_y);
    EXPECT_EQ(r.target_on_right, c.expected.target_on_right);
}

// One edge at a side attaches 33 below the node's top; a gap's only lane is 8 + 32 past the
// node edge.
INSTANTIATE_TEST_SUITE_P(
    Routes, SingleEdgeRoute,
    ::testing::Values(RouteCase{"BusinessToDomain",
                                {ref(T::Business, 1), ref(T::Domain, 2)},
                                {0, 1, false},
                                {280, 280, 81, 240, 81, 320, 81, false}},
                      RouteCase{"BusinessToServerUsesTwoGapsAndACorridor",
                                {ref(T::Business, 1), ref(T::Server, 2)},
                                {0, 1, false},
                                {280, 580, 48 + 70 + 10, 240, 81, 620, 81, false}},
                      RouteCase{"DomainToDomainUsesRightSidesAndOneLane",
                                {ref(T::Domain, 1), ref(T::Domain, 2)},
                                {0, 1, false},
                                {580, 580, 48 + 96 + 33, 540, 81, 540, 48 + 96 + 33, true}},
                      RouteCase{"ServiceBackToServer",
                                {ref(T::Server, 1), ref(T::Service, 2)},
                                {1, 0, true},
                                {880, 880, 81, 920, 81, 840, 81, true}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(ConnectionsLayoutTest, EdgesAtOneSideSpreadOverTheNode) {
    const std::vector<ResourceRef> drawn{ref(T::Business, 1), ref(T::Domain, 2), ref(T::Domain, 3)};
    const std::vector<LayoutLink> links{{0, 1, false}, {0, 2, false}};
    const ConnectionsLayout layout = layout_connections(drawn, links);
    // Ends spread over 50 units that begin 8 below the card's top: 8 + 50/3 and 8 + 100/3 for two
    // edges, and 8 + 25 = 33 for a single one.
    EXPECT_NEAR(layout.edges[0].start_y, 48 + 24.6667f, 1e-3);
    EXPECT_NEAR(layout.edges[1].start_y, 48 + 41.3333f, 1e-3);
    // Both use the gap after the businesses, as its first and second lane.
    EXPECT_NEAR(layout.edges[0].source_lane_x, 248 + 64.0f / 3, 1e-3);
    // Lanes divide the 64 units between 248 and 312 in the same way, which leaves 8 free on either
    // side of the gap.
    EXPECT_NEAR(layout.edges[1].source_lane_x, 248 + 128.0f / 3, 1e-3);
}

TEST(ConnectionsLayoutTest, CorridorsBelowOneRowShareItsSpace) {
    const std::vector<ResourceRef> drawn{ref(T::Business, 1), ref(T::Server, 2),
                                         ref(T::Service, 3)};
    const std::vector<LayoutLink> links{{0, 1, false}, {0, 2, false}};
    const ConnectionsLayout layout = layout_connections(drawn, links);
    // The space for corridors is 20 high and starts 70 below the top of the row. Two corridors sit
    // at one and two thirds of it, and a single one sits in the middle, 10 down.
    EXPECT_NEAR(layout.edges[0].corridor_y, 48 + 70 + 20.0f / 3, 1e-3);
    EXPECT_NEAR(layout.edges[1].corridor_y, 48 + 70 + 40.0f / 3, 1e-3);
}

TEST(ConnectionsLayoutTest, OffsetAndLaneFormulas) {
    // The arguments are the edge's place, counted from 1, and the number of edges at that side.
    EXPECT_FLOAT_EQ(edge_end_offset(1, 1), 33.0f);
    // The column comes first, counted from 0, then the lane and the number of lanes. Lane 3 of 3
    // after column 2 lies 64 * 3 / 4 = 48 into its gap.
    EXPECT_FLOAT_EQ(edge_lane_x(0, 1, 1), 20 + 220 + 8 + 32);
    EXPECT_FLOAT_EQ(edge_lane_x(2, 3, 3), 620 + 220 + 8 + 48);
}

} // namespace
} // namespace norva
