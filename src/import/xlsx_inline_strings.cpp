/*
 * Adds the inline strings of an XLSX workbook's first sheet to a set of cells, scanning the XML as
 * text. The way to the sheet runs from the first sheet tag in xl/workbook.xml through its r:id and
 * the relationships part to the sheet's own part. Its rows and cells are then walked in order;
 * cells of other kinds are not added but still move the position counters. The result is an error
 * for a part that cannot be read or followed, false when SheetCells::add refuses a cell, and true
 * otherwise.
 */
#include "import/xlsx_inline_strings.hpp"

#include "base/text.hpp"
#include "import/workbook_readers.hpp"
#include "import/workbook_relationships.hpp"
#include "import/xml_attribute.hpp"
#include "import/zip_reader.hpp"

#include <cstdint>
#include <optional>

namespace norva {
namespace {

/// A cell reference ("B7", "$AA$10"), as zero-based row and column.
struct CellAt {
    std::uint32_t row = 0;
    std::uint32_t column = 0;
};

// Letters are digits in base 26 with A as 1, so "AA" is 1 * 26 + 1 = 27 and is returned as column
// 26; "B7" becomes row 6, column 1. A "$" is accepted only before the letters and before the
// digits. Lower-case letters, a missing part and trailing text give nothing.
std::optional<CellAt> parse_cell_reference(std::string_view text) {
    std::size_t i = 0;
    std::uint64_t column = 0;
    std::uint64_t row = 0;
    if (i < text.size() && text[i] == '$')
        ++i;
    // The bound in the loop condition stops the count soon after it passes the last column, so a
    // long run of letters cannot overflow; the row loop does the same. The check after both loops
    // refuses what went over.
    for (; i < text.size() && text[i] >= 'A' && text[i] <= 'Z' && column <= 16384; ++i)
        column = column * 26 + static_cast<std::uint64_t>(text[i] - 'A' + 1);
    if (i < text.size() && text[i] == '$')
        ++i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && row <= 1048576; ++i)
        row = row * 10 + static_cast<std::uint64_t>(text[i] - '0');
    if (i != text.size() || column == 0 || column > 16384 || row == 0 || row > 1048576)
        return std::nullopt;
    return CellAt{static_cast<std::uint32_t>(row - 1), static_cast<std::uint32_t>(column - 1)};
}

/// The text of an inline string (`<is>...</is>`): its `<t>` runs in order, whether bare or
/// inside rich-text runs, without the phonetic guides (`<rPh>`).
std::string inline_string_text(std::string_view is) {
    std::string text;
    std::size_t at = 0;
    while ((at = is.find("<t", at)) != std::string_view::npos) {
        const std::size_t name_end = at + 2;
        // "<t" also starts longer tag names, so the next character has to end the name.
        if (name_end >= is.size() ||
            (is[name_end] != '>' && is[name_end] != ' ' && is[name_end] != '/')) {
            at = name_end;
            continue;
        }
        // A run inside a phonetic guide is a reading aid, not the cell's text.
        const auto guide = is.rfind("<rPh", at);
        if (guide != std::string_view::npos) {
            const auto guide_end = is.find("</rPh>", guide);
            // A guide that closed before `at` does not cover this run. From inside an open one the
            // scan jumps to its end, and a guide that is never closed takes the rest of the string
            // with it.
            if (guide_end == std::string_view::npos || guide_end > at) {
                at = guide_end == std::string_view::npos ? is.size() : guide_end;
                continue;
            }
        }
        const auto open_end = is.find('>', at);
        if (open_end == std::string_view::npos)
            break;
        // An empty run has no closing tag of its own; searching for one would swallow the text of
        // the next run.
        if (is[open_end - 1] == '/') { // <t/>
            at = open_end + 1;
            continue;
        }
        const auto close = is.find("</t>", open_end);
        if (close == std::string_view::npos)
            break;
        append_xml_text(text, is.substr(open_end + 1, close - open_end - 1), true);
        at = close + 4;
    }
    return text;
}

ImportResult<bool> damaged(std::string detail) {
    return import_failure(ImportErrorKind::Spreadsheet, std::move(detail));
}

} // namespace

