/*
 * Feeds broken .xls and .ods bytes to the workbook readers and checks that they answer with the
 * right kind of error in bounded time. The .xls cases overwrite chosen bytes of one good fixture,
 * while the .ods cases wrap a piece of table XML in a zip made on the spot. Two .ods cases must
 * succeed instead: a capped run of spaces and long repeats of empty cells. The time limits catch a
 * reader that follows a loop or a huge count step by step.
 */
#include "workbook/workbook_readers.hpp"

#include "support/csv_rows.hpp"
#include "support/import_rows_lists.hpp"
#include "support/zip_archive.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Damaged and hostile shapes of the formats our readers take apart themselves: each is
// refused with the right reason, quickly, and never read past its bytes.
namespace norva {
namespace {

using namespace std::chrono_literals;

std::string xls_fixture() {
    return test::file_text(
        (std::filesystem::path(NORVA_TEST_DATA_DIR) / "import" / "cells.xls").string());
}

// Overwrites four bytes in place, lowest byte first as the format stores them, so at + 3 must lie
// inside the string.
void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The fixture's layout (see generate_fixtures.cpp): the header, the FAT in sector 0, the
// directory in sector 1 (the Workbook entry second), the stream from sector 2 on.
constexpr std::size_t kFat = 512;
// Sector n starts at 512 × (n + 1), which puts the directory at 1024; an entry takes 128 bytes, so
// the second starts at 1152.
constexpr std::size_t kWorkbookEntry = 1024 + 128;

TEST(XlsDamage, BrokenCompoundFilesAreRefused) {
    const std::string intact = xls_fixture();
    // The intact fixture must read, or the refusals below would say nothing about the damage.
    ASSERT_TRUE(read_xls_bytes(intact));

    struct Case {
        const char* name;
        std::string bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"cut in half", intact.substr(0, intact.size() / 2)});
    cases.push_back({"header only", intact.substr(0, 512)});
    std::string looping = intact;
    // A FAT entry is four bytes and names the next sector, so entry 3 now sends the chain round 2,
    // 3, 2, 3. With the size set huge as well, the size cannot end the walk early.
    put32(looping, kFat + 4 * 3, 2); // the stream's second sector leads back to its first
    put32(looping, kWorkbookEntry + 0x78, 0xFFFFFF00);
    cases.push_back({"chain loops, size huge", looping});
    std::string past_end = intact;
    put32(past_end, kFat + 4 * 2, 0x00FFFFFF);
    cases.push_back({"chain leaves the file", past_end});
    std::string unnamed = intact;
    // One changed letter of the name is enough: the stream is still there but no longer found as
    // Workbook.
    unnamed[kWorkbookEntry] = 'X';
    cases.push_back({"no Workbook stream", unnamed});
    std::string sector_size = intact;
    // The field is a power of two, so 30 asks for sectors of 2^30 bytes.
    sector_size[0x1E] = 30;
    cases.push_back({"sector size", sector_size});
    std::string fat_count = intact;
    // All 109 slots in the header's list of FAT sectors now name sector 1, the directory, and the
    // list is made to continue in sector 0, the FAT itself.
    for (std::size_t i = 0; i < 109; ++i)
        put32(fat_count, 0x4C + 4 * i, 1);
    put32(fat_count, 0x44, 0);
    cases.push_back({"DIFAT loops", fat_count});

    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        auto table = read_xls_bytes(c.bytes);
        ASSERT_FALSE(table) << c.name;
        EXPECT_EQ(table.error().kind, ImportErrorKind::Spreadsheet) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << c.name;
    }
}

TEST(XlsDamage, ASheetPlacedOutsideTheStreamIsRefused) {
    std::string bytes = xls_fixture();
    // The BOUNDSHEET record follows the 20-byte BOF at the stream's start (sector 2).
    const std::size_t stream = 3 * 512;
    // A fixture with another layout stops here instead of being patched in the wrong place. The
    // cast is needed because char may be signed, and 0x85 would then compare as negative.
    ASSERT_EQ(static_cast<unsigned char>(bytes[stream + 20]), 0x85);
    // The record has a four-byte header, so the sheet's position is at 20 + 4 = 24; the new value
    // lies far past the stream's end.
    put32(bytes, stream + 24, 0x7FFFFFFF);
    auto table = read_xls_bytes(bytes);
    ASSERT_FALSE(table);
    EXPECT_EQ(table.error().kind, ImportErrorKind::Spreadsheet);
}

