// Writes the import fixtures of this folder: one workbook per format holding every kind of
// cell the import turns into text, files that each show one reader fault, and for each under
// expected/ the rows the import must read from it (the header row first).
//
//     build/tests/norva_import_fixtures tests/data/import
//
// The xls files are written by xls_fixture.cpp.
#include "fixture_cells.hpp"

#include "support/zip_archive.hpp"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace norva::fixtures;
using norva::test::put16;
using norva::test::put32;
using norva::test::ZipEntry;

// The smallest positive double, 5e-324, written out without an exponent: 323 zeros after the point
// put the 5 in the 324th decimal place. The "tiny" row stores it as 5E-324 and expects this long
// form.
const std::string kTiny = "0." + std::string(323, '0') + "5";

/// The rows every workbook format holds: each cell kind in column B, its name in column A.
/// The number formats of the date fixtures, in the order their cells' styles count them.
const Styles kDateStyles{{
    {164, "yyyy\\-mm\\-dd"},              // 1: a date, escaped as office programs write it
    {14, ""},                             // 2: the built-in date
    {165, "hh:mm:ss"},                    // 3
    {166, "yyyy-mm-dd hh:mm:ss"},         // 4
    {22, ""},                             // 5: the built-in date and time
    {167, "[h]:mm:ss"},                   // 6: elapsed hours
    {168, "0.00"},                        // 7: a number format with no date in it
    {169, "[$-F800]dddd, mmmm dd, yyyy"}, // 8: the system's long date
    {170, "m/d/yyyy;@"},                  // 9: a date in the first of two sections
    {171, "h:mm AM/PM"},                  // 10
    {172, "\"Day\" 0"},                   // 11: letters of a date, quoted
}};

/// A row of the date fixtures: the cell as the binary and XML formats hold it (a number in a
/// format) and as an OpenDocument file does (an ISO value, or a number).
Row date_row(const std::string& kind, double serial, const std::string& stored, std::uint32_t style,
             const Cell& ods_cell, const std::string& shown, bool ods) {
    // Only the value cell depends on the format. The kind and the shown text are shared, which is
    // what makes every format answer to the same expected row.
    return {{text(kind), ods ? ods_cell : formatted(serial, stored, style)}, {kind, shown}};
}

/// Dates, times and durations, each the same text in every format.
std::vector<Row> date_rows(bool ods) {
    // These build the OpenDocument side of a row. A date is an ISO text and a time of day or
    // duration an ISO 8601 period, so both carry their kind with them and need no number format.
    auto iso = [](const char* value) { return Cell{Type::Iso, value}; };
    auto time = [](const char* value) { return Cell{Type::Time, value}; };
    // A serial counts days, with the time as a fraction of 86400 seconds. 36610 seconds are
    // 10:10:10, and 0.9375 of a day is 22:30. 10 days and 54610 seconds are 240 hours plus
    // 15:10:10, hence 255:10:10. The same 44198 reads as a date or stays a plain number depending
    // on its style alone.
    return {
        {{text("Kind"), text("Value")}, {"Kind", "Value"}},
        date_row("date", 44198, "44198", 1, iso("2021-01-02"), "2021-01-02", ods),
        date_row("built-in date", 44198, "44198", 2, iso("2021-01-02"), "2021-01-02", ods),
        date_row("time", 36610.0 / 86400, "0.42372685185185184", 3, time("PT10H10M10S"), "10:10:10",
                 ods),
        date_row("time AM/PM", 0.9375, "0.9375", 10, time("PT22H30M"), "22:30:00", ods),
        date_row("date-time", 44198 + 36610.0 / 86400, "44198.42372685185", 4,
                 iso("2021-01-02T10:10:10"), "2021-01-02 10:10:10", ods),
        date_row("built-in date-time", 44198.5, "44198.5", 5, iso("2021-01-02T12:00:00"),
                 "2021-01-02 12:00:00", ods),
        date_row("duration", 10 + 54610.0 / 86400, "10.632060185185185", 6, time("PT255H10M10S"),
                 "255:10:10", ods),
        date_row("plain number", 44198, "44198", 0, number(44198, "44198"), "44198", ods),
        date_row("number format", 1.5, "1.5", 7, number(1.5, "1.5"), "1.5", ods),
        date_row("long date", 44198, "44198", 8, iso("2021-01-02"), "2021-01-02", ods),
        date_row("two sections", 44198, "44198", 9, iso("2021-01-02"), "2021-01-02", ods),
        date_row("quoted letters", 7, "7", 11, number(7, "7"), "7", ods),
    };
}

