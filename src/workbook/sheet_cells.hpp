#pragma once

#include "import/import_table.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norva {

/// Most cells a workbook reader hands over before the read is given up: a full table (10,000
/// rows under a header, 100 columns) with room for blank rows in between.
inline constexpr std::size_t kSheetMaxCells = 1'100'000;
/// Most empty cells a reader may offer before the read is given up: far more than any sheet
/// within the limits has, far fewer than a damaged file can make a reader repeat.
inline constexpr std::size_t kSheetMaxEmptyCells = 16 * kSheetMaxCells;

/// Most shared strings a workbook may list: no first sheet within the limits shows more.
inline constexpr std::size_t kMaxSharedStrings = kSheetMaxCells;

/// A workbook's shared string table (xlsx, xlsb, xls), held under the limits of the sheet it
/// serves: a few hundred bytes of a hostile file can list tens of millions of strings.
class SharedStrings {
  public:
    /// Keep the next string. False once a limit is passed; the reader should then refuse.
    [[nodiscard]] bool add(std::string_view text);
    /// Keep the next string, given as UTF-16LE code units (`utf16le_text`), decoded straight
    /// into the table: a string of many megabytes is never held twice. False as for `add`.
    [[nodiscard]] bool add_utf16le(std::string_view units);
    /// The string at `index`, or an empty one for an index past the table. The view lasts
    /// until the next `add`.
    [[nodiscard]] std::string_view at(std::uint64_t index) const;
    [[nodiscard]] std::size_t size() const { return m_strings.size(); }

  private:
    // The strings one after another in one buffer: a table of a million strings costs no
    // allocation per string.
    std::string m_text;
    std::vector<ImportRows::Span> m_strings;
    std::size_t m_text_bytes = 0;
};

/// The cells of a workbook's first sheet as a reader finds them (any order), kept under the
/// limits, and turned into an import table from the rectangle they cover.
class SheetCells {
  public:
    /// Keep one cell's display text. An empty text is no cell. False once a limit is passed;
    /// the reader should then stop, and `build` reports the limit.
    [[nodiscard]] bool add(std::uint32_t row, std::uint32_t column, std::string_view text);

    /// The table: the first row of the covered rectangle is the header row, blank rows are
    /// dropped, every row is cut or padded to the header count.
    [[nodiscard]] ImportResult<ImportTable> build() &&;

    /// The limit passed, if any.
    [[nodiscard]] const std::optional<ImportErrorKind>& overflow() const { return m_overflow; }

  private:
    struct Cell {
        std::uint32_t row;
        std::uint32_t column;
        ImportRows::Span text;
    };
    // The texts one after another in one buffer, which becomes the table's: a sheet hands
    // over up to a million cells, and a text of its own each would cost as many allocations.
    std::string m_text;
    std::vector<Cell> m_cells;
    std::size_t m_empty_offered = 0;
    std::uint32_t m_min_column = UINT32_MAX;
    std::uint32_t m_max_column = 0;
    std::optional<ImportErrorKind> m_overflow;
    // For readers that hand cells over row by row: rows seen so far that hold text (the
    // first row, the header, always counts), so a sheet past the row limit stops early.
    bool m_in_order = true;
    std::uint32_t m_last_row = 0;
    bool m_last_row_counted = false;
    std::size_t m_rows_with_text = 0;
};

/// The display text of a floating-point cell: the shortest decimal that reads back to the
/// same value, never in exponent form, without a fraction when whole.
[[nodiscard]] std::string number_cell_text(double value);

/// UTF-16 text as UTF-8; an unpaired surrogate becomes U+FFFD.
[[nodiscard]] std::string utf16_text(std::u16string_view units);
/// The same for code units stored as little-endian byte pairs (a last odd byte is left out),
/// appended to `out`, which never grows past `max_size` bytes: false when the text was cut
/// there (a code unit may take three bytes, so a text of many units is stopped before it is
/// held in full).
[[nodiscard]] bool append_utf16le_text(std::string& out, std::string_view units,
                                       std::size_t max_size);

/// The display text of an error value by its code in the binary formats ("#DIV/0!" for 7).
[[nodiscard]] std::string error_cell_text(std::uint8_t code);

/// The value of an RK number of the binary formats: a whole number or the top half of a
/// double, either perhaps a hundredth of what is stored.
[[nodiscard]] double rk_value(std::uint32_t rk);
/// Its display text, as `number_cell_text` writes the value.
[[nodiscard]] std::string rk_cell_text(std::uint32_t rk);

/// The display text of a number stored as decimal text ("1.5", "1E-3", "123456789012345678"):
/// read to the nearest double, then written as `number_cell_text` does. Text that is no
/// number is kept as stored.
[[nodiscard]] std::string stored_number_text(std::string_view stored);

} // namespace norva
