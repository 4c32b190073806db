// The xls fixtures: a compound file of 512-byte sectors holding one BIFF8 Workbook stream.
#include "fixture_cells.hpp"

#include <algorithm>

namespace norva::fixtures {
namespace {

using norva::test::put16;
using norva::test::put32;

// ---- xls ----------------------------------------------------------------------------------

void biff(std::string& out, std::uint16_t type, const std::string& data) {
    // A BIFF record is a two-byte type, a two-byte length and the data. The length counts the data
    // without this four-byte header, which is why workbook_stream adds 4 to reach a record's body.
    // Data longer than BIFF8's 8224-byte limit has to be split by the caller.
    put16(out, type);
    put16(out, static_cast<std::uint32_t>(data.size()));
    out += data;
}

/// An XLUnicodeString's characters: compressed when every unit fits a byte.
std::string biff_chars(const std::u16string& units, bool& wide_units) {
    // One unit above 0xFF makes the whole string two bytes per unit, because a single option byte
    // describes the run. The caller gets that choice back through wide_units and must write it
    // ahead of the characters. An empty string counts as compressed.
    wide_units = false;
    for (const char16_t u : units)
        wide_units = wide_units || u > 0xFF;
    std::string out;
    for (const char16_t u : units) {
        if (wide_units)
            put16(out, u);
        else
            out += static_cast<char>(u);
    }
    return out;
}
// The length field counts UTF-16 units, not bytes of the UTF-8 input. "é" gives count 1, option 0
// and the byte E9, four bytes in total; a character outside the basic plane counts as two units
// and forces the wide form.
std::string biff_string(const std::string& s) {
    const std::u16string units = utf16(s);
    bool wide_units = false;
    const std::string chars = biff_chars(units, wide_units);
    std::string out;
    put16(out, static_cast<std::uint32_t>(units.size()));
    out += static_cast<char>(wide_units ? 1 : 0);
    return out + chars;
}

// The 16-byte body of a BOF record. The first word, 0x0600, marks BIFF8, and kind tells the
// workbook globals (0x0005) from a worksheet (0x0010).
std::string bof(std::uint16_t kind) {
    std::string d;
    put16(d, 0x0600);
    put16(d, kind);
    put16(d, 0x0DBB);
    put16(d, 0x07CC);
    put32(d, 0);
    put32(d, 0x06);
    return d;
}

/// The cell formats before the fixture's own: the style formats and the default cell format
/// (15) every cell without a style names.
constexpr std::uint32_t kFirstFixtureXf = 16;

// The six bytes that open a cell record: row, column and XF index, the first two counted from
// zero. Style 0 names the default format 15; style n names XF 15 + n, so style 1 gives 16 and
// style 3 gives 18.
std::string cell_head(std::size_t r, std::size_t c, std::uint32_t style = 0) {
    std::string d;
    put16(d, static_cast<std::uint32_t>(r));
    put16(d, static_cast<std::uint32_t>(c));
    put16(d, style == 0 ? 0x0F : kFirstFixtureXf + style - 1); // XF
    return d;
}

// The result has to be exactly eight bytes, either a double or what special_result returns, or the
// fields after it shift. The head is built without a style, so formula cells use XF 15 whatever
// their Cell says.
std::string formula(std::size_t r, std::size_t c, const std::string& result) {
    std::string d = cell_head(r, c) + result;
    put16(d, 0); // options
    put32(d, 0); // cache
    put16(d, 0); // no parsed formula
    return d;
}

// A formula result that is not a number still fills the eight bytes of a double. 0xFFFF in the
// last two marks it as special; the first byte then gives the kind: 0 for text, 1 for a boolean, 2
// for an error code.
std::string special_result(std::uint8_t type, std::uint8_t value) {
    std::string d;
    d += static_cast<char>(type);
    d += '\0';
    d += static_cast<char>(value);
    d.append(3, '\0');
    put16(d, 0xFFFF);
    return d;
}

} // namespace

/// The BIFF8 Workbook stream. Texts go to the shared string table, whose last string is cut
/// by a CONTINUE record, except the two-line text, which is a LABEL record of its own.
std::string workbook_stream(const std::vector<Row>& rows, const Styles& styles) {
    // Cell records are collected apart from the globals because the shared string table, which
    // comes earlier in the stream, is complete only after the last cell has been visited. At least
    // one text without a line break is needed, since the last one is cut in two below.
    std::vector<std::string> strings;
    std::string cells;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].cells.size(); ++c) {
            const Cell& cell = rows[r].cells[c];
            std::string d = cell_head(r, c, cell.style);
            switch (cell.type) {
            case Type::Number:
                // Whole numbers that fit 30 signed bits become an RK record: the value shifted
                // left by two, with bit 1 set to mean integer. So 5 is stored as 22 and -1 as
                // 0xFFFFFFFE. Other numbers, such as 0.5 or 536870912, take a NUMBER record with a
                // full double.
                if (cell.number == static_cast<std::int32_t>(cell.number) &&
                    cell.number >= -(1 << 29) && cell.number < (1 << 29)) {
                    put32(d, (static_cast<std::uint32_t>(static_cast<std::int32_t>(cell.number))
                              << 2) |
                                 2);
                    biff(cells, 0x027E, d);
                } else {
                    put_double(d, cell.number);
                    biff(cells, 0x0203, d);
                }
                break;
            case Type::Bool:
            case Type::Error:
                // Booleans and errors share one record type; the second byte tells them apart, 1
                // meaning that the first is an error code.
                d += static_cast<char>(cell.type == Type::Bool ? cell.flag : cell.code);
                d += static_cast<char>(cell.type == Type::Error);
                biff(cells, 0x0205, d);
                break;
            case Type::FormulaNumber: {
                std::string result;
                put_double(result, cell.number);
                biff(cells, 0x0006, formula(r, c, result));
                break;
            }
            case Type::FormulaText:
                // The text does not fit the result field, so the formula carries only the marker
                // for text and a STRING record brings the characters. Formulas in column 0 get a
                // record in between, the others do not, so a reader meets both sequences.
                biff(cells, 0x0006, formula(r, c, special_result(0, 0)));
                // A shared formula's own record may stand between it and its text.
                if (c == 0)
                    biff(cells, 0x04BC, std::string(10, '\0'));
                biff(cells, 0x0207, biff_string(cell.text));
                break;
            case Type::FormulaBool:
                biff(cells, 0x0006, formula(r, c, special_result(1, cell.flag)));
                break;
            case Type::FormulaError:
                biff(cells, 0x0006, formula(r, c, special_result(2, cell.code)));
                break;
            default:
                if (cell.text.find('\n') != std::string::npos) {
                    biff(cells, 0x0204, d + biff_string(cell.text));
                } else {
                    // The index is taken before the push, so the first text is 0. Equal texts are
                    // not merged: each occurrence gets its own entry, which is why both counts at
                    // the head of the table are the same.
                    put32(d, static_cast<std::uint32_t>(strings.size()));
                    strings.push_back(cell.text);
                    biff(cells, 0x00FD, d);
                }
            }
        }
    }

    std::string sst;
    put32(sst, static_cast<std::uint32_t>(strings.size()));
    put32(sst, static_cast<std::uint32_t>(strings.size()));
    for (std::size_t i = 0; i + 1 < strings.size(); ++i)
        sst += biff_string(strings[i]);
    // The last string is cut after its fourth character; the rest follows in a CONTINUE
    // record behind an option byte of its own (here: two-byte characters).
    const std::u16string last = utf16(strings.back());
    // The count covers the whole string although just four characters follow here. Option byte 0
    // means one byte per character, so those four units must fit a byte. A ten-unit text leaves 7
    // bytes in this part and 1 + 12 in the next.
    std::string first_part;
    put16(first_part, static_cast<std::uint32_t>(last.size()));
    first_part += '\0';
    for (std::size_t i = 0; i < 4; ++i)
        first_part += static_cast<char>(last[i]);
    std::string rest(1, '\x01');
    for (std::size_t i = 4; i < last.size(); ++i)
        put16(rest, last[i]);

    std::string globals;
    biff(globals, 0x0809, bof(0x0005));
    if (styles.from_1904) {
        std::string mode;
        put16(mode, 1);
        biff(globals, 0x0022, mode); // DATEMODE
    }
    for (const NumberFormat& format : styles.formats) {
        // A format without a code writes no FORMAT record, but still gets an XF below that refers
        // to it by its number alone.
        if (format.code.empty())
            continue;
        std::string d;
        put16(d, format.id);
        biff(globals, 0x041E, d + biff_string(format.code)); // FORMAT
    }
    if (!styles.formats.empty()) {
        auto xf = [&](std::uint32_t format_id) {
            std::string d;
            put16(d, 0); // font
            put16(d, format_id);
            d.append(16, '\0');
            biff(globals, 0x00E0, d);
        };
        // Sixteen plain formats come first so that the fixture's own start at kFirstFixtureXf, the
        // offset cell_head relies on. Style 2 thus reaches formats[1] through XF 17.
        for (std::uint32_t i = 0; i < kFirstFixtureXf; ++i)
            xf(0);
        for (const NumberFormat& format : styles.formats)
            xf(format.id);
    }
    std::string sheet_entry;
    put32(sheet_entry, 0); // the sheet's place, filled in below
    sheet_entry += '\0';   // visible
    sheet_entry += '\0';   // worksheet
    sheet_entry += static_cast<char>(5);
    sheet_entry += '\0';
    sheet_entry += "Kinds";
    // Must be taken before the record is appended: the current size plus the record header is
    // where the four placeholder bytes will land.
    const std::size_t sheet_entry_at = globals.size() + 4;
    biff(globals, 0x0085, sheet_entry);
    biff(globals, 0x00FC, sst + first_part);
    // A CONTINUE record extends the record directly before it, so nothing may come between this
    // one and the string table.
    biff(globals, 0x003C, rest);
    biff(globals, 0x000A, {});

    // The sheet's BOF follows the globals' closing record, so their final size is its offset in
    // the stream. The patch replaces four bytes with four; a different length would move
    // everything behind it.
    std::string sheet_place;
    put32(sheet_place, static_cast<std::uint32_t>(globals.size()));
    globals.replace(sheet_entry_at, 4, sheet_place);
    std::string stream = globals;
    biff(stream, 0x0809, bof(0x0010));
    stream += cells;
    biff(stream, 0x000A, {});
    return stream;
}

