#include "workbook/number_formats.hpp"
#include "workbook/sheet_cells.hpp"
#include "workbook/workbook_readers.hpp"
#include "workbook/xml_reader.hpp"
#include "workbook/zip_reader.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// OpenDocument spreadsheets (ods): the first table of content.xml, each cell by its value type.
namespace norva {
namespace {

/// Rows and columns past these are beyond any office program's sheet; a repeat count that
/// reaches them only describes the empty rest of the sheet.
constexpr std::uint64_t kMaxRows = 1u << 20;
constexpr std::uint64_t kMaxColumns = 1u << 14;
/// Most spaces one `<text:s text:c="…"/>` stands for.
constexpr std::uint64_t kMaxSpaceRun = 1u << 16;

std::uint64_t repeat_count(std::string_view text, std::uint64_t most) {
    if (text.empty())
        return 1;
    std::uint64_t n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return 1;
        n = std::min(n * 10 + static_cast<std::uint64_t>(c - '0'), most);
    }
    return std::max<std::uint64_t>(n, 1);
}

class ContentHandler final : public XmlHandler {
  public:
    explicit ContentHandler(SheetCells& cells) : m_cells(cells) {}

    void start_element(std::string_view ns, std::string_view name,
                       const XmlAttributes& attributes) override {
        if (!m_in_table) {
            if (ns == xmlns::kTable && name == "table")
                m_in_table = true;
            return;
        }
        if (m_in_cell) {
            ++m_cell_depth;
            if (m_ignored_depth > 0 || (ns == xmlns::kOffice && name == "annotation")) {
                ++m_ignored_depth;
                return;
            }
            if (ns != xmlns::kText)
                return;
            if ((name == "p" || name == "h") && !m_in_paragraph) {
                if (m_paragraphs++ > 0)
                    append("\n");
                m_in_paragraph = true;
                m_paragraph_depth = m_cell_depth;
                m_raw_space = false;
            } else if (m_in_paragraph && name == "s") {
                const auto n = repeat_count(attributes.get(xmlns::kText, "c"), kMaxSpaceRun);
                append(std::string(static_cast<std::size_t>(n), ' '));
                m_raw_space = false;
            } else if (m_in_paragraph && name == "tab") {
                append("\t");
                m_raw_space = false;
            } else if (m_in_paragraph && name == "line-break") {
                append("\n");
                m_raw_space = false;
            }
            return;
        }
        if (ns != xmlns::kTable)
            return;
        if (name == "table-row") {
            m_row_repeat =
                repeat_count(attributes.get(xmlns::kTable, "number-rows-repeated"), kMaxRows);
            m_column = 0;
            m_row_cells.clear();
        } else if (name == "table-cell" || name == "covered-table-cell") {
            start_cell(name == "covered-table-cell", attributes);
        }
    }

    void end_element(std::string_view ns, std::string_view name) override {
        if (!m_in_table)
            return;
        if (m_in_cell) {
            if (m_cell_depth == 0) {
                end_cell();
                return;
            }
            if (m_ignored_depth > 0)
                --m_ignored_depth;
            if (m_in_paragraph && m_cell_depth == m_paragraph_depth)
                m_in_paragraph = false;
            --m_cell_depth;
            return;
        }
        if (ns != xmlns::kTable)
            return;
        if (name == "table-row")
            end_row();
        else if (name == "table")
            throw XmlStop{}; // only the first table is read
    }

    void characters(std::string_view text) override {
        if (!m_in_cell || !m_in_paragraph || m_ignored_depth > 0)
            return;
        // A paragraph's own white space collapses to one space, also across the spans inside
        // it; runs of spaces, tabs and line breaks are written as elements of their own.
        std::string collapsed;
        for (const char c : text) {
            const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
            if (space && m_raw_space)
                continue;
            collapsed.push_back(space ? ' ' : c);
            m_raw_space = space;
        }
        append(collapsed);
    }

    /// The limit passed, if the read stopped at one.
    std::optional<ImportErrorKind> limit;

    std::uint32_t row_reached() const override {
        return m_in_table ? static_cast<std::uint32_t>(std::min<std::uint64_t>(m_row + 1, kMaxRows))
                          : 0;
    }

