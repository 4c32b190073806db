/*
 * Checks the dated side of the demo workspace: the list of what is due, and the records affected
 * by a work item. The store is seeded as of a fixed day and the due list is asked about that same
 * day, so the "days left" texts stay the same whenever the tests run.
 */
#include "demo/demo_topology.hpp"

#include "due/due_list.hpp"
#include "work/work_link_impact.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

namespace norva {
namespace {

// Long before the real clock that stamps each entry's creation, so only the seeded dates count.
constexpr std::chrono::sys_days kToday = std::chrono::sys_days(std::chrono::year(2001) / 3 / 10);

class DemoWorkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto opened = open_memory_store();
        ASSERT_TRUE(opened) << error_message(opened.error());
        m_store.emplace(std::move(*opened));
        auto seeded = seed_demo_topology_on(*m_store, kToday);
        ASSERT_TRUE(seeded) << error_message(seeded.error());
    }
    std::int64_t work_item(const std::string& title) {
        // A title that is not found, or a query that fails, gives 0; the caller checks for that
        // before using the id.
        return m_store->db()
            .query_int("SELECT coalesce((SELECT id FROM work_items WHERE title = ?1), 0)", title)
            .value_or(0);
    }
    std::optional<Store> m_store;
};

TEST_F(DemoWorkTest, EveryDueGroupHasARow) {
    auto rows = list_due(*m_store, kToday);
    ASSERT_TRUE(rows) << error_structured(rows.error());
    std::vector<std::string> shown;
    for (const DueRow& row : *rows)
        shown.push_back(row.name + " | " + row.what + " | " + due_days_text(row.days_left));
    // The whole list is compared, so its order counts too. A check falls due 90 days after the
    // last one, so the replica being 10 days overdue means it was last verified 100 days before
    // kToday.
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "PostgreSQL replica | Verification due | overdue by 10 days",
                         "Rotate the database credentials | Work item due | overdue by 2 days",
                         "Patch the API server | Work item due | 3 days left",
                         "demo.example | Domain registration ends | 45 days left",
                         // The demo's entries never verified: due at once, late after 90 days,
                         // and listed after every date that passes.
                         "api.demo.example | Never verified | due today",
                         "Customer HTTPS | Never verified | due today",
                         "demo.example | Never verified | due today",
                         "Orders API | Never verified | due today",
                         "portal.demo.example | Never verified | due today",
                         "PostgreSQL primary | Never verified | due today",
                     }));
    // Only the first two rows have a negative day count; a row due today is not yet late.
    EXPECT_EQ(count_overdue(*rows), 2);
}

TEST_F(DemoWorkTest, TheServerScopedItemsReviewFollowsTheLinks) {
    const std::int64_t patch = work_item("Patch the API server");
    ASSERT_NE(patch, 0);
    auto found = find_work_link_impacts(*m_store, patch, 2);
    ASSERT_TRUE(found) << error_structured(found.error());
    std::vector<std::string> shown;
    for (const LinkImpactSuggestion& s : found->first)
        shown.push_back(s.name + " | " + link_impact_reason(s));
    // Two rows touch the server directly: the Orders API it hosts and the domain served from it.
    // The other two are reached through those, the business by owning the domain and Customer
    // HTTPS by depending on the API.
    EXPECT_EQ(shown, (std::vector<std::string>{
                         std::string(kDemoBusinessName) + " | owns api.demo.example",
                         "api.demo.example | served from api-sg-01.demo.example",
                         "Customer HTTPS | depends on Orders API",
                         "Orders API | hosted on api-sg-01.demo.example",
                     }));
}

} // namespace
} // namespace norva
