/*
 * Checks the order in which servers are listed under a numeric sort key: half the key, rounded
 * down, is the column, and an odd key sorts descending. Servers with equal values stand by lower
 * id first in both directions. The helpers sort a list of positions, copy the records out in that
 * order and reduce them to ids. Fixed cases settle each column's comparison, and random records
 * then check the sort against compare_servers.
 */
#include "tables/server_sort.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

// The records are written with designated initializers that leave the other fields at their
// defaults on purpose; GCC 12 warns about that under -Wextra.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace norva {
namespace {

/// The servers in the order the page's index sort gives them.
std::vector<ServerRecord> sorted_by(const std::vector<ServerRecord>& servers, std::uint32_t key) {
    std::vector<std::size_t> order(servers.size());
    // Starts with every position once, because sort_server_indices only rearranges the positions
    // it is given; a list left empty would stay empty.
    std::iota(order.begin(), order.end(), std::size_t{0});
    sort_server_indices(servers, order, key);
    std::vector<ServerRecord> sorted;
    for (std::size_t index : order)
        sorted.push_back(servers[index]);
    return sorted;
}

std::vector<std::int64_t> ids_after_sort(const std::vector<ServerRecord>& servers,
                                         std::uint32_t key) {
    std::vector<std::int64_t> ids;
    for (const auto& s : sorted_by(servers, key))
        ids.push_back(s.id);
    return ids;
}

/// Servers that differ only in one field, set from `values` in order (ids 1, 2, ...).
std::vector<ServerRecord> servers_with(const std::function<void(ServerRecord&, std::string)>& set,
                                       const std::vector<std::string>& values) {
    std::vector<ServerRecord> servers;
    std::int64_t id = 1;
    for (const auto& value : values) {
        // The shared values are set first and `set` then overwrites one field, so every other
        // field ties and only the tested column or the id can decide.
        ServerRecord s{.id = id++, .name = "same", .ip_address = "10.0.0.1", .ports = "22"};
        set(s, value);
        servers.push_back(std::move(s));
    }
    return servers;
}

struct FieldSortCase {
    const char* label;
    std::function<void(ServerRecord&, std::string)> set;
    std::vector<std::string> values;
    std::uint32_t key;
    // Ids count from 1 in the order of `values`, so {2, 3, 1} reads as the second value, then the
    // third, then the first.
    std::vector<std::int64_t> expected_ids;
};

TEST(ServerSort, EachColumnSortsByItsFieldAndComparison) {
    auto name = [](ServerRecord& s, std::string v) { s.name = std::move(v); };
    auto ip = [](ServerRecord& s, std::string v) { s.ip_address = std::move(v); };
    auto ports = [](ServerRecord& s, std::string v) { s.ports = std::move(v); };
    auto environment = [](ServerRecord& s, std::string v) { s.environment = std::move(v); };
    auto status = [](ServerRecord& s, std::string v) { s.status = std::move(v); };
    auto purpose = [](ServerRecord& s, std::string v) { s.purpose = std::move(v); };
    // Lets one string stand for a list of tags, split at each bar: "a|z" gives "a" and "z". An
    // empty string skips the loop and gives no tags, not one empty tag.
    auto tags = [](ServerRecord& s, std::string v) {
        s.tags.clear();
        std::size_t start = 0;
        while (!v.empty() && start <= v.size()) {
            std::size_t bar = v.find('|', start);
            // For the last tag `bar` is npos, and npos minus `start` is still longer than the rest
            // of the text, so substr simply takes everything to the end.
            s.tags.push_back(v.substr(start, bar - start));
            if (bar == std::string::npos)
                break;
            start = bar + 1;
        }
    };
    auto custom0 = [](ServerRecord& s, std::string v) { s.custom_values = {std::move(v)}; };
    // The "x" fills the first custom column, the same for all servers, so that the value lands in
    // the second.
    auto custom1 = [](ServerRecord& s, std::string v) { s.custom_values = {"x", std::move(v)}; };

    const std::vector<FieldSortCase> cases = {
        {"name, ASCII case folded, ties by id", name, {"b", "A", "a"}, 0, {2, 3, 1}},
        {"name descending, ties still by lower id", name, {"b", "A", "a"}, 1, {1, 2, 3}},
        {"IP addresses numerically, IPv4 before IPv6, then names",
         ip,
         {"10.0.0.10", "host", "::1", "10.0.0.2", "9.9.9.9"},
         2,
         {5, 4, 1, 3, 2}},
        {"IP descending",
         ip,
         {"10.0.0.10", "host", "::1", "10.0.0.2", "9.9.9.9"},
         3,
         {2, 3, 1, 4, 5}},
        {"first port; invalid and empty count as 65535",
         ports,
         {"443, 22", "80", "ssh", "", "65535", "22"},
         4,
         {6, 2, 1, 3, 4, 5}},
        {"ports descending, equal ports by lower id",
         ports,
         {"22", "ssh", "80", ""},
         5,
         {2, 4, 3, 1}},
        {"environment", environment, {"prod", "Dev", "test"}, 6, {2, 1, 3}},
        {"status", status, {"retired", "active", "Maintenance"}, 8, {2, 3, 1}},
        {"purpose descending", purpose, {"b", "c", "a"}, 11, {2, 1, 3}},
        {"tags joined with comma and blank", tags, {"b", "a|z", "", "a"}, 12, {3, 4, 2, 1}},
        {"first custom value: numbers, then texts",
         custom0,
         {"10", "9.5", "n/a", "", "inf"},
         14,
         {2, 1, 4, 5, 3}},
        {"second custom value", custom1, {"b", "a", "c"}, 16, {2, 1, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ids_after_sort(servers_with(c.set, c.values), c.key), c.expected_ids);
    }
}

TEST(ServerSort, CustomColumnsPastAServersValuesReadAsEmpty) {
    std::vector<ServerRecord> servers = {
        ServerRecord{.id = 1, .custom_values = {"b"}},
        ServerRecord{.id = 2, .custom_values = {}},
        ServerRecord{.id = 3, .custom_values = {"a"}},
    };
    // Server 2 has no first custom value and reads as "", which sorts before "a" and "b".
    EXPECT_EQ(ids_after_sort(servers, 14), (std::vector<std::int64_t>{2, 3, 1}));
    // Beyond every server's values all read "", so the ids decide in both directions.
    EXPECT_EQ(ids_after_sort(servers, 40), (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(ids_after_sort(servers, 41), (std::vector<std::int64_t>{1, 2, 3}));
    // The largest key is odd and so descending, with a column number far past any list of values.
    // It must neither read outside custom_values nor turn the ids round.
    EXPECT_EQ(ids_after_sort(servers, 0xFFFFFFFFu), (std::vector<std::int64_t>{1, 2, 3}));
}

TEST(ServerSort, SortAgreesWithThePairComparisonForEveryColumn) {
    // Few texts for 400 servers make ties frequent, so the fallback to the id is used in every
    // column. Numbers, near numbers such as "n/a" and "inf", and a non-ASCII letter meet in the
    // same column.
    const std::vector<std::string> texts = {"",   "a",   "B",   "10",       "9.5",
                                            "-0", "n/a", "x y", "\xC3\x84", "inf"};
    const std::vector<std::string> addresses = {"10.0.0.2", "10.0.0.10",  "::1", "fe80::2",
                                                "host",     "10.0.0.10a", "",    "1::"};
    const std::vector<std::string> ports = {"22", "443, 22", "+80", "ssh", "", "65535", "0"};
    // The fixed seed gives the same records on each run. All picks share this generator, so adding
    // a draw changes every record after it.
    std::mt19937 rng(11);
    auto pick = [&](const std::vector<std::string>& from) { return from[rng() % from.size()]; };
    std::vector<ServerRecord> servers;
    for (std::int64_t id = 1; id <= 400; ++id) {
        ServerRecord s{.id = id,
                       .name = pick(texts),
                       .ip_address = pick(addresses),
                       .ports = pick(ports),
                       .environment = pick(texts),
                       .status = pick(texts),
                       .purpose = pick(texts)};
        for (std::size_t t = rng() % 3; t > 0; --t)
            s.tags.push_back(pick(texts));
        for (std::size_t v = rng() % 4; v > 0; --v)
            s.custom_values.push_back(pick(texts));
        servers.push_back(std::move(s));
    }
    // The ids were handed out in rising order; without the shuffle, a sort that merely left ties
    // as they came would look right.
    std::ranges::shuffle(servers, rng);
    // Columns 0 to 10, each in both directions. Servers have at most three custom values, in
    // columns 7 to 9, so keys 20 and 21 read past the end for every server.
    for (std::uint32_t key = 0; key < 22; ++key) {
        SCOPED_TRACE(key);
        const auto sorted = sorted_by(servers, key);
        for (std::size_t i = 1; i < sorted.size(); ++i)
            ASSERT_TRUE(compare_servers(sorted[i - 1], sorted[i], key) < 0) << "at " << i;
        // The comparison of neighbours alone would also pass a result from which servers had been
        // lost.
        EXPECT_TRUE(std::ranges::is_permutation(sorted, servers));
    }
}

TEST(ServerSort, IndexSortOrdersOnlyTheGivenServers) {
    std::vector<ServerRecord> servers = {
        ServerRecord{.id = 1, .name = "c"}, ServerRecord{.id = 2, .name = "a"},
        ServerRecord{.id = 3, .name = "b"}, ServerRecord{.id = 4, .name = "d"}};
    // Position 1, the server named "a", is left out on purpose: it would sort first, so its
    // absence from the result shows that no position is added. The rest come out as "b", "c", "d".
    std::vector<std::size_t> order = {3, 0, 2};
    sort_server_indices(servers, order, 0);
    EXPECT_EQ(order, (std::vector<std::size_t>{2, 0, 3}));
}

} // namespace
} // namespace norva
