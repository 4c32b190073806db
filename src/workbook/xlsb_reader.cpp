#include "base/text.hpp"
#include "workbook/number_formats.hpp"
#include "workbook/sheet_cells.hpp"
#include "workbook/workbook_readers.hpp"
#include "workbook/workbook_relationships.hpp"
#include "workbook/zip_reader.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

// Binary workbooks (xlsb) are zip archives of record streams: each record is a type and a
// size, both little-endian base-128 numbers, then the payload.
namespace norva {
namespace {

namespace record {
constexpr std::uint32_t kRowHeader = 0x00;
constexpr std::uint32_t kCellBlank = 0x01;
constexpr std::uint32_t kCellRk = 0x02;
constexpr std::uint32_t kCellError = 0x03;
constexpr std::uint32_t kCellBool = 0x04;
constexpr std::uint32_t kCellReal = 0x05;
constexpr std::uint32_t kCellString = 0x06;
constexpr std::uint32_t kCellSharedString = 0x07;
constexpr std::uint32_t kFormulaString = 0x08;
constexpr std::uint32_t kFormulaNumber = 0x09;
constexpr std::uint32_t kFormulaBool = 0x0A;
constexpr std::uint32_t kFormulaError = 0x0B;
constexpr std::uint32_t kSharedStringItem = 0x13;
constexpr std::uint32_t kFormat = 0x2C;
constexpr std::uint32_t kCellFormat = 0x2F;
constexpr std::uint32_t kWorkbookProperties = 0x99;
constexpr std::uint32_t kSheetBundle = 0x9C;
constexpr std::uint32_t kBeginCellFormats = 0x269;
constexpr std::uint32_t kEndCellFormats = 0x26A;
} // namespace record

/// Walks the records of one stream.
class RecordStream {
  public:
    explicit RecordStream(std::string_view bytes) : m_bytes(bytes) {}

    /// The next record, or nothing at the end; `m_broken` tells a truncated stream.
    bool next(std::uint32_t& type, std::string_view& payload) {
        if (m_pos >= m_bytes.size())
            return false;
        auto t = varint(2);
        auto size = varint(4);
        if (!t || !size || *size > m_bytes.size() - m_pos) {
            m_broken = true;
            return false;
        }
        type = *t;
        payload = m_bytes.substr(m_pos, *size);
        m_pos += *size;
        return true;
    }
    bool broken() const { return m_broken; }

  private:
    std::optional<std::uint32_t> varint(int max_bytes) {
        std::uint32_t value = 0;
        for (int i = 0; i < max_bytes; ++i) {
            if (m_pos >= m_bytes.size())
                return std::nullopt;
            auto b = static_cast<unsigned char>(m_bytes[m_pos++]);
            value |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80))
                return value;
        }
        return value;
    }

    std::string_view m_bytes;
    std::size_t m_pos = 0;
    bool m_broken = false;
};

/// Reads little-endian fields from a payload; reads past the end fail.
class Fields {
  public:
    explicit Fields(std::string_view bytes) : m_bytes(bytes) {}

