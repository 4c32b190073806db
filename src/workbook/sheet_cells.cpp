#include "workbook/sheet_cells.hpp"

#include "base/text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace norva {
namespace {

/// Room for the most text and entries the limits let a table hold. A buffer that grows by
/// doubling is held twice over while it is copied: at tens of megabytes, that copy would be
/// the reading child's peak. Room not written to is only address space.
template <typename Entry> void reserve_most(std::string& text, std::vector<Entry>& entries) {
    text.reserve(kSheetMaxTextBytes);
    entries.reserve(kSheetMaxCells);
}

} // namespace

bool SheetCells::add(std::uint32_t row, std::uint32_t column, std::string_view text) {
    if (m_overflow)
        return false;
    if (text.empty()) {
        // Empty cells cost nothing to keep, but a reader can be made to offer billions of
        // them (a cell repeated across every column of every row).
        if (++m_empty_offered > kSheetMaxEmptyCells) {
            m_overflow = ImportErrorKind::Spreadsheet;
            return false;
        }
        return true;
    }
    if (m_cells.empty())
        reserve_most(m_text, m_cells);
    m_min_column = std::min(m_min_column, column);
    m_max_column = std::max(m_max_column, column);
    // The used area only grows: once it is too wide, nothing read later can make it fit.
    if (m_max_column - m_min_column >= kImportMaxColumns) {
        m_overflow = ImportErrorKind::TooManyColumns;
        return false;
    }
    if (!m_cells.empty() && row < m_last_row)
        m_in_order = false;
    if (m_cells.empty() || row != m_last_row) {
        if (m_in_order && m_rows_with_text > kImportMaxRows) {
            // The header and 10,000 rows are kept; any further row is one too many.
            m_overflow = ImportErrorKind::TooManyRows;
            return false;
        }
        m_last_row = row;
        m_last_row_counted = false;
    }
    if (!m_last_row_counted && (m_cells.empty() || !text::is_blank(text))) {
        ++m_rows_with_text;
        m_last_row_counted = true;
    }
    if (m_text.size() + text.size() > kSheetMaxTextBytes) {
        // More text than a file within the size limit holds plainly: an inflated or repeated
        // one, and so not the file's size at fault.
        m_overflow = ImportErrorKind::Spreadsheet;
        return false;
    }
    if (m_cells.size() >= kSheetMaxCells) {
        m_overflow = m_max_column - m_min_column >= kImportMaxColumns
                         ? ImportErrorKind::TooManyColumns
                         : ImportErrorKind::TooManyRows;
        return false;
    }
    m_cells.push_back(
        {row,
         column,
         {static_cast<std::uint32_t>(m_text.size()), static_cast<std::uint32_t>(text.size())}});
    m_text.append(text);
    return true;
}

bool SharedStrings::add(std::string_view text) {
    if (m_strings.empty())
        reserve_most(m_text, m_strings);
    m_text_bytes += text.size();
    if (m_strings.size() >= kMaxSharedStrings || m_text_bytes > kSheetMaxTextBytes)
        return false;
    m_strings.push_back(
        {static_cast<std::uint32_t>(m_text.size()), static_cast<std::uint32_t>(text.size())});
    m_text.append(text);
    return true;
}

bool SharedStrings::add_utf16le(std::string_view units) {
    if (m_strings.empty())
        reserve_most(m_text, m_strings);
    // Every code unit is at least one byte of UTF-8: a string that cannot fit is refused
    // before it is decoded.
    if (m_strings.size() >= kMaxSharedStrings ||
        m_text_bytes + units.size() / 2 > kSheetMaxTextBytes)
        return false;
    const std::size_t offset = m_text.size();
    const bool whole =
        append_utf16le_text(m_text, units, offset + (kSheetMaxTextBytes - m_text_bytes));
    const std::size_t length = m_text.size() - offset;
    m_text_bytes += length;
    if (!whole || m_text_bytes > kSheetMaxTextBytes) {
        m_text.resize(offset);
        return false;
    }
    m_strings.push_back({static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length)});
    return true;
}

std::string_view SharedStrings::at(std::uint64_t index) const {
    if (index >= m_strings.size())
        return {};
    const ImportRows::Span s = m_strings[static_cast<std::size_t>(index)];
    return std::string_view(m_text).substr(s.offset, s.length);
}

