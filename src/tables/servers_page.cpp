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
    std::iota(order.begin(), order.end(), std::size_t{0});
    sort_server_indices(shown, order, sort);
    return order;
}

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
    for (std::size_t i : sorted)
        if (texts.matches(shown, i, query, contexts))
            order.push_back(i);
    return order;
}

ServersPageView build_servers_page(const std::vector<CustomColumn>& columns,
                                   std::vector<ServerRecord> active,
                                   std::vector<ServerRecord> hidden,
                                   const AssetContextMap& contexts, const ServerListState& state,
                                   std::vector<float> current_widths) {
    ServersPageView view;
    view.has_servers = !active.empty() || !hidden.empty();
    view.hidden_server_count = hidden.size();
    view.server_sort = state.sort;
    std::vector<ServerRecord> shown = state.show_hidden ? std::move(hidden) : std::move(active);

    view.tag_options = server_tag_choices(shown);

    ServerContextIndex index;
    if (!prepare_server_query(state).search.empty())
        index = ServerContextIndex(contexts);
    const std::vector<std::size_t> order = listed_server_positions(shown, state, index);

    view.rows.reserve(order.size());
    for (std::size_t i : order) {
        view.rows.push_back(server_row_from_record(std::move(shown[i])));
        // The grid shows one cell per custom column; a record out of step with the columns
        // must not leave it reading past the row's values.
        view.rows.back().custom_values.resize(columns.size());
    }
    view.listed_server_count = view.rows.size();

    view.custom_column_names = custom_column_names(columns);
    view.custom_column_count = columns.size();
    view.widths = normalize_server_column_widths(std::move(current_widths), columns.size());
    return view;
}

} // namespace norva
