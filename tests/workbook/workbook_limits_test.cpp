#include "workbook/sheet_cells.hpp"
#include "workbook/workbook_readers.hpp"

#include "support/zip_archive.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Tiny and flooding files at the edges of the readers' own arithmetic and limits: each is
// refused as a spreadsheet that cannot be read, without reading past its bytes.
namespace norva {
namespace {

void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFree = 0xFFFFFFFF;

/// A compound file header of `size` bytes (zeros after the 512 of the header) declaring
/// sectors of 2^shift bytes, one FAT sector numbered `fat` and the directory at `directory`.
std::string compound_file(std::size_t size, std::uint16_t shift, std::uint32_t fat,
                          std::uint32_t directory) {
    std::string bytes(std::max<std::size_t>(size, 512), '\0');
    bytes.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    bytes[0x1E] = static_cast<char>(shift);
    bytes[0x20] = 6;
    put32(bytes, 0x30, directory);
    put32(bytes, 0x38, 4096);
    put32(bytes, 0x3C, kEndOfChain);
    put32(bytes, 0x44, kEndOfChain);
    for (std::size_t i = 0; i < 109; ++i)
        put32(bytes, 0x4C + 4 * i, i == 0 ? fat : kFree);
    bytes.resize(size);
    return bytes;
}

TEST(CompoundFileEdges, FilesAtTheSectorSizeEdgesAreRefused) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // 4096-byte sectors behind a 512-byte header: until the file holds the header sector and
    // one more, it has no sector at all, whatever numbers the header names.
    const std::vector<Case> cases{
        {"512 bytes, 4096-byte sectors", compound_file(512, 12, 0, 0)},
        {"512 bytes, 4096-byte sectors, far FAT sector", compound_file(512, 12, 0x100000, 0)},
        {"512 bytes, 4096-byte sectors, directory at end of chain",
         compound_file(512, 12, kFree, kEndOfChain)},
        {"4095 bytes, 4096-byte sectors", compound_file(4095, 12, 0, 0)},
        {"4096 bytes, 4096-byte sectors", compound_file(4096, 12, 0, 0)},
        {"8191 bytes, 4096-byte sectors", compound_file(8191, 12, 0, 0)},
        {"8192 bytes, one empty sector", compound_file(8192, 12, 0, 0)},
        {"511 bytes", compound_file(511, 9, 0, 0)},
        {"512 bytes, 512-byte sectors", compound_file(512, 9, 0, 0)},
        {"1023 bytes, 512-byte sectors", compound_file(1023, 9, 0, 0)},
        {"1024 bytes, FAT sector past the file", compound_file(1024, 9, 1, 0)},
        {"1024 bytes, directory past the file", compound_file(1024, 9, 0, 0x7FFFFFFF)},
        {"1024 bytes, last sector number", compound_file(1024, 9, 0xFFFFFFFA, 0xFFFFFFFA)},
    };
    for (const Case& c : cases) {
        auto table = read_xls_bytes(c.bytes);
        ASSERT_FALSE(table) << c.name;
        EXPECT_EQ(table.error().kind, ImportErrorKind::Spreadsheet) << c.name;
    }
}

TEST(SharedStringLimits, TheTableStopsAtTheSheetsLimits) {
    SharedStrings count;
    for (std::size_t i = 0; i < kMaxSharedStrings; ++i)
        ASSERT_TRUE(count.add({})) << i;
    EXPECT_FALSE(count.add({}));
    EXPECT_EQ(count.size(), kMaxSharedStrings);

    SharedStrings text;
    const std::string mebibyte(1024 * 1024, 't');
    for (std::size_t i = 0; i < kSheetMaxTextBytes / mebibyte.size(); ++i)
        ASSERT_TRUE(text.add(mebibyte)) << i;
    EXPECT_FALSE(text.add("t"));
    EXPECT_EQ(text.at(0), mebibyte);
    EXPECT_EQ(text.at(UINT64_MAX), "");
}

/// An xlsx workbook whose shared string table lists `count` empty strings before "Name" and
/// "web", which its sheet shows.
std::string xlsx_with_shared_strings(std::size_t count) {
    std::string shared = R"(<?xml version="1.0"?><sst )"
                         R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
    shared.reserve(shared.size() + 5 * count + 100);
    for (std::size_t i = 0; i < count; ++i)
        shared += "<si/>";
    shared += "<si><t>Name</t></si><si><t>web</t></si></sst>";
    const std::string first = std::to_string(count);
    const std::string second = std::to_string(count + 1);
    const std::string sheet =
        R"(<?xml version="1.0"?><worksheet )"
        R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
        R"(<row r="1"><c r="A1" t="s"><v>)" +
        first + R"(</v></c></row><row r="2"><c r="A2" t="s"><v>)" + second +
        "</v></c></row></sheetData></worksheet>";
    const std::string workbook =
        R"(<?xml version="1.0"?><workbook )"
        R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
        R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
        R"(<sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    const std::string rels =
        R"(<?xml version="1.0"?><Relationships )"
        R"(xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
        R"(</Relationships>)";
    const std::vector<test::ZipEntry> entries{{"xl/workbook.xml", workbook},
                                              {"xl/_rels/workbook.xml.rels", rels},
                                              {"xl/sharedStrings.xml", shared},
                                              {"xl/worksheets/sheet1.xml", sheet}};
    return test::zip_archive(entries);
}

// How fast the refusal comes is the reading child test's to show (each known file within its
// limits); here, that the table refuses the string past the cap.
TEST(SharedStringLimits, AFloodOfEmptyStringsIsRefused) {
    auto within = read_xlsx_workbook(xlsx_with_shared_strings(kMaxSharedStrings - 2));
    ASSERT_TRUE(within) << import_error_message(within.error());
    EXPECT_EQ(within->headers, std::vector<std::string>{"Name"});

    auto flood = read_xlsx_workbook(xlsx_with_shared_strings(kMaxSharedStrings));
    ASSERT_FALSE(flood);
    EXPECT_EQ(flood.error().kind, ImportErrorKind::Spreadsheet);
}

} // namespace
} // namespace norva
