/*
 * Computes column widths for the servers grid, either from stored values or from the cell texts.
 * Both ways end by clamping every width and zeroing the ports column. The totals are derived data,
 * so the functions that change a ServerGridWidths recompute them right after the widths.
 */
#include "tables/column_widths.hpp"

#include "base/text.hpp"

#include <algorithm>
#include <cmath>

namespace norva {

namespace {

float clamp_width(float width, float maximum) {
    // std::clamp would pass a NaN through, and it would then spoil the sum.
    if (std::isnan(width))
        return kColumnWidthMin;
    return std::clamp(width, kColumnWidthMin, maximum);
}

} // namespace

float fitted_text_width(std::size_t chars) {
    return static_cast<float>(static_cast<double>(chars) * 7.2 + 28.0);
}

ServerGridTotals server_grid_totals(std::span<const float> widths) {
    float sum = 0;
    for (float w : widths)
        sum += w;
    // The floor holds until the widths add up to 700, as 700 + 116 = 816.
    return ServerGridTotals{sum, std::max(sum + 116.0f, 816.0f)};
}

ServerGridWidths normalize_server_column_widths(std::vector<float> widths,
                                                std::size_t custom_columns) {
    // The current size is also the index of the next missing default.
    while (widths.size() < kServerFixedColumns)
        widths.push_back(kServerDefaultWidths[widths.size()]);
    widths.resize(kServerFixedColumns + custom_columns, kCustomColumnDefaultWidth);
    for (std::size_t i = 0; i < widths.size(); ++i)
        widths[i] = i == kServerPortsColumn ? 0.0f : clamp_width(widths[i], kColumnWidthMax);
    ServerGridWidths grid{std::move(widths), {}};
    // Must read `grid.widths`, because the parameter has been moved from.
    grid.totals = server_grid_totals(grid.widths);
    return grid;
}

bool set_server_column_width(ServerGridWidths& grid, std::int64_t index, float width) {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<std::uint64_t>(index) >= grid.widths.size())
        return false;
    grid.widths[static_cast<std::size_t>(index)] = clamp_width(width, kColumnWidthMax);
    grid.totals = server_grid_totals(grid.widths);
    return true;
}

std::vector<float> fit_server_column_widths(std::span<const std::string> custom_column_names,
                                            std::span<const ServerRowData> rows) {
    std::vector<float> widths(kServerFitMinimums.begin(), kServerFitMinimums.end());
    for (const auto& name : custom_column_names)
        widths.push_back(std::clamp(fitted_text_width(text::char_count(name)), kColumnWidthMin,
                                    kFittedWidthMax));

    for (const auto& row : rows)
        for (std::size_t i = 0; i < widths.size(); ++i)
            if (auto cell = server_row_cell(row, i))
                widths[i] = std::max(widths[i], fitted_text_width(text::char_count(*cell)));

    // A 50-character cell asks for 388 and is cut to 360.
    for (std::size_t i = 0; i < widths.size(); ++i)
        widths[i] = i == kServerPortsColumn ? 0.0f : clamp_width(widths[i], kFittedWidthMax);
    return widths;
}

} // namespace norva
