/*
 * Carries an import's result between two processes as one string of bytes. `encode_import_reply`
 * writes a magic, a tag and then either the table or the refusal, and `decode_import_reply` reads
 * the same order back through a `Reader` that moves forward over the bytes. The two sides must
 * change together, since nothing in the reply names its fields. Decoding checks each count against
 * its limit before using it, and any mismatch ends in a `malformed` refusal rather than a partial
 * table.
 */
#include "import/import_reply.hpp"

#include "base/text.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace norva {
namespace {

constexpr std::string_view kMagic = "NVR1";
constexpr char kTableTag = 'T';
constexpr char kErrorTag = 'E';
/// Longest detail of a refusal; details are diagnostics, never shown.
constexpr std::size_t kMaxDetailBytes = 4096;

// Writes the lowest byte first by shifting, so the result does not depend on the machine's byte
// order: 300 becomes 2C 01 00 00. The value is cut to 32 bits.
void put_u32(std::string& out, std::size_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    const char bytes[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                           static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
    out.append(bytes, sizeof bytes);
}

void put_text(std::string& out, std::string_view text) {
    put_u32(out, text.size());
    out.append(text);
}

/// A refusal's detail as UTF-8 the decoder accepts: readers put bytes of the file in them.
std::string detail_text(std::string_view detail) {
    // The cut may split a multi-byte character, so validity is checked after it. Replacing byte
    // for byte keeps the length, and the result stays within the limit `decode_error` enforces.
    std::string out(detail.substr(0, kMaxDetailBytes));
    if (!text::is_valid_utf8(out))
        for (char& c : out)
            if (static_cast<unsigned char>(c) >= 0x80)
                c = '?';
    return out;
}

// A cursor over the reply: each successful read drops its bytes from the front of the view. The
// fixed-size reads take nothing when too few bytes remain. Views it returns point into the
// caller's reply, so whatever must outlive the reply has to be copied.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}

    std::optional<std::uint32_t> u32() {
        if (m_bytes.size() < 4)
            return std::nullopt;
        std::uint32_t v = 0;
        // The step through `unsigned char` matters where `char` is signed: a byte such as 0x80
        // would otherwise widen to a negative number and set all the higher bits.
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(m_bytes[i])) << (8 * i);
        m_bytes.remove_prefix(4);
        return v;
    }
    std::optional<char> byte() {
        if (m_bytes.empty())
            return std::nullopt;
        char b = m_bytes.front();
        m_bytes.remove_prefix(1);
        return b;
    }
    std::optional<std::string_view> bytes(std::size_t n) {
        if (m_bytes.size() < n)
            return std::nullopt;
        auto out = m_bytes.substr(0, n);
        m_bytes.remove_prefix(n);
        return out;
    }
    /// A length-prefixed UTF-8 text.
    std::optional<std::string_view> text() {
        auto length = u32();
        if (!length)
            return std::nullopt;
        auto out = bytes(*length);
        if (!out || !text::is_valid_utf8(*out))
            return std::nullopt;
        return out;
    }
    [[nodiscard]] bool at_end() const { return m_bytes.empty(); }
    [[nodiscard]] std::size_t remaining() const { return m_bytes.size(); }

  private:
    std::string_view m_bytes;
};

std::unexpected<ImportError> malformed(std::string_view why) {
    return import_failure(ImportErrorKind::Spreadsheet, "malformed reply: " + std::string(why));
}

ImportResult<ImportTable> decode_error(Reader& in) {
    auto kind = in.byte();
    // Compared as unsigned, so a byte of 0xFF counts as 255 and not as -1. `TooManyRows` is taken
    // as the highest kind: one declared after it would be refused here until this bound moves.
    if (!kind || static_cast<unsigned char>(*kind) > static_cast<int>(ImportErrorKind::TooManyRows))
        return malformed("unknown refusal");
    auto detail = in.text();
    if (!detail || detail->size() > kMaxDetailBytes)
        return malformed("bad detail");
    auto fault = in.byte();
    // The row is read only when the fault byte was there, so an empty `row` covers both being
    // missing and `*fault` below is reached only when it exists.
    auto row = fault ? in.u32() : std::nullopt;
    if (!row || static_cast<unsigned char>(*fault) > static_cast<int>(WorkbookFault::MalformedXml))
        return malformed("bad fault");
    if (!in.at_end())
        return malformed("bytes after the end");
    return std::unexpected(ImportError{static_cast<ImportErrorKind>(*kind),
                                       std::string(*detail),
                                       {},
                                       static_cast<WorkbookFault>(*fault),
                                       *row});
}

