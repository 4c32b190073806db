/*
 * Checks the finished view of the servers page: columns, active and hidden servers, contexts, list
 * state and widths go into build_servers_page, and the tests read rows, counts, tag choices and
 * widths from what comes back. The state first decides between the active and the hidden list;
 * search and tag filter then narrow the rows, and the sort key orders them. One test works below
 * the page, on positions, and compares filtering a sorted list with sorting a filtered one.
 */
#include "tables/servers_page.hpp"

#include "support/servers_page_view.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The records are written with designated initializers that leave the other fields at their
// defaults on purpose; GCC 12 warns about that under -Wextra.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace norva {
namespace {

using test::build_servers_page;
using test::ServersPageView;

std::vector<std::int64_t> row_ids(const ServersPageView& view) {
    std::vector<std::int64_t> ids;
    for (const auto& row : view.rows)
        ids.push_back(row.id);
    return ids;
}

/// Two custom columns, three active servers (one with an id past 32 bits) and one hidden one.
class ServersPage : public ::testing::Test {
  protected:
    // Reads the fixture's members at the time of the call, so a test changes servers or contexts
    // first and builds afterwards. Without widths the page falls back to its default ones.
    ServersPageView build(const ServerListState& state, std::vector<float> widths = {}) const {
        return build_servers_page(m_columns, m_active, m_hidden, m_contexts, state, widths);
    }

