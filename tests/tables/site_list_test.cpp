/*
 * Checks how the sites page picks and orders its rows. build_sites_page trims and lower-cases the
 * search text of the list state, keeps the sites that match, sorts them and returns rows and
 * counts, while site_matches_search expects a query that is already lower-cased. A sort key is
 * twice the column number, plus one for descending, and descending turns the order of equal sites
 * round as well.
 */
#include "tables/site_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The records are written with designated initializers that leave the other fields at their
// defaults on purpose; GCC 12 warns about that under -Wextra.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace norva {
namespace {

// Each query below that matches finds its text in one field only, so a field dropped from the
// search makes its own case fail.
SiteRecord sample_site() {
    return SiteRecord{.id = 4,
                      .name = "WEB portal",
                      .url = "https://intra.example.test",
                      .environment = "Staging",
                      .status = "Live",
                      .purpose = "Team wiki",
                      .tags = {"docs", "internal"}};
}

TEST(SiteList, SearchLooksAtEveryShownField) {
    // Both tags are asked for because the search has to go past the first one, unlike the sort,
    // which reads the first tag alone. The empty query is contained in any text and keeps the
    // site.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", true},
        {"web", true},
        {"intra.example", true},
        {"staging", true},
        {"live", true},
        {"wiki", true},
        {"internal", true},
        {"docs", true},
        {"mail", false},
        {"WEB", false} /* the query arrives lower-cased */,
    };
    const SiteRecord site = sample_site();
    for (const auto& [query, expected] : cases) {
        SCOPED_TRACE(query);
        EXPECT_EQ(site_matches_search(site, query), expected);
    }
}

/// The sites in the order the page lists them under the key, with no search.
std::vector<std::int64_t> ids_after_sort(const std::vector<SiteRecord>& sites, std::uint32_t key) {
    SiteListState state;
    state.sort = key;
    std::vector<std::int64_t> ids;
    // The loop binds to the data member `rows` of a temporary, which keeps the whole page alive
    // until the loop ends. With a function that returns a reference to the rows, the page would be
    // gone before the first step in C++ before C++23.
    for (const SiteRowData& row : build_sites_page(sites, 0, state).rows)
        ids.push_back(row.id);
    return ids;
}

TEST(SiteList, SortByColumnReversesTheWholeOrderWhenDescending) {
    const std::vector<SiteRecord> sites = {
        SiteRecord{.id = 1, .name = "b", .url = "z", .tags = {"b"}},
        SiteRecord{.id = 2, .name = "A", .url = "y", .tags = {}},
        SiteRecord{.id = 3, .name = "a", .url = "x", .tags = {"a", "z"}},
    };
    struct Case {
        const char* label;
        std::uint32_t key;
        std::vector<std::int64_t> expected;
    };
    // Key 10 is column 5, the tags, and key 30 is column 15, which does not exist and is read as
    // the tags too. The first tags are "b", none and "a", which gives 2, 3, 1. The largest key is
    // odd, so it gives the reverse, 1, 3, 2.
    const std::vector<Case> cases = {
        {"name, case folded, ties by lower id", 0, {2, 3, 1}},
        {"name descending: ties by higher id", 1, {1, 3, 2}},
        {"URL", 2, {3, 2, 1}},
        {"first tag, none sorting first", 10, {2, 3, 1}},
        {"columns past the tags also use the first tag", 30, {2, 3, 1}},
        {"largest key", 0xFFFFFFFFu, {1, 3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ids_after_sort(sites, c.key), c.expected);
    }
}

// Three sites that each column puts in another order, so a key that reads the wrong column
// (or the wrong direction) cannot pass by accident.
TEST(SiteList, EverySortKeyOrdersByItsColumnAndDirection) {
    const std::vector<SiteRecord> sites = {
        SiteRecord{.id = 1,
                   .name = "beta",
                   .url = "https://a.example",
                   .environment = "Staging",
                   .status = "Offline",
                   .purpose = "Billing",
                   .tags = {"ops", "a"}},
        SiteRecord{.id = 2,
                   .name = "Alpha",
                   .url = "https://c.example",
                   .environment = "production",
                   .status = "retired",
                   .purpose = "docs",
                   .tags = {"Billing"}},
        SiteRecord{.id = 3,
                   .name = "alpha",
                   .url = "https://B.example",
                   .environment = "Test",
                   .status = "Maintenance",
                   .purpose = "wiki",
                   .tags = {}},
    };
    struct Case {
        const char* column;
        std::vector<std::int64_t> ascending;
    };
    const std::vector<Case> columns = {
        {"name (equal names by id)", {2, 3, 1}},
        {"URL, letters folded", {1, 3, 2}},
        {"environment", {2, 1, 3}},
        {"status", {3, 1, 2}},
        {"purpose", {1, 2, 3}},
        {"first tag only, no tags first", {3, 2, 1}},
    };
    for (std::uint32_t column = 0; column < columns.size(); ++column) {
        SCOPED_TRACE(columns[column].column);
        const std::vector<std::int64_t>& ascending = columns[column].ascending;
        EXPECT_EQ(ids_after_sort(sites, 2 * column), ascending);
        // Descending is the exact reverse, ties included.
        EXPECT_EQ(ids_after_sort(sites, 2 * column + 1),
                  std::vector<std::int64_t>(ascending.rbegin(), ascending.rend()));
    }
}

TEST(SiteList, PageSearchesTrimmedLowerCaseTextAndSorts) {
    std::vector<SiteRecord> shown = {sample_site(), SiteRecord{.id = 2, .name = "Mail"},
                                     SiteRecord{.id = 1, .name = "Atlas web"}};
    auto view = build_sites_page(shown, 5, SiteListState{.search = "  Web ", .sort = 0});
    // Stops here on a wrong count, because the next lines read rows 0 and 1.
    ASSERT_EQ(view.rows.size(), 2u);
    EXPECT_EQ(view.rows[0].name, "Atlas web");
    // A row carries its tags as one text joined with comma and blank, whereas the record holds
    // them as a list.
    EXPECT_EQ(view.rows[1].tags, "docs, internal");
    EXPECT_EQ(view.listed_site_count, 2u);
    // The hidden count is the number passed in and is not affected by the search; only the listed
    // count follows the rows.
    EXPECT_EQ(view.hidden_site_count, 5u);
    EXPECT_EQ(view.site_sort, 0u);

    // The search is blank after trimming and so keeps all three sites. Key 1 puts "WEB portal"
    // first, ahead of "Mail" and "Atlas web".
    auto blank = build_sites_page(shown, 0, SiteListState{.search = " \t ", .sort = 1});
    EXPECT_EQ(blank.listed_site_count, 3u);
    EXPECT_EQ(blank.rows[0].name, "WEB portal");
    EXPECT_EQ(blank.site_sort, 1u);
}

} // namespace
} // namespace norva
