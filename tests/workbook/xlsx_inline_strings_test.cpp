/*
 * Builds xlsx workbooks in memory and checks what the reader makes of them: text kept in the cells
 * themselves, which fault is reported when a workbook has several, and how relationship targets
 * lead to a part. Sheet rows go through workbook(), which wraps them in the parts of a ZIP
 * archive, and the archive's bytes go to read_xlsx_workbook. The result is either a table, whose
 * headers come from the first row shown, or an error with a kind and a detail, so each test
 * asserts which one it got before looking inside. The last tests also call the target resolving
 * functions directly, without an archive. No state is shared between tests.
 */
#include "workbook/sheet_cells.hpp"
#include "workbook/workbook_readers.hpp"
#include "workbook/workbook_relationships.hpp"
#include "workbook/zip_reader.hpp"

#include "support/import_rows_lists.hpp"
#include "support/zip_archive.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace norva {
namespace {

using Rows = std::vector<std::vector<std::string>>;

/// A workbook as writers without a shared string table make it: one sheet whose rows are
/// `sheet_data`, its relationship target written as `target`. openpyxl stores the sheet
/// before the relationships parts; `sheet_first` puts it there.
std::string workbook(const std::string& sheet_data,
                     const std::string& target = "/xl/worksheets/sheet1.xml",
                     const std::string& shared_strings = "", bool sheet_first = false) {
    // These types stay the same for each workbook: they list the shared strings part even when
    // none is stored, and sheet1.xml whatever `target` says. A case that points `target` elsewhere
    // changes only the relationship.
    const std::string content_types =
        R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)"
        R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
        R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
        R"(<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>)"
        R"(</Types>)";
    const std::string package_rels =
        R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
        R"(</Relationships>)";
    // The sheet's r:id has to equal the Id that workbook_rels gives the worksheet, as this pair is
    // what ties the sheet to its part. The rId1 in package_rels is a separate one, since ids count
    // only within their own relationships part.
    const std::string workbook_xml =
        R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
        R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
        R"(<sheets><sheet name="Servers" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    // Left open without its end tag, so that the shared strings relationship can still be added.
    // `target` goes in as it stands, which lets a test name a part that is not in the archive.
    std::string workbook_rels =
        R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target=")" +
        target + R"(" Id="rId1"/>)";
    // An empty `shared_strings` means a workbook without that table. The relationship here and the
    // part added further down hang on the same test, and must go on doing so, or one would be
    // written without the other.
    if (!shared_strings.empty())
        workbook_rels +=
            R"(<Relationship Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml" Id="rId2"/>)";
    workbook_rels += "</Relationships>";
    // The rows are pasted in unchecked, so markup left open in `sheet_data` meets these end tags
    // and makes the whole sheet malformed. The refusal tests rely on that.
    const std::string sheet =
        R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
        sheet_data + "</sheetData></worksheet>";
    // The rotation below counts on this order: the sheet must stay the fifth entry, at index 4,
    // and the shared strings may only come after it.
    std::vector<test::ZipEntry> entries{{"[Content_Types].xml", content_types},
                                        {"_rels/.rels", package_rels},
                                        {"xl/workbook.xml", workbook_xml},
                                        {"xl/_rels/workbook.xml.rels", workbook_rels},
                                        {"xl/worksheets/sheet1.xml", sheet}};
    if (!shared_strings.empty())
        entries.emplace_back("xl/sharedStrings.xml", shared_strings);
    // Moves the entry at index 4 to the front and shifts the four before it back by one: types,
    // package rels, workbook, workbook rels, sheet becomes sheet, types, package rels, workbook,
    // workbook rels. A shared strings entry at index 5 lies outside the range and stays last.
    if (sheet_first)
        std::rotate(entries.begin(), entries.begin() + 4, entries.begin() + 5);
    return test::zip_archive(entries);
}

