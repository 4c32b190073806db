#include "import/import_rows.hpp"

#include <gtest/gtest.h>

namespace norva {
namespace {

TEST(ImportRows, PadsCutsAndEditsCells) {
    ImportRows rows(2);
    std::vector<std::string> one{"a"};
    std::vector<std::string> three{"b", "c", "d"};
    rows.append(one);
    rows.append(three);
    EXPECT_EQ(rows.to_lists(), (std::vector<std::vector<std::string>>{{"a", ""}, {"b", "c"}}));
    EXPECT_EQ(rows.cell(0, 5), "");
    EXPECT_EQ(rows.cell(9, 0), "");

    ASSERT_TRUE(rows.set_cell(1, 0, "longer text"));
    ASSERT_TRUE(rows.set_cell(0, 0, ""));
    EXPECT_FALSE(rows.set_cell(2, 0, "x"));
    EXPECT_EQ(rows.row(1), (std::vector<std::string>{"longer text", "c"}));
    EXPECT_EQ(rows.cell(0, 0), "");
    EXPECT_EQ(rows, ImportRows({{"", ""}, {"longer text", "c"}}));
    EXPECT_FALSE(rows == ImportRows({{"", ""}, {"longer text", "d"}}));
}

} // namespace
} // namespace norva