    // A server's custom_values follow the order of these columns: "eu" belongs to Region and "r1"
    // to Rack.
    std::vector<CustomColumn> m_columns = {{.id = 1, .name = "Region"}, {.id = 2, .name = "Rack"}};
    // The id 3,000,000,000 lies above 2,147,483,647, so passing it through a signed 32-bit integer
    // anywhere would change it and fail the row checks. The tags differ in case from server to
    // server to show the merging of choices.
    std::vector<ServerRecord> m_active = {
        ServerRecord{.id = 1,
                     .name = "web-b",
                     .tags = {"web", "DB"},
                     .ports = "22",
                     .custom_values = {"eu", "r1"}},
        ServerRecord{.id = 3'000'000'000,
                     .name = "web-a",
                     .tags = {"Web"},
                     .ports = "22, 443",
                     .custom_values = {"us", "r2"}},
        ServerRecord{
            .id = 2, .name = "mail", .tags = {"db"}, .ports = "", .custom_values = {"eu", "r3"}},
    };
    std::vector<ServerRecord> m_hidden = {
        ServerRecord{.id = 9, .name = "old", .tags = {"legacy"}, .custom_values = {"", ""}}};
    AssetContextMap m_contexts;
};

TEST_F(ServersPage, ListsTheActiveServersSortedWithTheirCounts) {
    auto view = build(ServerListState{.sort = 0});
    EXPECT_TRUE(view.has_servers);
    EXPECT_EQ(row_ids(view), (std::vector<std::int64_t>{2, 3'000'000'000, 1}));
    EXPECT_EQ(view.listed_server_count, 3u);
    EXPECT_EQ(view.hidden_server_count, 1u);
    // Server 1 comes first in the list, so its spellings "web" and "DB" win over the later "Web"
    // and "db", whatever the order of the rows.
    EXPECT_EQ(view.tag_options, (std::vector<std::string>{"DB", "web"}));
    EXPECT_EQ(view.custom_column_names, (std::vector<std::string>{"Region", "Rack"}));
    EXPECT_EQ(view.custom_column_count, 2u);
    // Row 1 is "web-a", after "mail"; its ports text "22, 443" counts as two.
    EXPECT_EQ(view.rows[1].port_count, 2);
    EXPECT_EQ(view.rows[1].custom_values, (std::vector<std::string>{"us", "r2"}));
}

TEST_F(ServersPage, SortKeyIsEchoedAndApplied) {
    auto view = build(ServerListState{.sort = 1});
    EXPECT_EQ(view.server_sort, 1u);
    EXPECT_EQ(row_ids(view), (std::vector<std::int64_t>{1, 3'000'000'000, 2}));
}

TEST_F(ServersPage, SearchNarrowsTheRowsButNotTheTagChoices) {
    auto view = build(ServerListState{.search = "WEB", .sort = 0});
    EXPECT_EQ(row_ids(view), (std::vector<std::int64_t>{3'000'000'000, 1}));
    EXPECT_EQ(view.listed_server_count, 2u);
    EXPECT_EQ(view.tag_options, (std::vector<std::string>{"DB", "web"}));

    // Servers 1 and 2 both hold "eu" and a tag that equals "db" when folded; "web-a" has neither.
    // The state names no sort key, and the rows come by ascending name, "mail" before "web-b".
    auto filtered = build(ServerListState{.search = "eu", .tag_filter = "db"});
    EXPECT_EQ(row_ids(filtered), (std::vector<std::int64_t>{2, 1}));
}

TEST_F(ServersPage, SearchFindsServersByResponsibilityContact) {
    AssetContextRecord context;
    context.context.owner = "Alice Jones";
    m_contexts.emplace(AssetContextKey{"server", 2}, context);
    auto view = build(ServerListState{.search = "alice"});
    EXPECT_EQ(row_ids(view), (std::vector<std::int64_t>{2}));
    // Server 2 is tagged "db" only, so the filter drops it although its contact matches.
    EXPECT_TRUE(build(ServerListState{.search = "alice", .tag_filter = "web"}).rows.empty());
}

TEST_F(ServersPage, ShowHiddenListsTheHiddenServersAndTheirTags) {
    // The flag swaps one list for the other and does not add to it: the active servers and their
    // tags disappear, while the hidden count stays at 1 as in the normal view.
    auto view = build(ServerListState{.show_hidden = true});
    EXPECT_EQ(row_ids(view), (std::vector<std::int64_t>{9}));
    EXPECT_EQ(view.hidden_server_count, 1u);
    EXPECT_EQ(view.tag_options, (std::vector<std::string>{"legacy"}));
}

TEST_F(ServersPage, OnlyHiddenServersStillCountAsHavingServers) {
    m_active.clear();
    auto view = build(ServerListState{});
    // This flag looks at both lists, so a page with no rows can still be told apart from a store
    // without servers.
    EXPECT_TRUE(view.has_servers);
    EXPECT_TRUE(view.rows.empty());
    EXPECT_EQ(view.listed_server_count, 0u);
}

TEST_F(ServersPage, RowsCarryOneValuePerCustomColumn) {
    m_active[0].custom_values = {"eu"};                  // one short
    m_active[1].custom_values = {"us", "r2", "surplus"}; // one over
    auto view = build(ServerListState{.sort = 0});
    for (const auto& row : view.rows)
        EXPECT_EQ(row.custom_values.size(), 2u) << row.name;
    // Under key 0, row 2 is "web-b", the server with one value too few: it is filled up with an
    // empty text. The surplus value of "web-a" is cut off, so cells and column headings keep the
    // same count.
    EXPECT_EQ(view.rows[2].custom_values, (std::vector<std::string>{"eu", ""}));
}

TEST_F(ServersPage, WidthsAreNormalizedToTheColumns) {
    auto view = build(ServerListState{}, {50, 200});
    // 50 is raised to the minimum of 96 and 200 is kept. The seven positions not given take their
    // defaults, the last two being 160 for each custom column.
    EXPECT_EQ(view.widths.widths, (std::vector<float>{96, 200, 0, 130, 110, 220, 170, 160, 160}));
    EXPECT_EQ(view.widths.totals, server_grid_totals(view.widths.widths));
}

// A keystroke filters the list sorted once instead of sorting what it filtered: the same servers
// in the same order, servers that sort alike (equal names, equal tags) included.
TEST(ServersPageSortedOnce, FilteringTheSortedListListsWhatSortingTheFilteredOneDoes) {
    // Servers 4, 7 and 3 are all named "web", and "Web" folds to the same, with ids out of order
    // in the list, so an unstable tie would show up as a different order.
    const std::vector<ServerRecord> shown = {
        ServerRecord{.id = 4, .name = "web", .tags = {"edge"}, .ports = "443"},
        ServerRecord{.id = 1, .name = "db", .tags = {"core"}, .ports = "5432"},
        ServerRecord{.id = 7, .name = "web", .tags = {"core"}, .ports = "80, 443"},
        ServerRecord{.id = 2, .name = "Web", .tags = {"edge"}, .ports = ""},
        ServerRecord{.id = 5, .name = "mail", .tags = {"core"}, .ports = "25"},
        ServerRecord{.id = 3, .name = "web", .tags = {"edge"}, .ports = "443"},
    };
    const ServerContextIndex no_contexts;
    // Keys 2, 3, 6 and 7 sort by IP address and environment, which these records leave at their
    // defaults, so there the ids alone decide.
    for (const std::uint32_t sort : {0u, 1u, 2u, 3u, 6u, 7u})
        for (const char* search : {"", "web", "e", "core", "nothing"}) {
            SCOPED_TRACE(std::string("sort ") + std::to_string(sort) + ", search " + search);
            const ServerListState state{.search = search, .sort = sort};
            // The first call is given a ready order and only filters it; the second filters and
            // sorts by itself. Both return positions in `shown`.
            EXPECT_EQ(listed_server_positions(shown, sorted_server_positions(shown, sort), state,
                                              no_contexts),
                      listed_server_positions(shown, state, no_contexts));
        }
}

TEST(ServersPageEmpty, AnEmptyStoreShowsNothing) {
    auto view = build_servers_page({}, {}, {}, {}, ServerListState{.search = "x"}, {});
    EXPECT_FALSE(view.has_servers);
    EXPECT_TRUE(view.rows.empty());
    EXPECT_EQ(view.listed_server_count, 0u);
    EXPECT_EQ(view.hidden_server_count, 0u);
    EXPECT_TRUE(view.tag_options.empty());
    EXPECT_TRUE(view.custom_column_names.empty());
    EXPECT_EQ(view.custom_column_count, 0u);
    // With no custom columns only the seven fixed ones remain, all at their defaults.
    EXPECT_EQ(view.widths.widths, (std::vector<float>{160, 140, 0, 130, 110, 220, 170}));
}

} // namespace
} // namespace norva
