#include "import/read_import_file.hpp"
#include "support/import_rows_lists.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace norva {
namespace {

using Rows = std::vector<std::vector<std::string>>;

std::filesystem::path sample(const std::string& name) {
    return std::filesystem::path(NORVA_SPREADSHEET_SAMPLES) / name;
}

class SampleWorkbooks : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::is_directory(NORVA_SPREADSHEET_SAMPLES))
            GTEST_SKIP() << "sample workbooks not found";
    }
};

struct SampleCase {
    const char* file;
    std::vector<std::string> headers;
    Rows rows;
};

void PrintTo(const SampleCase& c, std::ostream* os) {
    *os << c.file;
}

class SampleTables : public SampleWorkbooks, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(SampleTables, ReadTheFirstSheet) {
    auto table = read_import_file(sample(GetParam().file));
    ASSERT_TRUE(table) << import_error_message(table.error()) << " " << table.error().detail;
    EXPECT_EQ(table->headers, GetParam().headers);
    EXPECT_EQ(test::lists_of(table->rows), GetParam().rows);
}

// Numbers, text, formula results and booleans as their display texts; dates stored as serial
// numbers in a date format read as their ISO dates (1904 system too), durations as elapsed time.
const Rows kIssuesRows{{"1.5"}, {"ab"}, {"false"}, {"test"}, {"2016-10-20"}};
const Rows kDateRows{{"2021-01-02", "16"}, {"255:10:10", "17"}};

INSTANTIATE_TEST_SUITE_P(
    Formats, SampleTables,
    ::testing::Values(SampleCase{"issues.xlsb", {"1"}, kIssuesRows},
                      SampleCase{"date.xlsx", {"2021-01-01", "15"}, kDateRows},
                      SampleCase{"date.xlsb", {"2021-01-01", "15"}, kDateRows},
                      SampleCase{"date_1904.xlsx", {"2021-01-01", "15"}, kDateRows},
                      SampleCase{"date_1904.xlsb", {"2021-01-01", "15"}, kDateRows},
                      // A blank sheet row is dropped; a blank header is named by its place.
                      SampleCase{"merged_range.xlsx",
                                 {"A1", "B1", "C1", "Column 4", "E1", "F1", "G1", "H1"},
                                 {{"A3", "B3", "C3", "", "E3", "F3", "G3", "H3"},
                                  {"A4", "B4", "C4", "", "E4", "F4", "G4", "H4"}}},
                      SampleCase{"merged_range.xls",
                                 {"A1", "B1", "C1", "Column 4", "E1", "F1", "G1", "H1"},
                                 {{"A3", "B3", "C3", "", "E3", "F3", "G3", "H3"},
                                  {"A4", "B4", "C4", "", "E4", "F4", "G4", "H4"}}}),
    [](const auto& c) {
        std::string name = c.param.file;
        for (char& ch : name)
            if (ch == '.')
                ch = '_';
        return name;
    });

TEST_F(SampleWorkbooks, RefusesWhatCannotBeImported) {
    struct Refusal {
        const char* file;
        ImportErrorKind kind;
    };
    for (auto [file, kind] : {Refusal{"pass_protected.ods", ImportErrorKind::Spreadsheet},
                              Refusal{"pass_protected.xlsb", ImportErrorKind::Spreadsheet},
                              Refusal{"empty_sheet.xlsx", ImportErrorKind::MissingData},
                              Refusal{"issue_419.xlsb", ImportErrorKind::MissingData}}) {
        auto table = read_import_file(sample(file));
        ASSERT_FALSE(table) << file;
        EXPECT_EQ(table.error().kind, kind) << file;
    }
}

// How long a file may take is the reading child's limit (its own test holds every known file
// to it); here every sample, damaged or not, comes back within the import's bounds.
TEST_F(SampleWorkbooks, DamagedAndHostileFilesStayWithinTheImportsBounds) {
    for (const auto& entry : std::filesystem::directory_iterator(NORVA_SPREADSHEET_SAMPLES)) {
        if (!entry.is_regular_file())
            continue;
        auto table = read_import_file(entry.path());
        if (table) {
            EXPECT_LE(table->headers.size(), kImportMaxColumns);
            EXPECT_LE(table->rows.size(), kImportMaxRows);
            EXPECT_EQ(table->rows.width(), table->headers.size());
        }
    }
}

} // namespace
} // namespace norva
