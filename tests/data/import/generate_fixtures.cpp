// Writes the import fixtures of this folder: one workbook per format holding every kind of
// cell the import turns into text, files that each show one reader fault, and for each under
// expected/ the rows the import must read from it (the header row first).
//
//     build/tests/norva_import_fixtures tests/data/import
//
// The xls file is written here too: a compound file of 512-byte sectors holding one BIFF8
// Workbook stream.
#include "support/xlsb_records.hpp"
#include "support/zip_archive.hpp"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

using norva::test::ZipEntry;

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
    std::uint8_t code = 0; // error code of the binary formats
};

struct Row {
    std::vector<Cell> cells;
    std::vector<std::string> expected; // empty: the row is blank and dropped
};

Cell text(std::string s) {
    return {Type::Text, std::move(s)};
}
Cell number(double n, std::string stored) {
    return {Type::Number, std::move(stored), n};
}
Cell boolean(bool b) {
    return {Type::Bool, {}, 0, b};
}
Cell error(std::uint8_t code) {
    return {Type::Error, {}, 0, false, code};
}

std::string error_name(std::uint8_t code) {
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

const std::string kTiny = "0." + std::string(323, '0') + "5";

/// The rows every workbook format holds: each cell kind in column B, its name in column A.
std::vector<Row> common_rows() {
    return {
        {{text("Kind"), text("Value")}, {"Kind", "Value"}},
        {{text("text"), text("plain text")}, {"text", "plain text"}},
        {{text("non-ASCII"), text("caf\xC3\xA9 \xE2\x9C\x93")},
         {"non-ASCII", "caf\xC3\xA9 \xE2\x9C\x93"}},
        {{text("whole"), number(42, "42")}, {"whole", "42"}},
        {{text("negative"), number(-7, "-7")}, {"negative", "-7"}},
        {{text("fraction"), number(1.5, "1.5")}, {"fraction", "1.5"}},
        {{text("large"), number(123456789012345678.0, "123456789012345678")},
         {"large", "123456789012345680"}},
        {{text("tiny"), number(5e-324, "5E-324")}, {"tiny", kTiny}},
        {{text("date serial"), number(45292, "45292")}, {"date serial", "45292"}},
        {{text("noon"), number(45292.5, "45292.5")}, {"noon", "45292.5"}},
        {{text("duration 255:10:10"), number(10.0 + 54610.0 / 86400.0, "10.632060185185185")},
         {"duration 255:10:10", "10.632060185185185"}},
        {{text("true"), boolean(true)}, {"true", "true"}},
        {{text("false"), boolean(false)}, {"false", "false"}},
        {{text("error div"), error(0x07)}, {"error div", "#DIV/0!"}},
        {{text("error n/a"), error(0x2A)}, {"error n/a", "#N/A"}},
        {{text("formula number"), {Type::FormulaNumber, "3", 3}}, {"formula number", "3"}},
        {{text("formula text"), {Type::FormulaText, "ab"}}, {"formula text", "ab"}},
        {{text("formula bool"), {Type::FormulaBool, {}, 0, true}}, {"formula bool", "true"}},
        {{text("formula error"), {Type::FormulaError, {}, 0, false, 0x2A}},
         {"formula error", "#N/A"}},
        {{text("   ")}, {}},
        // Only formulas: the row is kept for their results.
        {{{Type::FormulaText, "formula row"}, {Type::FormulaBool, {}, 0, false}},
         {"formula row", "false"}},
        {{text("spaces"), text("a   b\tc  ")}, {"spaces", "a   b\tc  "}},
        {{text("two lines"), text("first\nsecond")}, {"two lines", "first\nsecond"}},
    };
}

// ---- CSV ----------------------------------------------------------------------------------

std::string quoted(const std::string& field, char delimiter) {
    if (field.find_first_of(std::string("\"\r\n") + delimiter) == std::string::npos)
        return field;
    std::string out = "\"";
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

std::string delimited(const std::vector<std::vector<std::string>>& rows, char delimiter,
                      const char* line_end = "\n") {
    std::string out;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i)
            out += (i ? std::string(1, delimiter) : "") + quoted(row[i], delimiter);
        out += line_end;
    }
    return out;
}

