#pragma once

#include "tables/row_conversion.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

/// Column widths of the sites grid (logical pixels): name, URL, environment, status, purpose
/// and tags. They last only while the program runs: nothing here is stored.
namespace norva {

inline constexpr std::size_t kSiteColumns = 6;
/// The widths the grid starts with, and the ones fitting starts from.
inline constexpr std::array<float, kSiteColumns> kSiteDefaultWidths = {180, 260, 140,
                                                                       120, 220, 180};

/// The grid's content width for these widths: their sum plus the 116 px actions column, at
/// least 816.
float site_grid_width(std::span<const float> widths);

/// Set one width, clamped to 96-420; a negative index counts as 0. An index at or past the
/// end of the list changes nothing and returns false.
bool set_site_column_width(std::vector<float>& widths, std::int64_t index, float width);

/// Widths fitted to the rows: each column starts at its default width and grows to 8 px per
/// character (code points) of its widest value plus 36, then is clamped to 96-420. The tags
/// are measured as shown, joined with ", ".
std::vector<float> fit_site_column_widths(std::span<const SiteRowData> rows);

} // namespace norva
