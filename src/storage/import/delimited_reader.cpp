#include "storage/import/delimited_reader.hpp"

#include "storage/import/file_bytes.hpp"
#include "storage/text.hpp"

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace norva {
namespace {

/// Splits the bytes into records one at a time.
class RecordReader {
public:
    RecordReader(std::string_view bytes, char delimiter) : m_bytes(bytes), m_delimiter(delimiter) {
        if (m_bytes.starts_with("\xEF\xBB\xBF"))
            m_pos = 3;
    }

    /// The next record's fields, or nothing at the end. Wholly empty lines give no record.
    /// `raw` is set to the record's bytes as they stand in the file.
    std::optional<std::vector<std::string>> next(std::string_view& raw) {
        while (m_pos < m_bytes.size() && is_line_end(m_bytes[m_pos]))
            ++m_pos;
        if (m_pos >= m_bytes.size())
            return std::nullopt;
        const std::size_t start = m_pos;
        const std::size_t size = m_bytes.size();
        std::vector<std::string> fields;
        fields.reserve(m_last_width);
        std::string field;
        bool started = false; // a quote opens a quoted part only as a field's first byte
        bool quoted = false;
        bool line_ended = false;
        while (m_pos < size && !line_ended) {
            if (quoted) {
                // Copy up to the next quote in one piece.
                std::size_t quote = m_bytes.find('"', m_pos);
                if (quote == std::string_view::npos)
                    quote = size;
                field.append(m_bytes.substr(m_pos, quote - m_pos));
                m_pos = quote + 1;
                if (m_pos < size && m_bytes[m_pos] == '"') {
                    field.push_back('"');
                    ++m_pos;
                } else {
                    quoted = false;
                }
                continue;
            }
            if (!started && m_bytes[m_pos] == '"') {
                quoted = true;
                started = true;
                ++m_pos;
                continue;
            }
            // Copy up to the next delimiter or line end in one piece.
            std::size_t end = m_pos;
            while (end < size && m_bytes[end] != m_delimiter && !is_line_end(m_bytes[end]) &&
                   !(m_bytes[end] == '"' && !started && end == m_pos))
                ++end;
            field.append(m_bytes.substr(m_pos, end - m_pos));
            started = started || end > m_pos;
            m_pos = end;
            if (m_pos >= size)
                break;
            char c = m_bytes[m_pos];
            if (c == m_delimiter) {
                fields.push_back(std::move(field));
                field.clear();
                started = false;
                ++m_pos;
            } else if (is_line_end(c)) {
                line_ended = true;
            }
        }
        raw = m_bytes.substr(start, m_pos - start);
        fields.push_back(std::move(field));
        m_last_width = fields.size();
        return fields;
    }

private:
    static bool is_line_end(char c) { return c == '\n' || c == '\r'; }

    std::string_view m_bytes;
    char m_delimiter;
    std::size_t m_pos = 0;
    std::size_t m_last_width = 0;
};

} // namespace

ImportResult<ImportTable> parse_delimited(std::string_view bytes, char delimiter) {
    RecordReader reader(bytes, delimiter);
    ImportTableBuilder builder;
    // Quotes and delimiters are ASCII, so a record is UTF-8 exactly when its raw bytes are.
    std::string_view raw;
    auto header = reader.next(raw);
    std::vector<std::string> header_cells = header ? std::move(*header) : std::vector<std::string>{};
    if (!text::is_valid_utf8(raw))
        return import_failure(ImportErrorKind::Delimited, "header is not valid UTF-8");
    if (auto ok = builder.set_header(header_cells); !ok)
        return std::unexpected(ok.error());
    std::size_t record = 1;
    while (auto fields = reader.next(raw)) {
        ++record;
        if (builder.row_count() >= kImportMaxRows)
            return import_failure(ImportErrorKind::TooManyRows);
        if (!text::is_valid_utf8(raw))
            return import_failure(ImportErrorKind::Delimited,
                                  "record " + std::to_string(record) + " is not valid UTF-8");
        if (auto ok = builder.add_row(std::move(*fields)); !ok)
            return std::unexpected(ok.error());
    }
    return std::move(builder).finish();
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
    return parse_delimited(bytes, delimiter);
}

} // namespace norva