std::vector<std::vector<std::string>> expected_of(const std::vector<Row>& rows) {
    std::vector<std::vector<std::string>> out;
    for (const Row& row : rows)
        if (!row.expected.empty())
            out.push_back(row.expected);
    return out;
}

// ---- xlsx ---------------------------------------------------------------------------------

std::string xml_escaped(const std::string& s) {
    std::string out;
    for (const char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string column_name(std::size_t column) {
    std::string name;
    for (std::size_t c = column + 1; c > 0; c = (c - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
    return name;
}

constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kPackageRel = "http://schemas.openxmlformats.org/package/2006/relationships";

/// An xlsx workbook of one sheet; `p` is the prefix its elements are written with ("" or
/// "x:").
std::string xlsx(const std::vector<Row>& rows, const std::string& p) {
    const std::string ns = p.empty() ? "xmlns" : "xmlns:" + p.substr(0, p.size() - 1);
    std::vector<std::string> strings;
    std::string sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<" + p +
                        "worksheet " + ns + "=\"" + kMain + "\"><" + p + "sheetData>";
    auto value = [&](const std::string& v) {
        return "<" + p + "v>" + xml_escaped(v) + "</" + p + "v>";
    };
    auto formula = [&](const char* f) { return "<" + p + "f>" + xml_escaped(f) + "</" + p + "f>"; };
    for (std::size_t r = 0; r < rows.size(); ++r) {
        sheet += "<" + p + "row r=\"" + std::to_string(r + 1) + "\">";
        for (std::size_t c = 0; c < rows[r].cells.size(); ++c) {
            const Cell& cell = rows[r].cells[c];
            std::string open = "<" + p + "c r=\"" + column_name(c) + std::to_string(r + 1) + "\"";
            std::string body;
            switch (cell.type) {
            case Type::Text:
            case Type::Annotated:
            case Type::Markup:
            case Type::Percentage:
            case Type::Currency:
            case Type::Time:
                open += " t=\"s\"";
                body = value(std::to_string(strings.size()));
                strings.push_back(cell.text);
                break;
            case Type::InlineText:
                open += " t=\"inlineStr\"";
                body = "<" + p + "is><" + p + "t xml:space=\"preserve\">" + xml_escaped(cell.text) +
                       "</" + p + "t></" + p + "is>";
                break;
            case Type::Number:
                body = value(cell.text);
                break;
            case Type::Bool:
                open += " t=\"b\"";
                body = value(cell.flag ? "1" : "0");
                break;
            case Type::Error:
                open += " t=\"e\"";
                body = value(error_name(cell.code));
                break;
            case Type::FormulaNumber:
                body = formula("1+2") + value(cell.text);
                break;
            case Type::FormulaText:
                open += " t=\"str\"";
                body = formula("LOWER(\"AB\")") + value(cell.text);
                break;
            case Type::FormulaBool:
                open += " t=\"b\"";
                body = formula(cell.flag ? "TRUE()" : "FALSE()") + value(cell.flag ? "1" : "0");
                break;
            case Type::FormulaError:
                open += " t=\"e\"";
                body = formula("NA()") + value(error_name(cell.code));
                break;
            case Type::Iso:
                open += " t=\"d\"";
                body = value(cell.text);
                break;
            }
            sheet += open + ">" + body + "</" + p + "c>";
        }
        sheet += "</" + p + "row>";
    }
    sheet += "</" + p + "sheetData></" + p + "worksheet>";

    std::string sst = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + p + "sst " + ns + "=\"" +
                      kMain + "\" count=\"" + std::to_string(strings.size()) + "\">";
    for (const std::string& s : strings)
        sst += "<" + p + "si><" + p + "t xml:space=\"preserve\">" + xml_escaped(s) + "</" + p +
               "t></" + p + "si>";
    sst += "</" + p + "sst>";

    const std::string content_types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Types "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" "
        "ContentType=\"application/"
        "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/"
        ">"
        "<Override PartName=\"/xl/sharedStrings.xml\" "
        "ContentType=\"application/"
        "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
        "</Types>";
    const std::string package_rels =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Relationships xmlns=\"") +
        kPackageRel + "\"><Relationship Id=\"rId1\" Type=\"" + kRel +
        "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    const std::string workbook =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + p + "workbook " + ns + "=\"" + kMain +
        "\" xmlns:r=\"" + kRel + "\"><" + p + "sheets><" + p +
        "sheet name=\"Kinds\" sheetId=\"1\" r:id=\"rId1\"/></" + p + "sheets></" + p + "workbook>";
    const std::string workbook_rels =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Relationships xmlns=\"") +
        kPackageRel + "\"><Relationship Id=\"rId1\" Type=\"" + kRel +
        "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + kRel +
        "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";
    const std::vector<ZipEntry> entries{
        {"[Content_Types].xml", content_types}, {"_rels/.rels", package_rels},
        {"xl/workbook.xml", workbook},          {"xl/_rels/workbook.xml.rels", workbook_rels},
        {"xl/worksheets/sheet1.xml", sheet},    {"xl/sharedStrings.xml", sst}};
    return norva::test::zip_archive(entries);
}

// ---- ods ----------------------------------------------------------------------------------

/// Paragraph markup of a text: a line break starts a paragraph, a run of spaces past the
/// first (or one at a paragraph's edge) is `<text:s>`, a tab `<text:tab/>`.
std::string paragraphs(const std::string& s) {
    std::string out = "<text:p>";
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == '\n') {
            out += "</text:p><text:p>";
            ++i;
        } else if (s[i] == '\t') {
            out += "<text:tab/>";
            ++i;
        } else if (s[i] == ' ') {
            std::size_t n = 0;
            while (i + n < s.size() && s[i + n] == ' ')
                ++n;
            const bool edge = i == 0 || s[i - 1] == '\n' || s[i - 1] == '\t';
            if (!edge) {
                out += ' ';
                --n;
            }
            if (n == 1)
                out += "<text:s/>";
            else if (n > 1)
                out += "<text:s text:c=\"" + std::to_string(n) + "\"/>";
            i += n + (edge ? 0 : 1);
        } else {
            out += xml_escaped(std::string(1, s[i]));
            ++i;
        }
    }
    return out + "</text:p>";
}