/// A row of a fixture with no OpenDocument form.
Row serial_row(const std::string& kind, double serial, const std::string& stored,
               std::uint32_t style, const std::string& shown) {
    // The empty OpenDocument cell is never used, because the last argument selects the serial
    // number.
    return date_row(kind, serial, stored, style, {}, shown, false);
}

/// Serial numbers at the edges of the 1900 date system (no OpenDocument file: its dates are
/// ISO values, never serial numbers).
std::vector<Row> serial_date_rows() {
    // Serial 60 is the 29 February 1900 that the 1900 date system counts although it did not
    // exist, so 61 is 1 March. Numbers outside 1 to 2958465 are no dates and stay numbers even in
    // a date format. 44198.999999999 lies less than a millisecond before midnight and rounds into
    // the next day, and a date-time format keeps its 00:00:00. A negative elapsed time is allowed.
    return {
        {{text("Kind"), text("Value")}, {"Kind", "Value"}},
        serial_row("first day", 1, "1", 1, "1900-01-01"),
        serial_row("before the false leap day", 59, "59", 1, "1900-02-28"),
        serial_row("the false leap day", 60, "60", 1, "1900-02-29"),
        serial_row("after the false leap day", 61, "61", 1, "1900-03-01"),
        serial_row("day 0", 0, "0", 1, "0"),
        serial_row("before the first day", -1, "-1", 1, "-1"),
        serial_row("rounded to the next day", 44198.999999999, "44198.999999999", 4,
                   "2021-01-03 00:00:00"),
        serial_row("negative duration", -0.5, "-0.5", 6, "-12:00:00"),
        serial_row("last day", 2958465, "2958465", 1, "9999-12-31"),
        serial_row("past the last day", 2958466, "2958466", 1, "2958466"),
    };
}

/// The same cells in a workbook of the 1904 date system.
std::vector<Row> dates_1904_rows() {
    // This system starts 1462 days later, so 2 January 2021 is 42736 here instead of 44198. Day 0
    // is a real date, unlike in the 1900 system, and a duration does not depend on the start at
    // all.
    return {
        {{text("Kind"), text("Value")}, {"Kind", "Value"}},
        serial_row("date", 42736, "42736", 1, "2021-01-02"),
        serial_row("day 0", 0, "0", 1, "1904-01-01"),
        serial_row("date-time", 42736.5, "42736.5", 4, "2021-01-02 12:00:00"),
        serial_row("duration", 10 + 54610.0 / 86400, "10.632060185185185", 6, "255:10:10"),
    };
}