ImportResult<bool> add_xlsx_inline_strings(std::string_view workbook_bytes, SheetCells& cells) {
    auto archive = ZipReader::open(workbook_bytes);
    if (!archive)
        return std::unexpected(archive.error());
    // One budget variable is handed to each part read, rather than a fresh limit per part.
    std::uint64_t budget = kMaxInflatedBytes;
    auto read_part = [&](const std::string& name) { return archive->read_counted(name, budget); };

    auto workbook = read_part("xl/workbook.xml");
    if (!workbook)
        return std::unexpected(workbook.error());
    // The space keeps the enclosing `<sheets>` tag from matching. Without any sheet tag there is
    // nothing to add, which counts as success.
    const auto sheet_tag = workbook->find("<sheet ");
    if (sheet_tag == std::string::npos)
        return true;
    const auto sheet_tag_end = workbook->find('>', sheet_tag);
    if (sheet_tag_end == std::string::npos)
        return damaged("damaged workbook part");
    const std::string id = xml_attribute(
        std::string_view(*workbook).substr(sheet_tag, sheet_tag_end - sheet_tag), "r:id");
    auto rels = read_part("xl/_rels/workbook.xml.rels");
    if (!rels)
        return std::unexpected(rels.error());
    const auto sheet_name = workbook_relationship_part(*rels, id);
    if (!sheet_name)
        return damaged("the first sheet has no part");
    auto sheet = read_part(*sheet_name);
    if (!sheet)
        return std::unexpected(sheet.error());
    const std::string_view xml = *sheet;
    // Without this attribute value, in either quoting style, no cell can match below, so the walk
    // is spared.
    if (xml.find("\"inlineStr\"") == std::string_view::npos &&
        xml.find("'inlineStr'") == std::string_view::npos)
        return true;

    // Cells and rows may leave out their reference; they then follow the one before.
    std::uint32_t row = 0;
    // The column a cell without a reference gets: after C5 in the same row it is D5. Each row
    // starts again at column A.
    std::uint32_t next_column = 0;
    bool seen_row = false;
    std::size_t at = 0;
    while ((at = xml.find('<', at)) != std::string_view::npos) {
        const auto tag_end = xml.find('>', at);
        if (tag_end == std::string_view::npos)
            break;
        const std::string_view tag = xml.substr(at, tag_end - at);
        // The character after the name tells `<row` from longer names such as `<rowBreaks`.
        if (tag.starts_with("<row") && (tag.size() == 4 || tag[4] == ' ' || tag[4] == '/')) {
            long long number = 0;
            // A row number that is missing, unreadable or beyond the last row counts as absent.
            // After a row with r="5" (index 4), a row without a number gets index 5; `seen_row`
            // lets a first row without one start at 0 instead of 1.
            if (!text::parse_int64(xml_attribute(tag, "r"), number) || number > 1048576)
                number = 0;
            row = number > 0 ? static_cast<std::uint32_t>(number - 1) : (seen_row ? row + 1 : 0);
            seen_row = true;
            next_column = 0;
            at = tag_end + 1;
            continue;
        }
        // Likewise keeps `<col` and `<cols` from passing as cells.
        if (!(tag.starts_with("<c") && (tag.size() == 2 || tag[2] == ' ' || tag[2] == '/'))) {
            at = tag_end + 1;
            continue;
        }
        CellAt cell{row, next_column};
        // A cell's own reference takes precedence over the counters, for the row as well as the
        // column. One that cannot be parsed fails the import of these strings rather than placing
        // text in a guessed cell.
        if (const std::string r = xml_attribute(tag, "r"); !r.empty()) {
            const auto parsed = parse_cell_reference(r);
            if (!parsed)
                return damaged("a cell reference is not valid");
            cell = *parsed;
        }
        // Moved on for each cell, inline or not, or a later cell without a reference would land
        // too far left.
        next_column = cell.column + 1;
        const bool empty_element = tag.ends_with('/');
        // A self-closing cell ends at its own tag; looking for "</c>" would run into the next
        // cell.
        const auto cell_end = empty_element ? tag_end : xml.find("</c>", tag_end);
        if (cell_end == std::string_view::npos)
            return damaged("a cell is not closed");
        if (!empty_element && xml_attribute(tag, "t") == "inlineStr") {
            const std::string_view content = xml.substr(tag_end + 1, cell_end - tag_end - 1);
            const auto is = content.find("<is");
            if (is != std::string_view::npos) {
                // If the string is not closed, its text runs to the end of the cell.
                const auto is_end = content.find("</is>", is);
                if (!cells.add(cell.row, cell.column,
                               inline_string_text(content.substr(
                                   is, is_end == std::string_view::npos ? std::string_view::npos
                                                                        : is_end - is))))
                    return false;
            }
        }
        // Steps past the "<" of "</c>", or past the ">" of an empty cell, so the search goes on
        // with the next tag.
        at = cell_end + 1;
    }
    return true;
}

} // namespace norva