std::string ods_cell(const Cell& cell) {
    const std::string t = "<table:table-cell ";
    const std::string end = "</table:table-cell>";
    switch (cell.type) {
    case Type::Text:
    case Type::InlineText:
        return t + "office:value-type=\"string\" calcext:value-type=\"string\">" +
               paragraphs(cell.text) + end;
    case Type::Annotated:
        return t +
               "office:value-type=\"string\"><office:annotation><dc:creator>norva</dc:creator>"
               "<text:p>a comment</text:p></office:annotation>" +
               paragraphs(cell.text) + end;
    case Type::Markup:
        return t + "office:value-type=\"string\">" + cell.text + end;
    case Type::Number:
        return t + "office:value-type=\"float\" office:value=\"" + cell.text + "\"><text:p>" +
               cell.text + "</text:p>" + end;
    case Type::Percentage:
        return t + "office:value-type=\"percentage\" office:value=\"" + cell.text +
               "\"><text:p>%</text:p>" + end;
    case Type::Currency:
        return t + "office:value-type=\"currency\" office:currency=\"EUR\" office:value=\"" +
               cell.text + "\"><text:p>" + cell.text + " \xE2\x82\xAC</text:p>" + end;
    case Type::Time:
        return t + "office:value-type=\"time\" office:time-value=\"" + cell.text +
               "\"><text:p>255:10:10</text:p>" + end;
    case Type::Iso:
        return t + "office:value-type=\"date\" office:date-value=\"" + cell.text +
               "\"><text:p>01/01/24</text:p>" + end;
    case Type::Bool:
    case Type::FormulaBool:
        return t + (cell.type == Type::FormulaBool ? "table:formula=\"of:=TRUE()\" " : "") +
               "office:value-type=\"boolean\" office:boolean-value=\"" +
               (cell.flag ? "true" : "false") + "\" calcext:value-type=\"boolean\"><text:p>" +
               (cell.flag ? "TRUE" : "FALSE") + "</text:p>" + end;
    case Type::Error:
    case Type::FormulaError:
        return t +
               "table:formula=\"of:=1/0\" office:value-type=\"float\" office:value=\"0\" "
               "calcext:value-type=\"error\"><text:p>" +
               error_name(cell.code) + "</text:p>" + end;
    case Type::FormulaNumber:
        return t + "table:formula=\"of:=1+2\" office:value-type=\"float\" office:value=\"" +
               cell.text + "\" calcext:value-type=\"float\"><text:p>" + cell.text + "</text:p>" +
               end;
    case Type::FormulaText:
        return t +
               "table:formula=\"of:=LOWER(&quot;AB&quot;)\" office:value-type=\"string\" "
               "office:string-value=\"" +
               xml_escaped(cell.text) + "\" calcext:value-type=\"string\"><text:p>" +
               xml_escaped(cell.text) + "</text:p>" + end;
    }
    return {};
}

