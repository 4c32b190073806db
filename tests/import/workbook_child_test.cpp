#include "import/workbook_child.hpp"

#include "import/import_reply.hpp"
#include "import/read_import_file.hpp"
#include "support/import_rows_lists.hpp"
#include "support/temp_dir.hpp"
#include "support/zip_archive.hpp"

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace norva {
namespace {

using Clock = std::chrono::steady_clock;
using End = platform::ProcessOutcome::End;

std::string a_reply() {
    ImportTable table{{"Name"}, ImportRows(std::vector<std::vector<std::string>>{{"web"}})};
    return encode_import_reply(table);
}

TEST(WorkbookChild, OnlyAWellFormedReplyOfAChildThatExitedCleanlyCounts) {
    struct Case {
        const char* name;
        platform::ProcessOutcome outcome;
        bool read;
    };
    const std::vector<Case> cases{
        {"Exited", {End::Exited, 0, a_reply(), 0}, true},
        {"ExitedWithAFailure", {End::Exited, 1, a_reply(), 0}, false},
        {"Crashed", {End::Signalled, SIGSEGV, a_reply(), 0}, false},
        {"Aborted", {End::Signalled, SIGABRT, "", 0}, false},
        {"OutOfProcessorTime", {End::Signalled, SIGXCPU, "", 0}, false},
        {"TimedOut", {End::TimedOut, 0, a_reply(), 0}, false},
        {"TooLong", {End::OutputTooLong, 0, a_reply(), 0}, false},
        {"Garbage", {End::Exited, 0, "PK\x03\x04", 0}, false},
        {"Nothing", {End::Exited, 0, "", 0}, false},
    };
    for (const auto& c : cases) {
        auto result = import_result_of(c.outcome);
        EXPECT_EQ(result.has_value(), c.read) << c.name;
        if (!result) {
            EXPECT_EQ(result.error().kind, ImportErrorKind::Spreadsheet) << c.name;
            EXPECT_EQ(import_error_message(result.error()), "Cannot parse the spreadsheet");
        }
    }
}

class WorkbookChildProgram : public ::testing::Test {
  protected:
    /// A stand-in for the reading child: a shell script.
    std::filesystem::path script(const std::string& body) {
        auto path = m_dir / ("reader-" + std::to_string(m_scripts++));
        test::write_file(path, "#!/bin/sh\n" + body + "\n");
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }
    ImportResult<ImportTable> read_with(const std::filesystem::path& program,
                                        platform::ProcessLimits limits = import_reader_limits()) {
        return read_workbook_in_child(m_dir / "book.xlsx", WorkbookFormat::Xlsx, program, limits);
    }
    test::TempDir m_dir;
    int m_scripts = 0;
};

TEST_F(WorkbookChildProgram, WhateverHappensToTheChildIsASpreadsheetRefusal) {
    platform::ProcessLimits quick = import_reader_limits();
    quick.wall_time = std::chrono::milliseconds(500);
    const std::vector<std::filesystem::path> programs{
        script("kill -SEGV $$"), script("kill -ABRT $$"), script("printf 'NVR1T\\377'"),
        script("exit 0"),        script("sleep 30"),      m_dir / "missing-reader"};
    for (const auto& program : programs) {
        auto start = Clock::now();
        auto result = read_with(program, quick);
        ASSERT_FALSE(result) << program;
        EXPECT_EQ(result.error().kind, ImportErrorKind::Spreadsheet) << program;
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(5)) << program;
    }
}

TEST_F(WorkbookChildProgram, TheChildsRefusalReachesTheCaller) {
    // The reply of a reader that found no data row, and the arguments it was given.
    auto result =
        read_with(script("[ \"$1 $2\" = \"--read-workbook xlsx\" ] || exit 9\n"
                         "printf 'NVR1E\\005\\000\\000\\000\\000\\000\\000\\000\\000\\000'"));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, ImportErrorKind::MissingData) << result.error().detail;
}

