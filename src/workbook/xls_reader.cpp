#include "base/text.hpp"
#include "workbook/compound_file.hpp"
#include "workbook/number_formats.hpp"
#include "workbook/sheet_cells.hpp"
#include "workbook/workbook_readers.hpp"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

// Legacy binary workbooks (xls, BIFF8): the Workbook stream of a compound file is a list of
// records, each a type, a length and that many bytes. The globals come first (the string
// table, the sheets' places in the stream); then each sheet's records follow at its place.
namespace norva {
namespace {

namespace record {
constexpr std::uint16_t kFormula = 0x0006;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kDateMode = 0x0022;
constexpr std::uint16_t kCellFormat = 0x00E0;
constexpr std::uint16_t kFormat = 0x041E;
constexpr std::uint16_t kFilePass = 0x002F;
constexpr std::uint16_t kContinue = 0x003C;
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kMulRk = 0x00BD;
constexpr std::uint16_t kRString = 0x00D6;
constexpr std::uint16_t kSst = 0x00FC;
constexpr std::uint16_t kLabelSst = 0x00FD;
constexpr std::uint16_t kNumber = 0x0203;
constexpr std::uint16_t kLabel = 0x0204;
constexpr std::uint16_t kBoolErr = 0x0205;
constexpr std::uint16_t kString = 0x0207;
constexpr std::uint16_t kRk = 0x027E;
constexpr std::uint16_t kBof = 0x0809;
// Between a formula and its STRING record may come the formula's shared, array or table part.
constexpr std::uint16_t kSharedFormula = 0x04BC;
constexpr std::uint16_t kArray = 0x0221;
constexpr std::uint16_t kTable = 0x0236;
} // namespace record

std::uint16_t u16_at(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      (static_cast<unsigned char>(b[at + 1]) << 8));
}
std::uint32_t u32_at(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(u16_at(b, at)) |
           (static_cast<std::uint32_t>(u16_at(b, at + 2)) << 16);
}

struct Record {
    std::uint16_t type = 0;
    std::string_view data;
    std::size_t at = 0; // where the record starts in the stream
};

/// Walks the records of the stream from a place in it.
class Records {
  public:
    Records(std::string_view stream, std::size_t at) : m_stream(stream), m_at(at) {}

    bool next(Record& out) {
        if (m_at + 4 > m_stream.size())
            return false;
        const std::uint16_t length = u16_at(m_stream, m_at + 2);
        if (length > m_stream.size() - m_at - 4) {
            m_broken = true;
            return false;
        }
        out = {u16_at(m_stream, m_at), m_stream.substr(m_at + 4, length), m_at};
        m_at += 4 + length;
        return true;
    }
    /// The record after the current one, if it continues it (a CONTINUE record).
    bool next_continues() const {
        return m_at + 4 <= m_stream.size() && u16_at(m_stream, m_at) == record::kContinue;
    }
    bool broken() const { return m_broken; }

  private:
    std::string_view m_stream;
    std::size_t m_at;
    bool m_broken = false;
};

/// Reads across a record and its CONTINUE records. Text cut by a record boundary goes on
/// with one option byte of its own, saying whether the rest is compressed.
class Pieces {
  public:
    explicit Pieces(std::vector<std::string_view> pieces) : m_pieces(std::move(pieces)) {}

    std::optional<std::uint8_t> u8() {
        if (!room())
            return std::nullopt;
        return static_cast<std::uint8_t>(m_pieces[m_piece][m_at++]);
    }
    std::optional<std::uint16_t> u16() {
        auto lo = u8();
        auto hi = lo ? u8() : std::nullopt;
        if (!hi)
            return std::nullopt;
        return static_cast<std::uint16_t>(*lo | (*hi << 8));
    }
    std::optional<std::uint32_t> u32() {
        auto lo = u16();
        auto hi = lo ? u16() : std::nullopt;
        if (!hi)
            return std::nullopt;
        return static_cast<std::uint32_t>(*lo | (static_cast<std::uint32_t>(*hi) << 16));
    }
    bool skip(std::uint64_t n) {
        while (n > 0) {
            if (!room())
                return false;
            const std::size_t step = static_cast<std::size_t>(
                std::min<std::uint64_t>(n, m_pieces[m_piece].size() - m_at));
            m_at += step;
            n -= step;
        }
        return true;
    }
    /// An XLUnicodeRichExtendedString (rich = true) or XLUnicodeString, as UTF-8.
    std::optional<std::string> unicode_string(bool rich) {
        auto count = u16();
        auto options = count ? u8() : std::nullopt;
        if (!options)
            return std::nullopt;
        std::uint16_t runs = 0;
        std::uint32_t extension = 0;
        if (rich && (*options & 0x08)) {
            auto n = u16();
            if (!n)
                return std::nullopt;
            runs = *n;
        }
        if (rich && (*options & 0x04)) {
            auto n = u32();
            if (!n)
                return std::nullopt;
            extension = *n;
        }
        bool wide = *options & 0x01;
        std::u16string units;
        units.reserve(*count);
        for (std::size_t i = 0; i < *count; ++i) {
            if (m_at >= current_size()) {
                // The text goes on in the next record, behind an option byte of its own.
                if (m_piece + 1 >= m_pieces.size())
                    return std::nullopt;
                ++m_piece;
                m_at = 0;
                auto more = u8();
                if (!more)
                    return std::nullopt;
                wide = *more & 0x01;
            }
            if (wide) {
                auto unit = u16();
                if (!unit)
                    return std::nullopt;
                units.push_back(static_cast<char16_t>(*unit));
            } else {
                auto byte = u8();
                if (!byte)
                    return std::nullopt;
                units.push_back(static_cast<char16_t>(*byte));
            }
        }
        if (!skip(4ull * runs) || !skip(extension))
            return std::nullopt;
        return utf16_text(units);
    }

