#pragma once

#include "asset_context/asset_context.hpp"
#include "servers/servers.hpp"
#include "tables/column_widths.hpp"
#include "tables/list_state.hpp"
#include "tables/row_conversion.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace norva::test {

/// Everything the Servers page shows, as plain values a test can compare: the window's refresh
/// installs the same into its properties, worked out by the same core steps.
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

/// The Servers page over loaded records, as the window's refresh lists it: the shown list
/// (hidden or active, as the state says) sorted once, then filtered through the search texts
/// when the search is not blank, each row given one value per custom column.
[[nodiscard]] ServersPageView build_servers_page(const std::vector<CustomColumn>& columns,
                                                 const std::vector<ServerRecord>& active,
                                                 const std::vector<ServerRecord>& hidden,
                                                 const AssetContextMap& contexts,
                                                 const ServerListState& state,
                                                 std::vector<float> current_widths);

} // namespace norva::test