// Sectors are numbered from the end of the header: 0 the FAT, 1 the directory, then the mini FAT
// if there is one, then the stream. The numbers written into the header, the FAT and the directory
// must agree with the order of the final concatenation.
std::string compound_file(std::string stream, bool mini) {
    // A stream below the 4096-byte cutoff belongs in the mini stream, so the ordinary layout
    // declares at least 4096 bytes and pads up to them.
    const std::uint32_t stream_size = static_cast<std::uint32_t>(
        mini ? stream.size() : std::max<std::size_t>(stream.size(), 4096));
    std::string mini_fat;
    std::string container;
    if (mini) {
        // Mini sectors are 64 bytes and chained like ordinary ones. For 130 bytes there are three,
        // with entries 1, 2 and end-of-chain, and a container of 192 bytes. From here on, stream
        // means that container, while stream_size keeps the true length for the directory.
        const std::uint32_t mini_sectors = (stream_size + 63) / 64;
        for (std::uint32_t m = 0; m < mini_sectors; ++m)
            put32(mini_fat, m + 1 < mini_sectors ? m + 1 : 0xFFFFFFFE);
        mini_fat.resize(512, '\xFF');
        container = stream;
        container.resize(mini_sectors * 64, '\0');
        stream = container;
    }
    // Rounds up to whole sectors: 5000 bytes become 5120, ten sectors.
    stream.resize((std::max<std::size_t>(stream.size(), mini ? 0 : 4096) + 511) / 512 * 512, '\0');
    const std::uint32_t stream_sectors = static_cast<std::uint32_t>(stream.size() / 512);
    const std::uint32_t first = mini ? 3 : 2; // the first sector of the stream (or container)
    std::string header("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(16, '\0');
    put16(header, 0x003E);
    put16(header, 0x0003);
    put16(header, 0xFFFE);
    put16(header, 9);
    put16(header, 6);
    header.append(6, '\0');
    put32(header, 0);                     // directory sectors (version 3)
    put32(header, 1);                     // FAT sectors
    put32(header, 1);                     // first directory sector
    put32(header, 0);                     // transaction
    put32(header, 4096);                  // mini stream cutoff
    put32(header, mini ? 2 : 0xFFFFFFFE); // mini FAT
    put32(header, mini ? 1 : 0);
    put32(header, 0xFFFFFFFE); // no DIFAT sectors
    put32(header, 0);
    put32(header, 0); // the FAT is sector 0
    // The remaining 108 of the header's 109 FAT locations are unused; with them the header is
    // exactly 512 bytes.
    for (int i = 1; i < 109; ++i)
        put32(header, 0xFFFFFFFF);

    std::string fat;
    put32(fat, 0xFFFFFFFD); // the FAT's own sector
    put32(fat, 0xFFFFFFFE); // the directory
    if (mini)
        put32(fat, 0xFFFFFFFE); // the mini FAT
    // Entry first + s names the sector after it. With eight sectors from 2, entries 2 to 8 hold 3
    // to 9 and entry 9 ends the chain. One FAT sector has 128 entries, which bounds the stream at
    // 126 sectors, or 125 beside a mini FAT.
    for (std::uint32_t s = 0; s < stream_sectors; ++s)
        put32(fat, s + 1 < stream_sectors ? first + s + 1 : 0xFFFFFFFE);
    fat.resize(512, '\xFF');

    // Builds one 128-byte directory entry. The name length is in bytes and includes the
    // terminator, so "Workbook" gives 18, and the name may have at most 31 units.
    auto entry = [](const std::string& name, std::uint8_t type, std::uint32_t child,
                    std::uint32_t start, std::uint32_t size) {
        std::string e;
        const std::u16string units = utf16(name);
        for (const char16_t u : units)
            put16(e, u);
        e.resize(64, '\0');
        put16(e, static_cast<std::uint32_t>((units.size() + 1) * 2));
        e += static_cast<char>(type);
        e += '\x01'; // black
        put32(e, 0xFFFFFFFF);
        put32(e, 0xFFFFFFFF);
        put32(e, child);
        e.append(16 + 4 + 16, '\0'); // class, state bits, times
        put32(e, start);
        put32(e, size);
        put32(e, 0);
        return e;
    };
    // The root entry owns the mini stream's container, while the workbook's start is then a mini
    // sector number inside it, hence 0. Without a mini stream the root has no data and the
    // workbook starts at an ordinary sector.
    std::string directory = entry("Root Entry", 5, 1, mini ? first : 0xFFFFFFFE,
                                  static_cast<std::uint32_t>(container.size())) +
                            entry("Workbook", 2, 0xFFFFFFFF, mini ? 0 : first, stream_size);
    // Two empty entries bring the directory to four, which fills its 512-byte sector.
    for (int i = 0; i < 2; ++i)
        directory += entry("", 0, 0xFFFFFFFF, 0, 0);
    return header + fat + directory + mini_fat + stream;
}

} // namespace norva::fixtures
