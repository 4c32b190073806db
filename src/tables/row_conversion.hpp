#pragma once

#include "servers/servers.hpp"
#include "sites/sites.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Store records turned into the rows the Servers and Sites grids show. The texts are copied
/// (or moved) unchanged: no trimming, no case change. Ids stay 64-bit.
namespace norva {

/// One row of the servers grid.
struct ServerRowData {
    std::string environment;
    std::string ip_address;
    std::string name;
    std::string ports;
    std::string purpose;
    std::string status;
    /// The tags joined with ", ".
    std::string tags;
    /// One value per visible custom column, in column order.
    std::vector<std::string> custom_values;
    /// Left empty by the conversion.
    std::vector<std::string> extra_cells;
    std::int64_t id = 0;
    /// Pieces of the ports text between commas that are not blank.
    std::int32_t port_count = 0;

    bool operator==(const ServerRowData&) const = default;
};

/// One row of the sites grid.
struct SiteRowData {
    std::string environment;
    std::string name;
    std::string purpose;
    std::string status;
    /// The tags joined with ", " in stored order; "" without tags.
    std::string tags;
    std::string url;
    std::int64_t id = 0;

    bool operator==(const SiteRowData&) const = default;
};

/// The number of pieces of a ports text, split at every ",", that are not empty once trimmed:
/// "22, 443" and "22,,443, " give 2, "" gives 0.
[[nodiscard]] std::int32_t server_port_count(std::string_view ports);

/// The grid row of a server. The moving form takes the texts over instead of copying them.
[[nodiscard]] ServerRowData server_row_from_record(const ServerRecord& server);
[[nodiscard]] ServerRowData server_row_from_record(ServerRecord&& server);

/// The grid row of a site.
[[nodiscard]] SiteRowData site_row_from_record(const SiteRecord& site);
[[nodiscard]] SiteRowData site_row_from_record(SiteRecord&& site);

/// Number of built-in cells of a servers grid row (name ... tags); custom values follow.
inline constexpr std::size_t kServerRowFixedCells = kFirstCustomField;

/// The cell texts of a servers grid row in column order: name, IP address, ports, environment,
/// status, purpose, tags, then the custom values.
[[nodiscard]] std::vector<std::string> server_row_texts(const ServerRowData& row);
/// One cell of `server_row_texts` without building the list; nothing past the last cell.
[[nodiscard]] std::optional<std::string_view> server_row_cell(const ServerRowData& row,
                                                              std::size_t index);

/// The names of the custom columns, in column order (the grid's extra headers).
[[nodiscard]] std::vector<std::string> custom_column_names(std::span<const CustomColumn> columns);

} // namespace norva