ImportResult<ImportTable> decode_table(Reader& in) {
    auto columns = in.u32();
    if (!columns || *columns == 0 || *columns > kImportMaxColumns)
        return malformed("bad column count");
    std::vector<std::string> headers;
    for (std::uint32_t c = 0; c < *columns; ++c) {
        auto header = in.text();
        if (!header)
            return malformed("bad header");
        headers.emplace_back(*header);
    }
    // Headers as the import makes them: trimmed, named, unique.
    if (make_import_headers(headers) != headers)
        return malformed("headers the import does not make");
    auto rows = in.u32();
    // Bounding both counts first keeps the product below small: at most 10,000 × 100, a million
    // cells.
    if (!rows || *rows == 0 || *rows > kImportMaxRows)
        return malformed("bad row count");
    const std::size_t cells = static_cast<std::size_t>(*rows) * *columns;
    // Every cell takes at least its length: a short reply that claims many cells is refused
    // before room for them is taken.
    if (cells > in.remaining() / 4)
        return malformed("fewer bytes than cells");
    std::vector<ImportRows::Span> spans;
    spans.reserve(cells);
    std::string text;
    // The check above guarantees at least four bytes per cell, so this subtraction cannot wrap
    // below zero.
    text.reserve(in.remaining() - 4 * cells); // the cells' texts take no more
    for (std::size_t i = 0; i < cells; ++i) {
        // Read as raw bytes rather than through `text()`, which would check each cell's UTF-8
        // here; the check after the loop can pass an all-ASCII table in one go.
        auto length = in.u32();
        auto cell = length ? in.bytes(*length) : std::nullopt;
        if (!cell)
            return malformed("bad cell");
        // The offset is taken before the text is appended, so it marks where this cell starts:
        // "ab" then "c" give {0, 2} and {2, 1}.
        spans.push_back(
            {static_cast<std::uint32_t>(text.size()), static_cast<std::uint32_t>(cell->size())});
        text.append(*cell);
    }
    // Each cell must be UTF-8 by itself; when all of them are ASCII, none needs a look.
    if (!text::is_ascii(text))
        for (const ImportRows::Span span : spans)
            if (!text::is_valid_utf8(std::string_view(text).substr(span.offset, span.length)))
                return malformed("bad cell");
    if (!in.at_end())
        return malformed("bytes after the end");
    return ImportTable{std::move(headers), ImportRows(*columns, std::move(text), std::move(spans))};
}

} // namespace

std::string encode_import_reply(const ImportResult<ImportTable>& result) {
    std::string out(kMagic);
    if (!result) {
        // Kind, detail, fault and row are sent, in the order `decode_error` reads them; the
        // error's `place` is not.
        out.push_back(kErrorTag);
        out.push_back(static_cast<char>(result.error().kind));
        put_text(out, detail_text(result.error().detail));
        out.push_back(static_cast<char>(result.error().fault));
        put_u32(out, result.error().fault_row);
        return out;
    }
    const ImportTable& table = *result;
    const std::size_t width = table.headers.size();
    const std::size_t rows = table.rows.size();
    // Measured first and written in one pass: a reply of many megabytes is then never moved.
    std::size_t size = out.size() + 1 + 4 + 4 + 4 * (width + rows * width);
    for (const auto& header : table.headers)
        size += header.size();
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < width; ++c)
            size += table.rows.cell(r, c).size();
    // One header "A" over one cell "x" measures 23 bytes: 4 of magic, 1 of tag, 8 for the two
    // counts, 8 for the two lengths and 2 of text.
    out.reserve(size);
    out.push_back(kTableTag);
    put_u32(out, width);
    for (const auto& header : table.headers)
        put_text(out, header);
    put_u32(out, rows);
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < width; ++c)
            put_text(out, table.rows.cell(r, c));
    return out;
}

ImportResult<ImportTable> decode_import_reply(std::string_view reply) {
    if (reply.size() > kMaxImportReplyBytes)
        return malformed("too long");
    Reader in(reply);
    auto magic = in.bytes(kMagic.size());
    if (!magic || *magic != kMagic)
        return malformed("no reply");
    auto tag = in.byte();
    // `tag` is an optional: when the reply ends after the magic it equals neither tag, and the
    // reply is refused as unknown.
    if (tag == kTableTag)
        return decode_table(in);
    if (tag == kErrorTag)
        return decode_error(in);
    return malformed("unknown tag");
}

} // namespace norva
