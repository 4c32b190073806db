#pragma once

#include "import/import_rows.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace norva {

/// A loaded import file: one trimmed, unique (without regard to ASCII case), non-empty header
/// per column and the data rows beneath, each exactly as wide as the headers, cells untrimmed.
struct ImportTable {
    std::vector<std::string> headers;
    ImportRows rows;

    /// The file's row number of data row `index` (the header is row 1).
    [[nodiscard]] std::size_t file_row(std::size_t index) const { return rows.file_row(index); }

    bool operator==(const ImportTable&) const = default;
};

/// Why an import file was refused. The order is part of the contract.
enum class ImportErrorKind {
    Read,
    Delimited,
    Spreadsheet,
    UnsupportedFormat,
    TooLarge,
    MissingData,
    TooManyColumns,
    TooManyRows,
};

/// What a workbook's refusal can tell the user of its cause. The reading child sends it as
/// this code and a row, never as text, and the program words it.
enum class WorkbookFault : std::uint8_t {
    None,
    /// The file is encrypted: it opens only with its password.
    PasswordProtected,
    /// A character reference names no character XML allows (`&#x110000;`, `&#xD800;`).
    InvalidCharacterReference,
    /// A part of the workbook is no well-formed XML.
    MalformedXml,
};

/// A refused import file: the reason and, for the read and parse failures, the reader's own
/// text (for diagnostics; it never reaches the user message).
struct ImportError {
    ImportErrorKind kind = ImportErrorKind::Read;
    std::string detail = {};
    /// What the user is told after the kind's message where the refusal can point at its
    /// place in the file (a quote never closed: the row where it opened); mostly empty.
    std::string place = {};
    /// A workbook's cause the user is told of when there is no place, and the sheet's row it
    /// lies in (counted from 1; 0 when it lies outside the sheet's rows).
    WorkbookFault fault = WorkbookFault::None;
    std::uint32_t fault_row = 0;
};

template <typename T> using ImportResult = std::expected<T, ImportError>;

/// The fixed user message of the error's kind, followed by its place when it has one.
[[nodiscard]] std::string import_error_message(const ImportError& error);

[[nodiscard]] inline std::unexpected<ImportError> import_failure(ImportErrorKind kind,
                                                                 std::string detail = {}) {
    return std::unexpected(ImportError{kind, std::move(detail), {}});
}

/// A workbook that cannot be read for `fault`, found at `row` of its sheet (0: elsewhere).
[[nodiscard]] inline std::unexpected<ImportError>
workbook_fault(WorkbookFault fault, std::string detail, std::uint32_t row = 0) {
    return std::unexpected(
        ImportError{ImportErrorKind::Spreadsheet, std::move(detail), {}, fault, row});
}

/// Import limits, all inclusive.
inline constexpr std::uint64_t kImportMaxFileBytes = 20ull * 1024 * 1024;
inline constexpr std::size_t kImportMaxColumns = 100;
inline constexpr std::size_t kImportMaxRows = 10000;
/// Most bytes of cell text a workbook reader holds from one sheet.
inline constexpr std::size_t kSheetMaxTextBytes = 64u * 1024 * 1024;

/// Turn header cells into headers: trimmed, a blank one named "Column <i>", a repeated one
/// (without regard to ASCII case) given the first free " (<n>)" suffix from 2 up.
[[nodiscard]] std::vector<std::string> make_import_headers(const std::vector<std::string>& cells);

/// Collects the rows of a table under the import limits; every workbook reader feeds one. The
/// cells' texts lie in one buffer, which the table takes over, so that a table of a million
/// cells costs no allocation per cell.
class ImportTableBuilder {
  public:
    using Span = ImportRows::Span;

    /// Rows whose cells are pieces of `text`.
    explicit ImportTableBuilder(std::string text) : m_text(std::move(text)) {}

    /// Take the header cells. Fails with `MissingData` for none, `TooManyColumns` above 100.
    [[nodiscard]] ImportResult<void> set_header(std::span<const Span> cells);
    /// Offer one data row (cut or padded to the header count). A row blank in every cell is
    /// dropped. Fails with `TooManyRows` when 10,000 rows are already kept, blank or not.
    [[nodiscard]] ImportResult<void> add_row(std::span<const Span> cells);
    /// The table, or `MissingData` when no row was kept.
    [[nodiscard]] ImportResult<ImportTable> finish() &&;

  private:
    [[nodiscard]] std::string_view text(Span s) const {
        return std::string_view(m_text).substr(s.offset, s.length);
    }

    std::string m_text;
    std::vector<std::string> m_headers;
    std::vector<Span> m_cells;
    std::size_t m_rows = 0;
    /// Runs of blank rows dropped: how many rows were kept before each, and its length.
    std::vector<std::pair<std::size_t, std::size_t>> m_dropped;
};

} // namespace norva
