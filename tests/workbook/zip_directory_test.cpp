#include "workbook/zip_directory.hpp"

#include "support/zip_archive.hpp"
#include "workbook/workbook_readers.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace norva {
namespace {

std::uint32_t get_u32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
}

void put(std::string& bytes, std::size_t at, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::size_t end_record(const std::string& bytes) {
    return bytes.rfind(std::string("PK\x05\x06", 4));
}

std::size_t first_entry(const std::string& bytes) {
    return get_u32(bytes, end_record(bytes) + 16);
}

std::string two_entry_archive() {
    // The entries only view their contents: the text must outlive the archive's writing.
    const std::string content(5000, 'a');
    const std::vector<test::ZipEntry> entries{{"content.xml", content}, {"meta.xml", "<meta/>"}};
    return test::zip_archive(entries);
}

TEST(ZipDirectory, ListsTheEntriesWithTheirDeclaredSizes) {
    const std::string archive = two_entry_archive();
    auto entries = read_zip_directory(archive);
    ASSERT_TRUE(entries) << entries.error().detail;
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[0].name, "content.xml");
    EXPECT_EQ((*entries)[0].inflated_size, 5000u);
    EXPECT_EQ((*entries)[1].name, "meta.xml");
    EXPECT_EQ((*entries)[1].inflated_size, 7u);
    for (const auto& entry : *entries)
        EXPECT_LE(entry.data_offset + entry.compressed_size, archive.size());
}

TEST(ZipDirectory, RefusesADamagedDirectory) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
    };
    const std::vector<Case> cases{
        {"NoEndRecord", [](std::string& b) { b.resize(end_record(b)); }},
        {"EndRecordCutShort", [](std::string& b) { b.pop_back(); }},
        {"MultiPart", [](std::string& b) { put(b, end_record(b) + 4, 1, 2); }},
        {"Zip64", [](std::string& b) { put(b, end_record(b) + 16, 0xFFFFFFFF, 4); }},
        {"DirectoryOutside", [](std::string& b) { put(b, end_record(b) + 16, 0x7FFFFFFF, 4); }},
        {"MoreEntriesCounted",
         [](std::string& b) {
             put(b, end_record(b) + 8, 3, 2);
             put(b, end_record(b) + 10, 3, 2);
         }},
        {"NoLocalHeader", [](std::string& b) { put(b, first_entry(b) + 42, 5, 4); }},
        // The entry of the hostile sample: four gigabytes in a file of a few kilobytes.
        {"EntryLargerThanTheArchive",
         [](std::string& b) { put(b, first_entry(b) + 20, 0xFD000000, 4); }},
        {"EntryCutShort", [](std::string& b) { put(b, first_entry(b) + 28, 0xFFFF, 2); }},
    };
    for (const auto& c : cases) {
        std::string archive = two_entry_archive();
        c.damage(archive);
        auto entries = read_zip_directory(archive);
        ASSERT_FALSE(entries) << c.name;
        EXPECT_EQ(entries.error().kind, ImportErrorKind::Spreadsheet) << c.name;
    }
}

/// The trick of the hostile workbook sample, made from an archive of our own: an empty end
/// record placed before the real directory, and an entry that declares 4 GB inflated. libzip
/// settles on the empty directory and sees nothing to check; orcus reads the real one and
/// allocates what the entry declares.
std::string archive_with_decoy_end_record(std::uint32_t declared_inflated) {
    std::string archive = two_entry_archive();
    const std::size_t directory = first_entry(archive);
    put(archive, directory + 24, declared_inflated, 4);
    const std::string decoy = std::string("PK\x05\x06", 4) + std::string(18, '\0');
    archive.insert(directory, decoy);
    put(archive, end_record(archive) + 16, static_cast<std::uint32_t>(directory + decoy.size()), 4);
    return archive;
}

TEST(ZipDirectory, SizesOfTheLastDirectoryAreChecked) {
    auto bomb = check_zip_inflated_size(archive_with_decoy_end_record(0xF0000000));
    ASSERT_FALSE(bomb);
    // The file is small: the refusal does not say it is over the size limit.
    EXPECT_EQ(bomb.error().kind, ImportErrorKind::Spreadsheet);
}

} // namespace
} // namespace norva
