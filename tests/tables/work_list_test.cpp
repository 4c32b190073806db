/*
 * Filters, sorts and labels work items for a page that shows them both as cards and as table rows.
 * The page tests run build_work_page on four shared items with a state made by the list helper,
 * then compare ids. The card order comes from the state's sort, and the table has a sort key of
 * its own that falls back to the card order when it is not accepted. The remaining tests turn
 * single values or items into labels and cards without building a page.
 */
#include "tables/work_list.hpp"

#include "work_item_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norva {
namespace {

using test::work_item;

// The defaults ask for everything: no search, 0 for no kind or status filter, 0 for the store's
// order and -1 for no sort of the table's own.
WorkListState list(std::string search = "", std::int32_t kind = 0, std::int32_t status = 0,
                   std::int32_t sort = 0, std::int32_t table_sort = -1) {
    WorkListState state;
    state.search = std::move(search);
    state.kind_filter = kind;
    state.status_filter = status;
    state.sort = sort;
    state.table_sort = table_sort;
    return state;
}

std::vector<std::int64_t> ids_of(const std::vector<WorkCardData>& cards) {
    std::vector<std::int64_t> ids;
    for (const WorkCardData& card : cards)
        ids.push_back(card.id);
    return ids;
}

class WorkList : public ::testing::Test {
  protected:
    // The items are chosen to collide: 3 and 4 share a title, 1 and 4 have priorities and owners
    // that differ only in case, 2 has no due text and 4 has one that is not a date.
    std::vector<WorkItem> items = {
        work_item(1, "Renew certificate", WorkKind::Renewal, WorkStatus::Ready, "P1", "2026-03-01",
                  "Dana"),
        work_item(2, "apply patch", WorkKind::Change, WorkStatus::InProgress, "P10", "", "Lee",
                  "reboot the certificate host"),
        work_item(3, "Move blog", WorkKind::Migration, WorkStatus::Inbox, "P2", "2026-01-15"),
        work_item(4, "Move blog", WorkKind::Task, WorkStatus::Blocked, "p1", "week 3", "dana"),
    };

