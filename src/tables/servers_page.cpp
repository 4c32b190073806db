/*
 * Works out the Servers page's rows as positions into the shown list, leaving the records where
 * they are. One path filters and then sorts in a single call; the other sorts all positions once
 * and filters that sorted list for each search. Each listing call prepares its query once, before
 * its loop, and tests the servers against it.
 */
#include "tables/servers_page.hpp"

#include "tables/server_search.hpp"
#include "tables/server_sort.hpp"

#include <numeric>

namespace norva {

std::vector<std::size_t> listed_server_positions(std::span<const ServerRecord> shown,
                                                 const ServerListState& state,
                                                 const ServerContextIndex& contexts) {
    // Filtering before sorting gives the same rows in the same order as sorting first (the
    // sort is stable and the filter looks at one server at a time), and sorts fewer servers.
    const ServerQuery query = prepare_server_query(state);
    std::vector<std::size_t> order;
    order.reserve(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (server_matches_search(shown[i], query, contexts))
            order.push_back(i);
    sort_server_indices(shown, order, state.sort);
    return order;
}

std::vector<std::size_t> sorted_server_positions(std::span<const ServerRecord> shown,
                                                 std::uint32_t sort) {
    std::vector<std::size_t> order(shown.size());
    // Starts from 0, 1, 2 and so on, so that every server takes part in the sort.
    std::iota(order.begin(), order.end(), std::size_t{0});
    sort_server_indices(shown, order, sort);
    return order;
}

// The entries of `sorted` index `shown` without a range check, and `state.sort` is not read here.
// After a change of the list or the sort key, `sorted` must be made again first. With `sorted` {2,
// 0, 1} and server 0 filtered out, the result is {2, 1}.
std::vector<std::size_t> listed_server_positions(std::span<const ServerRecord> shown,
                                                 std::span<const std::size_t> sorted,
                                                 const ServerListState& state,
                                                 const ServerContextIndex& contexts) {
    const ServerQuery query = prepare_server_query(state);
    std::vector<std::size_t> order;
    order.reserve(sorted.size());
    for (std::size_t i : sorted)
        if (server_matches_search(shown[i], query, contexts))
            order.push_back(i);
    return order;
}

std::vector<std::size_t> listed_server_positions(std::span<const ServerRecord> shown,
                                                 std::span<const std::size_t> sorted,
                                                 const ServerListState& state,
                                                 const ServerContextIndex& contexts,
                                                 const ServerSearchTexts& texts) {
    const ServerQuery query = prepare_server_query(state);
    std::vector<std::size_t> order;
    order.reserve(sorted.size());
    // `i` is a position in `shown`, not a place in `sorted`, and the texts are looked up by that
    // same position.
    for (std::size_t i : sorted)
        if (texts.matches(shown, i, query, contexts))
            order.push_back(i);
    return order;
}

} // namespace norva
