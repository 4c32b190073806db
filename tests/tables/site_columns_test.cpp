/*
 * Checks the widths of the six site columns: setting one by position, fitting all of them to their
 * texts and adding them up for the grid. Setting and fitting both keep a width between 96 and 420.
 */
#include "tables/site_columns.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

// The rows are written with designated initializers that leave the other fields at their
// defaults on purpose; GCC 12 warns about that under -Wextra.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace norva {
namespace {

// The letter takes two bytes in UTF-8, so the result has twice as many bytes as characters and
// shows which of the two is counted.
std::string cyrillic(int letters) {
    std::string out;
    for (int i = 0; i < letters; ++i)
        out += "Ж";
    return out;
}

std::vector<float> defaults() {
    return {kSiteDefaultWidths.begin(), kSiteDefaultWidths.end()};
}

TEST(SiteColumns, SettingAWidthClampsItAndIgnoresColumnsPastTheEnd) {
    struct Case {
        const char* label;
        std::int64_t index;
        float width;
        bool changed;
        std::vector<float> expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN compares false with everything, so a plain clamp would let it through; here it has to
    // end as the minimum of 96. A negative index acts on column 0, while one past the end changes
    // nothing and returns false.
    const std::vector<Case> cases = {
        {"within range", 1, 300, true, {180, 300, 140, 120, 220, 180}},
        {"too narrow", 2, 50, true, {180, 260, 96, 120, 220, 180}},
        {"too wide", 5, 1000, true, {180, 260, 140, 120, 220, 420}},
        {"negative index is the first column", -3, 200, true, {200, 260, 140, 120, 220, 180}},
        {"not a number", 0, nan, true, {96, 260, 140, 120, 220, 180}},
        {"past the last column", 6, 200, false, {180, 260, 140, 120, 220, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<float> widths = defaults();
        EXPECT_EQ(set_site_column_width(widths, c.index, c.width), c.changed);
        EXPECT_EQ(widths, c.expected);
    }
    // With no columns even index 0 is past the end, so nothing may be written.
    std::vector<float> none;
    EXPECT_FALSE(set_site_column_width(none, 0, 200));
}

TEST(SiteColumns, GridWidthIsTheSumWithActionsAtLeast816) {
    // The defaults add up to 1100, and the actions take another 116. Six columns of 96 give 576 +
    // 116 = 692, which is raised to 816.
    EXPECT_EQ(site_grid_width(defaults()), 1216);
    const std::vector<float> narrow(6, 96);
    EXPECT_EQ(site_grid_width(narrow), 816);
    EXPECT_EQ(site_grid_width({}), 816);
}

TEST(SiteColumns, FittingGrowsColumnsToTheirWidestValue) {
    EXPECT_EQ(fit_site_column_widths({}), defaults());

    const std::vector<SiteRowData> rows = {
        // 30 characters: 8 × 30 + 36 = 276.
        SiteRowData{.name = std::string(30, 'n'), .url = "https://a.example"},
        // 20 Cyrillic letters are 40 bytes but 20 characters: 8 × 20 + 36 = 196.
        SiteRowData{
            .environment = cyrillic(20), .name = "short", .url = "https://" + std::string(40, 'u')},
        // Far too long: clamped to 420.
        SiteRowData{.purpose = std::string(200, 'p'), .tags = "a, b"},
    };
    // Fitting never goes below the default: "a, b" needs only 8 × 4 + 36 = 68, so the tags stay at
    // 180, and the status, empty in every row, stays at 120.
    const std::vector<float> fitted = fit_site_column_widths(rows);
    // URL: 48 characters, 8 × 48 + 36 = 420.
    EXPECT_EQ(fitted, (std::vector<float>{276, 420, 196, 120, 420, 180}));
}

} // namespace
} // namespace norva
