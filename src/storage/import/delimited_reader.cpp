#include "storage/import/delimited_reader.hpp"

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
    std::optional<std::vector<std::string>> next() {
        while (m_pos < m_bytes.size() && is_line_end(m_bytes[m_pos]))
            ++m_pos;
        if (m_pos >= m_bytes.size())
            return std::nullopt;
        std::vector<std::string> fields;
        std::string field;
        bool started = false; // a quote opens a quoted part only as a field's first byte
        bool quoted = false;
        while (m_pos < m_bytes.size()) {
            char c = m_bytes[m_pos++];
            if (quoted) {
                if (c != '"')
                    field.push_back(c);
                else if (m_pos < m_bytes.size() && m_bytes[m_pos] == '"')
                    field.push_back('"'), ++m_pos;
                else
                    quoted = false;
            } else if (c == m_delimiter) {
                fields.push_back(std::move(field));
                field.clear();
                started = false;
                continue;
            } else if (is_line_end(c)) {
                break;
            } else if (c == '"' && !started) {
                quoted = true;
            } else {
                field.push_back(c);
            }
            started = true;
        }
        fields.push_back(std::move(field));
        return fields;
    }

private:
    static bool is_line_end(char c) { return c == '\n' || c == '\r'; }

    std::string_view m_bytes;
    char m_delimiter;
    std::size_t m_pos = 0;
};

bool all_utf8(const std::vector<std::string>& fields) {
    for (const auto& f : fields)
        if (!text::is_valid_utf8(f))
            return false;
    return true;
}

} // namespace

ImportResult<ImportTable> parse_delimited(std::string_view bytes, char delimiter) {
    RecordReader reader(bytes, delimiter);
    ImportTableBuilder builder;
    auto header = reader.next();
    std::vector<std::string> header_cells = header ? std::move(*header) : std::vector<std::string>{};
    if (!all_utf8(header_cells))
        return import_failure(ImportErrorKind::Delimited, "header is not valid UTF-8");
    if (auto ok = builder.set_header(header_cells); !ok)
        return std::unexpected(ok.error());
    std::size_t record = 1;
    while (auto fields = reader.next()) {
        ++record;
        if (builder.row_count() >= kImportMaxRows)
            return import_failure(ImportErrorKind::TooManyRows);
        if (!all_utf8(*fields))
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
    std::string bytes(std::min<std::uintmax_t>(size, kImportMaxFileBytes) + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad())
        return import_failure(ImportErrorKind::Delimited, "cannot read " + path.string());
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > kImportMaxFileBytes)
        return import_failure(ImportErrorKind::TooLarge);
    return parse_delimited(bytes, delimiter);
}

} // namespace norva