// The argument goes in as raw XML, so it must be whole, well-formed rows using the prefixes
// declared here.
std::string ods_with_table(const std::string& table) {
    const std::string content =
        R"(<?xml version="1.0"?><office:document-content )"
        R"(xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
        R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
        R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0">)"
        R"(<office:body><office:spreadsheet><table:table table:name="S">)" +
        table + "</table:table></office:spreadsheet></office:body></office:document-content>";
    const std::vector<test::ZipEntry> entries{{"content.xml", content}};
    return test::zip_archive(entries);
}

const std::string kHeaderRow =
    R"(<table:table-row><table:table-cell office:value-type="string"><text:p>Name</text:p>)"
    R"(</table:table-cell></table:table-row>)";

TEST(OdsRepeats, RepeatCountsAreBoundedByTheLimits) {
    struct Case {
        const char* name;
        std::string table;
        ImportErrorKind kind;
    };
    // Left unclosed so that a case can add a repeat attribute before the tag ends.
    const std::string value_cell =
        R"(<table:table-cell office:value-type="float" office:value="1")";
    // The last count does not fit in 64 bits and must still be taken as too many columns, not wrap
    // round to a small number or fall back to one.
    for (const Case& c : std::vector<Case>{
             {"a row of values repeated a billion times",
              kHeaderRow + R"(<table:table-row table:number-rows-repeated="1000000000">)" +
                  value_cell + "/></table:table-row>",
              ImportErrorKind::TooManyRows},
             {"a value repeated across every column",
              R"(<table:table-row>)" + value_cell +
                  R"( table:number-columns-repeated="4000000000"/></table:table-row>)",
              ImportErrorKind::TooManyColumns},
             {"a repeat count past any integer",
              R"(<table:table-row>)" + value_cell +
                  R"( table:number-columns-repeated="99999999999999999999999"/></table:table-row>)",
              ImportErrorKind::TooManyColumns}}) {
        const auto start = std::chrono::steady_clock::now();
        auto table = read_ods_workbook(ods_with_table(c.table));
        ASSERT_FALSE(table) << c.name;
        EXPECT_EQ(table.error().kind, c.kind) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << c.name;
    }
}

TEST(OdsRepeats, ARunOfSpacesIsBounded) {
    auto table = read_ods_workbook(ods_with_table(
        kHeaderRow +
        R"(<table:table-row><table:table-cell><text:p>a<text:s text:c="4000000000"/>b</text:p>)"
        R"(</table:table-cell></table:table-row>)"));
    ASSERT_TRUE(table) << import_error_message(table.error());
    // A long run is cut and not refused: 4000000000 spaces become 65536, and the text after them
    // is kept.
    EXPECT_EQ(test::lists_of(table->rows).at(0).at(0), "a" + std::string(65536, ' ') + "b");
}

TEST(OdsRepeats, EmptyRowsAndCellsRepeatedToTheSheetsEndCostNothing) {
    const auto start = std::chrono::steady_clock::now();
    // The second header row is plain data, the one row that remains. The repeat brings the sheet
    // to 2 + 1048574 = 1048576 rows, and at 16384 empty cells each it stands for about 17 billion
    // cells, far too many to visit within the second allowed.
    auto table = read_ods_workbook(
        ods_with_table(kHeaderRow + kHeaderRow +
                       R"(<table:table-row table:number-rows-repeated="1048574"><table:table-cell )"
                       R"(table:number-columns-repeated="16384"/></table:table-row>)"));
    ASSERT_TRUE(table) << import_error_message(table.error());
    EXPECT_EQ(table->rows.size(), 1u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

} // namespace
} // namespace norva