TEST(WorkbookChildLimits, LeaveRoomForTheLargestTable) {
    auto limits = import_reader_limits();
    EXPECT_GE(limits.max_output_bytes, kMaxImportReplyBytes);
    EXPECT_GT(limits.wall_time, limits.cpu_time);
    EXPECT_TRUE(std::filesystem::is_regular_file(import_reader_program()))
        << import_reader_program();
}

TEST(ImportReaderLookup, BesideTheProgramFirstThenItsLibexecFolderNeverElsewhere) {
    // Where the reading child lies, relative to a folder holding bin/ and libexec/norva/ (and
    // a file or folder of the child's name); what the lookup from bin/ finds.
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::vector<std::string> folders;
        std::optional<std::string> found;
    };
    const std::string child = kImportReaderName;
    const std::vector<Case> cases{
        {"BesideOnly", {"bin/" + child}, {}, "bin/" + child},
        {"LibexecOnly", {"libexec/norva/" + child}, {}, "libexec/norva/" + child},
        {"BesideWinsOverLibexec", {"bin/" + child, "libexec/norva/" + child}, {}, "bin/" + child},
        {"AFolderOfTheNameIsNoProgram",
         {"libexec/norva/" + child},
         {"bin/" + child},
         "libexec/norva/" + child},
        {"NotInTheLibexecFolderItself", {"libexec/" + child}, {}, std::nullopt},
        {"NotInTheParentFolder", {child}, {}, std::nullopt},
        {"Nowhere", {}, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        test::TempDir root;
        std::filesystem::create_directories(root / "bin");
        std::filesystem::create_directories(root / "libexec/norva");
        for (const auto& file : c.files)
            test::write_file(root / file, "#!/bin/sh\n");
        for (const auto& folder : c.folders)
            std::filesystem::create_directories(root / folder);
        auto found = find_import_reader(root / "bin", "../libexec/norva");
        ASSERT_EQ(found.has_value(), c.found.has_value()) << c.name;
        if (c.found) {
            EXPECT_EQ(*found, (root / *c.found).lexically_normal()) << c.name;
        }
    }
    // A program whose own folder is unknown runs no child from the working folder.
    EXPECT_EQ(find_import_reader({}, "../libexec/norva"), std::nullopt);
}

class HostileWorkbooks : public ::testing::Test {
  protected:
    std::filesystem::path write(const std::string& name, const std::vector<test::ZipEntry>& parts) {
        return write_bytes(name, test::zip_archive(parts));
    }
    std::filesystem::path write_bytes(const std::string& name, const std::string& bytes) {
        auto path = m_dir / name;
        test::write_file(path, bytes);
        return path;
    }
    /// Refused as a spreadsheet that cannot be parsed, quickly, in bounded memory, with the
    /// program still running (this test is the program).
    static void expect_refused(const std::filesystem::path& path,
                               ImportErrorKind kind = ImportErrorKind::Spreadsheet) {
        const auto table = expect_survived(path);
        ASSERT_FALSE(table) << path.filename();
        EXPECT_EQ(table.error().kind, kind) << path.filename() << ": " << table.error().detail;
    }
    /// Read, or refused with the import's own message, quickly and in bounded memory, with the
    /// program still running.
    static ImportResult<ImportTable> expect_survived(const std::filesystem::path& path) {
        auto start = Clock::now();
        auto table = read_import_file(path);
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(5)) << path.filename();
        // The largest child this test process has waited for (each test runs in a process of
        // its own).
        rusage children{};
        getrusage(RUSAGE_CHILDREN, &children);
        EXPECT_LT(children.ru_maxrss, 300L * 1024) << path.filename() << " (KiB)";
        return table;
    }
    test::TempDir m_dir;
};

const std::string kOdsHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
                             "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                             "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
                             "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                             "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\">";

std::string ods_content(const std::string& styles, const std::string& rows) {
    return kOdsHead + "<office:automatic-styles>" + styles +
           "</office:automatic-styles><office:body><office:spreadsheet><table:table "
           "table:name=\"S\">" +
           rows + "</table:table></office:spreadsheet></office:body></office:document-content>";
}