/// An ods workbook of one sheet (a second one follows it, which is not read). Each row ends
/// in a run of empty cells and the sheet in a run of empty rows, as office programs write
/// them. `row_markup` gives a row's cells as markup of its own instead of from its cells.
std::string ods(const std::vector<Row>& rows, const std::vector<std::string>& row_markup = {}) {
    std::string content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
        "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\" "
        "office:version=\"1.3\"><office:body><office:spreadsheet><table:table table:name=\"Kinds\">"
        "<table:table-column table:number-columns-repeated=\"1024\"/>";
    for (std::size_t r = 0; r < std::max(rows.size(), row_markup.size()); ++r) {
        content += "<table:table-row>";
        if (r < row_markup.size())
            content += row_markup[r];
        else
            for (const Cell& cell : rows[r].cells)
                content += ods_cell(cell);
        content += "<table:table-cell table:number-columns-repeated=\"1020\"/></table:table-row>";
    }
    content += "<table:table-row table:number-rows-repeated=\"1048550\"><table:table-cell "
               "table:number-columns-repeated=\"1024\"/></table:table-row></table:table>"
               "<table:table table:name=\"Later\"><table:table-row><table:table-cell "
               "office:value-type=\"string\"><text:p>not read</text:p></table:table-cell>"
               "</table:table-row></table:table></office:spreadsheet></office:body>"
               "</office:document-content>";
    const std::string manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest:manifest "
        "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
        "manifest:version=\"1.3\">"
        "<manifest:file-entry manifest:full-path=\"/\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>";
    const std::vector<ZipEntry> entries{
        {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
        {"META-INF/manifest.xml", manifest},
        {"content.xml", content}};
    return norva::test::zip_archive(entries);
}

// ---- little-endian bytes ------------------------------------------------------------------

using norva::test::put16;
using norva::test::put32;
void put_double(std::string& out, double v) {
    char bytes[8];
    std::memcpy(bytes, &v, 8);
    out.append(bytes, 8);
}

/// UTF-8 as UTF-16 code units (the fixture texts are all in the Basic Multilingual Plane).
std::u16string utf16(const std::string& s) {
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

// ---- xlsb ---------------------------------------------------------------------------------

using norva::test::xlsb_record;
std::string wide(const std::string& s) {
    const std::u16string units = utf16(s);
    std::string out;
    put32(out, static_cast<std::uint32_t>(units.size()));
    for (const char16_t u : units)
        put16(out, u);
    return out;
}

std::string xlsb(const std::vector<Row>& rows) {
    std::string sheet;
    std::string strings;
    std::uint32_t string_count = 0;
    xlsb_record(sheet, 0x0181, {}); // begin sheet
    xlsb_record(sheet, 0x0191, {}); // begin sheet data
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::string header;
        put32(header, static_cast<std::uint32_t>(r));
        header.append(13, '\0');
        xlsb_record(sheet, 0x00, header);
        for (std::size_t c = 0; c < rows[r].cells.size(); ++c) {
            const Cell& cell = rows[r].cells[c];
            std::string p;
            put32(p, static_cast<std::uint32_t>(c));
            put32(p, 0); // style
            const std::string no_formula = std::string(2, '\0') + std::string(8, '\0');
            switch (cell.type) {
            case Type::Number:
                if (cell.number == static_cast<std::int32_t>(cell.number) &&
                    cell.number >= -(1 << 29) && cell.number < (1 << 29)) {
                    put32(p, (static_cast<std::uint32_t>(static_cast<std::int32_t>(cell.number))
                              << 2) |
                                 2);
                    xlsb_record(sheet, 0x02, p); // RK
                } else {
                    put_double(p, cell.number);
                    xlsb_record(sheet, 0x05, p);
                }
                break;
            case Type::Bool:
                p += static_cast<char>(cell.flag);
                xlsb_record(sheet, 0x04, p);
                break;
            case Type::Error:
                p += static_cast<char>(cell.code);
                xlsb_record(sheet, 0x03, p);
                break;
            case Type::FormulaNumber:
                put_double(p, cell.number);
                xlsb_record(sheet, 0x09, p + no_formula);
                break;
            case Type::FormulaText:
                xlsb_record(sheet, 0x08, p + wide(cell.text) + no_formula);
                break;
            case Type::FormulaBool:
                p += static_cast<char>(cell.flag);
                xlsb_record(sheet, 0x0A, p + no_formula);
                break;
            case Type::FormulaError:
                p += static_cast<char>(cell.code);
                xlsb_record(sheet, 0x0B, p + no_formula);
                break;
            case Type::InlineText:
                xlsb_record(sheet, 0x06, p + wide(cell.text));
                break;
            default: {
                put32(p, string_count++);
                xlsb_record(sheet, 0x07, p);
                xlsb_record(strings, 0x13, std::string(1, '\0') + wide(cell.text));
            }
            }
        }
    }
    xlsb_record(sheet, 0x0192, {}); // end sheet data
    xlsb_record(sheet, 0x0182, {}); // end sheet

    std::string workbook;
    std::string bundle;
    put32(bundle, 0);
    put32(bundle, 1);
    bundle += wide("rId1") + wide("Kinds");
    xlsb_record(workbook, 0x0183, {}); // begin book
    xlsb_record(workbook, 0x9C, bundle);
    xlsb_record(workbook, 0x0184, {}); // end book
    std::string shared;
    std::string counts;
    put32(counts, string_count);
    put32(counts, string_count);
    xlsb_record(shared, 0x9F, counts); // begin string table
    shared += strings;
    xlsb_record(shared, 0xA0, {});
    const std::string rels =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Relationships xmlns=\"") +
        kPackageRel + "\"><Relationship Id=\"rId1\" Type=\"" + kRel +
        "/worksheet\" Target=\"worksheets/sheet1.bin\"/><Relationship Id=\"rId2\" Type=\"" + kRel +
        "/sharedStrings\" Target=\"sharedStrings.bin\"/></Relationships>";
    const std::string package_rels =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Relationships xmlns=\"") +
        kPackageRel + "\"><Relationship Id=\"rId1\" Type=\"" + kRel +
        "/officeDocument\" Target=\"xl/workbook.bin\"/></Relationships>";
    const std::vector<ZipEntry> entries{{"_rels/.rels", package_rels},
                                        {"xl/workbook.bin", workbook},
                                        {"xl/_rels/workbook.bin.rels", rels},
                                        {"xl/worksheets/sheet1.bin", sheet},
                                        {"xl/sharedStrings.bin", shared}};
    return norva::test::zip_archive(entries);
}