  private:
    void start_cell(bool covered, const XmlAttributes& attributes) {
        m_in_cell = true;
        m_cell_depth = 0;
        m_ignored_depth = 0;
        m_paragraphs = 0;
        m_in_paragraph = false;
        m_raw_space = false;
        m_text.clear();
        m_column_repeat =
            repeat_count(attributes.get(xmlns::kTable, "number-columns-repeated"), kMaxColumns);
        // A covered cell lies under a merged one: it takes its place, and shows nothing.
        m_covered = covered;
        m_from_paragraphs = false;
        if (covered)
            return;
        const std::string_view type = attributes.get(xmlns::kOffice, "value-type");
        if (attributes.get(xmlns::kCalcExt, "value-type") == "error") {
            m_from_paragraphs = true; // the error's text, "#DIV/0!"
        } else if (type == "float" || type == "percentage" || type == "currency") {
            m_value = stored_number_text(attributes.get(xmlns::kOffice, "value"));
        } else if (type == "date") {
            // Stored as ISO text already; shown as the other formats show a date.
            const std::string_view value = attributes.get(xmlns::kOffice, "date-value");
            m_value = iso_date_text(value, DateForm::None).value_or(std::string(value));
        } else if (type == "time") {
            const std::string_view value = attributes.get(xmlns::kOffice, "time-value");
            m_value = iso_duration_text(value).value_or(std::string(value));
        } else if (type == "boolean") {
            const std::string_view value = attributes.get(xmlns::kOffice, "boolean-value");
            m_value = value == "true" || value == "1" ? "true" : "false";
        } else if (type == "string" && attributes.has(xmlns::kOffice, "string-value")) {
            m_value = attributes.get(xmlns::kOffice, "string-value");
        } else {
            m_from_paragraphs = true;
        }
    }

    void end_cell() {
        m_in_cell = false;
        std::string text;
        if (!m_covered)
            text = m_from_paragraphs ? std::move(m_text) : std::move(m_value);
        const std::uint64_t first = m_column;
        m_column = std::min(m_column + m_column_repeat, kMaxColumns);
        if (text.empty())
            return;
        for (std::uint64_t c = first; c < m_column; ++c)
            m_row_cells.emplace_back(static_cast<std::uint32_t>(c), text);
    }

    void end_row() {
        const std::uint64_t first = m_row;
        m_row = std::min(m_row + m_row_repeat, kMaxRows);
        for (std::uint64_t r = first; !m_row_cells.empty() && r < m_row; ++r)
            for (const auto& [column, text] : m_row_cells)
                if (!m_cells.add(static_cast<std::uint32_t>(r), column, text))
                    throw XmlStop{};
    }

    void append(std::string_view text) {
        // More text than a file within the size limit holds plainly: the file is not at
        // fault for its size.
        if (m_text.size() + text.size() > kSheetMaxTextBytes) {
            limit = ImportErrorKind::Spreadsheet;
            throw XmlStop{};
        }
        m_text += text;
    }

    SheetCells& m_cells;
    bool m_in_table = false;
    std::uint64_t m_row = 0;
    std::uint64_t m_row_repeat = 1;
    std::uint64_t m_column = 0;
    std::vector<std::pair<std::uint32_t, std::string>> m_row_cells;

    bool m_in_cell = false;
    bool m_covered = false;
    bool m_from_paragraphs = false;
    std::uint64_t m_column_repeat = 1;
    int m_cell_depth = 0;      // elements open inside the cell
    int m_ignored_depth = 0;   // elements open inside an annotation
    int m_paragraph_depth = 0; // the open paragraph's depth
    int m_paragraphs = 0;
    bool m_in_paragraph = false;
    bool m_raw_space = false; // the last text character was white space
    std::string m_text;
    std::string m_value;
};

} // namespace

ImportResult<ImportTable> read_ods_workbook(std::string_view bytes) {
    if (auto sized = check_zip_inflated_size(bytes); !sized)
        return std::unexpected(sized.error());
    auto archive = ZipReader::open(bytes);
    if (!archive)
        return std::unexpected(archive.error());
    // A content part longer than any sheet within the limits is read this far: its first
    // table ends there or passes a limit there, or it is refused for its length.
    bool cut = false;
    auto content = archive->read_start("content.xml", kMaxSheetPartBytes, cut);
    if (!content)
        return std::unexpected(content.error());
    SheetCells cells;
    ContentHandler handler(cells);
    if (auto parsed = parse_xml_in_place(*content, handler); !parsed) {
        if (cut && parsed.error().fault != WorkbookFault::InvalidCharacterReference)
            return import_failure(ImportErrorKind::Spreadsheet,
                                  "the sheet is longer than a sheet within the limits");
        return std::unexpected(parsed.error());
    }
    if (handler.limit)
        return import_failure(*handler.limit);
    release_part(*content); // before the table is built
    return std::move(cells).build();
}

} // namespace norva
