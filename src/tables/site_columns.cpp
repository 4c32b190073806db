/*
 * Computes the sites grid's column widths: the total, a change to one column and a fit to the
 * rows. Changed and fitted widths go through the same clamp, so they share one range; the total
 * comes from the server grid's calculation.
 */
#include "tables/site_columns.hpp"

#include "base/text.hpp"
#include "tables/column_widths.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace norva {

namespace {

float clamp_site_width(float width) {
    // A width that is not a number would poison every sum after it.
    if (std::isnan(width))
        return kColumnWidthMin;
    return std::clamp(width, kColumnWidthMin, kColumnWidthMax);
}

// The order must match `kSiteDefaultWidths`, since fitting pairs the two by index.
std::array<std::string_view, kSiteColumns> site_row_values(const SiteRowData& row) {
    return {row.name, row.url, row.environment, row.status, row.purpose, row.tags};
}

} // namespace

float site_grid_width(std::span<const float> widths) {
    return server_grid_totals(widths).table_width;
}

bool set_site_column_width(std::vector<float>& widths, std::int64_t index, float width) {
    // The negative index is raised to 0 before the cast, which would otherwise turn it into a huge
    // one.
    const auto place = static_cast<std::size_t>(std::max<std::int64_t>(index, 0));
    if (place >= widths.size())
        return false;
    widths[place] = clamp_site_width(width);
    return true;
}

std::vector<float> fit_site_column_widths(std::span<const SiteRowData> rows) {
    std::array<std::size_t, kSiteColumns> widest{};
    for (const SiteRowData& row : rows) {
        const auto values = site_row_values(row);
        for (std::size_t c = 0; c < kSiteColumns; ++c)
            widest[c] = std::max(widest[c], text::char_count(values[c]));
    }
    std::vector<float> widths(kSiteDefaultWidths.begin(), kSiteDefaultWidths.end());
    for (std::size_t c = 0; c < kSiteColumns; ++c) {
        // A 30-character name gives 30 * 8 + 36 = 276, above its default of 180; 50 characters
        // give 436, clamped to 420. Without rows this is 36, so the defaults win.
        const auto fitted = static_cast<float>(static_cast<double>(widest[c]) * 8.0 + 36.0);
        widths[c] = clamp_site_width(std::max(widths[c], fitted));
    }
    return widths;
}

} // namespace norva
