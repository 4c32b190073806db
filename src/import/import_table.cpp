#include "import/import_table.hpp"

#include "base/text.hpp"

#include <algorithm>

namespace norva {

std::string import_error_message(const ImportError& error) {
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
        for (std::size_t counter = 2; taken(header); ++counter)
            header = base + " (" + std::to_string(counter) + ")";
        headers.push_back(std::move(header));
    }
    return headers;
}

ImportResult<void> ImportTableBuilder::set_header(const std::vector<std::string>& cells) {
    if (cells.empty())
        return import_failure(ImportErrorKind::MissingData);
    if (cells.size() > kImportMaxColumns)
        return import_failure(ImportErrorKind::TooManyColumns);
    m_table.headers = make_import_headers(cells);
    m_table.rows = ImportRows(m_table.headers.size());
    return {};
}

ImportResult<void> ImportTableBuilder::add_row(std::span<const std::string> cells) {
    if (m_table.rows.size() >= kImportMaxRows)
        return import_failure(ImportErrorKind::TooManyRows);
    cells = cells.first(std::min(cells.size(), m_table.headers.size()));
    // Spreadsheet exports often end with lines of empty cells (",,,"); such a row carries
    // nothing to import and would only fail the import's own checks.
    if (std::ranges::all_of(cells, [](const std::string& c) { return text::is_blank(c); })) {
        m_table.rows.note_dropped_rows(m_table.rows.size());
        return {};
    }
    m_table.rows.append(cells);
    return {};
}

ImportResult<ImportTable> ImportTableBuilder::finish() && {
    if (m_table.headers.empty() || m_table.rows.empty())
        return import_failure(ImportErrorKind::MissingData);
    return std::move(m_table);
}

} // namespace norva