    bool skip(std::size_t n) {
        if (n > m_bytes.size() - m_pos)
            return false;
        m_pos += n;
        return true;
    }
    std::optional<std::uint32_t> u32() {
        if (4 > m_bytes.size() - m_pos)
            return std::nullopt;
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(m_bytes[m_pos + static_cast<std::size_t>(i)]);
        m_pos += 4;
        return v;
    }
    std::optional<std::uint16_t> u16() {
        if (2 > m_bytes.size() - m_pos)
            return std::nullopt;
        const auto v =
            static_cast<std::uint16_t>(static_cast<unsigned char>(m_bytes[m_pos]) |
                                       (static_cast<unsigned char>(m_bytes[m_pos + 1]) << 8));
        m_pos += 2;
        return v;
    }
    std::optional<std::uint8_t> u8() {
        if (m_pos >= m_bytes.size())
            return std::nullopt;
        return static_cast<std::uint8_t>(m_bytes[m_pos++]);
    }
    std::optional<double> f64() {
        if (8 > m_bytes.size() - m_pos)
            return std::nullopt;
        double v;
        std::memcpy(&v, m_bytes.data() + m_pos, 8);
        m_pos += 8;
        return v;
    }
    /// A length-prefixed UTF-16LE string's code units, as stored (two bytes each).
    std::optional<std::string_view> wide_units() {
        auto count = u32();
        if (!count)
            return std::nullopt;
        if (*count == 0xFFFFFFFF)
            return std::string_view();
        std::uint64_t bytes = static_cast<std::uint64_t>(*count) * 2;
        if (bytes > m_bytes.size() - m_pos)
            return std::nullopt;
        auto units = m_bytes.substr(m_pos, static_cast<std::size_t>(bytes));
        m_pos += static_cast<std::size_t>(bytes);
        return units;
    }
    /// A length-prefixed UTF-16LE string, as UTF-8 (unpaired surrogates become U+FFFD);
    /// `too_long` tells one of more than `max_bytes`, which is cut there.
    std::optional<std::string> wide_string(std::size_t max_bytes, bool& too_long) {
        auto units = wide_units();
        if (!units)
            return std::nullopt;
        std::string text;
        too_long = !append_utf16le_text(text, *units, max_bytes);
        return text;
    }

  private:
    std::string_view m_bytes;
    std::size_t m_pos = 0;
};

ImportResult<ImportTable> broken(std::string detail) {
    return import_failure(ImportErrorKind::Spreadsheet, std::move(detail));
}

/// Most bytes of the styles part read: some thousands of formats and fonts take far less.
constexpr std::uint64_t kMaxStylesPartBytes = 16ull * 1024 * 1024;

/// The format codes (by id) and the cell formats of a styles part. A damaged record ends what
/// is taken from it: the cells then read as the numbers they hold.
void read_number_formats(std::string_view styles, NumberFormats& formats) {
    RecordStream records(styles);
    std::uint32_t type = 0;
    std::string_view payload;
    bool in_cell_formats = false;
    while (records.next(type, payload)) {
        Fields f(payload);
        if (type == record::kBeginCellFormats) {
            in_cell_formats = true;
        } else if (type == record::kEndCellFormats) {
            in_cell_formats = false;
        } else if (type == record::kCellFormat && in_cell_formats) {
            const auto parent = f.u16();
            const auto format = parent ? f.u16() : std::nullopt;
            if (!format)
                return;
            formats.add_cell_format(*format);
        } else if (type == record::kFormat) {
            const auto id = f.u16();
            bool too_long = false;
            const auto code = id ? f.wide_string(1024, too_long) : std::nullopt;
            if (!code)
                return;
            formats.add_code(*id, *code);
        }
    }
}

} // namespace

