/*
 * Builds the Servers page as plain values from loaded records. The chosen list is sorted into
 * positions, those are filtered by search and tags, and only the remaining ones become rows. The
 * records themselves are neither moved nor changed.
 */
#include "support/servers_page_view.hpp"

#include "tables/server_search.hpp"
#include "tables/servers_page.hpp"

#include <optional>
#include <utility>

namespace norva::test {

ServersPageView build_servers_page(const std::vector<CustomColumn>& columns,
                                   const std::vector<ServerRecord>& active,
                                   const std::vector<ServerRecord>& hidden,
                                   const AssetContextMap& contexts, const ServerListState& state,
                                   std::vector<float> current_widths) {
    ServersPageView view;
    view.has_servers = !active.empty() || !hidden.empty();
    view.hidden_server_count = hidden.size();
    view.server_sort = state.sort;
    const std::vector<ServerRecord>& shown = state.show_hidden ? hidden : active;
    // Taken before filtering, so a search does not shrink the choices.
    view.tag_options = server_tag_choices(shown);

    const std::vector<std::size_t> sorted = sorted_server_positions(shown, state.sort);
    ServerContextIndex index;
    std::optional<ServerSearchTexts> texts;
    // The index and search texts are built only for a search that is not blank; otherwise the
    // index stays empty and the shorter overload is used.
    if (!prepare_server_query(state).search.empty()) {
        index = ServerContextIndex(contexts);
        texts.emplace(shown, index);
    }
    const std::vector<std::size_t> order =
        texts ? listed_server_positions(shown, sorted, state, index, *texts)
              : listed_server_positions(shown, sorted, state, index);
    view.rows.reserve(order.size());
    for (std::size_t i : order) {
        view.rows.push_back(server_row_from_record(shown[i]));
        // Gives every row one value per custom column, padding or cutting as needed.
        view.rows.back().custom_values.resize(columns.size());
    }
    view.listed_server_count = view.rows.size();

    view.custom_column_names = custom_column_names(columns);
    view.custom_column_count = columns.size();
    view.widths = normalize_server_column_widths(std::move(current_widths), columns.size());
    return view;
}

} // namespace norva::test
