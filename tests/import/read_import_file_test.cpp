/*
 * Checks how an import file becomes a table of headers and rows, or a refusal of a certain kind.
 * The delimited parser is called directly on bytes, with tables of cases for what it reads and for
 * quotes that never close. The file tests write a file into a temporary directory and read it
 * through `read_import_file`, which picks the reader by extension. Several cases break two rules
 * at once to fix the order of the checks: the file size comes before the extension, and the row
 * limit before the faults of the next record.
 */
#include "import/read_import_file.hpp"

#include "support/import_rows_lists.hpp"
#include "support/temp_dir.hpp"
#include "support/zip_archive.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace norva {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// On a table that was read after all, it records the failure and returns `Read` as a filler, so
// that `error()` is not called on a result holding a value. The test then goes on with its other
// checks.
ImportErrorKind kind_of(const ImportResult<ImportTable>& result) {
    EXPECT_FALSE(result.has_value());
    return result ? ImportErrorKind::Read : result.error().kind;
}

// GoogleTest builds a new fixture for each test, so files written by one test are not seen by
// another.
class ReadImportFile : public ::testing::Test {
  protected:
    std::filesystem::path write(const std::string& name, const std::string& bytes) {
        auto path = m_dir / name;
        test::write_file(path, bytes);
        return path;
    }
    test::TempDir m_dir;
};

struct DelimitedCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> headers;
    Rows rows;
};

void PrintTo(const DelimitedCase& c, std::ostream* out) {
    *out << c.name;
}

class DelimitedParsing : public ::testing::TestWithParam<DelimitedCase> {};

TEST_P(DelimitedParsing, ReadsHeadersAndRows) {
    auto table = parse_delimited(GetParam().bytes, ',');
    // Stops the case here on a refusal, since the table is dereferenced below.
    ASSERT_TRUE(table) << import_error_message(table.error());
    // In the HeaderRules case the empty second header is named by its position, "Column 2". The
    // third repeats "Name" when case is ignored and becomes "name (2)". The fourth, "Name (2)",
    // now clashes with that made-up name and becomes "Name (2) (2)".
    EXPECT_EQ(table->headers, GetParam().headers);
    // A row is dropped only when all its cells are blank. The row that starts with U+2003 stays,
    // with that space untrimmed, because its second cell holds text.
    EXPECT_EQ(test::lists_of(table->rows), GetParam().rows);
}

// A quote opens a quoted field only at the start of the field. In "q"""tail"x the first quote
// opens, the next two stand for one literal quote, and the fourth closes; what follows is added as
// it stands, later quote included, giving q"tail"x. In the same way "p"q gives pq. A line may end
// in CR, LF or both together, so the CR alone after 1,2 still starts a new row.
INSTANTIATE_TEST_SUITE_P(
    Cases, DelimitedParsing,
    ::testing::Values(
        DelimitedCase{"Plain", "a,b\n1,2\n", {"a", "b"}, {{"1", "2"}}},
        DelimitedCase{"ByteOrderMark", "\xEF\xBB\xBFName,IP\nx,y", {"Name", "IP"}, {{"x", "y"}}},
        DelimitedCase{"LineEndsAndEmptyLines",
                      "a,b\r\n\r\n1,2\r3,4\n\n",
                      {"a", "b"},
                      {{"1", "2"}, {"3", "4"}}},
        DelimitedCase{"QuotedFields",
                      "a,b\n\"x, \"\"y\"\"\",\"line\nbreak\"\n",
                      {"a", "b"},
                      {{"x, \"y\"", "line\nbreak"}}},
        DelimitedCase{"QuoteInsideUnquotedFieldIsLiteral",
                      "a,b\nx\"y,\"p\"q\n",
                      {"a", "b"},
                      {{"x\"y", "pq"}}},
        DelimitedCase{"ShortRowsPaddedLongRowsCut",
                      "a,b,c\n1\n1,2,3,4\n",
                      {"a", "b", "c"},
                      {{"1", "", ""}, {"1", "2", "3"}}},
        DelimitedCase{"CellsKeptUntrimmed", "a\n  x  \n", {"a"}, {{"  x  "}}},
        // Spreadsheet exports end with lines of empty cells; they are no rows.
        DelimitedCase{
            "BlankRowsSkipped", "a,b,c\n1,2,3\n,,\n,  ,\n", {"a", "b", "c"}, {{"1", "2", "3"}}},
        DelimitedCase{"HeaderRules",
                      "Name,,name,Name (2), x \n1,2,3,4,5\n",
                      {"Name", "Column 2", "name (2)", "Name (2) (2)", "x"},
                      {{"1", "2", "3", "4", "5"}}},
        DelimitedCase{"QuotedFieldsBesidePlainOnes",
                      "a,b,c\nplain,\"q\"\"\"tail\"x,\"\"\n\"\",z,\"end\"\n",
                      {"a", "b", "c"},
                      {{"plain", "q\"tail\"x", ""}, {"", "z", "end"}}},
        DelimitedCase{"DoubledQuoteThenClosingQuoteAtTheEnd", "a\n\"x\"\"\"", {"a"}, {{"x\""}}},
        DelimitedCase{"TextBeyondAscii",
                      "N\xC3\xA4me,b\n\xE2\x80\x83,\xF0\x9F\x98\x80\n\xC3\x85,\n",
                      {"N\xC3\xA4me", "b"},
                      {{"\xE2\x80\x83", "\xF0\x9F\x98\x80"}, {"\xC3\x85", ""}}},
        DelimitedCase{"RepeatedHeadersCount",
                      "Name,name,NAME\n1,2,3\n",
                      {"Name", "name (2)", "NAME (3)"},
                      {{"1", "2", "3"}}}),
    [](const auto& c) { return std::string(c.param.name); });