// `is` is markup, not plain text: the caller supplies the <t> or <r> elements and escapes the text
// in them. The reference is always written, so cells that leave it out are spelled out by hand in
// the cases.
std::string inline_cell(const std::string& ref, const std::string& is) {
    return R"(<c r=")" + ref + R"(" t="inlineStr"><is>)" + is + "</is></c>";
}

// One workbook, already zipped, with the table expected from it. `name` becomes part of the test's
// name, so GoogleTest needs it to be unique and made of letters, digits and underscores only.
struct InlineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> headers;
    Rows rows;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// InlineCase. Without it a failure would print the struct as raw bytes instead of the case's name.
void PrintTo(const InlineCase& c, std::ostream* os) {
    *os << c.name;
}

// Used by the TEST_P below only. The plain TEST with the same suite name further down does not
// derive from it, and the two do not clash because the parameterized suite is registered with the
// prefix Workbooks/.
class InlineStrings : public ::testing::TestWithParam<InlineCase> {};

TEST_P(InlineStrings, AreReadAsTheCellsText) {
    auto table = read_xlsx_workbook(GetParam().bytes);
    // Has to be the fatal form: the checks after it look into the table, which is there only when
    // the read succeeded.
    ASSERT_TRUE(table) << import_error_message(table.error());
    EXPECT_EQ(table->headers, GetParam().headers);
    EXPECT_EQ(test::lists_of(table->rows), GetParam().rows);
}

