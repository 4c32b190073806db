/*
 * Covers how a table row is made from cell texts and an id, and how wide the seven inventory
 * columns become for a set of rows. The width test is a table of cases, each giving rows, a choice
 * between services and domains, and the seven widths expected.
 */
#include "tables/table_rows.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace norva {
namespace {

TEST(TableRows, GridRowKeepsTextsAndTheWholeId) {
    // The id is above 2,147,483,647, so it would change if it passed through a signed 32-bit
    // integer on the way.
    auto row = grid_row_from_cells({" padded ", "", "\xC3\x84"}, 3'000'000'000);
    EXPECT_EQ(row.cells, (std::vector<std::string>{" padded ", "", "\xC3\x84"}));
    EXPECT_EQ(row.id, 3'000'000'000);

    auto empty = grid_row_from_cells({}, -4);
    EXPECT_TRUE(empty.cells.empty());
    EXPECT_EQ(empty.id, -4);
    // Reading a cell the row does not have gives an empty text.
    EXPECT_EQ(grid_cell(empty, 0), "");
}

// The other six cells stay empty, so only the chosen column can grow past its minimum. The column
// must be below 7, as the index is not checked.
std::vector<std::string> cells_with(std::size_t column, std::string text) {
    std::vector<std::string> cells(7);
    cells[column] = std::move(text);
    return cells;
}

std::string repeat(std::string_view piece, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        out += piece;
    return out;
}

struct WidthCase {
    const char* label;
    std::vector<GridRowData> rows;
    bool domains;
    std::array<float, 7> expected;
};

TEST(TableRows, InventoryWidthsAreTheWidestCellBetweenMinimumAndCap) {
    // These are the minimums per column, which an empty table shows unchanged; the cases below
    // replace single entries.
    const std::array<float, 7> services = {18, 22, 7, 13, 8, 18, 12};
    const std::array<float, 7> domains = {22, 22, 18, 16, 12, 12, 12};
    // The array is taken by value, so each case gets its own copy and the shared minimums stay as
    // they are.
    auto with = [](std::array<float, 7> widths, std::size_t k, float w) {
        widths[k] = w;
        return widths;
    };
    // The caps differ by column: 60 characters in column 0 give 40, while 30 in column 2 give 24.
    // Ten characters in column 3 stay at its minimum of 13, and twenty give 20. The two-byte
    // letter repeated 20 times takes 40 bytes but must measure 20.
    const std::vector<WidthCase> cases = {
        {"no rows: services minimums", {}, false, services},
        {"no rows: domains minimums", {}, true, domains},
        {"a long name is capped at 40",
         {grid_row_from_cells(cells_with(0, repeat("n", 60)), 1)},
         false,
         with(services, 0, 40)},
        {"a long port text is capped at 24",
         {grid_row_from_cells(cells_with(2, repeat("1", 30)), 1)},
         false,
         with(services, 2, 24)},
        {"a short cell takes the minimum",
         {grid_row_from_cells(cells_with(3, repeat("p", 10)), 1)},
         false,
         services},
        {"a cell between minimum and cap is its own width",
         {grid_row_from_cells(cells_with(3, repeat("p", 20)), 1)},
         false,
         with(services, 3, 20)},
        {"characters are counted, not bytes",
         {grid_row_from_cells(cells_with(6, repeat("\xD0\x96", 20)), 1)},
         false,
         with(services, 6, 20)},
        {"the widest of several rows",
         {grid_row_from_cells(cells_with(0, repeat("a", 25)), 1),
          grid_row_from_cells(cells_with(0, repeat("a", 30)), 2),
          grid_row_from_cells(cells_with(0, repeat("a", 27)), 3)},
         true,
         with(domains, 0, 30)},
        {"short rows and rows without cells take part only where they have cells",
         {grid_row_from_cells({repeat("a", 30)}, 1), grid_row_from_cells({}, 2)},
         false,
         with(services, 0, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(inventory_column_widths(c.rows, c.domains), c.expected);
    }
}

} // namespace
} // namespace norva
