#include "import/import_reply.hpp"
#include "import/workbook_child.hpp"
#include "platform/limited_process.hpp"

#include "support/temp_dir.hpp"
#include "support/xlsb_records.hpp"
#include "support/zip_archive.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Workbooks made to flood the reading child: a shared string table far past what any sheet
// within the limits shows, a sheet part at the limits, one far past them and one that inflates
// far past the size its archive declares. The child runs without an address-space limit, so
// only the readers' own checks can hold it; it must read or refuse each in under 300 MiB.
namespace norva {
namespace {

constexpr std::uint64_t kPeakMax = 300ull * 1024 * 1024;
constexpr std::size_t kMiB = 1024 * 1024;

constexpr std::string_view kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view kPackageRel =
    "http://schemas.openxmlformats.org/package/2006/relationships";

std::string relationships(std::string_view sheet, std::string_view shared) {
    return std::string("<?xml version=\"1.0\"?><Relationships xmlns=\"") +
           std::string(kPackageRel) + "\"><Relationship Id=\"rId1\" Type=\"" + std::string(kRel) +
           "/worksheet\" Target=\"" + std::string(sheet) + "\"/><Relationship Id=\"rId2\" Type=\"" +
           std::string(kRel) + "/sharedStrings\" Target=\"" + std::string(shared) +
           "\"/></Relationships>";
}

/// An xlsx workbook of one sheet over `sheet_data` (the `<sheetData>` content) and a shared
/// string table of `shared_items` (the `<sst>` content).
std::string xlsx(std::string_view sheet_data, std::string_view shared_items) {
    const std::string workbook = std::string("<?xml version=\"1.0\"?><workbook xmlns=\"") +
                                 std::string(kMain) + "\" xmlns:r=\"" + std::string(kRel) +
                                 "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/>"
                                 "</sheets></workbook>";
    std::string sheet = std::string("<?xml version=\"1.0\"?><worksheet xmlns=\"") +
                        std::string(kMain) + "\"><sheetData>";
    sheet.reserve(sheet.size() + sheet_data.size() + 32);
    sheet.append(sheet_data).append("</sheetData></worksheet>");
    std::string shared =
        std::string("<?xml version=\"1.0\"?><sst xmlns=\"") + std::string(kMain) + "\">";
    shared.reserve(shared.size() + shared_items.size() + 8);
    shared.append(shared_items).append("</sst>");
    const std::string rels = relationships("worksheets/sheet1.xml", "sharedStrings.xml");
    const std::vector<test::ZipEntry> entries{{"xl/workbook.xml", workbook},
                                              {"xl/_rels/workbook.xml.rels", rels},
                                              {"xl/worksheets/sheet1.xml", sheet},
                                              {"xl/sharedStrings.xml", shared}};
    return test::zip_archive(entries);
}

using test::put32;
using test::xlsb_record;
/// An ASCII text as the binary format's length-prefixed UTF-16.
std::string wide(std::string_view ascii) {
    std::string out;
    put32(out, static_cast<std::uint32_t>(ascii.size()));
    for (const char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

/// An xlsb workbook of one sheet (`sheet`, its records) and a shared string table (`shared`).
std::string xlsb(std::string_view sheet, std::string_view shared) {
    std::string bundle;
    put32(bundle, 0);
    put32(bundle, 1);
    bundle += wide("rId1") + wide("S");
    std::string workbook;
    xlsb_record(workbook, 0x9C, bundle);
    const std::string rels = relationships("worksheets/sheet1.bin", "sharedStrings.bin");
    const std::vector<test::ZipEntry> entries{{"xl/workbook.bin", workbook},
                                              {"xl/_rels/workbook.bin.rels", rels},
                                              {"xl/worksheets/sheet1.bin", sheet},
                                              {"xl/sharedStrings.bin", shared}};
    return test::zip_archive(entries);
}

/// The records of a sheet whose first row is "Name" and second "web", both shared strings
/// `first` and `first + 1`.
std::string xlsb_sheet_of_shared(std::uint32_t first) {
    std::string sheet;
    for (std::uint32_t row = 0; row < 2; ++row) {
        std::string header;
        put32(header, row);
        xlsb_record(sheet, 0x00, header);
        std::string cell;
        put32(cell, 0);
        put32(cell, 0);
        put32(cell, first + row);
        xlsb_record(sheet, 0x07, cell);
    }
    return sheet;
}

/// `count` shared strings of `length` letters each, as xlsx items.
std::string xlsx_string_items(std::size_t count, std::size_t length) {
    const std::string item = "<si><t>" + std::string(length, 's') + "</t></si>";
    std::string out;
    out.reserve(item.size() * count + 64);
    for (std::size_t i = 0; i < count; ++i)
        out += item;
    return out + "<si><t>Name</t></si><si><t>web</t></si>";
}

/// A table of `rows` rows of `columns` inline-string cells of `length` letters under a header.
std::string xlsx_inline_rows(std::size_t rows, std::size_t columns, std::size_t length) {
    const std::string cell =
        "<c t=\"inlineStr\"><is><t>" + std::string(length, 'v') + "</t></is></c>";
    std::string header_row = "<row>";
    for (std::size_t c = 0; c < columns; ++c)
        header_row += "<c t=\"inlineStr\"><is><t>H" + std::to_string(c) + "</t></is></c>";
    header_row += "</row>";
    std::string row = "<row>";
    for (std::size_t c = 0; c < columns; ++c)
        row += cell;
    row += "</row>";
    std::string out;
    out.reserve(header_row.size() + row.size() * rows);
    out += header_row;
    for (std::size_t r = 0; r < rows; ++r)
        out += row;
    return out;
}

/// A header row "Name" and a row "web": shared strings `first` and `first + 1`.
std::string xlsx_shared_rows(std::size_t first) {
    return "<row><c t=\"s\"><v>" + std::to_string(first) + "</v></c></row><row><c t=\"s\"><v>" +
           std::to_string(first + 1) + "</v></c></row>";
}

/// An OpenDocument spreadsheet of `rows` rows of `columns` text cells of `length` letters.
std::string ods(std::size_t rows, std::size_t columns, std::size_t length) {
    const std::string cell = "<table:table-cell office:value-type=\"string\"><text:p>" +
                             std::string(length, 'o') + "</text:p></table:table-cell>";
    std::string row = "<table:table-row>";
    for (std::size_t c = 0; c < columns; ++c)
        row += cell;
    row += "</table:table-row>";
    std::string content =
        "<?xml version=\"1.0\"?><office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\"><office:body>"
        "<office:spreadsheet><table:table table:name=\"S\">";
    content.reserve(content.size() + row.size() * rows + 128);
    for (std::size_t r = 0; r < rows; ++r)
        content += row;
    content += "</table:table></office:spreadsheet></office:body></office:document-content>";
    const std::vector<test::ZipEntry> entries{
        {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", content}};
    return test::zip_archive(entries);
}

/// Set every size an archive declares for an entry's inflated data (its local header and its
/// directory entry) to `declared`, as a hostile writer may.
void declare_inflated_size(std::string& archive, std::string_view name, std::uint32_t declared) {
    auto set32 = [&](std::size_t at) {
        for (int i = 0; i < 4; ++i)
            archive[at + static_cast<std::size_t>(i)] =
                static_cast<char>((declared >> (8 * i)) & 0xFF);
    };
    for (std::size_t at = archive.find(name); at != std::string::npos;
         at = archive.find(name, at + 1)) {
        if (at >= 30 && archive.compare(at - 30, 4, "PK\x03\x04") == 0)
            set32(at - 30 + 22);
        else if (at >= 46 && archive.compare(at - 46, 4, "PK\x01\x02") == 0)
            set32(at - 46 + 24);
    }
}

struct Flood {
    const char* name;
    const char* extension;
    std::function<std::string()> make;
    /// The first header the table shows, or the refusal's kind when there is no table.
    std::variant<std::string, ImportErrorKind> outcome;
};

void PrintTo(const Flood& flood, std::ostream* out) {
    *out << flood.name;
}

/// A sanitized reading child would hold what it frees aside for a while (a quarter of a
/// gigabyte by default) to catch later uses: no memory of the readers' own. While this lives,
/// children start without that quarantine; elsewhere it does nothing.
class ChildrenWithoutQuarantine {
#if defined(__SANITIZE_ADDRESS__)
  public:
    ChildrenWithoutQuarantine() {
        if (const char* now = std::getenv("ASAN_OPTIONS"))
            m_saved = now;
        std::string options = m_saved.value_or("");
        if (!options.empty())
            options += ':';
        options += "quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
        ::setenv("ASAN_OPTIONS", options.c_str(), 1);
    }
    ~ChildrenWithoutQuarantine() {
        if (m_saved)
            ::setenv("ASAN_OPTIONS", m_saved->c_str(), 1);
        else
            ::unsetenv("ASAN_OPTIONS");
    }
    ChildrenWithoutQuarantine(const ChildrenWithoutQuarantine&) = delete;
    ChildrenWithoutQuarantine& operator=(const ChildrenWithoutQuarantine&) = delete;

  private:
    std::optional<std::string> m_saved;
#endif
};

class ReaderPeakMemory : public ::testing::TestWithParam<Flood> {};

TEST_P(ReaderPeakMemory, ReadsOrRefusesWithinItsOwnChecks) {
    const Flood& flood = GetParam();
    test::TempDir dir;
    const auto path = dir.path() / (std::string("flood.") + flood.extension);
    // Made in a process of its own: the reading child starts as a copy of this process, and
    // its peak would count what this one still held of the file (a sanitizer holds on to what
    // is freed).
    const pid_t maker = ::fork();
    ASSERT_GE(maker, 0);
    if (maker == 0) {
        test::write_file(path, flood.make());
        std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(maker, &status, 0), maker);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_LE(std::filesystem::file_size(path), kImportMaxFileBytes);

    platform::ProcessLimits unlimited = import_reader_limits();
    unlimited.address_space_bytes = 0;
    unlimited.cpu_time = std::chrono::seconds(60);
    unlimited.wall_time = std::chrono::milliseconds(120'000);
    const std::vector<std::string> arguments{kImportReaderFlag, flood.extension, path.string()};
    [[maybe_unused]] const ChildrenWithoutQuarantine without_quarantine;
    auto outcome = platform::run_limited_process(import_reader_program(), arguments, unlimited);
    ASSERT_TRUE(outcome);
    EXPECT_LT(outcome->peak_memory_bytes, kPeakMax) << outcome->peak_memory_bytes / kMiB << " MiB";
    auto table = import_result_of(*outcome);
    if (const auto* header = std::get_if<std::string>(&flood.outcome)) {
        ASSERT_TRUE(table) << table.error().detail;
        EXPECT_EQ(table->headers.front(), *header);
    } else {
        ASSERT_FALSE(table) << "read " << table->rows.size() << " rows";
        EXPECT_EQ(outcome->end, platform::ProcessOutcome::End::Exited) << table.error().detail;
        EXPECT_EQ(import_error_message(table.error()),
                  import_error_message({std::get<ImportErrorKind>(flood.outcome), {}, {}}))
            << table.error().detail;
    }
    RecordProperty("peak_mib", std::to_string(outcome->peak_memory_bytes / kMiB));
}

/// One shared string item of `count` copies of U+4E00, three bytes each in UTF-8.
std::string xlsb_wide_string_item(std::size_t count) {
    std::string payload(1, '\0');
    put32(payload, static_cast<std::uint32_t>(count));
    payload.reserve(payload.size() + 2 * count);
    for (std::size_t i = 0; i < count; ++i)
        payload.append("\x00\x4E", 2);
    std::string out;
    xlsb_record(out, 0x13, payload);
    return out;
}

std::string xlsb_string_items(std::size_t count, std::size_t length) {
    std::string item;
    xlsb_record(item, 0x13, std::string(1, '\0') + wide(std::string(length, 's')));
    std::string out;
    out.reserve(item.size() * count + 64);
    for (std::size_t i = 0; i < count; ++i)
        out += item;
    xlsb_record(out, 0x13, std::string(1, '\0') + wide("Name"));
    xlsb_record(out, 0x13, std::string(1, '\0') + wide("web"));
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Floods, ReaderPeakMemory,
    ::testing::Values(
        // 230 MiB of strings, 220 MiB of them text: the table is full long before the part ends.
        Flood{"XlsxSharedStringFlood", "xlsx",
              [] { return xlsx(xlsx_shared_rows(1'100'000), xlsx_string_items(1'100'000, 200)); },
              ImportErrorKind::Spreadsheet},
        // 120 MB of strings, 110 MB of them text: past the text limit half way.
        Flood{"XlsxSharedStringsPastTheTextLimit", "xlsx",
              [] { return xlsx(xlsx_shared_rows(500'000), xlsx_string_items(500'000, 220)); },
              ImportErrorKind::Spreadsheet},
        // One string of 60 million characters that take three bytes each.
        Flood{"XlsbSharedStringOfWideCharacters", "xlsb",
              [] { return xlsb(xlsb_sheet_of_shared(1), xlsb_wide_string_item(60'000'000)); },
              ImportErrorKind::Spreadsheet},
        // A million strings, 60 MB of text, all but the last two unused: within the limits.
        Flood{"XlsxSharedStringsAtTheLimits", "xlsx",
              [] { return xlsx(xlsx_shared_rows(1'000'000), xlsx_string_items(1'000'000, 60)); },
              std::string("Name")},
        Flood{
            "XlsbSharedStringFlood", "xlsb",
            [] { return xlsb(xlsb_sheet_of_shared(1'000'000), xlsb_string_items(1'000'000, 120)); },
            ImportErrorKind::Spreadsheet},
        // 48 MB of shared strings, unused, beside a sheet of 56 MB of text.
        Flood{
            "XlsxFullSheetBesideFullSharedStrings", "xlsx",
            [] { return xlsx(xlsx_inline_rows(10'000, 100, 56), xlsx_string_items(800'000, 60)); },
            std::string("H0")},
        // 10,000 rows of 100 cells of 56 letters: a part of about 90 MiB, read whole.
        Flood{"XlsxSheetAtTheLimits", "xlsx",
              [] { return xlsx(xlsx_inline_rows(10'000, 100, 56), ""); }, std::string("H0")},
        // 240 MB of honest rows, four times the row limit.
        Flood{"XlsxSheetFarPastTheLimits", "xlsx",
              [] { return xlsx(xlsx_inline_rows(40'000, 100, 24), ""); },
              ImportErrorKind::TooManyRows},
        // 210 MB of honest rows, two and a half times the row limit.
        Flood{"OdsContentFarPastTheLimits", "ods", [] { return ods(25'000, 100, 24); },
              ImportErrorKind::TooManyRows},
        // The same part, declared as 1 MiB.
        Flood{"XlsxSheetInflatingPastItsDeclaredSize", "xlsx",
              [] {
                  std::string archive = xlsx(xlsx_inline_rows(40'000, 100, 24), "");
                  declare_inflated_size(archive, "xl/worksheets/sheet1.xml", 1 << 20);
                  return archive;
              },
              ImportErrorKind::Spreadsheet}),
    [](const ::testing::TestParamInfo<Flood>& param) { return std::string(param.param.name); });

} // namespace
} // namespace norva
