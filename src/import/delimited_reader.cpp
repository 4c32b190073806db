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

/// Splits the bytes into records one at a time. A plain field is left where it lies in the
/// buffer; a quoted one is unquoted in place, from its own first byte on (its text never
/// needs more room than it takes in the file), so the buffer becomes the table's own.
class RecordReader {
  public:
    RecordReader(std::string& bytes, char delimiter) : m_bytes(bytes), m_delimiter(delimiter) {
        m_stops[static_cast<unsigned char>(delimiter)] = true;
        m_stops['\n'] = true;
        m_stops['\r'] = true;
        if (std::string_view(m_bytes).starts_with("\xEF\xBB\xBF"))
            m_read = 3;
        // Line breaks, delimiters and quotes are ASCII and so never fall inside a UTF-8
        // sequence: when the whole file is UTF-8, so is every record in it, and the records
        // need no check of their own.
        const std::string_view rest = std::string_view(m_bytes).substr(m_read);
        m_all_utf8 = text::is_ascii(rest) || text::is_valid_utf8(rest);
    }

    /// Read the next record's fields into `fields` and return false at the end. Wholly empty
    /// lines give no record; `empty_lines()` says how many came before this one.
    /// `utf8` tells whether the record is valid UTF-8.
    bool next(std::vector<Span>& fields, bool& utf8) {
        fields.clear();
        const std::size_t size = m_bytes.size();
        const char* data = m_bytes.data();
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
        // The record is checked before its quoted fields are rewritten: its text is UTF-8
        // exactly when its raw bytes are, as quotes and delimiters are ASCII.
        utf8 = m_all_utf8 ||
               text::is_valid_utf8(std::string_view(data + m_read, record_end() - m_read));
        for (;;) {
            fields.push_back(read_field());
            if (m_read >= size || data[m_read] != m_delimiter)
                return true; // at the line break or the end that ends the record
            ++m_read;
        }
    }

    std::string_view text(Span s) const {
        return std::string_view(m_bytes).substr(s.offset, s.length);
    }

    [[nodiscard]] std::size_t empty_lines() const { return m_empty_lines; }
    /// True once a quoted field has run to the end of the file without its closing quote:
    /// the record last read then holds the rest of the file.
    [[nodiscard]] bool unclosed_quote() const { return m_unclosed_quote; }

  private:
    /// Where the record at the read position ends: the first line break outside quotes.
    [[nodiscard]] std::size_t record_end() const {
        const std::size_t size = m_bytes.size();
        const char* data = m_bytes.data();
        std::size_t end = m_read;
        bool in_quotes = false;
        bool at_start = true;
        while (end < size) {
            char c = data[end];
            if (in_quotes) {
                if (c == '"') {
                    if (end + 1 < size && data[end + 1] == '"')
                        ++end;
                    else
                        in_quotes = false;
                }
            } else if (c == '\n' || c == '\r') {
                break;
            } else if (c == m_delimiter) {
                at_start = true;
                ++end;
                continue;
            } else if (c == '"' && at_start) {
                in_quotes = true;
            }
            at_start = false;
            ++end;
        }
        return end;
    }

    /// The first delimiter or line break at or after `from`, or the end.
    [[nodiscard]] std::size_t next_stop(std::size_t from) const {
        const std::size_t size = m_bytes.size();
        const char* data = m_bytes.data();
        while (from < size && !m_stops[static_cast<unsigned char>(data[from])])
            ++from;
        return from;
    }

    /// Read one field from the read position, which is left at the delimiter, line break or
    /// end after it.
    Span read_field() {
        const std::size_t start = m_read;
        const std::size_t size = m_bytes.size();
        if (start >= size || m_bytes[start] != '"') {
            // A quote after a field's first byte stands for itself.
            m_read = next_stop(start);
            return span(start, m_read);
        }
        // A quoted part: a doubled quote inside stands for one, delimiters and line breaks
        // are text; whatever follows the closing quote up to the next stop is text too.
        char* data = m_bytes.data();
        std::size_t write = start;
        std::size_t read = start + 1;
        for (;;) {
            const void* found = std::memchr(data + read, '"', size - read);
            const std::size_t quote =
                found ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : size;
            std::memmove(data + write, data + read, quote - read);
            write += quote - read;
            if (quote >= size) {
                m_read = size;
                m_unclosed_quote = true;
                return span(start, write);
            }
            if (quote + 1 < size && data[quote + 1] == '"') {
                data[write++] = '"';
                read = quote + 2;
                continue;
            }
            read = quote + 1;
            break;
        }
        m_read = next_stop(read);
        std::memmove(data + write, data + read, m_read - read);
        write += m_read - read;
        return span(start, write);
    }

    static Span span(std::size_t start, std::size_t end) {
        return {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end - start)};
    }

    std::string& m_bytes;
    char m_delimiter;
    bool m_all_utf8 = false;
    std::size_t m_read = 0;
    std::size_t m_records = 0;
    std::size_t m_empty_lines = 0;
    bool m_unclosed_quote = false;
    std::array<bool, 256> m_stops{}; // the bytes that end a field outside quotes
};

/// True when the field holds nothing but white space: a field that starts with a visible
/// ASCII character, as nearly every field does, is told at once.
bool is_blank_field(std::string_view field) {
    if (!field.empty() && field.front() > ' ' && field.front() < 0x7F)
        return false;
    return text::is_blank(field);
}

/// A quote that never closes would make the rest of the file one cell: the file is refused,
/// and the row where the quote opened (the record's, the header being row 1) is named.
std::unexpected<ImportError> unclosed_quote(std::size_t row) {
    const std::string number = std::to_string(row);
    return std::unexpected(ImportError{ImportErrorKind::Delimited,
                                       "unclosed quote in row " + number,
                                       "a quote opened in row " + number + " is never closed"});
}

} // namespace

ImportResult<ImportTable> parse_delimited(std::string bytes, char delimiter) {
    RecordReader reader(bytes, delimiter);
    std::vector<Span> fields;
    bool utf8 = true;
    std::vector<std::string> header_cells;
    if (reader.next(fields, utf8)) {
        if (reader.unclosed_quote())
            return unclosed_quote(1);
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
    std::size_t row = 1; // the file's row of the record, empty lines counted
    // Runs of blank records (rows kept before the run, records in it), so the rows still know
    // their record numbers.
    std::vector<std::pair<std::size_t, std::size_t>> blank_runs;
    std::size_t blanks = 0;
    while (reader.next(fields, utf8)) {
        ++record;
        row += 1 + reader.empty_lines();
        blanks += reader.empty_lines();
        if (rows >= kImportMaxRows)
            return import_failure(ImportErrorKind::TooManyRows);
        if (reader.unclosed_quote())
            return unclosed_quote(row);
        if (!utf8)
            return import_failure(ImportErrorKind::Delimited,
                                  "record " + std::to_string(record) + " is not valid UTF-8");
        fields.resize(width, Span{0, 0});
        // Spreadsheet exports often end with lines of empty cells (",,,"); such a row carries
        // nothing to import and would only fail the import's own checks.
        if (std::ranges::all_of(fields, [&](Span f) { return is_blank_field(reader.text(f)); })) {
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