// The delimiter is part of the case because the row count must hold for tab-separated text as
// well.
struct UnclosedQuoteCase {
    const char* name;
    std::string bytes;
    char delimiter;
    std::size_t row; ///< where the quote opened, the header being row 1
};

void PrintTo(const UnclosedQuoteCase& c, std::ostream* out) {
    *out << c.name;
}

class UnclosedQuote : public ::testing::TestWithParam<UnclosedQuoteCase> {};

// A quote that never closes would swallow the rest of the file into one cell.
TEST_P(UnclosedQuote, IsRefusedNamingTheRowWhereItOpened) {
    const UnclosedQuoteCase& c = GetParam();
    auto table = parse_delimited(c.bytes, c.delimiter);
    // Should the text be accepted, the number of rows read shows how much the open quote took in.
    ASSERT_FALSE(table) << test::lists_of(table->rows).size() << " rows read";
    EXPECT_EQ(table.error().kind, ImportErrorKind::Delimited);
    EXPECT_EQ(import_error_message(table.error()),
              "Cannot parse the delimited file: a quote opened in row " + std::to_string(c.row) +
                  " is never closed");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnclosedQuote,
    ::testing::Values(
        UnclosedQuoteCase{"InTheHeader", "a,\"b\n1,2\n", ',', 1},
        UnclosedQuoteCase{"InARow", "a,b\n1,\"x\n2,y", ',', 2},
        UnclosedQuoteCase{"AtTheVeryEnd", "a\nx\n\"", ',', 3},
        UnclosedQuoteCase{"AfterADoubledQuote", "a\n\"x\"\"", ',', 2},
        // Empty lines count as rows, as they do for the rows the import reports on.
        UnclosedQuoteCase{"AfterEmptyLines", "a,b\r\n\r\n1,2\r\n\n3,\"x\r\n4,5", ',', 5},
        // A record whose quoted field holds a line break is one row.
        UnclosedQuoteCase{"AfterALineBreakInsideQuotes", "a,b\n\"x\ny\",1\n2,\"z", ',', 3},
        UnclosedQuoteCase{"InATabSeparatedFile", "a\tb\n1\t2\n\"3\t4\n", '\t', 3}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(DelimitedLimits, RefusesWhatDoesNotFit) {
    // Empty text, a header alone and a header followed only by blank rows are all refused as
    // missing data, so a table that is returned has at least one row.
    EXPECT_EQ(kind_of(parse_delimited("", ',')), ImportErrorKind::MissingData);
    EXPECT_EQ(kind_of(parse_delimited("a,b\n", ',')), ImportErrorKind::MissingData);
    EXPECT_EQ(kind_of(parse_delimited("a,b\n,\n", ',')), ImportErrorKind::MissingData);
    // 0xE9 starts a three-byte UTF-8 sequence, but a plain letter follows it here. The next check
    // puts the same byte into the header.
    EXPECT_EQ(kind_of(parse_delimited("a\n\xE9t\xE9\n", ',')), ImportErrorKind::Delimited);
    EXPECT_EQ(kind_of(parse_delimited("\xE9\nx\n", ',')), ImportErrorKind::Delimited);
    // A record that is not UTF-8 after good ones, quoted and not.
    EXPECT_EQ(kind_of(parse_delimited("a,b\n\"x\"\"\",y\n\xC3\xA4,\xC3\n", ',')),
              ImportErrorKind::Delimited);
    // A row of white space beyond ASCII (U+2003) is blank too.
    EXPECT_EQ(kind_of(parse_delimited("a,b\n\xE2\x80\x83, \n", ',')), ImportErrorKind::MissingData);

    // Builds n distinct headers: `header(3)` is "h0,h1,h2" and a line end.
    auto header = [](std::size_t n) {
        std::string line;
        for (std::size_t i = 0; i < n; ++i)
            line += (i ? ",h" : "h") + std::to_string(i);
        return line + "\n";
    };
    // An x followed by 99 commas makes 100 cells, as many as the widest header allowed, and the x
    // keeps the row from being skipped as blank.
    std::string row_of_100(99, ',');
    EXPECT_TRUE(parse_delimited(header(100) + "x" + row_of_100 + "\n", ','));
    EXPECT_EQ(kind_of(parse_delimited(header(101) + "x\n", ',')), ImportErrorKind::TooManyColumns);

    // A header and 10000 rows, exactly the limit. The checks below add one more record to this
    // text.
    std::string rows = "a\n";
    for (int i = 0; i < 10000; ++i)
        rows += "r\n";
    auto full = parse_delimited(rows, ',');
    ASSERT_TRUE(full);
    EXPECT_EQ(full->rows.size(), 10000u);
    // The row limit is tested before the record's own faults.
    EXPECT_EQ(kind_of(parse_delimited(rows + "\xFF\n", ',')), ImportErrorKind::TooManyRows);
    // A blank record would be skipped earlier in the file, but after 10000 rows it is refused like
    // any other. The same holds for the quote that never closes on the next line.
    EXPECT_EQ(kind_of(parse_delimited(rows + ",\n", ',')), ImportErrorKind::TooManyRows);
    EXPECT_EQ(kind_of(parse_delimited(rows + "\"x\n", ',')), ImportErrorKind::TooManyRows);
}

TEST_F(ReadImportFile, DispatchesOnTheExtension) {
    // The extension is matched without regard to case. A .csv file is split at commas only, so the
    // semicolon stays inside its header; in the .tsv below the comma stays inside its cell in the
    // same way.
    auto csv = write("servers.CSV", "Name;x,IP\na;b,c\n");
    auto table = read_import_file(csv);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->headers, (std::vector<std::string>{"Name;x", "IP"}));
    auto tsv = write("servers.tsv", "Name\tIP\na,b\tc\n");
    ASSERT_TRUE(read_import_file(tsv));
    EXPECT_EQ(test::lists_of(read_import_file(tsv)->rows), (Rows{{"a,b", "c"}}));

    // For std::filesystem the name ".csv" has no extension at all, and that of "a.csv." is a lone
    // dot, so neither counts as a .csv file.
    for (const char* name : {"a.txt", "a.xlam", "noextension", ".csv", "a.csv."})
        EXPECT_EQ(kind_of(read_import_file(write(name, "a\nb\n"))),
                  ImportErrorKind::UnsupportedFormat)
            << name;
    // The extension is a known one, so the refusal comes from reading and not from the choice of
    // format.
    EXPECT_EQ(kind_of(read_import_file(m_dir / "missing.csv")), ImportErrorKind::Read);
    EXPECT_EQ(kind_of(read_import_file(write("fake.xlsx", "not a workbook"))),
              ImportErrorKind::Spreadsheet);
    EXPECT_EQ(kind_of(read_import_file(write("fake.XLSX", "not a workbook"))),
              ImportErrorKind::Spreadsheet);
    // The detail keeps the workbook reader's own words.
    EXPECT_EQ(read_import_file(write("fake.XLSX", "x")).error().detail,
              "Cannot detect file format");
    EXPECT_EQ(kind_of(read_import_file(write("fake.xlsm", "not a workbook"))),
              ImportErrorKind::Spreadsheet);
}

// A workbook with macros is an xlsx workbook with one more part, the macros, which nothing
// reads: its first sheet's cells are imported as an xlsx's are.
TEST_F(ReadImportFile, AWorkbookWithMacrosIsReadForItsCells) {
    // The three XML parts lead to each other: the workbook names its sheet by rId1, the
    // relationships map rId1 to worksheets/sheet1.xml, and that part holds the cells. A change to
    // one of these names must be made in the others too.
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string workbook =
        "<workbook xmlns=\"" + main +
        "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    const std::string rels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
    // The texts are written inline in the cells, so the archive needs no part for shared strings.
    // The first row becomes the header and the second the only row of data.
    const std::string sheet =
        "<worksheet xmlns=\"" + main +
        "\"><sheetData><row><c t=\"inlineStr\"><is><t>Name</t></is></c></row><row><c "
        "t=\"inlineStr\"><is><t>web</t></is></c></row></sheetData></worksheet>";
    const std::vector<test::ZipEntry> parts{{"xl/workbook.xml", workbook},
                                            {"xl/_rels/workbook.xml.rels", rels},
                                            {"xl/worksheets/sheet1.xml", sheet},
                                            {"xl/vbaProject.bin", "\xD0\xCF\x11\xE0 macros"}};
    const std::string bytes = test::zip_archive(parts);
    for (const char* name : {"book.xlsm", "BOOK.XLSM"}) {
        auto table = read_import_file(write(name, bytes));
        ASSERT_TRUE(table) << name << ": " << table.error().detail;
        EXPECT_EQ(table->headers, std::vector<std::string>{"Name"}) << name;
        EXPECT_EQ(test::lists_of(table->rows), (Rows{{"web"}})) << name;
    }
}

TEST_F(ReadImportFile, SizeLimitComesBeforeTheExtension) {
    // Four characters are replaced by four, so the file stays exactly at the limit. It reads as
    // the header a, the row b and one last row made of all the remaining x, hence two rows.
    std::string exact(kImportMaxFileBytes, 'x');
    exact.replace(0, 4, "a\nb\n");
    auto table = read_import_file(write("exact.csv", exact));
    ASSERT_TRUE(table) << import_error_message(table.error());
    EXPECT_EQ(table->rows.size(), 2u);
    // With one byte more the file breaks two rules, as .txt is not supported either. Getting
    // `TooLarge` shows that the size is tested first.
    EXPECT_EQ(kind_of(read_import_file(write("over.txt", exact + "x"))), ImportErrorKind::TooLarge);
    EXPECT_EQ(import_error_message(ImportError{ImportErrorKind::TooLarge, {}, {}}),
              "The import file must be 20 MiB or smaller");
}

/// A zip whose entries inflate from a few hundred kilobytes to `inflated` bytes each.
std::string zip_bomb(const std::vector<std::string>& entries, std::size_t inflated) {
    // A long run of one character compresses to very little, which keeps the archive small.
    const std::string data(inflated, ' ');
    std::vector<test::ZipEntry> parts;
    for (const auto& entry : entries)
        parts.emplace_back(entry, data);
    return test::zip_archive(parts);
}

TEST_F(ReadImportFile, ZipBombsAreRefusedQuickly) {
    // The entry names cover the layouts of .xlsx, .xlsb and .ods, so one archive serves every
    // extension tried. Each entry inflates to 80 MiB, 320 MiB for the four.
    std::string bytes =
        zip_bomb({"xl/workbook.xml", "xl/workbook.bin", "content.xml", "xl/worksheets/sheet1.xml"},
                 80u * 1024 * 1024);
    // Over the size limit the file would be refused as `TooLarge` before a workbook reader saw it,
    // and the loop would test nothing about inflation.
    ASSERT_LT(bytes.size(), kImportMaxFileBytes);
    for (const char* name : {"bomb.xlsx", "bomb.ods", "bomb.xlsb", "bomb.XLSX"}) {
        // Taken anew for each name, so the five seconds apply to one file and not to the whole
        // loop.
        auto start = std::chrono::steady_clock::now();
        // The file itself is small: the refusal must not say it is over the size limit.
        auto table = read_import_file(write(name, bytes));
        EXPECT_EQ(kind_of(table), ImportErrorKind::Spreadsheet) << name;
        EXPECT_EQ(import_error_message(table.error()), "Cannot parse the spreadsheet") << name;
        // Most of the time is the reading child's start (slower in a sanitized build).
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << name;
    }
}

// Found by fuzzing: an archive whose directory claims an entry of 788 MB compressed made the
// workbook reader clear that much memory.
TEST(ReadImportFileDamaged, EntryLargerThanTheArchiveIsRefusedQuickly) {
    // The steady clock does not jump when the system time is set, so the measured span stays true.
    auto start = std::chrono::steady_clock::now();
    auto table = read_import_file(std::filesystem::path(NORVA_TEST_DATA_DIR) / "import" /
                                  "entry-larger-than-archive.xlsx");
    ASSERT_FALSE(table);
    EXPECT_EQ(table.error().kind, ImportErrorKind::Spreadsheet);
    // The bound leaves room for the reading child's start in a sanitized build.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

} // namespace
} // namespace norva
