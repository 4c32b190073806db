#pragma once

// The cells of the import fixtures and the pieces every format's writer shares (see
// generate_fixtures.cpp).
#include "support/xlsb_records.hpp"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace norva::fixtures {

enum class Type {
    Text,
    InlineText, // xlsx: an inline string
    Number,
    Bool,
    Error,
    FormulaNumber,
    FormulaText,
    FormulaBool,
    FormulaError,
    Iso,        // xlsx: t="d"; ods: a date value
    Percentage, // ods
    Currency,   // ods
    Time,       // ods
    Annotated,  // ods: a text with a comment beside it
    Markup,     // ods: paragraphs written out as given
};

struct Cell {
    Type type = Type::Text;
    std::string text; // the text, the ISO text, or a number as written in XML
    double number = 0;
    bool flag = false;
    std::uint8_t code = 0;   // error code of the binary formats
    std::uint32_t style = 0; // a number's format: 0 General, else one of the workbook's
};

struct Row {
    std::vector<Cell> cells;
    std::vector<std::string> expected; // empty: the row is blank and dropped
};

inline Cell text(std::string s) {
    return {Type::Text, std::move(s)};
}
inline Cell number(double n, std::string stored) {
    return {Type::Number, std::move(stored), n};
}
/// A number shown in the workbook's `style`-th number format.
inline Cell formatted(double n, std::string stored, std::uint32_t style) {
    return {Type::Number, std::move(stored), n, false, 0, style};
}
inline Cell boolean(bool b) {
    return {Type::Bool, {}, 0, b};
}
inline Cell error(std::uint8_t code) {
    return {Type::Error, {}, 0, false, code};
}

inline std::string error_name(std::uint8_t code) {
    switch (code) {
    case 0x07:
        return "#DIV/0!";
    case 0x2A:
        return "#N/A";
    case 0x17:
        return "#REF!";
    default:
        return "#VALUE!";
    }
}

/// A number format the fixture's cells may name: a built-in one by its id alone, or a code
/// listed under an id of 164 and up.
struct NumberFormat {
    std::uint32_t id = 0;
    std::string code; // empty: built in
};

/// The styles of a fixture workbook: a cell's `style` 0 is General, k the k-th format here.
struct Styles {
    std::vector<NumberFormat> formats;
    bool from_1904 = false;
};

// ---- little-endian bytes ------------------------------------------------------------------

using norva::test::put16;
using norva::test::put32;
inline void put_double(std::string& out, double v) {
    char bytes[8];
    std::memcpy(bytes, &v, 8);
    out.append(bytes, 8);
}

/// UTF-8 as UTF-16 code units (the fixture texts are all in the Basic Multilingual Plane).
inline std::u16string utf16(const std::string& s) {
    std::u16string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        char32_t cp = c;
        int extra = c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (extra)
            cp = c & (extra == 2 ? 0x0F : 0x1F);
        for (int k = 1; k <= extra; ++k)
            cp =
                (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(static_cast<char16_t>(cp));
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

/// The BIFF8 Workbook stream of `rows`, with `styles`.
std::string workbook_stream(const std::vector<Row>& rows, const Styles& styles = {});

/// A compound file holding `stream` as "Workbook": the header, one FAT sector, one directory
/// sector, then the stream. A stream below 4096 bytes lives in the mini stream: with
/// `mini`, it is stored there (a mini FAT sector, then the root's container of 64-byte mini
/// sectors); without, it is padded to 4096 bytes and stored in sectors of its own.
std::string compound_file(std::string stream, bool mini = false);

} // namespace norva::fixtures