  private:
    std::size_t current_size() const {
        return m_piece < m_pieces.size() ? m_pieces[m_piece].size() : 0;
    }
    /// True when a byte is left, moving on to the next piece when this one is used up.
    bool room() {
        while (m_piece < m_pieces.size() && m_at >= m_pieces[m_piece].size()) {
            ++m_piece;
            m_at = 0;
        }
        return m_piece < m_pieces.size();
    }

    std::vector<std::string_view> m_pieces;
    std::size_t m_piece = 0;
    std::size_t m_at = 0;
};

/// The record's data and that of the CONTINUE records after it.
std::vector<std::string_view> with_continues(const Record& first, Records& records) {
    std::vector<std::string_view> pieces{first.data};
    Record more;
    while (records.next_continues() && records.next(more))
        pieces.push_back(more.data);
    return pieces;
}

ImportResult<ImportTable> broken(std::string detail) {
    return import_failure(ImportErrorKind::Spreadsheet, std::move(detail));
}

struct Globals {
    SharedStrings strings;
    NumberFormats formats;
    std::optional<std::uint32_t> first_sheet_at;
};

ImportResult<Globals> read_globals(std::string_view stream) {
    Records records(stream, 0);
    Record r;
    if (!records.next(r) || r.type != record::kBof || r.data.size() < 4 ||
        u16_at(r.data, 0) != 0x0600)
        return import_failure(ImportErrorKind::Spreadsheet, "not a BIFF8 workbook");
    Globals globals;
    while (records.next(r) && r.type != record::kEof) {
        if (r.type == record::kFilePass)
            return workbook_fault(WorkbookFault::PasswordProtected, "the workbook is encrypted");
        if (r.type == record::kDateMode && r.data.size() >= 2) {
            if (u16_at(r.data, 0) == 1)
                globals.formats.set_date_system(DateSystem::From1904);
        } else if (r.type == record::kCellFormat && r.data.size() >= 4) {
            // The list holds the style formats too; a cell counts in the whole of it.
            globals.formats.add_cell_format(u16_at(r.data, 2));
        } else if (r.type == record::kFormat && r.data.size() >= 2) {
            Pieces code({r.data.substr(2)});
            if (auto text = code.unicode_string(false))
                globals.formats.add_code(u16_at(r.data, 0), *text);
        } else if (r.type == record::kBoundSheet && !globals.first_sheet_at) {
            if (r.data.size() < 4)
                return import_failure(ImportErrorKind::Spreadsheet, "damaged sheet entry");
            globals.first_sheet_at = u32_at(r.data, 0);
        } else if (r.type == record::kSst) {
            Pieces sst(with_continues(r, records));
            auto unused_total = sst.u32();
            auto unique = unused_total ? sst.u32() : std::nullopt;
            if (!unique)
                return import_failure(ImportErrorKind::Spreadsheet, "damaged string table");
            // Each string takes at least three bytes, so the record's size bounds the count.
            const std::size_t count = std::min<std::size_t>(*unique, stream.size() / 3);
            for (std::size_t i = 0; i < count; ++i) {
                auto s = sst.unicode_string(true);
                if (!s)
                    return import_failure(ImportErrorKind::Spreadsheet, "damaged string table");
                if (!globals.strings.add(std::move(*s)))
                    return import_failure(ImportErrorKind::Spreadsheet, "too many shared strings");
            }
        }
    }
    if (records.broken())
        return import_failure(ImportErrorKind::Spreadsheet, "the workbook stream is cut short");
    return globals;
}

ImportResult<ImportTable> read_sheet(std::string_view stream, const Globals& globals) {
    Records records(stream, *globals.first_sheet_at);
    Record r;
    if (!records.next(r) || r.type != record::kBof)
        return broken("the first sheet is not where the workbook says");
    SheetCells cells;
    auto add = [&](std::uint16_t row, std::uint16_t column, std::string_view text) {
        return cells.add(row, column, text);
    };
    // A formula whose result is text stores it in the STRING record after it.
    bool pending_string = false;
    std::uint16_t pending_row = 0;
    std::uint16_t pending_column = 0;
    while (records.next(r) && r.type != record::kEof) {
        const std::string_view d = r.data;
        bool more = true;
        if (r.type == record::kString && pending_string) {
            Pieces text(with_continues(r, records));
            auto s = text.unicode_string(false);
            if (!s)
                return broken("damaged formula text");
            more = add(pending_row, pending_column, std::move(*s));
            pending_string = false;
            if (!more)
                break;
            continue;
        }
        if (r.type == record::kSharedFormula || r.type == record::kArray ||
            r.type == record::kTable)
            continue;
        pending_string = false;
        if (r.type == record::kBof) {
            // A chart or object inside the sheet: its own records up to its end.
            while (records.next(r) && r.type != record::kEof) {
            }
            continue;
        }
        const bool cell = r.type == record::kFormula || r.type == record::kNumber ||
                          r.type == record::kLabel || r.type == record::kBoolErr ||
                          r.type == record::kRk || r.type == record::kLabelSst ||
                          r.type == record::kRString || r.type == record::kMulRk;
        if (!cell)
            continue;
        if (d.size() < 6)
            return broken("damaged cell");
        const std::uint16_t row = u16_at(d, 0);
        const std::uint16_t column = u16_at(d, 2);
        const std::uint16_t style = u16_at(d, 4);
        const NumberFormats& formats = globals.formats;
        switch (r.type) {
        case record::kNumber: {
            if (d.size() < 14)
                return broken("damaged number");
            double value;
            std::memcpy(&value, d.data() + 6, 8);
            more = add(row, column, formats.number_text(value, style));
            break;
        }
        case record::kRk:
            if (d.size() < 10)
                return broken("damaged number");
            more = add(row, column, formats.number_text(rk_value(u32_at(d, 6)), style));
            break;
        case record::kMulRk: {
            // Columns from the first on, six bytes each (a cell format, then the number), the
            // last column at the end.
            for (std::size_t at = 4, c = column; more && at + 6 <= d.size() - 2; at += 6, ++c)
                more = add(row, static_cast<std::uint16_t>(c),
                           formats.number_text(rk_value(u32_at(d, at + 2)), u16_at(d, at)));
            break;
        }
        case record::kLabelSst: {
            if (d.size() < 10)
                return broken("damaged text cell");
            const std::uint32_t index = u32_at(d, 6);
            more = add(row, column, globals.strings.at(index));
            break;
        }
        case record::kLabel:
        case record::kRString: {
            Pieces text({d.substr(6)});
            auto s = text.unicode_string(false);
            if (!s)
                return broken("damaged text cell");
            more = add(row, column, std::move(*s));
            break;
        }
        case record::kBoolErr:
            if (d.size() < 8)
                return broken("damaged boolean cell");
            more = add(row, column,
                       d[7] ? error_cell_text(static_cast<std::uint8_t>(d[6]))
                            : (d[6] ? "true" : "false"));
            break;
        case record::kFormula: {
            if (d.size() < 14)
                return broken("damaged formula");
            const std::string_view result = d.substr(6, 8);
            if (u16_at(result, 6) != 0xFFFF) {
                double value;
                std::memcpy(&value, result.data(), 8);
                more = add(row, column, formats.number_text(value, style));
            } else if (result[0] == 0) {
                pending_string = true;
                pending_row = row;
                pending_column = column;
            } else if (result[0] == 1) {
                more = add(row, column, result[2] ? "true" : "false");
            } else if (result[0] == 2) {
                more = add(row, column, error_cell_text(static_cast<std::uint8_t>(result[2])));
            }
            break;
        }
        default:
            break;
        }
        if (!more)
            break;
    }
    if (records.broken() && !cells.overflow())
        return broken("the sheet is cut short");
    return std::move(cells).build();
}

} // namespace

ImportResult<ImportTable> read_xls_bytes(std::string_view bytes) {
    auto stream = compound_file_stream(bytes, u"Workbook");
    if (!stream)
        return std::unexpected(stream.error());
    auto globals = read_globals(*stream);
    if (!globals)
        return std::unexpected(globals.error());
    if (!globals->first_sheet_at)
        return import_failure(ImportErrorKind::MissingData);
    if (*globals->first_sheet_at >= stream->size())
        return broken("the first sheet is not where the workbook says");
    return read_sheet(*stream, *globals);
}

} // namespace norva
