/*
 * Checks which import choice a column header is matched to, the lists of choices themselves, and
 * the count of columns mapped to one target. A match is a place in the server list, where the
 * existing custom columns stand after the fixed fields and before the suggested ones. Each custom
 * column therefore moves every later place up by one.
 */
#include "import/import_targets.hpp"

#include <gtest/gtest.h>

namespace norva {
namespace {

struct MatchCase {
    const char* header;
    std::size_t place;
};

// Converted to a string because GoogleTest prints a bare `const char*` with its address, which
// changes between runs.
void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(c.header));
}

class HeaderMatching : public ::testing::TestWithParam<MatchCase> {};

// With one custom column, Owner, at place 8: suggested fields start at 9, "New" is 19.
TEST_P(HeaderMatching, ProposesAPlace) {
    // The column's id is 7 but its place is 8: places follow the position in the list, not the id.
    std::vector<CustomColumn> columns{{7, "Owner", "text", ""}};
    EXPECT_EQ(match_import_header(GetParam().header, columns), GetParam().place)
        << GetParam().header;
}

// Case, outer spaces, underscores and hyphens do not prevent a match, but the colon after 名称 does.
// "Server" or "Host" alone matches no field and falls to the new column at 19.
INSTANTIATE_TEST_SUITE_P(
    Headers, HeaderMatching,
    ::testing::Values(MatchCase{"Host Name", 1}, MatchCase{"HOSTNAME", 1}, MatchCase{" 名称 ", 1},
                      MatchCase{"名称:", 19}, MatchCase{"Server IP", 2}, MatchCase{"ip_address", 2},
                      MatchCase{"Open Ports", 3}, MatchCase{"Stage", 4}, MatchCase{"State", 5},
                      MatchCase{"Description", 6}, MatchCase{"Categories", 7},
                      MatchCase{"owner ", 8}, MatchCase{"cloud_provider", 10},
                      MatchCase{"LOGIN-URL", 18}, MatchCase{"Server", 19}, MatchCase{"Host", 19},
                      MatchCase{"Column 4", 19}, MatchCase{"---", 19}));

TEST(HeaderMatchingColumns, ExistingColumnBeforeSuggestedFieldAndStoredNameExact) {
    EXPECT_EQ(match_import_header("Owner", {}), 8u + 5);
    // The header is trimmed but the stored name is not, so "Owner " is passed over and the
    // suggested field wins, at 9 + 5 = 14.
    EXPECT_EQ(match_import_header("Owner", {{1, "Owner ", "text", ""}}), 9u + 5);
    EXPECT_EQ(match_import_header("Server", {{1, "a", "text", ""}, {2, "server", "text", ""}}), 9u);
}

TEST(ImportTargetLists, ServerAndSiteChoices) {
    auto none = list_server_import_targets({});
    // Places 0 to 7 are fixed, 8 to 17 are suggested fields and 18 is the new column. The
    // assertion also keeps the indexing below in range.
    ASSERT_EQ(none.size(), 19u);
    EXPECT_EQ(none[7], "Tags");
    EXPECT_EQ(none[8], "Suggested field: Notes");
    EXPECT_EQ(none[18], "New custom column");
    auto two = list_server_import_targets({{1, "Owner", "text", ""}, {2, "Rack", "text", ""}});
    ASSERT_EQ(two.size(), 21u);
    EXPECT_EQ(two[9], "Existing: Rack");
    EXPECT_EQ(two[19], "Suggested field: Login URL");
    EXPECT_EQ(list_site_import_targets(),
              (std::vector<std::string>{"Skip", "Name", "URL", "Environment", "Status", "Purpose",
                                        "Tags"}));
}

TEST(CountMappedTargets, ComparesByKindIdAndExactName) {
    using Kind = ServerImportTarget::Kind;
    // The two new columns differ only in case and the two existing ones only in id, so each must
    // be counted apart.
    std::vector<ServerImportTarget> mapping{{Kind::Name, 0, {}},
                                            {Kind::Name, 0, {}},
                                            ServerImportTarget::existing(3),
                                            ServerImportTarget::existing(4),
                                            ServerImportTarget::new_column("Owner"),
                                            ServerImportTarget::new_column("owner")};
    EXPECT_EQ(count_mapped_targets(mapping, {Kind::Name, 0, {}}), 2u);
    EXPECT_EQ(count_mapped_targets(mapping, {Kind::Tags, 0, {}}), 0u);
    EXPECT_EQ(count_mapped_targets(mapping, ServerImportTarget::existing(3)), 1u);
    EXPECT_EQ(count_mapped_targets(mapping, ServerImportTarget::new_column("Owner")), 1u);
}

} // namespace
} // namespace norva
