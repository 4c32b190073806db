/*
 * Pins how the server table's column widths are completed, changed and fitted to content. Widths
 * are plain vectors: seven fixed columns, with ports at index 2, followed by one entry per custom
 * column. The tests run tables of cases, each under a trace label, and the expected vectors spell
 * out the whole grid, so a change that disturbs a neighbouring column fails too.
 */
#include "tables/column_widths.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace norva {
namespace {

std::string repeat(std::string_view piece, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        out += piece;
    return out;
}

// `stored` may be shorter or longer than the grid; `expected` has 7 + `custom_columns` entries.
struct NormalizeCase {
    const char* label;
    std::vector<float> stored;
    std::size_t custom_columns;
    std::vector<float> expected;
};

// The ports width comes out as 0 whatever is stored: {200, 150, 300} keeps 200 and 150, loses the
// 300, and takes the remaining widths from the defaults. Each missing custom column gets 160.
TEST(ServerColumnWidths, NormalizeCompletesCutsAndClamps) {
    // NaN fails every ordinary comparison, so a plain clamp could let it through; the case expects
    // the lower bound, 96.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<NormalizeCase> cases = {
        {"nothing stored: the defaults, ports 0", {}, 0, {160, 140, 0, 130, 110, 220, 170}},
        {"three stored, two custom columns",
         {200, 150, 300},
         2,
         {200, 150, 0, 130, 110, 220, 170, 160, 160}},
        {"clamped to 96..420",
         {50, 500, 10, 96, 420, 95.5f, 420.5f},
         0,
         {96, 420, 0, 96, 420, 96, 420}},
        {"surplus entries cut",
         {100, 100, 100, 100, 100, 100, 100, 101, 102, 103},
         1,
         {100, 100, 0, 100, 100, 100, 100, 101}},
        {"stored custom widths kept, missing ones 160",
         {100, 100, 100, 100, 100, 100, 100, 300},
         3,
         {100, 100, 0, 100, 100, 100, 100, 300, 160, 160}},
        {"not a number and infinities",
         {nan, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()},
         0,
         {96, 420, 0, 130, 110, 220, 170}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto grid = normalize_server_column_widths(c.stored, c.custom_columns);
        EXPECT_EQ(grid.widths, c.expected);
        // This checks only that the totals match the widths; the next test pins the figures
        // themselves.
        EXPECT_EQ(grid.totals, server_grid_totals(c.expected));
    }
}

// The second total is the sum plus 116, but at least 816: 300 gives 416 and is raised to 816,
// while 1000 gives 1116.
TEST(ServerColumnWidths, TotalsAreTheSumAndTheTableWidth) {
    EXPECT_EQ(server_grid_totals({}), (ServerGridTotals{0, 816}));
    const std::vector<float> narrow = {100, 100, 100};
    EXPECT_EQ(server_grid_totals(narrow), (ServerGridTotals{300, 816}));
    const std::vector<float> wide = {400, 400, 200};
    EXPECT_EQ(server_grid_totals(wide), (ServerGridTotals{1000, 1116}));
    // The boundary: 700 + 116 is exactly 816.
    const std::vector<float> edge = {700};
    EXPECT_EQ(server_grid_totals(edge), (ServerGridTotals{700, 816}));
}

TEST(ServerColumnWidths, SetChangesOneWidthWithinRange) {
    // One custom column makes eight widths, so index 7 is the last valid one and 8 the first past
    // the end.
    const auto start = normalize_server_column_widths({}, 1);
    struct SetCase {
        const char* label;
        std::int64_t index;
        float width;
        bool changed;
        float expected;
    };
    const std::vector<SetCase> cases = {
        {"inside the range", 0, 250, true, 250},
        {"clamped up", 3, 10, true, 96},
        {"clamped down", 7, 1000, true, 420},
        {"the ports column takes a width too", 2, 200, true, 200},
        {"past the end", 8, 200, false, 0},
        {"negative", -1, 200, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto grid = start;
        EXPECT_EQ(set_server_column_width(grid, c.index, c.width), c.changed);
        if (!c.changed) {
            // A refused change must leave the totals as well as the widths untouched.
            EXPECT_EQ(grid, start);
            continue;
        }
        auto expected = start.widths;
        expected[static_cast<std::size_t>(c.index)] = c.expected;
        EXPECT_EQ(grid.widths, expected);
        EXPECT_EQ(grid.totals, server_grid_totals(expected));
    }
}

// Puts `text` into one column of an otherwise blank row. Indexes 0 to 6 follow the grid's column
// order and 7 onwards are custom values, so `row_with(9, text, 3)` fills the third one.
// `custom_values` must be large enough, or `at` throws.
ServerRowData row_with(std::size_t index, std::string text, std::size_t custom_values = 0) {
    ServerRowData row;
    row.custom_values.resize(custom_values);
    std::string* fields[] = {&row.name,   &row.ip_address, &row.ports, &row.environment,
                             &row.status, &row.purpose,    &row.tags};
    if (index < 7)
        *fields[index] = std::move(text);
    else
        row.custom_values.at(index - 7) = std::move(text);
    return row;
}

// The cell results match 7.2 per character plus 28: 30 characters give 244, 25 give 208, and 100
// would give 748 but stop at 360. Twenty two-byte letters give 172, as 20 characters should;
// counted as 40 bytes they would give 316.
TEST(ServerColumnWidths, FitTakesTheWidestOfMinimumHeaderAndCells) {
    const std::vector<float> minimums = {128, 128, 0, 128, 112, 160, 144};
    // Takes the widths by value, so `minimums` stays the same for the other cases.
    auto with = [](std::vector<float> widths, std::size_t i, float w) {
        widths[i] = w;
        return widths;
    };
    struct FitCase {
        const char* label;
        std::vector<std::string> headers;
        std::vector<ServerRowData> rows;
        std::vector<float> expected;
    };
    // Custom columns exist through their headers: with two headers the grid ends at index 8, so
    // the 40 characters at index 9 widen nothing.
    const std::vector<FitCase> cases = {
        {"no rows, no custom columns", {}, {}, minimums},
        {"a 30-character name", {}, {row_with(0, repeat("n", 30))}, with(minimums, 0, 244)},
        {"never wider than 360", {}, {row_with(5, repeat("p", 100))}, with(minimums, 5, 360)},
        {"characters, not bytes",
         {},
         {row_with(6, repeat("\xD0\x96", 20))},
         with(minimums, 6, 172)},
        {"the ports column stays 0", {}, {row_with(2, repeat("1", 50))}, minimums},
        {"a short header is raised to 96", {"Region"}, {}, {128, 128, 0, 128, 112, 160, 144, 96}},
        {"a long header is capped at 360",
         {repeat("h", 50)},
         {},
         {128, 128, 0, 128, 112, 160, 144, 360}},
        {"a custom cell wider than its header",
         {"Region"},
         {row_with(7, repeat("r", 20), 1)},
         {128, 128, 0, 128, 112, 160, 144, 172}},
        {"cells past the last column and missing cells take no part",
         {"A", "B"},
         {row_with(9, repeat("x", 40), 3), row_with(0, "short", 0)},
         {128, 128, 0, 128, 112, 160, 144, 96, 96}},
        {"the widest row wins",
         {},
         {row_with(3, repeat("e", 20)), row_with(3, repeat("e", 25)), row_with(3, repeat("e", 5))},
         with(minimums, 3, 208)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto widths = fit_server_column_widths(c.headers, c.rows);
        // Stops here on a size mismatch, as the loop indexes both vectors by the same `i`.
        ASSERT_EQ(widths.size(), c.expected.size());
        for (std::size_t i = 0; i < widths.size(); ++i)
            EXPECT_FLOAT_EQ(widths[i], c.expected[i]) << "column " << i;
    }
}

} // namespace
} // namespace norva
