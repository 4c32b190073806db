#include "base/text.hpp"
#include "import/read_import_file.hpp"

#include "support/csv_rows.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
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

/// The table an expected CSV describes: its first record the header cells, its blank records
/// dropped as a spreadsheet's blank rows are, every row as wide as the headers.
ExpectedTable expected_table(const fs::path& csv) {
    Rows records = test::csv_rows(test::file_text(csv.string()));
    std::erase_if(records, [](const std::vector<std::string>& record) {
        return std::ranges::all_of(record, [](const std::string& s) { return text::is_blank(s); });
    });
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
    const Rows rows = table->rows.to_lists();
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
        EXPECT_TRUE(std::ranges::any_of(names, [&](const std::string& n) { return n.ends_with(extension); }))
            << extension;
}

} // namespace
} // namespace norva
