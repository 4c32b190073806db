/*
 * Sorts grid rows by the text of one cell and derives the inventory grid's column widths from cell
 * lengths. Sorting parses the chosen column into keys, orders row positions by them and, for
 * `sort_rows`, then moves the rows into that order. Widths start from the longest cell of each
 * column, in characters, and are held between a minimum and a cap. Rows may have fewer cells than
 * there are columns; a missing cell sorts as empty text and adds no width.
 */
#include "tables/table_rows.hpp"

#include "base/text.hpp"
#include "tables/compare.hpp"

#include <algorithm>
#include <numeric>

namespace norva {

namespace {

constexpr std::array<std::size_t, kInventoryColumns> kServiceMinimums = {18, 22, 7, 13, 8, 18, 12};
constexpr std::array<std::size_t, kInventoryColumns> kDomainMinimums = {22, 22, 18, 16, 12, 12, 12};
// Each cap must stay at or above both minimums of its column, as `std::clamp` requires.
constexpr std::array<std::size_t, kInventoryColumns> kInventoryCaps = {40, 40, 24, 24, 24, 24, 24};

// Callers turn away negative keys first, since the cast would make them huge columns. Key 5 gives
// column 2, descending.
std::size_t sort_column(std::int32_t sort_key) {
    return static_cast<std::size_t>(static_cast<std::uint32_t>(sort_key) >> 1);
}

// The ids are compared outside the reversal, so rows with equal cells list the lower id first in
// both directions.
std::weak_ordering ordered(std::weak_ordering cells, bool descending, std::int64_t id_a,
                           std::int64_t id_b) {
    if (descending)
        cells = reversed(cells);
    return cells != 0 ? cells : id_a <=> id_b;
}

} // namespace

GridRowData grid_row_from_cells(std::vector<std::string> cells, std::int64_t id) {
    return GridRowData{std::move(cells), id};
}

// The view points into the row's own cell, so it must not outlive the row or a change to it.
std::string_view grid_cell(const GridRowData& row, std::size_t column) {
    return column < row.cells.size() ? std::string_view(row.cells[column]) : std::string_view{};
}

std::weak_ordering compare_grid_rows(const GridRowData& a, const GridRowData& b,
                                     std::int32_t sort_key) {
    // A negative key means no sorting: not even the ids separate two rows.
    if (sort_key < 0)
        return std::weak_ordering::equivalent;
    std::size_t column = sort_column(sort_key);
    return ordered(compare_cell_text(grid_cell(a, column), grid_cell(b, column)), sort_key & 1,
                   a.id, b.id);
}

// Returns positions into `rows`, first row to show first. With a negative key or fewer than two
// rows, that is the incoming order.
std::vector<std::size_t> sorted_row_order(std::span<const GridRowData* const> rows,
                                          std::int32_t sort_key) {
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (sort_key < 0 || rows.size() < 2)
        return order;
    std::size_t column = sort_column(sort_key);
    bool descending = sort_key & 1;

    std::vector<CellSortKey> keys;
    keys.reserve(rows.size());
    for (const GridRowData* row : rows)
        keys.push_back(make_cell_sort_key(grid_cell(*row, column)));

    // Only `order` is rearranged; `keys` and `rows` keep their places, so one position finds both
    // the key and the id.
    std::ranges::stable_sort(order, [&](std::size_t x, std::size_t y) {
        return ordered(compare_cell_keys(keys[x], keys[y]), descending, rows[x]->id, rows[y]->id) <
               0;
    });
    return order;
}

// The pointer list can be local because the result holds only positions.
std::vector<std::size_t> sorted_row_order(std::span<const GridRowData> rows,
                                          std::int32_t sort_key) {
    std::vector<const GridRowData*> pointers;
    pointers.reserve(rows.size());
    for (const GridRowData& row : rows)
        pointers.push_back(&row);
    return sorted_row_order(pointers, sort_key);
}

std::vector<GridRowData> sort_rows(std::vector<GridRowData> rows, std::int32_t sort_key) {
    if (sort_key < 0 || rows.size() < 2)
        return rows;
    std::vector<GridRowData> sorted;
    sorted.reserve(rows.size());
    // The whole order is worked out before the first move, as the loop evaluates its range once.
    // Each position occurs once in it, so no row is moved from twice.
    for (std::size_t index : sorted_row_order(rows, sort_key))
        sorted.push_back(std::move(rows[index]));
    return sorted;
}

std::size_t widest_cell_chars(std::span<const GridRowData> rows, std::size_t column) {
    std::size_t widest = 0;
    for (const auto& row : rows)
        if (column < row.cells.size())
            widest = std::max(widest, text::char_count(row.cells[column]));
    return widest;
}

// Measures the first `kInventoryColumns` columns over all rows and leaves the limits to the
// overload that takes the counts.
std::array<float, kInventoryColumns> inventory_column_widths(std::span<const GridRowData> rows,
                                                             bool domains) {
    InventoryCellChars widest{};
    for (std::size_t k = 0; k < kInventoryColumns; ++k)
        widest[k] = widest_cell_chars(rows, k);
    return inventory_column_widths(widest, domains);
}

// Counts for a single row: columns it lacks stay 0 and cells beyond the last inventory column are
// ignored.
InventoryCellChars inventory_cell_chars(const GridRowData& row) {
    InventoryCellChars chars{};
    for (std::size_t k = 0; k < kInventoryColumns && k < row.cells.size(); ++k)
        chars[k] = text::char_count(row.cells[k]);
    return chars;
}

// The widths are character counts, not pixels. In the first service column, 10 characters give 18,
// 30 stay 30 and 55 give 40. An all-zero `widest`, as from no rows, yields the minimums.
std::array<float, kInventoryColumns> inventory_column_widths(const InventoryCellChars& widest,
                                                             bool domains) {
    const auto& minimums = domains ? kDomainMinimums : kServiceMinimums;
    std::array<float, kInventoryColumns> widths{};
    for (std::size_t k = 0; k < kInventoryColumns; ++k)
        widths[k] = static_cast<float>(std::clamp(widest[k], minimums[k], kInventoryCaps[k]));
    return widths;
}

} // namespace norva