// The column numbers in the case that starts at C3 come from the used area, not from the sheet.
// Name is in C and Role follows in D; the next row has C4, D4 and F4. The area runs from C to F,
// four columns, so E is the third, with neither header nor value, and F is the fourth, holding x
// under a made-up header.
INSTANTIATE_TEST_SUITE_P(
    Workbooks, InlineStrings,
    ::testing::Values(
        // As Python's openpyxl writes it: every text inline, numbers as values, the sheet's
        // target absolute.
        InlineCase{"written_without_shared_strings",
                   workbook(R"(<row r="1">)" + inline_cell("A1", "<t>Name</t>") +
                            inline_cell("B1", "<t>IP address</t>") +
                            inline_cell("C1", "<t>Ports</t>") + R"(</row><row r="2">)" +
                            inline_cell("A2", "<t>web-01</t>") +
                            inline_cell("B2", "<t>10.0.0.1</t>") +
                            R"(<c r="C2" t="n"><v>443</v></c></row>)"),
                   {"Name", "IP address", "Ports"},
                   {{"web-01", "10.0.0.1", "443"}}},
        // Rich text runs join; a phonetic guide is no part of the text; entities and
        // character references are expanded; an empty inline string is an empty cell.
        InlineCase{
            "rich_text_and_references",
            workbook(R"(<row r="1">)" + inline_cell("A1", "<t>Name</t>") +
                     inline_cell("B1", "<t>Notes</t>") + R"(</row><row r="2">)" +
                     inline_cell(
                         "A2",
                         R"(<r><t>db</t></r><r><rPr><b/></rPr><t xml:space="preserve">-01 </t></r>)"
                         R"(<rPh sb="0" eb="1"><t>ディービー</t></rPh>)") +
                     inline_cell("B2", "<t>R&amp;D &lt;eu&gt; caf&#233; &#x2713;</t>") +
                     R"(</row><row r="3">)" + inline_cell("A3", "<t>cache</t>") +
                     inline_cell("B3", "<t/>") + "</row>"),
            {"Name", "Notes"},
            {{"db-01 ", "R&D <eu> caf\xC3\xA9 \xE2\x9C\x93"}, {"cache", ""}}},
        // Rows and cells without a reference follow the one before them.
        InlineCase{"references_left_out",
                   workbook("<row>" + std::string(R"(<c t="inlineStr"><is><t>Name</t></is></c>)") +
                                R"(<c t="inlineStr"><is><t>Role</t></is></c></row><row>)" +
                                R"(<c t="inlineStr"><is><t>mail</t></is></c>)" +
                                R"(<c t="inlineStr"><is><t>relay</t></is></c></row>)",
                            "worksheets/sheet1.xml"),
                   {"Name", "Role"},
                   {{"mail", "relay"}}},
        // A cell without a reference after one with a reference goes one column on from the
        // referenced one, not from where the row's count of cells would put it.
        InlineCase{"reference_left_out_after_a_referenced_cell",
                   workbook(R"(<row r="3">)" + inline_cell("C3", "<t>Name</t>") +
                                R"(<c t="inlineStr"><is><t>Role</t></is></c></row><row>)" +
                                inline_cell("C4", "<t>mail</t>") +
                                R"(<c t="inlineStr"><is><t>relay</t></is></c>)" +
                                R"(<c r="F4" t="inlineStr"><is><t>x</t></is></c></row>)",
                            "worksheets/sheet1.xml"),
                   {"Name", "Role", "Column 3", "Column 4"},
                   {{"mail", "relay", "", "x"}}},
        // Shared and inline strings side by side in one sheet.
        InlineCase{
            "beside_shared_strings",
            workbook(
                R"(<row r="1"><c r="A1" t="s"><v>0</v></c>)" + inline_cell("B1", "<t>Role</t>") +
                    R"(</row><row r="2"><c r="A2" t="s"><v>1</v></c>)" +
                    inline_cell("B2", "<t>proxy</t>") + "</row>",
                "worksheets/sheet1.xml",
                R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" uniqueCount="2">)"
                R"(<si><t>Name</t></si><si><t>edge-01</t></si></sst>)"),
            {"Name", "Role"},
            {{"edge-01", "proxy"}}}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// The first sheet is well-formed but refers to A0, and rows count from 1, so no such cell exists.
// The second leaves its <c> and <row> open, so the </sheetData> that workbook() adds closes the
// wrong element.
TEST(InlineStringsRefused, ADamagedSheetIsASpreadsheetError) {
    for (const std::string& data :
         {std::string(R"(<row r="1">)") + inline_cell("A0", "<t>Name</t>") + "</row>",
          std::string(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Name</t></is>)")}) {
        auto table = read_xlsx_workbook(workbook(data));
        ASSERT_FALSE(table) << data;
        EXPECT_EQ(table.error().kind, ImportErrorKind::Spreadsheet) << data;
    }
}

// The sheet is read while the shared strings are parsed; a file with faults in both is still
// refused for the one that comes first.
TEST(InlineStringsRefused, TheSharedStringsFaultComesBeforeTheSheets) {
    // The <si> is closed by </x>, so the table is not well-formed XML.
    const std::string damaged_strings =
        R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        R"(<si><t>Name</t></x></sst>)";
    const std::string strings =
        R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        R"(<si><t>Name</t></si></sst>)";
    // Uses both kinds of string: A1 takes entry 0 of the table and A2 carries its own text, so a
    // full read needs the sheet and the table together.
    const std::string data = R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)" +
                             std::string(R"(<row r="2">)") + inline_cell("A2", "<t>x</t>") +
                             "</row>";

    // Two faults at once: the table is damaged and the target leads to a part that is not in the
    // archive. The detail must not be the one about the missing part.
    auto both = read_xlsx_workbook(workbook(data, "missing.xml", damaged_strings));
    ASSERT_FALSE(both);
    EXPECT_EQ(both.error().kind, ImportErrorKind::Spreadsheet);
    EXPECT_FALSE(both.error().detail.starts_with("missing part")) << both.error().detail;

    // With a sound table the same target is reported, which shows that the missing part is a fault
    // in its own right and was only outranked above. The xl/ in the detail comes from resolving
    // the target against the workbook's folder.
    auto sheet_only = read_xlsx_workbook(workbook(data, "missing.xml", strings));
    ASSERT_FALSE(sheet_only);
    EXPECT_EQ(sheet_only.error().detail, "missing part xl/missing.xml");

    // The same rows with the right target are read, so neither refusal above came from the rows.
    auto whole = read_xlsx_workbook(workbook(data, "worksheets/sheet1.xml", strings));
    ASSERT_TRUE(whole) << whole.error().detail;
    EXPECT_EQ(whole->headers, (std::vector<std::string>{"Name"}));
    EXPECT_EQ(test::lists_of(whole->rows), (Rows{{"x"}}));
}

// A sheet read beside its shared strings is refused for the fault a read from its start meets
// first: a limit passed, a damaged reference or broken XML, whichever comes first.
TEST(InlineStringsRefused, TheSheetsFirstFaultDecides) {
    // Entry 0 is the header's text and entry 1 is what the later rows point to.
    const std::string strings =
        R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        R"(<si><t>Name</t></si><si><t>x</t></si></sst>)";
    const std::string header = R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)";
    // Column 101 makes the used area one column too wide.
    const std::string too_wide =
        R"(<row r="2"><c r="A2" t="s"><v>1</v></c><c r="CW2"><v>1</v></c></row>)";
    // Well-formed XML whose fault lies only in the reference, so it is the reader of cells that
    // refuses it and not the XML parser.
    const std::string bad_reference = R"(<row r="3"><c r="A0" t="s"><v>1</v></c></row>)";
    // The cell is closed properly, but </x> stands where </row> should, so the fault shows only
    // after the cell has been read.
    const std::string broken_xml = R"(<row r="4"><c r="A4"><v>1</v></x></row>)";
    struct Case {
        const char* name;
        std::string rows;
        ImportErrorKind kind;
        std::string detail;
    };
    // Each pair of faults is put in one sheet, and the expected error is that of the earlier row.
    // The first two cases hold the same rows in swapped order, so a fixed ranking of the faults
    // could not pass both.
    const std::vector<Case> cases{
        {"limit before damage", header + too_wide + bad_reference, ImportErrorKind::TooManyColumns,
         ""},
        {"damage before limit", header + bad_reference + too_wide, ImportErrorKind::Spreadsheet,
         "a cell reference is not valid"},
        {"limit before broken XML", header + too_wide + broken_xml, ImportErrorKind::TooManyColumns,
         ""},
        {"damage before broken XML", header + bad_reference + broken_xml,
         ImportErrorKind::Spreadsheet, "a cell reference is not valid"},
    };
    for (const Case& c : cases) {
        auto table = read_xlsx_workbook(workbook(c.rows, "worksheets/sheet1.xml", strings));
        ASSERT_FALSE(table) << c.name;
        EXPECT_EQ(table.error().kind, c.kind) << c.name;
        EXPECT_EQ(table.error().detail, c.detail) << c.name;
    }
    // Broken XML with nothing wrong before it is refused too, so the two cases above that end in
    // it do have a second fault to pass over. The detail only has to be there; its wording is left
    // open.
    auto broken =
        read_xlsx_workbook(workbook(header + broken_xml, "worksheets/sheet1.xml", strings));
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error().kind, ImportErrorKind::Spreadsheet);
    EXPECT_FALSE(broken.error().detail.empty());
}

