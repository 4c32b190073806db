#include "tables/work_page_index.hpp"

#include "work_item_fixture.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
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

/// What `index` lists for `state`: the cards and rows themselves.
std::pair<std::vector<WorkCardData>, std::vector<GridRowData>> listed(WorkPageIndex& index,
                                                                      const WorkListState& state) {
    const WorkPageListing listing = index.list(state);
    std::pair<std::vector<WorkCardData>, std::vector<GridRowData>> out;
    for (const std::size_t at : listing.cards)
        out.first.push_back(index.cards()[at]);
    for (const std::size_t at : listing.rows)
        out.second.push_back(index.rows()[at]);
    return out;
}

// A status change taken in place lists what an index made afresh from the changed items lists,
// in every order (the unsorted one follows the items' new order) and with the search texts
// made before the change; items of another read are refused and change nothing.
TEST(WorkPageIndex, AStatusChangeTakenInPlaceListsWhatAFreshIndexLists) {
    std::vector<WorkItem> items = fixture();
    WorkPageIndex index(items);
    const std::vector<WorkListState> states = {
        {"", 0, 0, 0, -1},    {"", 0, 0, 3, -1}, {"blog", 0, 0, 0, 6},  {"", 0, 4, 3, 7},
        {"cert", 0, 0, 2, 3}, {"", 4, 0, 1, 2},  {"move", 0, 6, 4, 10}, {"", 0, 0, 5, 11}};
    for (const WorkListState& state : states)
        (void)index.list(state); // orders and search texts made before the change
    for (const auto& [id, status] :
         {std::pair{5, WorkStatus::Blocked}, std::pair{9, WorkStatus::Done},
          std::pair{5, WorkStatus::Inbox}, std::pair{7, WorkStatus::InProgress}}) {
        SCOPED_TRACE(testing::Message() << "item " << id << " status " << static_cast<int>(status));
        ASSERT_TRUE(apply_work_status(items, id, status));
        const std::optional<std::size_t> place = index.take_changed_item(items, id);
        ASSERT_TRUE(place.has_value());
        EXPECT_EQ(index.cards()[*place].id, id);
        WorkPageIndex fresh(items);
        for (const WorkListState& state : states) {
            SCOPED_TRACE(testing::Message()
                         << "search '" << state.search << "' status " << state.status_filter
                         << " sort " << state.sort << " table " << state.table_sort);
            ASSERT_EQ(listed(index, state), listed(fresh, state));
        }
    }

    const auto before = listed(index, states[1]);
    std::vector<WorkItem> fewer(items.begin(), items.end() - 1);
    EXPECT_FALSE(index.take_changed_item(fewer, items.front().id));
    std::vector<WorkItem> other = items;
    other.back().id = 99;
    EXPECT_FALSE(index.take_changed_item(other, 99));
    EXPECT_FALSE(index.take_changed_item(items, 99));
    EXPECT_EQ(listed(index, states[1]), before);
}

TEST(WorkPageIndex, AnEmptyListListsNothing) {
    WorkPageIndex index(std::vector<WorkItem>{});
    const WorkPageListing listing = index.list(WorkListState{"blog", 0, 0, 2, 3});
    EXPECT_TRUE(listing.cards.empty());
    EXPECT_TRUE(listing.rows.empty());
}

} // namespace
} // namespace norva
