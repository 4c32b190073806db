#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

/// The rows of the data tables (Work list, Inventory lists, business list) before they become a
/// window model: packing, sorting by a clicked column, and the Inventory column widths.
namespace norva {

/// One table row: the cell texts in column order and the id of the record behind it.
struct GridRowData {
    std::vector<std::string> cells;
    std::int64_t id = 0;

    bool operator==(const GridRowData&) const = default;
};

/// Pack cell texts, unchanged and in order, with the record id.
[[nodiscard]] GridRowData grid_row_from_cells(std::vector<std::string> cells, std::int64_t id);

/// The cell at `column`, or "" when the row has no cell there.
[[nodiscard]] std::string_view grid_cell(const GridRowData& row, std::size_t column);

/// The order of two rows under a table sort key (column = key >> 1, descending when odd): the
/// cells in that column by `compare_cell_keys` (empty, then numbers, then texts), reversed when
/// descending; equal cells put the smaller id first in both directions. A negative key orders
/// nothing (every pair is equivalent).
[[nodiscard]] std::weak_ordering compare_grid_rows(const GridRowData& a, const GridRowData& b,
                                                   std::int32_t sort_key);

/// The rows in the order of `compare_grid_rows`, sorted stably (rows that compare equivalent
/// keep their order); a negative key returns them as given. Each cell of the sorted column is
/// prepared once, not once per comparison.
[[nodiscard]] std::vector<GridRowData> sort_rows(std::vector<GridRowData> rows,
                                                 std::int32_t sort_key);

/// The order `sort_rows` puts `rows` in, as their positions in `rows`, without moving a row:
/// for rows kept elsewhere, which a listing names by place.
[[nodiscard]] std::vector<std::size_t> sorted_row_order(std::span<const GridRowData* const> rows,
                                                        std::int32_t sort_key);
/// `sorted_row_order` over every row of `rows`.
[[nodiscard]] std::vector<std::size_t> sorted_row_order(std::span<const GridRowData> rows,
                                                        std::int32_t sort_key);

/// The largest character count (Unicode scalar values) of the cells at `column`, over the rows
/// that have one there; 0 when none has.
[[nodiscard]] std::size_t widest_cell_chars(std::span<const GridRowData> rows, std::size_t column);

/// Number of columns of the Inventory Services and Domains tables.
inline constexpr std::size_t kInventoryColumns = 7;

/// Widths of the seven Inventory columns in characters: each column's widest cell, raised to
/// the column's minimum (which differs between the Services and the Domains list) and lowered
/// to its cap (40 for the first two columns, 24 for the rest).
[[nodiscard]] std::array<float, kInventoryColumns>
inventory_column_widths(std::span<const GridRowData> rows, bool domains);

/// The character count of each of the seven Inventory cells of `row` (0 where it has none).
using InventoryCellChars = std::array<std::size_t, kInventoryColumns>;
[[nodiscard]] InventoryCellChars inventory_cell_chars(const GridRowData& row);

/// The same widths from each column's widest cell counted already: `widest[k]` is
/// `widest_cell_chars(rows, k)`, so a listing whose rows were counted once needs no text.
[[nodiscard]] std::array<float, kInventoryColumns>
inventory_column_widths(const InventoryCellChars& widest, bool domains);

} // namespace norva
