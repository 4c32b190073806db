/*
 * Checks how loose cells are gathered into headers and rows, and how numbers become cell text.
 * SheetCells takes cells through add(), in row order or not, and add() returns false once a limit
 * is passed; build() then uses up the object and gives the table or the reason for refusing it.
 */
#include "support/import_rows_lists.hpp"
#include "workbook/sheet_cells.hpp"

#include <gtest/gtest.h>

namespace norva {
namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(SheetCells, UsedAreaStartsAtTheFirstCellAndDropsBlankRows) {
    SheetCells cells;
    // Handed over out of order, starting at C5 (row 4, column 2).
    ASSERT_TRUE(cells.add(6, 3, "b"));
    ASSERT_TRUE(cells.add(4, 2, "Name"));
    ASSERT_TRUE(cells.add(4, 3, "IP"));
    ASSERT_TRUE(cells.add(5, 2, "   "));
    ASSERT_TRUE(cells.add(6, 2, ""));
    auto table = std::move(cells).build();
    ASSERT_TRUE(table);
    // Row 4 is the first used row and becomes the headers. Row 5 holds just spaces and is dropped,
    // while row 6 keeps its empty first cell so that "b" stays under IP.
    EXPECT_EQ(table->headers, (std::vector<std::string>{"Name", "IP"}));
    EXPECT_EQ(test::lists_of(table->rows), (Rows{{"", "b"}}));
}

TEST(SheetCells, Limits) {
    EXPECT_EQ(SheetCells{}.build().error().kind, ImportErrorKind::MissingData);

    SheetCells wide;
    ASSERT_TRUE(wide.add(0, 0, "a"));
    EXPECT_FALSE(wide.add(1, 100, "x")); // reading stops as soon as the area is too wide
    EXPECT_EQ(std::move(wide).build().error().kind, ImportErrorKind::TooManyColumns);

    // 10,000 kept rows are accepted; a whitespace row after them is one too many.
    SheetCells full;
    ASSERT_TRUE(full.add(0, 0, "h"));
    // Rows are two apart, so the area reaches row 20000, yet the gaps do not count towards the
    // limit.
    for (std::uint32_t r = 1; r <= 10000; ++r)
        ASSERT_TRUE(full.add(r * 2, 0, "v"));
    // Copied before build() uses up full.
    SheetCells more = full;
    auto table = std::move(full).build();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows.size(), 10000u);
    EXPECT_FALSE(more.add(30000, 0, " "));
    EXPECT_EQ(std::move(more).build().error().kind, ImportErrorKind::TooManyRows);
}

TEST(SheetCells, CellsOutOfRowOrderStopAtTheCellLimit) {
    SheetCells cells;
    bool accepted = true;
    // Ten cells to a row, with rows going down from 2,000,000: i = 25 is row 1,999,998, column 5.
    for (std::uint32_t i = 0; accepted && i <= kSheetMaxCells; ++i)
        accepted = cells.add(2'000'000 - i / 10, i % 10, "x");
    EXPECT_FALSE(accepted);
    EXPECT_EQ(std::move(cells).build().error().kind, ImportErrorKind::TooManyRows);
}

TEST(CellText, Numbers) {
    struct Case {
        double value;
        const char* text;
    };
    for (auto [value, text] : {Case{2, "2"}, Case{1.5, "1.5"}, Case{-3, "-3"}, Case{45292, "45292"},
                               Case{1e21, "1000000000000000000000"}, Case{0.1, "0.1"},
                               Case{1e-7, "0.0000001"}, Case{45292.5, "45292.5"}})
        EXPECT_EQ(number_cell_text(value), text);
}

// Numbers stored as decimal text read to the nearest double; anything else stays as stored.
TEST(CellText, StoredNumbers) {
    struct Case {
        const char* stored;
        std::string text;
    };
    // Text follows the double, not the stored digits: 123456789012345678 is written with the
    // fewest digits that read back the same, then filled with a zero. 1e999 is too large for a
    // double and stays as stored.
    for (const auto& [stored, text] :
         {Case{"42", "42"}, Case{"-7", "-7"}, Case{"1.5", "1.5"}, Case{"1E3", "1000"},
          Case{"2.5e-1", "0.25"}, Case{"+3", "3"}, Case{" 4 ", "4"},
          Case{"123456789012345678", "123456789012345680"},
          Case{"5E-324", "0." + std::string(323, '0') + "5"},
          Case{"0.1000000000000000055511151231257827", "0.1"},
          Case{"10.6320601851852", "10.6320601851852"}, Case{"", ""}, Case{"1e999", "1e999"},
          Case{"abc", "abc"}, Case{"1.5x", "1.5x"}, Case{"+-1", "+-1"}})
        EXPECT_EQ(stored_number_text(stored), text) << stored;
}

} // namespace
} // namespace norva
