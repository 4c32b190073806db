/*
 * Searches and sorts a small table of businesses and checks the ids listed. Each case goes through
 * one BusinessTableIndex, which answers with places in its rows, and through build_business_rows,
 * which makes the rows afresh; both must give the same ids.
 */
#include "topology/business_table.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace norva {
namespace {

/// Four businesses, two named alike in another case, and one whose owner only a search of its
/// responsibility data finds.
class BusinessTableIndexTest : public testing::Test {
  protected:
    // The owner is stored only in this map, under the type "business" and the id, so a search for
    // "dana" can match only through it.
    static AssetContextMap owned_by_dana(std::int64_t business) {
        AssetContextRecord owned;
        owned.context.owner = "Dana";
        return {{AssetContextKey{"business", business}, owned}};
    }

    // The places are positions in the index's own rows, so they mean nothing without that index.
    std::vector<std::int64_t> ids(const std::vector<std::size_t>& places) const {
        std::vector<std::int64_t> listed;
        for (const std::size_t place : places)
            listed.push_back(m_index.rows()[place].id);
        return listed;
    }

    std::vector<BusinessTableEntry> m_businesses{{1, "Orbit", "retail", ""},
                                                 {2, "acme", "", "north office"},
                                                 {3, "Acme", "retail, ops", ""},
                                                 {4, "Zeta", "", ""}};
    AssetContextMap m_contexts = owned_by_dana(4);
    // Members are initialised in the order they are declared, so the index must stay below the two
    // members it is built from.
    BusinessTableIndex m_index{m_businesses, m_contexts};
};

struct ListCase {
    const char* name;
    std::string search;
    std::int32_t sort_key;
    std::vector<std::int64_t> expected;
};

// GoogleTest uses this to show a case by its name in its messages.
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

class BusinessTableIndexList : public BusinessTableIndexTest,
                               public testing::WithParamInterface<ListCase> {};

// One index answers every search and sort in turn, each as a table made afresh would.
TEST_P(BusinessTableIndexList, ListsWhatAFreshTableLists) {
    // The earlier call takes key 0 only when the case itself sorts by 1, so its key always differs
    // from the case's own.
    const ListCase& c = GetParam();
    // Another sort and search first: the order kept from them must not leak into this one.
    (void)m_index.list("a", c.sort_key == 1 ? 0 : 1);
    EXPECT_EQ(ids(m_index.list(c.search, c.sort_key)), c.expected);
    std::vector<std::int64_t> fresh;
    for (const GridRowData& row :
         build_business_rows(m_businesses, m_contexts, c.search, c.sort_key))
        fresh.push_back(row.id);
    EXPECT_EQ(fresh, c.expected);
}

// "acme" and "Acme" tie without regard to case, so 2 comes before 3 in both directions: 2, 3, 1, 4
// ascending and 4, 1, 2, 3 descending. "RETAIL" finds businesses 1 and 3, listed as 3, 1 because
// Acme comes before Orbit.
INSTANTIATE_TEST_SUITE_P(, BusinessTableIndexList,
                         testing::Values(ListCase{"AllByName", "", 0, {2, 3, 1, 4}},
                                         ListCase{"AllByNameDescending", "", 1, {4, 1, 2, 3}},
                                         ListCase{"AsGivenWithoutASort", "", -1, {1, 2, 3, 4}},
                                         ListCase{
                                             "SearchTrimmedAndInLowerCase", "  RETAIL ", 0, {3, 1}},
                                         ListCase{"SearchFindsNotes", "North", 1, {2}},
                                         ListCase{"SearchFindsResponsibility", "dana", 0, {4}},
                                         ListCase{"SearchFindsNone", "nothing like it", 0, {}},
                                         ListCase{"ByTagsThenSearched", "acme", 2, {2, 3}}),
                         [](const testing::TestParamInfo<ListCase>& param_info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs each name to be unique, so case names have no spaces.
                             return std::string(param_info.param.name);
                         });

} // namespace
} // namespace norva