// Numbers carry both a double, for the binary formats, and the text written into XML. The large
// one is stored as ...678 and expected as ...680, the nearest double, so a reader must not copy
// the digits through. Date serials have style 0 here and must stay numbers. The row of blanks has
// no expected texts and has to vanish from the result.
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
    // The delimiter is part of the check, so the same field can be quoted in one file and bare in
    // another: "a   b\tc  " needs quotes in the tab-separated file but not in the comma-separated
    // one.
    if (field.find_first_of(std::string("\"\r\n") + delimiter) == std::string::npos)
        return field;
    std::string out = "\"";
    for (const char c : field) {
        // A quote inside the field is doubled, so say "hi" becomes "say ""hi""" with the outer
        // quotes.
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

// The line end applies between rows only. A line break inside a field is written as it stands, so
// a file with "\r\n" rows can still hold a bare "\n" in a quoted field. The last row ends in a
// line break too.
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

// Rows without expected texts are left out, which is how a blank source row is declared as dropped
// by the import.
std::vector<std::vector<std::string>> expected_of(const std::vector<Row>& rows) {
    std::vector<std::vector<std::string>> out;
    for (const Row& row : rows)
        if (!row.expected.empty())
            out.push_back(row.expected);
    return out;
}

// ---- xlsx ---------------------------------------------------------------------------------

std::string xml_escaped(const std::string& s) {
    // Works byte by byte, which leaves UTF-8 intact, since the four escaped characters are ASCII
    // and never occur inside a longer sequence. The quote is escaped too, because number format
    // codes are written into an attribute.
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
    // Letters count from 1 with no zero digit, so 1 is taken off before each division. Column 0
    // gives A and 25 gives Z; column 26 starts with c = 27, yields A, goes on with c = 1 and
    // yields another A, giving AA.
    for (std::size_t c = column + 1; c > 0; c = (c - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
    return name;
}

constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Serves twice: as the namespace of the r:id attribute and, with a suffix such as "/worksheet", as
// the type of a relationship.
constexpr const char* kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kPackageRel = "http://schemas.openxmlformats.org/package/2006/relationships";

/// An xlsx workbook of one sheet; `p` is the prefix its elements are written with ("" or
/// "x:").
std::string xlsx(const std::vector<Row>& rows, const std::string& p, const Styles& styles = {}) {
    // With "x:" the declaration becomes xmlns:x, the colon cut off; with no prefix it declares the
    // default namespace. Every element below must be written with p, or it would fall outside the
    // namespace.
    const std::string ns = p.empty() ? "xmlns" : "xmlns:" + p.substr(0, p.size() - 1);
    // Filled while the sheet is written. The shared strings part can only be built after the loop,
    // in the same order, because cells refer to these texts by position.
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
            // The opening tag stays unclosed so that each case can still add its type or style
            // attribute; the closing bracket follows after the switch.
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
                // The index is taken before the text is added, so the first text gets 0. Equal
                // texts are not merged, and each cell has an entry of its own.
                body = value(std::to_string(strings.size()));
                strings.push_back(cell.text);
                break;
            case Type::InlineText:
                open += " t=\"inlineStr\"";
                body = "<" + p + "is><" + p + "t xml:space=\"preserve\">" + xml_escaped(cell.text) +
                       "</" + p + "t></" + p + "is>";
                break;
            case Type::Number:
                // A cell without an s attribute uses cell format 0, which is General, so plain
                // numbers also work in a workbook that has no styles part.
                if (cell.style != 0)
                    open += " s=\"" + std::to_string(cell.style) + "\"";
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
            // A formula cell holds the formula and its last result. The expected rows contain the
            // result only, which a reader takes from the v element without calculating anything.
            // With no t attribute the result is a number.
            case Type::FormulaNumber:
                body = formula("1+2") + value(cell.text);
                break;
            case Type::FormulaText:
                // A formula's text result is stored directly in the cell as "str", not as an index
                // into the shared strings.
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
    // Without xml:space="preserve" a consumer may drop white space at the edges, and the "spaces"
    // row ends in two blanks that are expected back.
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
    // The sheet is found through rId1, which has to match the id in the workbook relationships
    // below. The workbookPr element must come before the sheets, and it is written only for the
    // 1904 date system.
    const std::string workbook =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + p + "workbook " + ns + "=\"" + kMain +
        "\" xmlns:r=\"" + kRel + "\">" +
        (styles.from_1904 ? "<" + p + "workbookPr date1904=\"1\"/>" : std::string()) + "<" + p +
        "sheets><" + p + "sheet name=\"Kinds\" sheetId=\"1\" r:id=\"rId1\"/></" + p + "sheets></" +
        p + "workbook>";
    const std::string workbook_rels =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Relationships xmlns=\"") +
        kPackageRel + "\"><Relationship Id=\"rId1\" Type=\"" + kRel +
        "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + kRel +
        "/sharedStrings\" Target=\"sharedStrings.xml\"/><Relationship Id=\"rId3\" Type=\"" + kRel +
        "/styles\" Target=\"styles.xml\"/></Relationships>";
    // All parts are named locals rather than temporaries, as they have to live until the archive
    // is built at the end.
    std::vector<ZipEntry> entries{
        {"[Content_Types].xml", content_types}, {"_rels/.rels", package_rels},
        {"xl/workbook.xml", workbook},          {"xl/_rels/workbook.xml.rels", workbook_rels},
        {"xl/worksheets/sheet1.xml", sheet},    {"xl/sharedStrings.xml", sst}};
    std::string styles_part; // the entries hold views of their contents
    if (!styles.formats.empty()) {
        // The listed codes, then the cell formats: General first, one for each format after.
        std::string codes;
        // A cell's style is a position in this list. General takes position 0, so the k-th format
        // lands on position k, as the cells count them.
        std::string cell_formats = "<" + p + "xf numFmtId=\"0\"/>";
        for (const NumberFormat& format : styles.formats) {
            // A built-in format such as 14 is known by its id, so it gets no numFmt entry, but it
            // still needs a cell format or the styles after it would shift by one.
            if (!format.code.empty())
                codes += "<" + p + "numFmt numFmtId=\"" + std::to_string(format.id) +
                         "\" formatCode=\"" + xml_escaped(format.code) + "\"/>";
            cell_formats += "<" + p + "xf numFmtId=\"" + std::to_string(format.id) +
                            "\" applyNumberFormat=\"1\"/>";
        }
        styles_part = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + p + "styleSheet " + ns +
                      "=\"" + kMain + "\"><" + p + "numFmts>" + codes + "</" + p + "numFmts><" + p +
                      "cellXfs>" + cell_formats + "</" + p + "cellXfs></" + p + "styleSheet>";
        entries.push_back({"xl/styles.xml", styles_part});
    }
    return norva::test::zip_archive(entries);
}

// ---- ods ----------------------------------------------------------------------------------

/// Paragraph markup of a text: a line break starts a paragraph, a run of spaces past the
/// first (or one at a paragraph's edge) is `<text:s>`, a tab `<text:tab/>`.
std::string paragraphs(const std::string& s) {
    // For "a   b" this writes the a, one plain blank, a text:s with a count of 2 and the b. The
    // plain blank survives because a single one between characters is kept, while further ones
    // would collapse.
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
            // At the start of the text, after a line break or after a tab, even the first blank is
            // written as text:s, since a plain blank may be dropped there.
            const bool edge = i == 0 || s[i - 1] == '\n' || s[i - 1] == '\t';
            if (!edge) {
                out += ' ';
                --n;
            }
            if (n == 1)
                out += "<text:s/>";
            else if (n > 1)
                out += "<text:s text:c=\"" + std::to_string(n) + "\"/>";
            // n no longer includes a blank written as a plain character, so that one is added back
            // to skip the whole run. For three blanks inside a text n is 2 and i moves by 3.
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
    // The comment's paragraph comes before the cell's own and uses the same element. The expected
    // text is only "shown", so a reader that collects every paragraph of the cell fails here.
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
    // The displayed text is deliberately not the value: the import has to return 0.25 from the
    // attribute, not the percent sign. Currency, time and date below follow the same idea.
    case Type::Percentage:
        return t + "office:value-type=\"percentage\" office:value=\"" + cell.text +
               "\"><text:p>%</text:p>" + end;
    case Type::Currency:
        return t + "office:value-type=\"currency\" office:currency=\"EUR\" office:value=\"" +
               cell.text + "\"><text:p>" + cell.text + " \xE2\x82\xAC</text:p>" + end;
    // Every time cell displays 255:10:10, whatever its value. The rows that expect 10:10:10 or
    // 22:30:00 therefore only match if the period in the attribute is read.
    case Type::Time:
        return t + "office:value-type=\"time\" office:time-value=\"" + cell.text +
               "\"><text:p>255:10:10</text:p>" + end;
    // The displayed date is the same for all cells and in a short regional form, so the expected
    // ISO date can come from the attribute alone.
    case Type::Iso:
        return t + "office:value-type=\"date\" office:date-value=\"" + cell.text +
               "\"><text:p>01/01/24</text:p>" + end;
    case Type::Bool:
    case Type::FormulaBool:
        return t + (cell.type == Type::FormulaBool ? "table:formula=\"of:=TRUE()\" " : "") +
               "office:value-type=\"boolean\" office:boolean-value=\"" +
               (cell.flag ? "true" : "false") + "\" calcext:value-type=\"boolean\"><text:p>" +
               (cell.flag ? "TRUE" : "FALSE") + "</text:p>" + end;
    // The cell claims to be a number with value 0. Only the calcext type and the paragraph tell of
    // the error, so reading office:value would give 0 instead of a text such as #N/A.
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
    // The longer of the two lists sets the number of rows. A row with markup uses it and ignores
    // its cells, so a sheet made only of markup can pass no rows at all.
    for (std::size_t r = 0; r < std::max(rows.size(), row_markup.size()); ++r) {
        content += "<table:table-row>";
        if (r < row_markup.size())
            content += row_markup[r];
        else
            for (const Cell& cell : rows[r].cells)
                content += ods_cell(cell);
        // The repeated empty cells must not turn into empty fields: the expected rows end at their
        // last real cell.
        content += "<table:table-cell table:number-columns-repeated=\"1020\"/></table:table-row>";
    }
    // More than a million empty rows are written as one repeated row. An import that expanded or
    // returned them would not match the expected rows, and the sheet after it must not add its
    // "not read" either.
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
    // The mimetype entry comes first, where OpenDocument packages keep it so that the type can be
    // told from the start of the file.
    const std::vector<ZipEntry> entries{
        {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
        {"META-INF/manifest.xml", manifest},
        {"content.xml", content}};
    return norva::test::zip_archive(entries);
}

// ---- xlsb ---------------------------------------------------------------------------------

using norva::test::xlsb_record;
std::string wide(const std::string& s) {
    const std::u16string units = utf16(s);
    std::string out;
    // The length counts UTF-16 units, not bytes. The non-ASCII row's text has 9 bytes in UTF-8 but
    // 6 units, so it is written as 6 followed by 12 bytes.
    put32(out, static_cast<std::uint32_t>(units.size()));
    for (const char16_t u : units)
        put16(out, u);
    return out;
}

std::string xlsb(const std::vector<Row>& rows, const Styles& styles = {}) {
    std::string sheet;
    // Collects the string records while the cells are written. They go into their own part later,
    // behind a header that needs the final count.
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
            // Each cell record starts with its column and its style, four bytes each. The row
            // number is only in the row record before it, so cells must follow the record of their
            // own row.
            std::string p;
            put32(p, static_cast<std::uint32_t>(c));
            put32(p, cell.style);
            // Ten zero bytes close a formula cell after its stored result: the flags and two
            // lengths of zero. The import needs the result and gets no formula to work with.
            const std::string no_formula = std::string(2, '\0') + std::string(8, '\0');
            switch (cell.type) {
            case Type::Number:
                // Whole numbers that fit in 30 signed bits take the compact form, others the full
                // double. This way one fixture covers both: 42 and -7 go into an RK cell, 1.5 and
                // 45292.5 into a double.
                if (cell.number == static_cast<std::int32_t>(cell.number) &&
                    cell.number >= -(1 << 29) && cell.number < (1 << 29)) {
                    // The number fills the upper 30 bits, and the 2 marks it as an integer rather
                    // than part of a double. 42 becomes 168 | 2 = 170. The cast to unsigned comes
                    // before the shift, so the sign bits of -7 move as plain bits.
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
            // Text, and every kind without a record of its own here, is stored as a shared string.
            // The index is the count before it grows, so it points at the record appended to the
            // strings just below.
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
    // Describes the one sheet: two numbers, then its relationship id and its name. The id must
    // match rId1 in the relationships below, which leads to the sheet part.
    std::string bundle;
    put32(bundle, 0);
    put32(bundle, 1);
    bundle += wide("rId1") + wide("Kinds");
    xlsb_record(workbook, 0x0183, {}); // begin book
    if (styles.from_1904) {
        std::string properties;
        put32(properties, 1); // the 1904 date system
        properties.append(8, '\0');
        xlsb_record(workbook, 0x99, properties);
    }
    xlsb_record(workbook, 0x9C, bundle);
    xlsb_record(workbook, 0x0184, {}); // end book
    // Assembled only now because the table opens with the number of strings. Both counts are the
    // same, since every text cell has a string of its own.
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
    std::vector<ZipEntry> entries{{"_rels/.rels", package_rels},
                                  {"xl/workbook.bin", workbook},
                                  {"xl/_rels/workbook.bin.rels", rels},
                                  {"xl/worksheets/sheet1.bin", sheet},
                                  {"xl/sharedStrings.bin", shared}};
    std::string part; // the entries hold views of their contents
    if (!styles.formats.empty()) {
        // The listed codes, then the cell formats: General first, one for each format after.
        xlsb_record(part, 0x0267, {}); // begin formats
        for (const NumberFormat& format : styles.formats) {
            // Built-in formats are not listed by code, yet the second loop below gives them a cell
            // format, so that positions still agree with the cells' styles.
            if (format.code.empty())
                continue;
            std::string f;
            put16(f, format.id);
            xlsb_record(part, 0x2C, f + wide(format.code));
        }
        xlsb_record(part, 0x0268, {}); // end formats
        auto cell_format = [&](std::uint32_t id) {
            std::string xf;
            put16(xf, 0xFFFF); // no parent
            put16(xf, id);
            xf.append(12, '\0');
            xlsb_record(part, 0x2F, xf);
        };
        xlsb_record(part, 0x0269, {}); // begin cell formats
        // General goes first and takes position 0, the style of every cell that names no format.
        cell_format(0);
        for (const NumberFormat& format : styles.formats)
            cell_format(format.id);
        xlsb_record(part, 0x026A, {}); // end cell formats
        // Added only once the part is complete, because the entry views this string and appending
        // to it afterwards could move its bytes.
        entries.push_back({"xl/styles.bin", part});
    }
    return norva::test::zip_archive(entries);
}

// ---- the fixtures -------------------------------------------------------------------------

void write(const std::filesystem::path& path, const std::string& bytes) {
    // Binary mode keeps the bytes as built. In text mode Windows would turn each "\n" into "\r\n"
    // and damage archives and compound files.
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
    // Creates the target folder as well if it is missing, and does nothing if both exist, so the
    // fixtures can be written again over the old ones.
    std::filesystem::create_directories(folder / "expected");
    // Ties a fixture to its result by name: cells.xls gets expected/cells.xls.csv. The full name
    // is kept because cells.xlsx, cells.ods and others share the stem. Expected rows are
    // comma-separated whatever the fixture's own format is.
    auto fixture = [&](const std::string& name, const std::string& bytes,
                       const std::vector<std::vector<std::string>>& expected) {
        write(folder / name, bytes);
        write(folder / "expected" / (name + ".csv"), delimited(expected, ','));
    };

    // This list grows as the formats get richer, so the order of the calls matters: a kind added
    // too early would end up in a fixture whose format has no such cell.
    std::vector<Row> rows = common_rows();
    fixture("cells.xls", compound_file(workbook_stream(rows)), expected_of(rows));
    fixture("mini-stream.xls", compound_file(workbook_stream(rows), true), expected_of(rows));

    // Added after the xls files: a text stored in the cell itself instead of in the shared strings
    // is written for xlsb and xlsx only.
    rows.push_back({{text("inline text"), {Type::InlineText, "stored in the cell"}},
                    {"inline text", "stored in the cell"}});
    fixture("cells.xlsb", xlsb(rows), expected_of(rows));

    // Added after the xlsb file, where an ISO cell would be stored as plain text. In an ISO value
    // midnight is dropped and leaves the bare date.
    rows.push_back({{text("ISO date-time"), {Type::Iso, "2024-01-01T00:00:00"}},
                    {"ISO date-time", "2024-01-01"}});
    // With a time other than midnight both parts stay; the T becomes a blank and the closing Z is
    // left out.
    rows.push_back({{text("ISO date and time"), {Type::Iso, "2024-01-01T10:10:10Z"}},
                    {"ISO date and time", "2024-01-01 10:10:10"}});
    fixture("cells.xlsx", xlsx(rows, ""), expected_of(rows));
    // Some writers give every element a prefix.
    fixture("namespaced.xlsx", xlsx(rows, "x:"), expected_of(rows));

    // Starts again from the common rows, as the other list now holds kinds meant for xlsb and
    // xlsx. The rows added here use value types and markup that only OpenDocument has.
    std::vector<Row> ods_rows = common_rows();
    for (Row row : std::vector<Row>{
             {{text("percentage"), {Type::Percentage, "0.25"}}, {"percentage", "0.25"}},
             {{text("currency"), {Type::Currency, "9.99"}}, {"currency", "9.99"}},
             {{text("time"), {Type::Time, "PT255H10M10S"}}, {"time", "255:10:10"}},
             {{text("date"), {Type::Iso, "2024-01-02"}}, {"date", "2024-01-02"}},
             {{text("midnight"), {Type::Iso, "2024-01-01T00:00:00"}}, {"midnight", "2024-01-01"}},
             {{text("commented"), {Type::Annotated, "shown"}}, {"commented", "shown"}},
             {{text("edge spaces"), text(" a\t\tb ")}, {"edge spaces", " a\t\tb "}},
             // White space written as such collapses, across spans too.
             {{text("spans"),
               {Type::Markup, "<text:p>a \n <text:span>  b</text:span><text:s/>c</text:p>"}},
              {"spans", "a b c"}}})
        ods_rows.push_back(row);
    fixture("cells.ods", ods(ods_rows), expected_of(ods_rows));

    // Dates, times and durations: the same texts in every format.
    const std::vector<Row> dates = date_rows(false);
    fixture("dates.xlsx", xlsx(dates, "", kDateStyles), expected_of(dates));
    fixture("dates.xlsb", xlsb(dates, kDateStyles), expected_of(dates));
    fixture("dates.xls", compound_file(workbook_stream(dates, kDateStyles)), expected_of(dates));
    // Built with the OpenDocument cells, yet the expected texts equal those of the three files
    // above. No styles are passed, because the value types already tell dates and times apart.
    fixture("dates.ods", ods(date_rows(true)), expected_of(date_rows(true)));
    const std::vector<Row> serials = serial_date_rows();
    fixture("serial-dates.xlsx", xlsx(serials, "", kDateStyles), expected_of(serials));
    fixture("serial-dates.xlsb", xlsb(serials, kDateStyles), expected_of(serials));
    fixture("serial-dates.xls", compound_file(workbook_stream(serials, kDateStyles)),
            expected_of(serials));
    // A copy with the same formats, so the style numbers in the rows keep their meaning and only
    // the start of the calendar changes.
    Styles from_1904 = kDateStyles;
    from_1904.from_1904 = true;
    const std::vector<Row> dates_1904 = dates_1904_rows();
    fixture("dates-1904.xlsx", xlsx(dates_1904, "", from_1904), expected_of(dates_1904));
    fixture("dates-1904.xlsb", xlsb(dates_1904, from_1904), expected_of(dates_1904));
    fixture("dates-1904.xls", compound_file(workbook_stream(dates_1904, from_1904)),
            expected_of(dates_1904));

    // A merged cell covers the cells right of it and below it; they keep their columns.
    const std::string cell = "<table:table-cell office:value-type=\"string\"><text:p>";
    const std::string end = "</text:p></table:table-cell>";
    // The covered places are cells of their own and read as empty fields. In the second row
    // "right" stays third, behind "merged" and one empty field; in the third row a single element
    // repeated twice stands for both empty fields before "below".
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
    // Written as "say ""hi""" with the break after the doubled quote and still inside the field. A
    // reader that takes the second of the two quotes for the closing one would end the row there.
    lines.push_back({"quote then break", "say \"hi\"\nthere"});
    // The file opens with a UTF-8 byte order mark and ends its rows with "\r\n". Neither may show
    // up in the result: the first field is still "Kind", while breaks inside quoted fields stay
    // "\n".
    fixture("cells.csv", "\xEF\xBB\xBF" + delimited(lines, ',', "\r\n"), lines);
    fixture("cells.tsv", delimited(lines, '\t'), lines);
    return 0;
}