std::vector<test::ZipEntry> ods_parts(const std::string& content) {
    return {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
            {"content.xml", content}};
}

TEST_F(HostileWorkbooks, OurOwnReproducersAreRefused) {
    // orcus stopped on an assertion, ending the process, for a cell style that holds column
    // properties; our own reader reads past the style and finds the sheet empty.
    const std::string abort_content =
        ods_content("<style:style style:name=\"c\" style:family=\"table-cell\"><style:table-column-"
                    "properties style:column-width=\"1in\"/></style:style>",
                    "");
    expect_refused(write("abort.ods", ods_parts(abort_content)), ImportErrorKind::MissingData);
    // A cell repeated across a billion columns: seconds of orcus's time for nothing.
    const std::string repeated_content =
        ods_content("", "<table:table-row table:number-rows-repeated=\"999999999\"><table:table-"
                        "cell table:number-columns-repeated=\"999999999\" office:value-type="
                        "\"string\"><text:p>X</text:p></table:table-cell></table:table-row>");
    expect_refused(write("repeated.ods", ods_parts(repeated_content)));
}

TEST_F(HostileWorkbooks, RepeatsAsSpreadsheetProgramsWriteThemRead) {
    // A used area followed by empty cells to the last column and empty rows to the last row,
    // as LibreOffice writes a sheet.
    const std::string content = ods_content(
        "", "<table:table-column table:number-columns-repeated=\"16384\"/>"
            "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>Name</text:p>"
            "</table:table-cell><table:table-cell table:number-columns-repeated=\"16383\"/>"
            "</table:table-row><table:table-row><table:table-cell office:value-type=\"string\">"
            "<text:p>web</text:p></table:table-cell><table:table-cell table:number-columns-"
            "repeated=\"16383\"/></table:table-row><table:table-row table:number-rows-repeated="
            "\"1048574\"><table:table-cell table:number-columns-repeated=\"16384\"/>"
            "</table:table-row>");
    auto table = read_import_file(write("full.ods", ods_parts(content)));
    ASSERT_TRUE(table) << table.error().detail;
    EXPECT_EQ(table->headers, std::vector<std::string>{"Name"});
    EXPECT_EQ(test::lists_of(table->rows), std::vector<std::vector<std::string>>{{"web"}});
}

// The samples crash, abort or exhaust the libraries they were found with. Ours get through each
// under the reading child's limits: refused, or (one damaged xls whose records still hold a row)
// read to what it holds.
/// An xlsx workbook of one sheet holding `sheet_data`, its shared strings `shared_strings`.
std::string xlsx_bytes(const std::string& sheet_data, const std::string& shared_strings) {
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::string workbook = "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel +
                                 "\"><sheets><sheet name=\"S\" sheetId=\"1\" "
                                 "r:id=\"rId1\"/></sheets></workbook>";
    const std::string links =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" +
        rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
    const std::string sheet =
        "<worksheet xmlns=\"" + main + "\"><sheetData>" + sheet_data + "</sheetData></worksheet>";
    const std::string strings = "<sst xmlns=\"" + main + "\">" + shared_strings + "</sst>";
    const std::vector<test::ZipEntry> parts{{"xl/workbook.xml", workbook},
                                            {"xl/_rels/workbook.xml.rels", links},
                                            {"xl/worksheets/sheet1.xml", sheet},
                                            {"xl/sharedStrings.xml", strings}};
    return test::zip_archive(parts);
}

