#include "tables/work_page_index.hpp"

#include "work_item_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norva {
namespace {

using test::work_item;

/// Ties on every sort text (equal titles, priorities differing only in case, blank and
/// undated dues), texts outside ASCII, and ids out of the store's order, so that an order
/// kept from the whole list that a subset would not get alone shows.
std::vector<WorkItem> fixture() {
    return {
        work_item(7, "Renew certificate", WorkKind::Renewal, WorkStatus::Ready, "P1", "2026-03-01",
                  "Dana", ""),
        work_item(2, "apply patch", WorkKind::Change, WorkStatus::InProgress, "P10", "", "Lee",
                  "reboot the certificate host"),
        work_item(5, "Move blog", WorkKind::Migration, WorkStatus::Inbox, "P2", "2026-01-15", "",
                  ""),
        work_item(3, "Move blog", WorkKind::Task, WorkStatus::Blocked, "p1", "week 3", "dana", ""),
        work_item(9, "ÄRGER mit DNS", WorkKind::Incident, WorkStatus::InProgress, "P1", "  ",
                  "Jörg", "Zone prüfen"),
        work_item(1, "move BLOG", WorkKind::Task, WorkStatus::Done, "P2", "2026-01-15", "Lee",
                  "blog"),
        work_item(4, "Cancel old plan", WorkKind::Change, WorkStatus::Cancelled, "P3", "2025-12-31",
                  "", "certificate"),
    };
}

TEST(WorkPageIndex, ListsWhatBuildingThePageFromTheItemsLists) {
    const std::vector<WorkItem> items = fixture();
    // One index over every state in turn: the orders and search texts it keeps from one
    // state must not leak into the next.
    WorkPageIndex index(items);
    const std::vector<std::string> searches = {"",    "  ",   "blog", "CERT", " dana ",
                                               "ärg", "ÜFEN", "p1",   "zzz",  "move b"};
    const std::vector<std::int32_t> table_sorts = {-1, 0, 1, 2, 3, 6, 7, 10, 11, 12};
    for (const std::string& search : searches)
        for (const std::int32_t kind : {0, 2, 4})
            for (const std::int32_t status : {0, 4, 6})
                for (const std::int32_t sort : {0, 1, 2, 3, 4, 5})
                    for (const std::int32_t table_sort : table_sorts) {
                        const WorkListState state{search, kind, status, sort, table_sort};
                        SCOPED_TRACE(testing::Message()
                                     << "search '" << search << "' kind " << kind << " status "
                                     << status << " sort " << sort << " table " << table_sort);
                        const WorkPageView expected = build_work_page(items, state);
                        const WorkPageListing listing = index.list(state);
                        std::vector<WorkCardData> cards;
                        for (const std::size_t at : listing.cards)
                            cards.push_back(index.cards()[at]);
                        std::vector<GridRowData> rows;
                        for (const std::size_t at : listing.rows)
                            rows.push_back(index.rows()[at]);
                        ASSERT_EQ(cards, expected.cards);
                        ASSERT_EQ(rows, expected.rows);
                    }
}

TEST(WorkPageIndex, AnEmptyListListsNothing) {
    WorkPageIndex index(std::vector<WorkItem>{});
    const WorkPageListing listing = index.list(WorkListState{"blog", 0, 0, 2, 3});
    EXPECT_TRUE(listing.cards.empty());
    EXPECT_TRUE(listing.rows.empty());
}

} // namespace
} // namespace norva