ImportResult<ImportTable> SheetCells::build() && {
    if (m_overflow)
        return import_failure(*m_overflow);
    if (m_cells.empty())
        return import_failure(ImportErrorKind::MissingData);
    std::size_t width = static_cast<std::size_t>(m_max_column - m_min_column) + 1;
    if (width > kImportMaxColumns)
        return import_failure(ImportErrorKind::TooManyColumns);
    // Most readers hand the cells over in reading order already; only a sheet read in two
    // passes (xlsx inline strings after the rest) needs sorting.
    auto reading_order = [](const Cell& a, const Cell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    };
    if (!std::ranges::is_sorted(m_cells, reading_order))
        std::ranges::stable_sort(m_cells, reading_order);

    ImportTableBuilder builder(std::move(m_text));
    std::vector<ImportRows::Span> cells(width);
    std::size_t i = 0;
    bool header = true;
    while (i < m_cells.size()) {
        std::uint32_t row = m_cells[i].row;
        std::ranges::fill(cells, ImportRows::Span{0, 0});
        for (; i < m_cells.size() && m_cells[i].row == row; ++i)
            cells[m_cells[i].column - m_min_column] = m_cells[i].text;
        auto added = header ? builder.set_header(cells) : builder.add_row(cells);
        if (!added)
            return std::unexpected(added.error());
        header = false;
    }
    return std::move(builder).finish();
}

std::string number_cell_text(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // Shortest round-trip digits in fixed notation; the largest doubles need about 310.
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc{})
        return "0";
    return std::string(buffer, end);
}

std::string error_cell_text(std::uint8_t code) {
    switch (code) {
    case 0x00:
        return "#NULL!";
    case 0x07:
        return "#DIV/0!";
    case 0x0F:
        return "#VALUE!";
    case 0x17:
        return "#REF!";
    case 0x1D:
        return "#NAME?";
    case 0x24:
        return "#NUM!";
    case 0x2A:
        return "#N/A";
    default:
        return "#DATA!";
    }
}

double rk_value(std::uint32_t rk) {
    const bool times_100 = rk & 1;
    if (rk & 2) {
        const auto whole = static_cast<std::int32_t>(rk) >> 2;
        return times_100 ? whole / 100.0 : whole;
    }
    std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFC) << 32;
    double value;
    std::memcpy(&value, &bits, 8);
    return times_100 ? value / 100.0 : value;
}

std::string rk_cell_text(std::uint32_t rk) {
    return number_cell_text(rk_value(rk));
}

namespace {

/// Append `count` code units, the i-th given by `unit(i)`, as UTF-8, while `out` stays within
/// `max_size` bytes; false when the rest would not fit.
template <typename Unit>
bool append_utf16(std::string& out, std::size_t count, Unit unit, std::size_t max_size) {
    if (out.size() > max_size)
        return false;
    out.reserve(out.size() + std::min(count, max_size - out.size()));
    for (std::size_t i = 0; i < count; ++i) {
        char32_t c = unit(i);
        const char32_t next = i + 1 < count ? unit(i + 1) : 0;
        if (c >= 0xD800 && c <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        const std::size_t length = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (length > max_size - out.size())
            return false; // stopped before the buffer would grow past its room
        text::append_utf8(out, c);
    }
    return true;
}

} // namespace

std::string utf16_text(std::u16string_view units) {
    std::string out;
    (void)append_utf16(
        out, units.size(), [&](std::size_t i) { return char32_t{units[i]}; }, SIZE_MAX);
    return out;
}

bool append_utf16le_text(std::string& out, std::string_view units, std::size_t max_size) {
    return append_utf16(
        out, units.size() / 2,
        [&](std::size_t i) {
            return static_cast<char32_t>(static_cast<unsigned char>(units[2 * i]) |
                                         (static_cast<unsigned char>(units[2 * i + 1]) << 8));
        },
        max_size);
}

std::string stored_number_text(std::string_view stored) {
    std::string_view digits = stored;
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t'))
        digits.remove_prefix(1);
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t'))
        digits.remove_suffix(1);
    if (digits.starts_with('+') && digits.size() > 1 && digits[1] != '-')
        digits.remove_prefix(1);
    double value = 0;
    const char* end = digits.data() + digits.size();
    auto [stop, ec] = std::from_chars(digits.data(), end, value, std::chars_format::general);
    if (ec != std::errc{} || stop != end || digits.empty())
        return std::string(stored);
    return number_cell_text(value);
}

} // namespace norva