// A sheet of more cells than one within the limits holds (here empty ones, which cost the limits
// little) is read in full all the same, its last cell included.
TEST(InlineStrings, ASheetOfMillionsOfEmptyCellsIsReadToItsEnd) {
    const std::string strings =
        R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        R"(<si><t>Name</t></si><si><t>y</t></si></sst>)";
    std::string rows = R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row><row r="2">)";
    // More than twice kSheetMaxCells, so the read would fail if empty cells counted like filled
    // ones. They have no reference and no value, and the expected table shows that they add
    // neither a row nor columns.
    for (std::size_t i = 0; i < 2 * kSheetMaxCells + 1000; ++i)
        rows += "<c/>";
    // The only data row comes after the flood. A read that stopped early without an error would
    // lose y and leave the rows empty.
    rows += R"(</row><row r="3"><c r="A3" t="s"><v>1</v></c></row>)";
    auto table = read_xlsx_workbook(workbook(rows, "worksheets/sheet1.xml", strings));
    ASSERT_TRUE(table) << table.error().detail;
    EXPECT_EQ(table->headers, (std::vector<std::string>{"Name"}));
    EXPECT_EQ(test::lists_of(table->rows), (Rows{{"y"}}));
}

// A leading slash starts from the package root and ignores the folder; other targets are joined to
// it. Steps up stop at the root: from xl/worksheets/ the first two of three reach it and the third
// is dropped, which gives docProps/core.xml. The results have no leading slash, like the archive's
// entry names.
TEST(WorkbookRelationships, TargetsResolveAgainstTheirSourceFolder) {
    struct Case {
        const char* folder;
        const char* target;
        const char* part;
    };
    for (const Case& c :
         {Case{"xl/", "/xl/worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"},
          Case{"", "/xl/workbook.xml", "xl/workbook.xml"},
          Case{"", "xl/workbook.xml", "xl/workbook.xml"},
          Case{"xl/worksheets/", "../drawings/drawing1.xml", "xl/drawings/drawing1.xml"},
          Case{"xl/worksheets/", "../../../docProps/core.xml", "docProps/core.xml"},
          Case{"xl/", "./styles.xml", "xl/styles.xml"}})
        EXPECT_EQ(relationship_part_name(c.folder, c.target), c.part) << c.target;
}