// Each reference once aborted the reading child (an assertion of the XML parser) or came back
// in the parser's own words; now the child refuses the file and exits normally, and the user
// hears where the fault lies.
TEST_F(HostileWorkbooks, CharacterReferencesToNoCharacterAreRefusedByTheChild) {
    const std::string rows = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Name</t></is></c>"
                             "</row><row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c></row>";
    for (const std::string reference : {"&#x110000;", "&#xD800;", "&#99999999999;"}) {
        const std::string bad_cell =
            "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>x" + reference + "</t></is></c></row>";
        const std::string ods_cell = "<table:table-row><table:table-cell><text:p>x" + reference +
                                     "</text:p></table:table-cell></table:table-row>";
        const std::string good_row = "<table:table-row><table:table-cell><text:p>a</text:p>"
                                     "</table:table-cell></table:table-row>";
        struct Case {
            std::filesystem::path file;
            std::string message;
        };
        const std::vector<Case> cases{
            {write_bytes("sheet.xlsx", xlsx_bytes(rows + bad_cell, "<si><t>web</t></si>")),
             "Cannot parse the spreadsheet: the sheet has an invalid character reference at row 3"},
            {write_bytes("strings.xlsx", xlsx_bytes(rows, "<si><t>w" + reference + "</t></si>")),
             "Cannot parse the spreadsheet: the workbook has an invalid character reference"},
            {write("sheet.ods", ods_parts(ods_content("", good_row + good_row + ods_cell))),
             "Cannot parse the spreadsheet: the sheet has an invalid character reference at row 3"},
        };
        for (const auto& c : cases) {
            const auto table = expect_survived(c.file);
            ASSERT_FALSE(table) << reference << " in " << c.file.filename();
            // Only a child that exited normally sends its refusal's cause back.
            EXPECT_EQ(table.error().fault, WorkbookFault::InvalidCharacterReference)
                << reference << " in " << c.file.filename() << ": " << table.error().detail;
            EXPECT_EQ(import_error_message(table.error()), c.message)
                << reference << " in " << c.file.filename();
        }
    }
}

TEST_F(HostileWorkbooks, SharedSamplesAreRefusedOrReadSafely) {
    if (!std::filesystem::is_directory(NORVA_HOSTILE_WORKBOOKS))
        GTEST_SKIP() << "hostile workbook samples not found at " << NORVA_HOSTILE_WORKBOOKS;
    int samples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(NORVA_HOSTILE_WORKBOOKS)) {
        if (entry.path().extension() == ".md")
            continue;
        const auto table = expect_survived(entry.path());
        if (!table) {
            EXPECT_NE(table.error().kind, ImportErrorKind::Read) << entry.path().filename();
        }
        ++samples;
    }
    EXPECT_GT(samples, 0);
}

// Without the limits that keep the program safe from it, the reading child still ends by
// itself, quickly and in bounded memory, on every file the tests hold, the fuzzers' findings
// and the shared hostile samples: the readers' own limits hold it, not the system's. "Quickly"
// is five seconds of processor time, held by the kernel's limit rather than by a clock read
// here, so a loaded machine cannot fail it: a child stopped by the limit ends by a signal.
TEST(WorkbookChildUnlimited, EndsByItselfOnEveryKnownFile) {
    std::vector<std::filesystem::path> folders{NORVA_TEST_DATA_DIR,
                                               std::filesystem::path(NORVA_CORE_SOURCE_DIR) / ".." /
                                                   "fuzz" / "findings"};
    if (std::filesystem::is_directory(NORVA_HOSTILE_WORKBOOKS))
        folders.emplace_back(NORVA_HOSTILE_WORKBOOKS);
    platform::ProcessLimits unlimited;
    unlimited.address_space_bytes = 0;
    unlimited.cpu_time = std::chrono::seconds(5);
    unlimited.wall_time = std::chrono::milliseconds(120'000);
    unlimited.max_output_bytes = std::size_t{1} << 30;
    for (const auto& folder : folders)
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file())
                continue;
            const std::vector<std::string> arguments{kImportReaderFlag, "detect",
                                                     entry.path().string()};
            auto outcome =
                platform::run_limited_process(import_reader_program(), arguments, unlimited);
            ASSERT_TRUE(outcome) << entry.path();
            EXPECT_EQ(outcome->end, End::Exited) << entry.path() << " " << outcome->code;
            EXPECT_EQ(outcome->code, 0) << entry.path();
            EXPECT_LT(outcome->peak_memory_bytes, 300ull * 1024 * 1024) << entry.path();
        }
}

} // namespace
} // namespace norva