// ---- xls ----------------------------------------------------------------------------------

void biff(std::string& out, std::uint16_t type, const std::string& data) {
    put16(out, type);
    put16(out, static_cast<std::uint32_t>(data.size()));
    out += data;
}

/// An XLUnicodeString's characters: compressed when every unit fits a byte.
std::string biff_chars(const std::u16string& units, bool& wide_units) {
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
std::string biff_string(const std::string& s) {
    const std::u16string units = utf16(s);
    bool wide_units = false;
    const std::string chars = biff_chars(units, wide_units);
    std::string out;
    put16(out, static_cast<std::uint32_t>(units.size()));
    out += static_cast<char>(wide_units ? 1 : 0);
    return out + chars;
}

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

std::string cell_head(std::size_t r, std::size_t c) {
    std::string d;
    put16(d, static_cast<std::uint32_t>(r));
    put16(d, static_cast<std::uint32_t>(c));
    put16(d, 0x0F); // XF
    return d;
}

std::string formula(std::size_t r, std::size_t c, const std::string& result) {
    std::string d = cell_head(r, c) + result;
    put16(d, 0); // options
    put32(d, 0); // cache
    put16(d, 0); // no parsed formula
    return d;
}

std::string special_result(std::uint8_t type, std::uint8_t value) {
    std::string d;
    d += static_cast<char>(type);
    d += '\0';
    d += static_cast<char>(value);
    d.append(3, '\0');
    put16(d, 0xFFFF);
    return d;
}

/// The BIFF8 Workbook stream. Texts go to the shared string table, whose last string is cut
/// by a CONTINUE record, except the two-line text, which is a LABEL record of its own.
std::string workbook_stream(const std::vector<Row>& rows) {
    std::vector<std::string> strings;
    std::string cells;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].cells.size(); ++c) {
            const Cell& cell = rows[r].cells[c];
            std::string d = cell_head(r, c);
            switch (cell.type) {
            case Type::Number:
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
    std::string sheet_entry;
    put32(sheet_entry, 0); // the sheet's place, filled in below
    sheet_entry += '\0';   // visible
    sheet_entry += '\0';   // worksheet
    sheet_entry += static_cast<char>(5);
    sheet_entry += '\0';
    sheet_entry += "Kinds";
    const std::size_t sheet_entry_at = globals.size() + 4;
    biff(globals, 0x0085, sheet_entry);
    biff(globals, 0x00FC, sst + first_part);
    biff(globals, 0x003C, rest);
    biff(globals, 0x000A, {});

    std::string sheet_place;
    put32(sheet_place, static_cast<std::uint32_t>(globals.size()));
    globals.replace(sheet_entry_at, 4, sheet_place);
    std::string stream = globals;
    biff(stream, 0x0809, bof(0x0010));
    stream += cells;
    biff(stream, 0x000A, {});
    return stream;
}

/// A compound file holding `stream` as "Workbook": the header, one FAT sector, one directory
/// sector, then the stream. A stream below 4096 bytes lives in the mini stream: with
/// `mini`, it is stored there (a mini FAT sector, then the root's container of 64-byte mini
/// sectors); without, it is padded to 4096 bytes and stored in sectors of its own.
std::string compound_file(std::string stream, bool mini = false) {
    const std::uint32_t stream_size = static_cast<std::uint32_t>(
        mini ? stream.size() : std::max<std::size_t>(stream.size(), 4096));
    std::string mini_fat;
    std::string container;
    if (mini) {
        const std::uint32_t mini_sectors = (stream_size + 63) / 64;
        for (std::uint32_t m = 0; m < mini_sectors; ++m)
            put32(mini_fat, m + 1 < mini_sectors ? m + 1 : 0xFFFFFFFE);
        mini_fat.resize(512, '\xFF');
        container = stream;
        container.resize(mini_sectors * 64, '\0');
        stream = container;
    }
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
    for (int i = 1; i < 109; ++i)
        put32(header, 0xFFFFFFFF);

    std::string fat;
    put32(fat, 0xFFFFFFFD); // the FAT's own sector
    put32(fat, 0xFFFFFFFE); // the directory
    if (mini)
        put32(fat, 0xFFFFFFFE); // the mini FAT
    for (std::uint32_t s = 0; s < stream_sectors; ++s)
        put32(fat, s + 1 < stream_sectors ? first + s + 1 : 0xFFFFFFFE);
    fat.resize(512, '\xFF');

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
    std::string directory = entry("Root Entry", 5, 1, mini ? first : 0xFFFFFFFE,
                                  static_cast<std::uint32_t>(container.size())) +
                            entry("Workbook", 2, 0xFFFFFFFF, mini ? 0 : first, stream_size);
    for (int i = 0; i < 2; ++i)
        directory += entry("", 0, 0xFFFFFFFF, 0, 0);
    return header + fat + directory + mini_fat + stream;
}

// ---- the fixtures -------------------------------------------------------------------------

void write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: norva_import_fixtures FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder / "expected");
    auto fixture = [&](const std::string& name, const std::string& bytes,
                       const std::vector<std::vector<std::string>>& expected) {
        write(folder / name, bytes);
        write(folder / "expected" / (name + ".csv"), delimited(expected, ','));
    };

    std::vector<Row> rows = common_rows();
    fixture("cells.xls", compound_file(workbook_stream(rows)), expected_of(rows));
    fixture("mini-stream.xls", compound_file(workbook_stream(rows), true), expected_of(rows));

    rows.push_back({{text("inline text"), {Type::InlineText, "stored in the cell"}},
                    {"inline text", "stored in the cell"}});
    fixture("cells.xlsb", xlsb(rows), expected_of(rows));

    rows.push_back({{text("ISO date-time"), {Type::Iso, "2024-01-01T00:00:00"}},
                    {"ISO date-time", "2024-01-01T00:00:00"}});
    fixture("cells.xlsx", xlsx(rows, ""), expected_of(rows));
    // Some writers give every element a prefix.
    fixture("namespaced.xlsx", xlsx(rows, "x:"), expected_of(rows));

    std::vector<Row> ods_rows = common_rows();
    for (Row row : std::vector<Row>{
             {{text("percentage"), {Type::Percentage, "0.25"}}, {"percentage", "0.25"}},
             {{text("currency"), {Type::Currency, "9.99"}}, {"currency", "9.99"}},
             {{text("time"), {Type::Time, "PT255H10M10S"}}, {"time", "PT255H10M10S"}},
             {{text("date"), {Type::Iso, "2024-01-02"}}, {"date", "2024-01-02"}},
             {{text("midnight"), {Type::Iso, "2024-01-01T00:00:00"}},
              {"midnight", "2024-01-01T00:00:00"}},
             {{text("commented"), {Type::Annotated, "shown"}}, {"commented", "shown"}},
             {{text("edge spaces"), text(" a\t\tb ")}, {"edge spaces", " a\t\tb "}},
             // White space written as such collapses, across spans too.
             {{text("spans"),
               {Type::Markup, "<text:p>a \n <text:span>  b</text:span><text:s/>c</text:p>"}},
              {"spans", "a b c"}}})
        ods_rows.push_back(row);
    fixture("cells.ods", ods(ods_rows), expected_of(ods_rows));

    // A merged cell covers the cells right of it and below it; they keep their columns.
    const std::string cell = "<table:table-cell office:value-type=\"string\"><text:p>";
    const std::string end = "</text:p></table:table-cell>";
    fixture("merged.ods",
            ods({}, {cell + "A" + end + cell + "B" + end + cell + "C" + end + cell + "D" + end,
                     "<table:table-cell table:number-columns-spanned=\"2\" "
                     "table:number-rows-spanned=\"2\" office:value-type=\"string\"><text:p>merged" +
                         end + "<table:covered-table-cell/>" + cell + "right" + end + cell + "far" +
                         end,
                     "<table:covered-table-cell table:number-columns-repeated=\"2\"/>" + cell +
                         "below" + end + cell + "far" + end}),
            {{"A", "B", "C", "D"}, {"merged", "", "right", "far"}, {"", "", "below", "far"}});

    // Delimited files: the same texts, quoted where they must be, one field holding an
    // escaped quote right before a line break.
    std::vector<std::vector<std::string>> lines = expected_of(common_rows());
    lines.push_back({"quote then break", "say \"hi\"\nthere"});
    fixture("cells.csv", "\xEF\xBB\xBF" + delimited(lines, ',', "\r\n"), lines);
    fixture("cells.tsv", delimited(lines, '\t'), lines);
    return 0;
}