    std::vector<std::int64_t> listed(WorkListState state) {
        return ids_of(build_work_page(items, state).cards);
    }
};

// Filter numbers are one above the enumeration value, which leaves 0 free for no filter:
// InProgress is 3 and Blocked is chosen with 5. In the combined case "blog" finds items 3 and 4,
// and kind 5 (migration) with status 1 (inbox) leaves item 3.
TEST_F(WorkList, SearchAndChoicesKeepTheItemsThatPassAll) {
    const struct {
        const char* name;
        WorkListState state;
        std::vector<std::int64_t> expected;
    } cases[] = {
        {"nothing chosen", list(), {1, 2, 3, 4}},
        {"blank search", list("   "), {1, 2, 3, 4}},
        {"title, any case, trimmed", list("  MOVE "), {3, 4}},
        {"owner", list("dana"), {1, 4}},
        {"notes after title and owner", list("certificate"), {1, 2}},
        {"kind 3 is renewal", list("", 3), {1}},
        {"status 5 is blocked", list("", 0, 5), {4}},
        {"both and search", list("blog", 5, 1), {3}},
        {"nothing left", list("", 0, 6), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listed(c.state), c.expected) << c.name;
}

// Priorities compare as lower-case text, so "p10" comes before "p2". Items 1 and 4 tie on "p1",
// and "move blog" goes ahead of "renew certificate". Under sort 2 the digits of the dates come
// before "week 3", and item 2 without a due text goes last.
TEST_F(WorkList, TheFourOrdersEachEndOnTitleThenId) {
    const struct {
        std::int32_t sort;
        std::vector<std::int64_t> expected;
    } cases[] = {
        {0, {1, 2, 3, 4}}, // the store's order
        {9, {1, 2, 3, 4}}, // no such order
        {1, {4, 1, 2, 3}}, // "p1" = "P1" (then by title), "p10", "p2"
        {2, {3, 1, 4, 2}}, // dates and texts as text, undated last
        {3, {3, 1, 2, 4}}, // inbox, ready, in progress, blocked
        {4, {2, 3, 4, 1}}, // "apply patch", "move blog" x2 by id, "renew"
    };
    for (const auto& c : cases)
        EXPECT_EQ(listed(list("", 0, 0, c.sort)), c.expected) << "sort " << c.sort;
}

TEST_F(WorkList, TheTableIgnoresSortKeysPastItsColumns) {
    // Column 3 (status) descending, then a key past the six columns: it would order by id.
    const auto table_ids = [this](std::int32_t key) {
        std::vector<std::int64_t> ids;
        for (const GridRowData& row : build_work_page(items, list("", 0, 0, 4, key)).rows)
            ids.push_back(row.id);
        return ids;
    };
    EXPECT_EQ(table_ids(-1), (std::vector<std::int64_t>{2, 3, 4, 1})) << "the inbox's order";
    // The table compares the status labels as text, giving ready, inbox, in progress, blocked when
    // descending; the space in "in progress" sorts before the "b" of "inbox". This differs from
    // sort 3 of the cards, which follows the order of work.
    EXPECT_EQ(table_ids(7), (std::vector<std::int64_t>{1, 3, 2, 4}));
    // Key 12 would mean column 6, which is empty in every row, and a sort by it would give 1, 2,
    // 3, 4. Refusing the key keeps the title order 2, 3, 4, 1.
    EXPECT_EQ(table_ids(12), table_ids(-1));
    EXPECT_EQ(table_ids(17), table_ids(-1));
    // Six columns with two directions each make 0 to 11 the accepted range.
    EXPECT_TRUE(work_table_sort_accepted(0));
    EXPECT_TRUE(work_table_sort_accepted(11));
    EXPECT_FALSE(work_table_sort_accepted(12));
    EXPECT_FALSE(work_table_sort_accepted(-1));
}

TEST(WorkLabels, ValuesOutsideTheirEnumerationGiveTheFirstLabel) {
    EXPECT_EQ(work_kind_label(static_cast<WorkKind>(-1)), "Change");
    EXPECT_EQ(work_kind_label(static_cast<WorkKind>(6)), "Maintenance");
    EXPECT_EQ(work_status_label(static_cast<WorkStatus>(7)), "Inbox");
    EXPECT_EQ(work_status_label(static_cast<WorkStatus>(3)), "In progress");
    // 5 still has a label of its own; 6 is past the end and falls back to the first one.
    EXPECT_EQ(due_state_label(static_cast<DueState>(5)), "No due date");
    EXPECT_EQ(due_state_label(static_cast<DueState>(6)), "Overdue");
}

TEST(WorkCards, ShowLabelsCountsAndTheStoredDueText) {
    WorkItem w =
        work_item(7, "Renew", WorkKind::Maintenance, WorkStatus::InProgress, "P3", "2026-05-01");
    w.checklist_done = 2;
    w.checklist_total = 5;
    w.project_count = 1;
    w.server_count = 2;
    w.due_state = DueState::Soon;
    const WorkCardData card = work_card(w);
    EXPECT_EQ(card.checklist, "2/5 checked");
    EXPECT_EQ(card.scope, "1P · 2S");
    EXPECT_EQ(card.kind_label, "Maintenance");
    EXPECT_EQ(card.status_label, "In progress");
    // The label follows due_state as it was set on the item, and the stored date text is passed on
    // beside it unchanged.
    EXPECT_EQ(card.due_label, "Due soon");
    EXPECT_EQ(card.due_at, "2026-05-01");
    // Cell order is column order, which the table's sort keys count on: the status label is cell
    // 3, so keys 6 and 7 sort by it.
    EXPECT_EQ(
        work_grid_row(w).cells,
        (std::vector<std::string>{"Renew", "Maintenance", "", "In progress", "P3", "2026-05-01"}));
    // Unlike the label functions, these lookups give no value for a number outside the range, so a
    // caller can tell a bad number from the first entry.
    EXPECT_EQ(work_kind_at(7), std::nullopt);
    EXPECT_EQ(work_status_at(-1), std::nullopt);
    EXPECT_EQ(work_status_at(6), WorkStatus::Cancelled);
}

// Each status offers one change on its card, and Block only for ready or in-progress work; the
// card carries them as words, whatever its label reads.
// The card counts every kind the scope can hold, the estate's services, domains and
// businesses among them, where it once told only projects, servers and project assets.
TEST(WorkCards, TheScopeCountsEveryKindItHolds) {
    struct Case {
        const char* name;
        std::int64_t projects, servers, services, domains, businesses, assets;
        const char* scope;
        const char* words;
    };
    // Kinds with a count of 0 are left out of both texts, and a count of 1 takes the singular
    // word. Services shorten to "Svc" because "S" already stands for servers. With nothing
    // counted, each text has its own wording for an empty scope.
    const std::vector<Case> cases = {
        {"empty", 0, 0, 0, 0, 0, 0, "No scope", "No scope yet"},
        {"one business only", 0, 0, 0, 0, 1, 0, "1B", "Scope: 1 business"},
        {"services and domains", 0, 0, 2, 1, 0, 0, "2Svc · 1D", "Scope: 2 services, 1 domain"},
        {"every kind", 1, 2, 3, 1, 2, 4, "1P · 2S · 3Svc · 1D · 2B · 4A",
         "Scope: 1 project, 2 servers, 3 services, 1 domain, 2 businesses, 4 project assets"},
    };
    for (const Case& c : cases) {
        WorkItem w = work_item(1, "Move", WorkKind::Change, WorkStatus::Inbox, "P2", "");
        w.project_count = c.projects;
        w.server_count = c.servers;
        w.service_count = c.services;
        w.domain_count = c.domains;
        w.business_count = c.businesses;
        w.asset_count = c.assets;
        const WorkCardData card = work_card(w);
        EXPECT_EQ(card.scope, c.scope) << c.name;
        EXPECT_EQ(card.scope_words, c.words) << c.name;
    }
}

TEST(WorkCards, EachStatusOffersItsChangeAsTypedFields) {
    struct Case {
        WorkStatus status;
        const char* word;
        const char* label;
        const char* next;
        bool block;
    };
    // The next status is written with the same words as the status itself. Blocked work resumes as
    // in_progress, while done and cancelled work reopens as planned and so has to be started
    // again.
    const std::vector<Case> cases = {
        {WorkStatus::Inbox, "inbox", "Start", "in_progress", false},
        {WorkStatus::Planned, "planned", "Start", "in_progress", false},
        {WorkStatus::Ready, "ready", "Start", "in_progress", true},
        {WorkStatus::InProgress, "in_progress", "Done", "done", true},
        {WorkStatus::Blocked, "blocked", "Resume", "in_progress", false},
        {WorkStatus::Done, "done", "Reopen", "planned", false},
        {WorkStatus::Cancelled, "cancelled", "Reopen", "planned", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const WorkCardData card =
            work_card(work_item(1, "Item", WorkKind::Task, c.status, "P2", ""));
        EXPECT_EQ(card.status, c.word);
        EXPECT_EQ(card.next_status_label, c.label);
        EXPECT_EQ(card.next_status, c.next);
        EXPECT_EQ(card.can_block, c.block);
    }
}

} // namespace
} // namespace norva
