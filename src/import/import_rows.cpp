/*
 * Stores a table's cells as spans into one text buffer, laid out row after row, so a cell is found
 * at `row * width + column`. That holds only while each append adds exactly `m_width` spans.
 * Dropped blank rows are kept apart as runs with a running total, from which `file_row` works out
 * the number the user sees.
 */
#include "import/import_rows.hpp"

#include <algorithm>
#include <iterator>

namespace norva {

ImportRows::ImportRows(const std::vector<std::vector<std::string>>& rows) {
    // The width has to be final before the first append, since `append` pads and cuts to it.
    for (const auto& r : rows)
        m_width = std::max(m_width, r.size());
    for (const auto& r : rows)
        append(r);
}

std::string_view ImportRows::cell(std::size_t row, std::size_t column) const {
    if (column >= m_width || row >= size())
        return {};
    const Span& s = m_cells[row * m_width + column];
    return std::string_view(m_text).substr(s.offset, s.length);
}

std::vector<std::string> ImportRows::row(std::size_t row) const {
    std::vector<std::string> out;
    out.reserve(m_width);
    for (std::size_t c = 0; c < m_width; ++c)
        out.emplace_back(cell(row, c));
    return out;
}

void ImportRows::append(std::span<const std::string> cells) {
    if (m_width == 0)
        return;
    for (std::size_t c = 0; c < m_width; ++c) {
        Span span{};
        add_text(span, c < cells.size() ? std::string_view(cells[c]) : std::string_view());
        m_cells.push_back(span);
    }
}

void ImportRows::add_text(Span& span, std::string_view text) {
    constexpr std::size_t kLimit = UINT32_MAX;
    if (m_text.size() + text.size() > kLimit)
        text = text.substr(0, kLimit - m_text.size()); // unreachable within the import limits
    span = {static_cast<std::uint32_t>(m_text.size()), static_cast<std::uint32_t>(text.size())};
    m_text.append(text);
}

// Each run stores the total so far, so one run answers for all above it: 2 rows dropped after 3
// kept, then 1 after 5, give {3, 2} and {5, 3}.
void ImportRows::note_dropped_rows(std::size_t kept_before, std::size_t count) {
    if (!m_dropped.empty() && m_dropped.back().kept_before == kept_before) {
        m_dropped.back().dropped_so_far += count;
        return;
    }
    const std::size_t dropped = m_dropped.empty() ? 0 : m_dropped.back().dropped_so_far;
    m_dropped.push_back({kept_before, dropped + count});
}

std::size_t ImportRows::file_row(std::size_t row) const {
    // Finds the last run at or above the row. With the single run {3, 2}, row 2 has no run before
    // it and is file row 4; row 3 comes after the two blanks and is file row 7.
    const auto after = std::ranges::upper_bound(m_dropped, row, {}, &DroppedRun::kept_before);
    const std::size_t dropped = after == m_dropped.begin() ? 0 : std::prev(after)->dropped_so_far;
    return row + 2 + dropped;
}

bool operator==(const ImportRows& a, const ImportRows& b) {
    if (a.m_width != b.m_width || a.m_cells.size() != b.m_cells.size())
        return false;
    // Texts are compared rather than spans, as equal cells may lie at different offsets in the two
    // buffers.
    for (std::size_t i = 0; i < a.m_cells.size(); ++i) {
        auto x = std::string_view(a.m_text).substr(a.m_cells[i].offset, a.m_cells[i].length);
        auto y = std::string_view(b.m_text).substr(b.m_cells[i].offset, b.m_cells[i].length);
        if (x != y)
            return false;
    }
    return true;
}

} // namespace norva
