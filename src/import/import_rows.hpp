#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace norva {

/// The data rows of an import table: every row as wide as the table, every cell a text. The
/// texts are kept one after another in one buffer, so a table of 10,000 × 100 cells costs two
/// allocations rather than a million.
class ImportRows {
  public:
    /// Where one cell's text lies in the rows' buffer.
    struct Span {
        std::uint32_t offset;
        std::uint32_t length;
    };

    ImportRows() = default;
    /// Rows `width` cells wide whose cells, row after row, are the given pieces of `text`
    /// (which must lie inside it).
    ImportRows(std::size_t width, std::string text, std::vector<Span> cells)
        : m_width(width), m_text(std::move(text)), m_cells(std::move(cells)) {}
    /// Rows `width` cells wide.
    explicit ImportRows(std::size_t width) : m_width(width) {}
    /// The given rows, each padded or cut to the widest of them.
    ImportRows(const std::vector<std::vector<std::string>>& rows);

    [[nodiscard]] std::size_t size() const { return m_width == 0 ? 0 : m_cells.size() / m_width; }
    [[nodiscard]] bool empty() const { return size() == 0; }
    [[nodiscard]] std::size_t width() const { return m_width; }

    /// The cell at (row, column); a column beyond the row's width reads as empty. The view
    /// stays valid until the rows change.
    [[nodiscard]] std::string_view cell(std::size_t row, std::size_t column) const;
    /// One row's cells as texts.
    [[nodiscard]] std::vector<std::string> row(std::size_t row) const;

    /// Append a row, cut or padded with empty texts to the width.
    void append(std::span<const std::string> cells);

    /// Counts `count` blank rows the reader dropped after the first `kept_before` rows it kept;
    /// calls come in file order.
    void note_dropped_rows(std::size_t kept_before, std::size_t count = 1);
    /// The file's row number of data row `row` (the header is row 1), counting the blank rows
    /// dropped above it.
    [[nodiscard]] std::size_t file_row(std::size_t row) const;

    /// Same width and cell texts (where dropped rows were is not compared).
    friend bool operator==(const ImportRows& a, const ImportRows& b);

  private:
    /// A run of dropped blank rows: `kept_before` rows were kept above it, and `dropped_so_far`
    /// rows were dropped up to its end.
    struct DroppedRun {
        std::size_t kept_before;
        std::size_t dropped_so_far;
    };

    // Offsets fit 32 bits: a table holds at most 20 MiB of text.
    void add_text(Span& span, std::string_view text);
    std::size_t m_width = 0;
    std::string m_text;
    std::vector<Span> m_cells;
    std::vector<DroppedRun> m_dropped; // runs, so a file of blank lines costs one entry
};

} // namespace norva