ImportResult<ImportTable> read_xlsb_workbook(std::string_view bytes) {
    auto archive = ZipReader::open(bytes);
    if (!archive)
        return std::unexpected(archive.error());
    if (auto sized = archive->check_declared_sizes(kMaxInflatedBytes); !sized)
        return std::unexpected(sized.error());
    // Declared sizes can lie; the parts read are counted as they inflate.
    std::uint64_t budget = kMaxReadPartsBytes;
    auto read_part = [&](const std::string& name) { return archive->read_counted(name, budget); };

    auto workbook = read_part("xl/workbook.bin");
    if (!workbook)
        return std::unexpected(workbook.error());
    std::optional<std::string> first_sheet_id;
    NumberFormats formats;
    RecordStream workbook_records(*workbook);
    std::uint32_t type = 0;
    std::string_view payload;
    while (!first_sheet_id && workbook_records.next(type, payload)) {
        if (type == record::kWorkbookProperties) {
            // Its first field's lowest bit: the 1904 date system.
            if (const auto flags = Fields(payload).u32(); flags && (*flags & 1))
                formats.set_date_system(DateSystem::From1904);
            continue;
        }
        if (type != record::kSheetBundle)
            continue;
        Fields f(payload);
        if (!f.skip(8))
            return broken("damaged sheet entry");
        bool too_long = false;
        auto id = f.wide_string(SIZE_MAX, too_long);
        if (!id)
            return broken("damaged sheet entry");
        first_sheet_id = std::move(*id);
    }
    if (!first_sheet_id)
        return import_failure(ImportErrorKind::MissingData);

    auto rels = read_part("xl/_rels/workbook.bin.rels");
    if (!rels)
        return std::unexpected(rels.error());
    auto sheet_name = workbook_relationship_part(*rels, *first_sheet_id);
    if (!sheet_name)
        return broken("the first sheet has no part");

    if (archive->has("xl/styles.bin")) {
        auto styles = archive->read("xl/styles.bin", std::min(budget, kMaxStylesPartBytes));
        if (!styles)
            return std::unexpected(styles.error());
        budget -= styles->size();
        read_number_formats(*styles, formats);
    }

    SharedStrings strings;
    if (archive->has("xl/sharedStrings.bin")) {
        // A table larger than any sheet within the limits shows is refused before anything
        // of it is inflated.
        auto shared =
            archive->read("xl/sharedStrings.bin", std::min(budget, kMaxSharedStringsPartBytes));
        if (!shared)
            return std::unexpected(shared.error());
        budget -= shared->size();
        RecordStream records(*shared);
        while (records.next(type, payload)) {
            if (type != record::kSharedStringItem)
                continue;
            Fields f(payload);
            if (!f.skip(1))
                return broken("damaged shared string");
            auto units = f.wide_units();
            if (!units)
                return broken("damaged shared string");
            if (!strings.add_utf16le(*units))
                return broken("too many shared strings");
        }
    }

    // A sheet longer than any within the limits is read this far: it passes a limit there, or
    // it is refused for its length.
    bool cut = false;
    auto sheet = archive->read_start(*sheet_name, std::min(budget, kMaxSheetPartBytes), cut);
    if (!sheet)
        return std::unexpected(sheet.error());
    SheetCells cells;
    RecordStream records(*sheet);
    std::uint32_t row = 0;
    while (records.next(type, payload)) {
        Fields f(payload);
        if (type == record::kRowHeader) {
            auto r = f.u32();
            if (!r)
                return broken("damaged row header");
            row = *r;
            continue;
        }
        if (type > record::kFormulaError || type == record::kCellBlank)
            continue;
        auto column = f.u32();
        auto style_field = column ? f.u32() : std::nullopt;
        if (!style_field)
            return broken("damaged cell");
        const std::uint32_t style = *style_field & 0xFFFFFF; // the top byte holds flags
        std::optional<std::string> value;
        switch (type) {
        case record::kCellRk:
            if (auto rk = f.u32())
                value = formats.number_text(rk_value(*rk), style);
            break;
        case record::kCellError:
        case record::kFormulaError:
            if (auto code = f.u8())
                value = error_cell_text(*code);
            break;
        case record::kCellBool:
        case record::kFormulaBool:
            if (auto b = f.u8())
                value = *b ? "true" : "false";
            break;
        case record::kCellReal:
        case record::kFormulaNumber:
            if (auto d = f.f64())
                value = formats.number_text(*d, style);
            break;
        case record::kCellString:
        case record::kFormulaString: {
            bool too_long = false;
            value = f.wide_string(kSheetMaxTextBytes, too_long);
            if (too_long)
                return broken("a cell holds more text than a sheet may");
            break;
        }
        case record::kCellSharedString:
            if (auto index = f.u32())
                value = strings.at(*index);
            break;
        default:
            break;
        }
        if (!value)
            return broken("damaged cell");
        if (!cells.add(row, *column, std::move(*value)))
            break;
    }
    if (cut && !cells.overflow())
        return broken("the sheet is longer than a sheet within the limits");
    if (records.broken() && !cells.overflow())
        return broken("the sheet stream is cut short");
    release_part(*sheet); // before the table is built
    return std::move(cells).build();
}

} // namespace norva
