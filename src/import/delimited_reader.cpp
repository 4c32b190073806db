#include "import/delimited_reader.hpp"

#include "base/text.hpp"
#include "import/file_bytes.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace norva {
namespace {

using Span = ImportRows::Span;

/// Splits the bytes into records one at a time, unquoting each field in place: a field's
/// text never needs more room than it takes in the file, so the texts end up one after
/// another at the front of the buffer and the buffer becomes the table's own.
class RecordReader {
  public:
    RecordReader(std::string& bytes, char delimiter) : m_bytes(bytes) {
        m_stops[static_cast<unsigned char>(delimiter)] = true;
        m_stops['\n'] = true;
        m_stops['\r'] = true;
        m_delimiter = delimiter;
        if (std::string_view(m_bytes).starts_with("\xEF\xBB\xBF"))
            m_read = 3;
    }

    /// Read the next record's fields into `fields` and return false at the end. Wholly empty
    /// lines give no record; `empty_lines()` says how many came before this one.
    /// `utf8` tells whether the record is valid UTF-8.
    bool next(std::vector<Span>& fields, bool& utf8) {
        fields.clear();
        const std::size_t size = m_bytes.size();
        char* data = m_bytes.data();
        std::size_t breaks = 0; // CR LF, LF and a lone CR each end one line
        while (m_read < size && (data[m_read] == '\n' || data[m_read] == '\r')) {
            if (data[m_read] == '\r' && m_read + 1 < size && data[m_read + 1] == '\n')
                ++m_read;
            ++m_read;
            ++breaks;
        }
        // The first break ends the previous record's own line.
        m_empty_lines = breaks > 0 && m_records > 0 ? breaks - 1 : breaks;
        ++m_records;
        if (m_read >= size)
            return false;
        const std::size_t record_start = m_read;
        std::size_t field_start = m_write;
        bool started = false; // a quote opens a quoted part only as a field's first byte
        bool quoted = false;
        // Checking the raw bytes before they are overwritten: the record's text is UTF-8
        // exactly when its raw bytes are, as quotes and delimiters are ASCII.
        std::size_t end_of_record = record_start;
        {
            bool in_quotes = false;
            bool at_start = true;
            while (end_of_record < size) {
                char c = data[end_of_record];
                if (in_quotes) {
                    if (c == '"') {
                        if (end_of_record + 1 < size && data[end_of_record + 1] == '"')
                            ++end_of_record;
                        else
                            in_quotes = false;
                    }
                } else if (c == '\n' || c == '\r') {
                    break;
                } else if (c == m_delimiter) {
                    at_start = true;
                    ++end_of_record;
                    continue;
                } else if (c == '"' && at_start) {
                    in_quotes = true;
                }
                at_start = false;
                ++end_of_record;
            }
        }
        utf8 = text::is_valid_utf8(
            std::string_view(data + record_start, end_of_record - record_start));

        while (m_read < end_of_record) {
            char c = data[m_read];
            if (quoted) {
                ++m_read;
                if (c != '"') {
                    data[m_write++] = c;
                } else if (m_read < end_of_record && data[m_read] == '"') {
                    data[m_write++] = '"';
                    ++m_read;
                } else {
                    quoted = false;
                }
                continue;
            }
            if (!started && c == '"') {
                quoted = started = true;
                ++m_read;
                continue;
            }
            if (c == m_delimiter) {
                fields.push_back(span(field_start));
                field_start = m_write;
                started = false;
                ++m_read;
                continue;
            }
            // Move a run of plain bytes in one piece.
            std::size_t end = m_read;
            while (end < end_of_record && !m_stops[static_cast<unsigned char>(data[end])])
                ++end;
            if (end == m_read)
                ++end; // a quote inside a field stands for itself
            std::memmove(data + m_write, data + m_read, end - m_read);
            m_write += end - m_read;
            m_read = end;
            started = true;
        }
        fields.push_back(span(field_start));
        return true;
    }

    std::string_view text(Span s) const {
        return std::string_view(m_bytes).substr(s.offset, s.length);
    }

    [[nodiscard]] std::size_t empty_lines() const { return m_empty_lines; }

  private:
    Span span(std::size_t start) const {
        return {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(m_write - start)};
    }

    std::string& m_bytes;
    char m_delimiter;
    std::size_t m_read = 0;
    std::size_t m_write = 0;
    std::size_t m_records = 0;
    std::size_t m_empty_lines = 0;
    std::array<bool, 256> m_stops{}; // the bytes that end a run of plain bytes
};

} // namespace

ImportResult<ImportTable> parse_delimited(std::string bytes, char delimiter) {
    RecordReader reader(bytes, delimiter);
    std::vector<Span> fields;
    bool utf8 = true;
    std::vector<std::string> header_cells;
    if (reader.next(fields, utf8)) {
        if (!utf8)
            return import_failure(ImportErrorKind::Delimited, "header is not valid UTF-8");
        for (Span f : fields)
            header_cells.emplace_back(reader.text(f));
    }
    if (header_cells.empty())
        return import_failure(ImportErrorKind::MissingData);
    if (header_cells.size() > kImportMaxColumns)
        return import_failure(ImportErrorKind::TooManyColumns);
    const std::size_t width = header_cells.size();

    std::vector<Span> cells;
    cells.reserve(std::min<std::size_t>(bytes.size() / (2 * width) + 1, kImportMaxRows) * width);
    std::size_t rows = 0;
    std::size_t record = 1;
    // Runs of blank records (rows kept before the run, records in it), so the rows still know
    // their record numbers.
    std::vector<std::pair<std::size_t, std::size_t>> blank_runs;
    std::size_t blanks = 0;
    while (reader.next(fields, utf8)) {
        ++record;
        blanks += reader.empty_lines();
        if (rows >= kImportMaxRows)
            return import_failure(ImportErrorKind::TooManyRows);
        if (!utf8)
            return import_failure(ImportErrorKind::Delimited,
                                  "record " + std::to_string(record) + " is not valid UTF-8");
        fields.resize(width, Span{0, 0});
        // Spreadsheet exports often end with lines of empty cells (",,,"); such a row carries
        // nothing to import and would only fail the import's own checks.
        if (std::ranges::all_of(fields, [&](Span f) { return text::is_blank(reader.text(f)); })) {
            ++blanks;
            continue;
        }
        if (blanks > 0)
            blank_runs.emplace_back(rows, std::exchange(blanks, 0));
        cells.insert(cells.end(), fields.begin(), fields.end());
        ++rows;
    }
    if (rows == 0)
        return import_failure(ImportErrorKind::MissingData);
    ImportRows kept(width, std::move(bytes), std::move(cells));
    for (const auto& [kept_before, count] : blank_runs)
        kept.note_dropped_rows(kept_before, count);
    return ImportTable{make_import_headers(header_cells), std::move(kept)};
}

ImportResult<ImportTable> read_delimited_file(const std::filesystem::path& path, char delimiter) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return import_failure(ImportErrorKind::Delimited, "cannot open " + path.string());
    // Never hold more than the size limit allows, whatever the file grew to since it was
    // measured.
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec)
        size = kImportMaxFileBytes;
    std::string bytes;
    if (!read_capped(in, ec ? kImportMaxFileBytes : size, bytes))
        return import_failure(ImportErrorKind::Delimited, "cannot read " + path.string());
    if (bytes.size() > kImportMaxFileBytes)
        return import_failure(ImportErrorKind::TooLarge);
    return parse_delimited(std::move(bytes), delimiter);
}

} // namespace norva
