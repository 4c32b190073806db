#pragma once

#include "tables/row_conversion.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

/// Column widths of the servers grid (logical pixels): seven fixed columns, then one per
/// visible custom column. The ports column (index 2) has no column of its own in the grid, so
/// its width is always 0 after normalizing and fitting.
namespace norva {

/// Number of fixed columns of the servers grid.
inline constexpr std::size_t kServerFixedColumns = 7;
inline constexpr std::size_t kServerPortsColumn = 2;
/// Width of a fixed column whose stored width is missing: name, IP address, ports,
/// environment, status, purpose, tags.
inline constexpr std::array<float, kServerFixedColumns> kServerDefaultWidths = {160, 140, 110, 130,
                                                                                110, 220, 170};
/// Width of a custom column whose stored width is missing.
inline constexpr float kCustomColumnDefaultWidth = 160;
/// Narrowest a fitted fixed column gets.
inline constexpr std::array<float, kServerFixedColumns> kServerFitMinimums = {128, 128, 112, 128,
                                                                              112, 160, 144};
/// Range of a width set by the user or read back from the settings.
inline constexpr float kColumnWidthMin = 96;
inline constexpr float kColumnWidthMax = 420;
/// Widest a column gets by fitting it to its content.
inline constexpr float kFittedWidthMax = 360;

/// The totals the grid derives from its widths.
struct ServerGridTotals {
    /// The sum of all widths.
    float fill_width = 0;
    /// The grid's content width: the sum plus 116, at least 816.
    float table_width = 816;

    bool operator==(const ServerGridTotals&) const = default;
};

/// The widths with their totals, as the Servers page installs them.
struct ServerGridWidths {
    std::vector<float> widths;
    ServerGridTotals totals;

    bool operator==(const ServerGridWidths&) const = default;
};

[[nodiscard]] ServerGridTotals server_grid_totals(std::span<const float> widths);

/// Complete stored widths to 7 + `custom_columns` entries (missing fixed columns take their
/// defaults, missing custom ones 160), cut off any surplus, and clamp each to 96-420, the
/// ports column becoming 0. A width that is not a number is taken as 96.
[[nodiscard]] ServerGridWidths normalize_server_column_widths(std::vector<float> widths,
                                                              std::size_t custom_columns);

/// Set one width, clamped to 96-420 (the ports column included), and update the totals. An
/// index outside the list changes nothing and returns false.
[[nodiscard]] bool set_server_column_width(ServerGridWidths& grid, std::int64_t index, float width);

/// Widths fitted to the content: for each column the widest of its fit minimum (for custom
/// columns, the header's width) and its cells in `rows`, a text of n characters being
/// n × 7.2 + 28 wide; then clamped to 96-360, the ports column 0. Rows without a cell at an
/// index, and cells past the last column, take no part.
[[nodiscard]] std::vector<float>
fit_server_column_widths(std::span<const std::string> custom_column_names,
                         std::span<const ServerRowData> rows);

/// The width of a text of `chars` characters when fitting: chars × 7.2 + 28.
[[nodiscard]] float fitted_text_width(std::size_t chars);

} // namespace norva