// The workbook's bytes are read where they are: the sheet behind absolute targets is read
// whichever order the parts are stored in, and the caller's bytes come out as they went in.
TEST(WorkbookRelationships, AbsoluteTargetsAreFollowedInEitherPartOrder) {
    std::string sheet_data;
    for (int row = 1; row <= 200; ++row)
        sheet_data +=
            R"(<row r=")" + std::to_string(row) + R"(">)" +
            inline_cell("A" + std::to_string(row), "<t>web-" + std::to_string(row) + "</t>") +
            "</row>";
    for (const bool sheet_first : {false, true}) {
        const std::string original =
            workbook(sheet_data, "/xl/worksheets/sheet1.xml", "", sheet_first);
        // A copy with its own buffer, so that a write into the bytes during the read would show up
        // against `original`.
        const std::string bytes = original;
        auto table = read_xlsx_workbook(bytes);
        ASSERT_TRUE(table) << import_error_message(table.error());
        // 200 rows were written and the first one became the header.
        EXPECT_EQ(table->rows.size(), 199u);
        EXPECT_EQ(bytes, original);
    }
}

// The attributes may come in either order. An empty target and an unknown id both give no part,
// and so does a document that ends inside a tag, even though the id sought is already there. In
// rId4 the reference &#x2F; has to be expanded to a slash before the target is resolved; otherwise
// the target would be taken as relative to xl/.
TEST(WorkbookRelationships, ResolveTargetsAgainstTheWorkbookFolder) {
    const std::string rels = R"(<Relationships><Relationship Id="rId1" Target="worksheets/a.xml"/>)"
                             R"(<Relationship Target="/xl/worksheets/b.xml" Id="rId2"/>)"
                             R"(<Relationship Id="rId3" Target=""/>)"
                             R"(<Relationship Id="rId4" Target="&#x2F;xl/c.xml"/></Relationships>)";
    EXPECT_EQ(workbook_relationship_part(rels, "rId1"), "xl/worksheets/a.xml");
    EXPECT_EQ(workbook_relationship_part(rels, "rId2"), "xl/worksheets/b.xml");
    EXPECT_EQ(workbook_relationship_part(rels, "rId3"), std::nullopt);
    EXPECT_EQ(workbook_relationship_part(rels, "rId4"), "xl/c.xml");
    EXPECT_EQ(workbook_relationship_part(rels, "rId9"), std::nullopt);
    EXPECT_EQ(workbook_relationship_part("<Relationships><Relationship Id='rId1'", "rId1"),
              std::nullopt);
}

} // namespace
} // namespace norva
