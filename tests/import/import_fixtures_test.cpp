#include "base/text.hpp"
#include "import/read_import_file.hpp"

#include "support/csv_rows.hpp"
#include "support/import_rows_lists.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

// Every fixture of tests/data/import (written by generate_fixtures.cpp there) against the rows
// under expected/; then the shared sample workbooks, when they are beside the repository,
// against theirs.
namespace norva {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

struct ExpectedTable {
    std::vector<std::string> headers;
    Rows rows;
};

/// A cell the sample's expected rows show as LibreOffice formats it, where the import's rules
/// give another text: dates and times in ISO form (LibreOffice shows the sheet's own form),
/// seconds rounded to whole ones, booleans as "true" or "false" (LibreOffice shows an xls or
/// xlsb boolean as 0). Rows count from the header, 0, with blank rows left out.
struct RuleText {
    std::size_t row;
    std::size_t column;
    const char* text;
};

/// The table an expected CSV describes: its first record the header cells, its blank records
/// dropped as a spreadsheet's blank rows are, every row as wide as the headers; `replacements`
/// first put the import's texts in place of LibreOffice's.
ExpectedTable expected_table(const fs::path& csv, std::span<const RuleText> replacements = {}) {
    Rows records = test::csv_rows(test::file_text(csv.string()));
    std::erase_if(records, [](const std::vector<std::string>& record) {
        return std::ranges::all_of(record, [](const std::string& s) { return text::is_blank(s); });
    });
    for (const auto& cell : replacements)
        records.at(cell.row).at(cell.column) = cell.text;
    ExpectedTable table;
    if (records.empty())
        return table;
    table.headers = make_import_headers(records.front());
    for (std::size_t i = 1; i < records.size(); ++i) {
        records[i].resize(table.headers.size());
        table.rows.push_back(records[i]);
    }
    return table;
}

/// The files beside an expected/ folder that have expected rows there.
std::vector<std::string> files_with_expected_rows(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder / "expected", ec))
        if (entry.path().extension() == ".csv")
            names.push_back(entry.path().stem().string());
    std::ranges::sort(names);
    return names;
}

std::string test_name(const std::string& file) {
    std::string name = file;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

const fs::path kFixtures = fs::path(NORVA_TEST_DATA_DIR) / "import";

class ImportFixtures : public ::testing::TestWithParam<std::string> {};

TEST_P(ImportFixtures, ReadAsTheirExpectedRows) {
    const ExpectedTable expected = expected_table(kFixtures / "expected" / (GetParam() + ".csv"));
    ASSERT_FALSE(expected.headers.empty());
    auto table = read_import_file(kFixtures / GetParam());
    ASSERT_TRUE(table) << import_error_message(table.error()) << ": " << table.error().detail;
    EXPECT_EQ(table->headers, expected.headers);
    const Rows rows = test::lists_of(table->rows);
    ASSERT_EQ(rows.size(), expected.rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        EXPECT_EQ(rows[r], expected.rows[r]) << "row " << r + 1 << " of " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Formats, ImportFixtures,
                         ::testing::ValuesIn(files_with_expected_rows(kFixtures)),
                         [](const auto& case_info) { return test_name(case_info.param); });

TEST(ImportFixtureSet, CoversEveryFormat) {
    const auto names = files_with_expected_rows(kFixtures);
    for (const char* extension : {".xlsx", ".xlsb", ".xls", ".ods", ".csv", ".tsv"})
        EXPECT_TRUE(std::ranges::any_of(names, [&](const std::string& n) {
            return n.ends_with(extension);
        })) << extension;
}

// A date, a time, a date-time, a duration and plain numbers: one text in every format,
// whether the file stores a serial number in a number format or an ISO value.
TEST(DateFixtures, ReadTheSameInEveryFormat) {
    auto first = read_import_file(kFixtures / "dates.xlsx");
    ASSERT_TRUE(first) << first.error().detail;
    for (const char* file : {"dates.xlsb", "dates.xls", "dates.ods"}) {
        auto table = read_import_file(kFixtures / file);
        ASSERT_TRUE(table) << file << ": " << table.error().detail;
        EXPECT_EQ(test::lists_of(table->rows), test::lists_of(first->rows)) << file;
    }
}

const fs::path kSamples = NORVA_SPREADSHEET_SAMPLES;

const std::map<std::string, std::vector<RuleText>> kRuleTexts{
    {"date.ods",
     {{0, 0, "2021-01-01"}, {1, 0, "2021-01-01 10:10:10"}, {2, 0, "10:10:10"}, {3, 0, "10:10:10"}}},
    {"issue_182.xlsb", {{2, 0, "false"}}},
    {"issues.ods", {{3, 0, "false"}, {5, 0, "2016-10-20"}}},
    {"issues.xls", {{3, 0, "false"}, {5, 0, "2016-10-20"}}},
    {"issues.xlsb", {{3, 0, "false"}, {5, 0, "2016-10-20"}}},
    {"issues.xlsx", {{3, 0, "false"}, {5, 0, "2016-10-20"}}},
};

class SampleWorkbookRows : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        if (!fs::is_directory(kSamples))
            GTEST_SKIP() << "sample workbooks not found at " << kSamples;
    }
};

TEST_P(SampleWorkbookRows, ReadAsTheirExpectedRows) {
    const std::string& file = GetParam();
    const auto rule_texts = kRuleTexts.find(file);
    const ExpectedTable expected = expected_table(
        kSamples / "expected" / (file + ".csv"),
        rule_texts == kRuleTexts.end() ? std::vector<RuleText>{} : rule_texts->second);
    auto table = read_import_file(kSamples / file);
    if (expected.rows.empty()) {
        // A header row alone, or nothing at all.
        ASSERT_FALSE(table) << file;
        EXPECT_EQ(table.error().kind, ImportErrorKind::MissingData) << file;
        return;
    }
    ASSERT_TRUE(table) << import_error_message(table.error()) << ": " << table.error().detail;
    EXPECT_EQ(table->headers, expected.headers);
    EXPECT_EQ(test::lists_of(table->rows), expected.rows);
}

// The shared samples live outside the repository: a clone without them has no cases, and says so.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SampleWorkbookRows);
TEST(SharedSampleWorkbooks, ArePresentOrSaidToBeMissing) {
    if (files_with_expected_rows(kSamples).empty())
        GTEST_SKIP() << "no shared sample workbooks with expected rows at " << kSamples;
}

TEST(SharedSampleWorkbooks, EncryptedOnesAreRefusedAsPasswordProtected) {
    for (const char* file : {"pass_protected.ods", "pass_protected.xlsb"}) {
        if (!fs::exists(kSamples / file))
            GTEST_SKIP() << file << " not found at " << kSamples;
        auto table = read_import_file(kSamples / file);
        ASSERT_FALSE(table) << file;
        EXPECT_EQ(table.error().fault, WorkbookFault::PasswordProtected) << file;
        EXPECT_NE(import_error_message(table.error()).find("password-protected"), std::string::npos)
            << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleWorkbookRows,
                         ::testing::ValuesIn(files_with_expected_rows(kSamples)),
                         [](const auto& case_info) { return test_name(case_info.param); });

} // namespace
} // namespace norva
