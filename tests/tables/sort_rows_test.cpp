/*
 * Sorts table rows by an integer key through sort_rows and checks the order that comes back. Most
 * tests build rows, sort them and reduce the result to ids or cell texts, so that an expectation
 * is a plain list. Keys pair up by column: key 2k sorts column k ascending and key 2k + 1 sorts it
 * descending, while -1 leaves the order alone. The last test has no written order and holds the
 * result against compare_grid_rows instead.
 */
#include "tables/table_rows.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace norva {
namespace {

/// Rows with one cell each; ids given.
std::vector<GridRowData> rows_of(const std::vector<std::pair<std::string, std::int64_t>>& cells) {
    std::vector<GridRowData> rows;
    for (const auto& [cell, id] : cells)
        rows.push_back(grid_row_from_cells({cell}, id));
    return rows;
}

std::vector<std::int64_t> ids_of(const std::vector<GridRowData>& rows) {
    std::vector<std::int64_t> ids;
    for (const auto& row : rows)
        ids.push_back(row.id);
    return ids;
}

struct SortCase {
    const char* label;
    std::vector<std::pair<std::string, std::int64_t>> cells;
    std::int32_t key;
    std::vector<std::int64_t> expected_ids;
};

TEST(SortRows, OrdersByTheKeysColumnAndDirection) {
    // The first column of numbers tells numeric order from text order: 8, 9, 10 gives ids 3, 2, 1,
    // where plain text order would put "10" before "9". 4294967296 no longer fits 32 unsigned
    // bits, so it counts as text and follows both numbers. In the descending case only the cells
    // are reversed: "b" leads, but the tied "a" and "A" still go 1, 2.
    const std::vector<SortCase> cases = {
        {"negative key keeps the given order", {{"b", 3}, {"a", 1}, {"c", 2}}, -1, {3, 1, 2}},
        {"numbers numerically, plus sign allowed", {{"10", 1}, {"9", 2}, {"+8", 3}}, 0, {3, 2, 1}},
        {"case-folded ties go to the smaller id", {{"b", 3}, {"A", 2}, {"a", 1}}, 0, {1, 2, 3}},
        {"descending keeps ties on the smaller id", {{"b", 3}, {"A", 2}, {"a", 1}}, 1, {3, 1, 2}},
        {"a number before a text that starts like a smaller number",
         {{"9a", 1}, {"10", 2}},
         0,
         {2, 1}},
        {"2^32 is a text, 2^32 - 1 a number",
         {{"4294967296", 1}, {"4294967295", 2}, {"5", 3}},
         0,
         {3, 2, 1}},
        {"Unicode lower case",
         {{"\xC3\xA4"
           "b",
           1},
          {"\xC3\x84"
           "a",
           2}},
         0,
         {2, 1}},
        {"a column past every row reads as empty: ids decide, both ways",
         {{"b", 2}, {"a", 3}, {"c", 1}},
         17,
         {1, 2, 3}},
        {"huge key", {{"b", 2}, {"a", 3}, {"c", 1}}, 0x7FFFFFFF, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ids_of(sort_rows(rows_of(c.cells), c.key)), c.expected_ids);
    }
}

TEST(SortRows, ShortRowsSortAsEmptyCells) {
    // Sorting by the second column; rows 2 and 4 have no cell there.
    auto make = [] {
        return std::vector<GridRowData>{
            grid_row_from_cells({"x", "b"}, 1), grid_row_from_cells({"x"}, 4),
            grid_row_from_cells({"x", "7"}, 3), grid_row_from_cells({}, 2)};
    };
    // Key 2 is column 1 ascending: the two empty cells lead by id (2, 4), then the number 7, then
    // the text "b".
    EXPECT_EQ(ids_of(sort_rows(make(), 2)), (std::vector<std::int64_t>{2, 4, 3, 1}));
    // Descending moves the empty cells to the end but leaves them in id order, so this is not the
    // mirror image of the list above.
    EXPECT_EQ(ids_of(sort_rows(make(), 3)), (std::vector<std::int64_t>{1, 3, 2, 4}));
}

// Comparing number with text as plain text would make a cycle: 9 before 10 as numbers, "10" before
// "1a" and "1a" before "9" as texts. The result would then depend on the starting order, so
// numbers must come before texts as a group.
TEST(SortRows, MixedNumbersAndTextsSortTheSameFromEveryStartingOrder) {
    std::vector<std::pair<std::string, std::int64_t>> cells = {
        {"9", 1}, {"10", 2}, {"1a", 3}, {"b", 4}, {"2", 5}};
    const std::vector<std::string> ascending = {"2", "9", "10", "1a", "b"};
    const std::vector<std::string> descending = {"b", "1a", "10", "9", "2"};
    // next_permutation reports false once it wraps round to the sorted order, so starting there is
    // what makes the loop visit all 120 orders.
    std::ranges::sort(cells);
    do {
        for (auto [key, expected] : {std::pair{0, ascending}, std::pair{1, descending}}) {
            std::vector<std::string> order;
            for (const auto& row : sort_rows(rows_of(cells), key))
                order.push_back(row.cells.at(0));
            EXPECT_EQ(order, expected) << "key " << key;
        }
    } while (std::ranges::next_permutation(cells).found);
}

TEST(SortRows, RowsEqualInCellAndIdKeepTheirOrder) {
    // Same number three ways, same id: nothing tells them apart, so the sort must not move them.
    std::vector<std::vector<std::string>> cells = {
        {"8", "first"}, {"+8", "second"}, {"08", "third"}, {"7", "smaller"}};
    for (std::int32_t key : {0, 1}) {
        // The rows are built again for each key because the sort below is given them by move.
        std::vector<GridRowData> rows;
        for (const auto& c : cells)
            rows.push_back(grid_row_from_cells(c, 5));
        std::vector<std::string> seconds;
        for (const auto& row : sort_rows(std::move(rows), key))
            seconds.push_back(row.cells.at(1));
        // Both directions keep first, second, third; only the 7 changes ends.
        if (key == 0)
            EXPECT_EQ(seconds, (std::vector<std::string>{"smaller", "first", "second", "third"}));
        else
            EXPECT_EQ(seconds, (std::vector<std::string>{"first", "second", "third", "smaller"}));
    }
}

TEST(SortRows, AgreesWithTheRowComparisonOnALargeMixedList) {
    const std::vector<std::string> pool = {"",  "0",        "7",  "+7",         "10",  "9a", "a",
                                           "B", "\xC3\x84", "-7", "4294967296", "x y", "Z"};
    // The fixed seed gives the same list on each run, so a failure can be repeated.
    std::mt19937 rng(42);
    std::vector<GridRowData> rows;
    for (std::int64_t id = 0; id < 600; ++id) {
        std::vector<std::string> row;
        // Some rows are short so that the later columns also see missing cells.
        std::size_t width = rng() % 4;
        for (std::size_t k = 0; k < width; ++k)
            row.push_back(pool[rng() % pool.size()]);
        rows.push_back(grid_row_from_cells(std::move(row), static_cast<std::int64_t>(rng() % 50)));
    }
    // Rows have at most three cells, so keys 6 and 7 sort by a column that no row has.
    for (std::int32_t key = 0; key < 8; ++key) {
        SCOPED_TRACE(key);
        auto sorted = sort_rows(rows, key);
        ASSERT_EQ(sorted.size(), rows.size());
        // Neighbours may compare equal, since 600 rows share 50 ids; the later row just must not
        // compare less.
        for (std::size_t i = 1; i < sorted.size(); ++i)
            ASSERT_FALSE(compare_grid_rows(sorted[i], sorted[i - 1], key) < 0) << "at " << i;
        // Order alone would also hold if one row were lost and another doubled, so the contents
        // are compared too.
        EXPECT_TRUE(std::ranges::is_permutation(sorted, rows));
    }
}

} // namespace
} // namespace norva
