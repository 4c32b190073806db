/*
 * Checks that `ImportRows` fits appended rows to its width, and compares equal by its cells.
 */
#include "import/import_rows.hpp"
#include "support/import_rows_lists.hpp"

#include <gtest/gtest.h>

namespace norva {
namespace {

TEST(ImportRows, PadsAndCutsRowsToTheWidth) {
    ImportRows rows(2);
    std::vector<std::string> one{"a"};
    std::vector<std::string> three{"b", "c", "d"};
    rows.append(one);
    rows.append(three);
    EXPECT_EQ(test::lists_of(rows), (std::vector<std::vector<std::string>>{{"a", ""}, {"b", "c"}}));
    // A column or row past the end reads as empty text, not as an error.
    EXPECT_EQ(rows.cell(0, 5), "");
    EXPECT_EQ(rows.cell(9, 0), "");
    EXPECT_EQ(rows, ImportRows({{"a", ""}, {"b", "c"}}));
    EXPECT_FALSE(rows == ImportRows({{"a", ""}, {"b", "d"}}));
}

} // namespace
} // namespace norva
