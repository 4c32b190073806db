/*
 * Builds an import table from the cells a reader hands over, and words the refusals an import can
 * end in. The header comes first, because its width decides how each later row is cut or padded;
 * rows follow in file order, and `finish` moves everything into an `ImportTable`. Cells stay spans
 * into the builder's text until then, so adding a row copies no text.
 */
#include "import/import_table.hpp"

#include "base/text.hpp"

#include <algorithm>

namespace norva {

namespace {

std::string kind_message(const ImportError& error) {
    switch (error.kind) {
    case ImportErrorKind::Read:
        return "Cannot read the selected file";
    case ImportErrorKind::Delimited:
        return "Cannot parse the delimited file";
    case ImportErrorKind::Spreadsheet:
        return "Cannot parse the spreadsheet";
    case ImportErrorKind::UnsupportedFormat:
        return "Use an Excel, OpenDocument, CSV, or TSV file";
    case ImportErrorKind::TooLarge:
        return "The import file must be 20 MiB or smaller";
    case ImportErrorKind::MissingData:
        return "The import file needs a header row and at least one data row";
    case ImportErrorKind::TooManyColumns:
        return "The import can contain at most 100 columns";
    case ImportErrorKind::TooManyRows:
        return "The import can contain at most 10,000 rows";
    }
    return "Cannot read the selected file";
}

std::string fault_text(WorkbookFault fault, std::uint32_t row) {
    // Row 0 means no row is known, and the message then speaks of the workbook instead of a row in
    // the sheet.
    const std::string at_row = row == 0 ? std::string() : " at row " + std::to_string(row);
    switch (fault) {
    case WorkbookFault::None:
        break;
    case WorkbookFault::PasswordProtected:
        return "the workbook is password-protected; save it without a password and load it again";
    case WorkbookFault::InvalidCharacterReference:
        return row == 0 ? "the workbook has an invalid character reference"
                        : "the sheet has an invalid character reference" + at_row;
    case WorkbookFault::MalformedXml:
        return row == 0 ? "the workbook's XML is damaged" : "the sheet's XML is damaged" + at_row;
    }
    return {};
}

} // namespace

std::string import_error_message(const ImportError& error) {
    // A place takes precedence over a fault, so a message carries one addition at most.
    if (!error.place.empty())
        return kind_message(error) + ": " + error.place;
    if (error.fault != WorkbookFault::None)
        return kind_message(error) + ": " + fault_text(error.fault, error.fault_row);
    return kind_message(error);
}

// Makes each header trimmed, non-empty and unique without regard to ASCII case: "Name", "name", ""
// become "Name", "name (2)", "Column 3". Headers already in that form come out unchanged, which
// `decode_table` relies on to check a reply.
std::vector<std::string> make_import_headers(const std::vector<std::string>& cells) {
    std::vector<std::string> headers;
    headers.reserve(cells.size());
    auto taken = [&headers](std::string_view candidate) {
        return std::ranges::any_of(
            headers, [&](const std::string& h) { return text::ascii_iequals(h, candidate); });
    };
    for (std::size_t i = 0; i < cells.size(); ++i) {
        std::string base = text::trim(cells[i]);
        if (base.empty())
            base = "Column " + std::to_string(i + 1);
        std::string header = base;
        // The numbered name is tested too, since the file may already use it: "A", "A (2)", "A"
        // ends with "A (3)".
        for (std::size_t counter = 2; taken(header); ++counter)
            header = base + " (" + std::to_string(counter) + ")";
        headers.push_back(std::move(header));
    }
    return headers;
}

ImportResult<void> ImportTableBuilder::set_header(std::span<const Span> cells) {
    if (cells.empty())
        return import_failure(ImportErrorKind::MissingData);
    if (cells.size() > kImportMaxColumns)
        return import_failure(ImportErrorKind::TooManyColumns);
    std::vector<std::string> header_cells;
    header_cells.reserve(cells.size());
    for (Span cell : cells)
        header_cells.emplace_back(text(cell));
    m_headers = make_import_headers(header_cells);
    return {};
}

ImportResult<void> ImportTableBuilder::add_row(std::span<const Span> cells) {
    if (m_rows >= kImportMaxRows)
        return import_failure(ImportErrorKind::TooManyRows);
    const std::size_t width = m_headers.size();
    // The cut comes before the blank test, so a row whose only text lies past the last header
    // counts as blank.
    cells = cells.first(std::min(cells.size(), width));
    // Spreadsheet exports often end with lines of empty cells (",,,"); such a row carries
    // nothing to import and would only fail the import's own checks.
    if (std::ranges::all_of(cells, [this](Span c) { return text::is_blank(text(c)); })) {
        // `first` is the number of rows kept so far and `second` the blanks dropped there, so
        // neighbouring blank rows share one entry.
        if (!m_dropped.empty() && m_dropped.back().first == m_rows)
            ++m_dropped.back().second;
        else
            m_dropped.emplace_back(m_rows, 1);
        return {};
    }
    m_cells.insert(m_cells.end(), cells.begin(), cells.end());
    // Pads with empty spans so that each kept row takes exactly `width` entries, as `ImportRows`
    // needs to find a cell: one cell under three headers gets two.
    m_cells.resize(m_cells.size() + (width - cells.size()), Span{0, 0});
    ++m_rows;
    return {};
}

ImportResult<ImportTable> ImportTableBuilder::finish() && {
    if (m_headers.empty() || m_rows == 0)
        return import_failure(ImportErrorKind::MissingData);
    // Spans hold offsets, not pointers, so they stay right when the text moves. The builder is
    // spent afterwards, hence the call on an rvalue.
    ImportRows rows(m_headers.size(), std::move(m_text), std::move(m_cells));
    // The runs were collected in file order, the order `note_dropped_rows` requires.
    for (const auto& [kept_before, count] : m_dropped)
        rows.note_dropped_rows(kept_before, count);
    return ImportTable{std::move(m_headers), std::move(rows)};
}

} // namespace norva
