#pragma once

#include "asset_context/asset_context.hpp"
#include "servers/servers.hpp"
#include "tables/column_widths.hpp"
#include "tables/list_state.hpp"
#include "tables/row_conversion.hpp"
#include "tables/server_search.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

/// Everything the Servers page shows, computed from the loaded store records and the list
/// state. The window binding installs the fields into its properties; nothing here touches
/// the store or the window.
namespace norva {

struct ServersPageView {
    /// At least one active or hidden server exists.
    bool has_servers = false;
    std::uint32_t server_sort = 0;
    /// The shown servers that pass the search and tag filter, in sort order. Each row has
    /// exactly one custom value per custom column.
    std::vector<ServerRowData> rows;
    std::size_t listed_server_count = 0;
    /// The hidden servers, whichever list is shown.
    std::size_t hidden_server_count = 0;
    /// The tag filter choices, from every shown server (the search does not narrow them).
    std::vector<std::string> tag_options;
    std::vector<std::string> custom_column_names;
    std::size_t custom_column_count = 0;
    /// The current widths normalized to the custom column count, with their totals.
    ServerGridWidths widths;
};

/// The servers the page lists out of `shown`, as positions in it: those that pass the list
/// state's search and tag filter (`server_matches_search`, the responsibility texts looked up
/// in `contexts`), in the order of `compare_servers` under the state's sort key, sorted stably.
/// `contexts` is only read when the search is not blank. Cannot fail.
[[nodiscard]] std::vector<std::size_t> listed_server_positions(std::span<const ServerRecord> shown,
                                                               const ServerListState& state,
                                                               const ServerContextIndex& contexts);

/// Every position of `shown`, in the order of `compare_servers` under `sort`, sorted stably: the
/// order that `listed_server_positions` lists in, worked out once for any number of searches.
[[nodiscard]] std::vector<std::size_t> sorted_server_positions(std::span<const ServerRecord> shown,
                                                               std::uint32_t sort);

/// The same servers in the same order as `listed_server_positions(shown, state, contexts)`,
/// taken from `sorted`, which is `sorted_server_positions(shown, state.sort)`: filtering the
/// sorted servers keeps their order, so a keystroke sorts nothing.
[[nodiscard]] std::vector<std::size_t> listed_server_positions(std::span<const ServerRecord> shown,
                                                               std::span<const std::size_t> sorted,
                                                               const ServerListState& state,
                                                               const ServerContextIndex& contexts);

/// The same, with the search tested on `texts`, made from `shown` and `contexts` (see
/// `ServerSearchTexts`).
[[nodiscard]] std::vector<std::size_t> listed_server_positions(std::span<const ServerRecord> shown,
                                                               std::span<const std::size_t> sorted,
                                                               const ServerListState& state,
                                                               const ServerContextIndex& contexts,
                                                               const ServerSearchTexts& texts);

/// Build the Servers page from what a refresh loaded: the visible custom columns, the active
/// and hidden servers (consumed: their texts move into the rows), the asset contexts, the list
/// state and the grid's current column widths. The list shown is the hidden one when the state
/// says so, else the active one; its servers are filtered with `server_matches_search` and
/// sorted stably with `compare_servers` (see `listed_server_positions`). Cannot fail.
[[nodiscard]] ServersPageView
build_servers_page(const std::vector<CustomColumn>& columns, std::vector<ServerRecord> active,
                   std::vector<ServerRecord> hidden, const AssetContextMap& contexts,
                   const ServerListState& state, std::vector<float> current_widths);

} // namespace norva
