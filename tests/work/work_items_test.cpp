/*
 * Follows work items through the store: saving with field checks and starter steps, listing with
 * due states and counts, changing status and archiving. Tests use the real calls where the checks
 * matter and plain SQL or add_work_item where they need a particular row, then mostly read the
 * result back through list_work_items. The two ways of making an item differ in one point that
 * many tests rely on: save_work_item adds checklist steps that must be completed before the item
 * can be done, while add_work_item adds none.
 */
#include "work/work_items.hpp"

#include "support/work_fixture.hpp"
#include "work/work_checklist.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace norva {
namespace {

using test::add_work_item;
using test::insert_row;
using test::query_count;

// The refusal for an existing item with open steps, whether it comes from set_work_status or from
// save_work_item.
constexpr const char* kOpenChecklist = "Complete every checklist item before marking Work Done";
// The refusal for an item saved for the first time as done; its steps do not exist yet, so it has
// its own wording.
constexpr const char* kNewDone = "Create the Work and complete its checklist before marking Done";
constexpr const char* kGone = "This work item is archived or no longer exists";

// An input that passes the checks as it stands, so a test can change one field and know that a
// refusal comes from that change. The status keeps its default, which reads back as Inbox.
WorkItemInput input(std::string title = "Rotate keys") {
    WorkItemInput w;
    w.title = std::move(title);
    w.priority = "P1";
    w.kind = WorkKind::Task;
    return w;
}

/// The message of a failure, or "" for a success.
template <typename T> std::string failure_text(const std::expected<T, AppError>& result) {
    // Folding success into "" lets one comparison check both the outcome and the wording, and a
    // failed comparison prints the message itself.
    return result ? std::string() : error_message(result.error());
}

// Counts pieces, not bytes: a two-byte character repeated 200 times gives 400 bytes.
std::string repeat(std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

class WorkItems : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture object for every test, so each one starts with an empty
    // store and may count rows from zero.
    Store store = test::empty_work_store();

    std::vector<WorkItem> listed() {
        auto items = list_work_items(store);
        EXPECT_TRUE(items) << error_structured(items.error());
        return items ? *items : std::vector<WorkItem>();
    }
    std::string local_date(std::string_view modifier) {
        // SQLite applies modifiers from left to right, so the shift is made from the local date
        // and not from the UTC one.
        return *store.db().query_text("SELECT date('now', 'localtime', ?1)", modifier);
    }
};

TEST(WorkWords, ParseOnlyTheExactWords) {
    EXPECT_EQ(parse_work_kind("maintenance"), WorkKind::Maintenance);
    EXPECT_EQ(parse_work_status("in_progress"), WorkStatus::InProgress);
    // Neither parser trims, folds case or takes a space for an underscore, and the empty word is
    // no match either.
    for (std::string_view word : {"Task", " task", "task ", "", "in progress"}) {
        EXPECT_EQ(parse_work_kind(word), std::nullopt) << word;
        EXPECT_EQ(parse_work_status(word), std::nullopt) << word;
    }
    EXPECT_EQ(parse_due_state("soon"), DueState::Soon);
    EXPECT_EQ(parse_due_state("none"), DueState::None);
    // Due states have no "not found" result: an unknown word gives None, the same as the word
    // "none".
    EXPECT_EQ(parse_due_state("Soon"), DueState::None);
    // Writing a status as a word and parsing it again must give the same status.
    for (WorkStatus s : {WorkStatus::Inbox, WorkStatus::InProgress, WorkStatus::Cancelled})
        EXPECT_EQ(parse_work_status(work_status_word(s)), s);
}

// A value past either end of its enumeration (read from a damaged or newer file) gives the
// first word rather than reading outside the table; the last value keeps its own.
TEST(WorkWords, ValuesOutsideTheirEnumerationGiveTheFirstWord) {
    struct Case {
        std::int64_t value;
        std::string_view kind, status;
    };
    // In both enumerations 6 is the last value, "maintenance" and "cancelled", so 7 is the first
    // one past the end and falls back to "change" and "inbox". The negative value and the largest
    // integer cover the far ends.
    for (const Case& c : {Case{-1, "change", "inbox"}, Case{6, "maintenance", "cancelled"},
                          Case{5, "launch", "done"}, Case{7, "change", "inbox"},
                          Case{std::numeric_limits<std::int64_t>::max(), "change", "inbox"}}) {
        EXPECT_EQ(work_kind_word(static_cast<WorkKind>(c.value)), c.kind) << c.value;
        EXPECT_EQ(work_status_word(static_cast<WorkStatus>(c.value)), c.status) << c.value;
    }
}

TEST_F(WorkItems, DueStateFollowsTheLocalCalendarDate) {
    struct Case {
        std::string due;
        DueState expected;
    };
    // Blank text means no due date. Real dates split at yesterday, today, up to seven days ahead
    // and beyond. Flexible takes any other text: a day that does not exist, a date without zero
    // padding, a date followed by a time, or plain words.
    const std::vector<Case> cases = {
        {"", DueState::None},
        {"   ", DueState::None},
        {local_date("-1 day"), DueState::Overdue},
        {local_date("+0 days"), DueState::Today},
        {local_date("+1 day"), DueState::Soon},
        {local_date("+7 days"), DueState::Soon},
        {local_date("+8 days"), DueState::Scheduled},
        {"2025-02-30", DueState::Flexible},
        {"2025-2-3", DueState::Flexible},
        {"2025-02-03 10:00", DueState::Flexible},
        {"week 12", DueState::Flexible},
    };
    for (const Case& c : cases) {
        const std::int64_t id = add_work_item(store, "due " + c.due);
        insert_row(store, "UPDATE work_items SET due_at = ?1 WHERE id = ?2", c.due, id);
    }
    const std::vector<WorkItem> items = listed();
    ASSERT_EQ(items.size(), cases.size());
    // The items come back in the order they were added, so the item at index i belongs to case i.
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(items[i].due_state, cases[i].expected) << "due text '" << cases[i].due << "'";
}

// The due state is reckoned against the date it is given, not the clock: around a year's
// last midnight the same due texts fall on either side of "today".
TEST_F(WorkItems, DueStateTakesTheGivenDate) {
    // Seven days from 2026-12-31 is 2027-01-07, still Soon, and the day after is Scheduled, so the
    // count has to carry over the month and the year. 2024 is a leap year: 29 February is a real
    // date and 30 February is left as free text.
    const struct {
        std::string today;
        std::string due;
        DueState expected;
    } cases[] = {
        {"2026-12-31", "2026-12-31", DueState::Today},
        {"2026-12-31", "2027-01-01", DueState::Soon},
        {"2026-12-31", "2027-01-07", DueState::Soon},
        {"2026-12-31", "2027-01-08", DueState::Scheduled},
        {"2026-12-31", "2026-12-30", DueState::Overdue},
        {"2027-01-01", "2026-12-31", DueState::Overdue},
        {"2027-01-01", "2027-01-01", DueState::Today},
        {"2024-02-28", "2024-02-29", DueState::Soon},
        {"2024-02-28", "2024-02-30", DueState::Flexible},
    };
    const std::int64_t id = add_work_item(store, "due");
    for (const auto& c : cases) {
        // One row is used throughout, its due text overwritten for each case, so the list holds
        // exactly one item.
        insert_row(store, "UPDATE work_items SET due_at = ?1 WHERE id = ?2", c.due, id);
        auto items = list_work_items(store, c.today);
        ASSERT_TRUE(items) << error_structured(items.error());
        ASSERT_EQ(items->size(), 1u);
        EXPECT_EQ(items->front().due_state, c.expected) << c.due << " on " << c.today;
    }
}

TEST(WorkToday, IsTheLocalCalendarDate) {
    Store store = test::empty_work_store();
    // Holds local_today against SQLite's own idea of the local date, so a UTC date would differ
    // whenever the two calendars are on different days.
    EXPECT_EQ(local_today(), *store.db().query_text("SELECT date('now', 'localtime')"));
}

TEST_F(WorkItems, DoneAndCancelledComeLastWhateverTheirPosition) {
    // The last argument is the position. This item has the lowest one, 0, and must still be listed
    // last.
    add_work_item(store, "cancelled first", "cancelled", 0);
    add_work_item(store, "done", "done", 1);
    add_work_item(store, "blocked", "blocked", 9);
    add_work_item(store, "inbox", "inbox", 5);
    // Position 2 would put this item ahead of the other open ones, so a list that forgot to leave
    // out archived items would show it first.
    const std::int64_t archived = add_work_item(store, "archived", "inbox", 2);
    insert_row(store, "UPDATE work_items SET archived_at = CURRENT_TIMESTAMP WHERE id = ?1",
               archived);
    std::vector<std::string> titles;
    for (const WorkItem& w : listed())
        titles.push_back(w.title);
    // Open items come first by position, 5 before 9. Done and cancelled are separate groups after
    // them: done at 1 stands before cancelled at 0.
    EXPECT_EQ(titles, (std::vector<std::string>{"inbox", "blocked", "done", "cancelled first"}));
}

// A status change applied to the list in memory puts the item where a fresh read lists it:
// into its new group, at its position there, ties broken by id.
TEST_F(WorkItems, AStatusAppliedInMemoryListsAsAFreshRead) {
    struct Case {
        const char* title;
        WorkStatus status;
    };
    // The cases run one after another on the same items, and the titles tell where an item began,
    // not where it is now. "inbox at 5" goes to Done and then to Cancelled, where it meets "tie at
    // 5" at the same position and the lower id decides. Two cases set the status an item already
    // has, which must leave the list as it was.
    const Case cases[] = {
        {"inbox at 5", WorkStatus::Done},        {"inbox at 5", WorkStatus::Cancelled},
        {"done at 1", WorkStatus::Blocked},      {"cancelled at 0", WorkStatus::Done},
        {"cancelled at 0", WorkStatus::Planned}, {"tie at 5", WorkStatus::Cancelled},
        {"blocked at 9", WorkStatus::Ready},     {"done at 7", WorkStatus::Done},
    };
    add_work_item(store, "cancelled at 0", "cancelled", 0);
    add_work_item(store, "done at 1", "done", 1);
    add_work_item(store, "blocked at 9", "blocked", 9);
    add_work_item(store, "inbox at 5", "inbox", 5);
    add_work_item(store, "tie at 5", "cancelled", 5);
    add_work_item(store, "done at 7", "done", 7);
    std::vector<WorkItem> in_memory = listed();
    for (const Case& c : cases) {
        const auto item = std::ranges::find(in_memory, std::string(c.title), &WorkItem::title);
        ASSERT_NE(item, in_memory.end());
        // The id is copied before the list changes, because moving items about would leave the
        // iterator pointing at another one.
        const std::int64_t id = item->id;
        // Done is accepted here because items from add_work_item have no open steps. The store is
        // changed first and the list in memory second, so the two can be compared afterwards.
        ASSERT_EQ(failure_text(set_work_status(store, id, c.status)), "");
        ASSERT_TRUE(apply_work_status(in_memory, id, c.status));
        // Compares whole items and their order, so a field that differs from a fresh read fails as
        // much as a wrong place in the list.
        EXPECT_EQ(in_memory, listed()) << c.title << " to " << work_status_word(c.status);
    }
    EXPECT_FALSE(apply_work_status(in_memory, 9999, WorkStatus::Done));
    EXPECT_EQ(in_memory, listed()) << "an unknown id changes nothing";
}

TEST_F(WorkItems, UnknownStoredWordsReadAsTaskAndInbox) {
    // The table refuses unknown words; an older file written without the checks may hold them.
    ASSERT_TRUE(store.db().exec("PRAGMA ignore_check_constraints = ON"));
    const std::int64_t id = add_work_item(store, "odd");
    insert_row(store, "UPDATE work_items SET kind = 'chore', status = 'waiting' WHERE id = ?1", id);
    const std::vector<WorkItem> items = listed();
    ASSERT_EQ(items.size(), 1u);
    // An unknown stored kind reads as Task, which is not the word "change" that work_kind_word
    // gives for a value out of range.
    EXPECT_EQ(items[0].kind, WorkKind::Task);
    EXPECT_EQ(items[0].status, WorkStatus::Inbox);
}

TEST_F(WorkItems, ListsChecklistProgressAndScopeCounts) {
    // Saved through the real call so that the item gets its three starter steps; completing one of
    // them should be listed as 1 of 3.
    auto id = save_work_item(store, std::nullopt, input());
    ASSERT_TRUE(id);
    auto steps = list_checklist_items(store, *id);
    ASSERT_TRUE(steps);
    ASSERT_TRUE(set_checklist_item_completed(store, steps->front().id, true));
    const std::int64_t project = test::add_project(store, "Shop");
    const std::int64_t asset = test::add_asset(store, project, "website", "shop.example");
    insert_row(store, "INSERT INTO work_item_projects VALUES (?1, ?2)", *id, project);
    test::scope_asset(store, *id, asset);

    const std::vector<WorkItem> items = listed();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].checklist_total, 3);
    EXPECT_EQ(items[0].checklist_done, 1);
    EXPECT_EQ(items[0].project_count, 1);
    // The website in the scope counts as an asset and must not show up in the server count.
    EXPECT_EQ(items[0].server_count, 0);
    EXPECT_EQ(items[0].asset_count, 1);
    EXPECT_EQ(items[0].priority, "P1");
}

// The estate's resources count as the editor lists them: a hidden service and an archived
// business still (they can be taken out there), a removed domain no longer.
TEST_F(WorkItems, ListsTheEstateResourcesOfTheScopeByKind) {
    auto id = save_work_item(store, std::nullopt, input());
    ASSERT_TRUE(id);
    // Services and domains share one table and one run of ids, with kind 0 for a service and 1 for
    // a domain. Ids 1 and 2 are services, the second one hidden, and 3 is a domain.
    insert_row(store, "INSERT INTO operational_inventory (id, kind, data, hidden) VALUES "
                      "(1, 0, '{}', 0), (2, 0, '{}', 1), (3, 1, '{}', 0)");
    insert_row(store, "INSERT INTO businesses (id, name, archived_at) VALUES "
                      "(1, 'Acme', NULL), (2, 'Gone', CURRENT_TIMESTAMP)");
    // Of the three domain rows, 3 is a real domain, 9 has no inventory row and 1 is the id of a
    // service, so one counts. Both services and both businesses count, hidden or archived as they
    // may be.
    insert_row(store,
               "INSERT INTO work_item_resources (work_item_id, resource_type, resource_id) "
               "VALUES (?1, 'service', 1), (?1, 'service', 2), (?1, 'domain', 3), "
               "(?1, 'domain', 9), (?1, 'domain', 1), (?1, 'business', 1), "
               "(?1, 'business', 2)",
               *id);

    const std::vector<WorkItem> items = listed();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].service_count, 2);
    EXPECT_EQ(items[0].domain_count, 1) << "a removed domain and a service under its id";
    EXPECT_EQ(items[0].business_count, 2);
}

TEST_F(WorkItems, SaveChecksEveryFieldBeforeWriting) {
    const std::string new_done = std::string(kNewDone);
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; it changes the
        // valid input in place just before the save.
        void (*change)(WorkItemInput&);
        std::string message; ///< "" when accepted
    };
    // Limits are checked after trimming and count characters, not bytes: 200 letters between
    // blanks pass, and so do 200 two-byte characters. The title with a NUL is built with its
    // length, 11, because a string made from the literal alone would end at "Rotate". Every
    // refusal must give the exact message, which also shows which check ran first.
    const std::vector<Case> cases = {
        {"title of 200", [](WorkItemInput& w) { w.title = std::string(200, 't'); }, ""},
        {"title of 200 inside blanks",
         [](WorkItemInput& w) { w.title = " \t" + std::string(200, 't') + "\u3000"; }, ""},
        {"200 two-byte characters", [](WorkItemInput& w) { w.title = repeat("\xC3\xB8", 200); },
         ""},
        {"title of 201", [](WorkItemInput& w) { w.title = std::string(201, 't'); },
         "Title is too long (at most 200 characters)"},
        {"blank title", [](WorkItemInput& w) { w.title = "  "; }, "Title is required"},
        {"NUL inside the title",
         [](WorkItemInput& w) { w.title = std::string("Rotate\0keys", 11); },
         "Title must not contain control characters"},
        {"line break inside the priority", [](WorkItemInput& w) { w.priority = "High\nest"; },
         "Priority must not contain control characters"},
        {"blank priority", [](WorkItemInput& w) { w.priority = " "; }, "Priority is required"},
        {"priority of 48", [](WorkItemInput& w) { w.priority = std::string(48, 'p'); }, ""},
        {"priority of 49", [](WorkItemInput& w) { w.priority = std::string(49, 'p'); },
         "Priority is too long (at most 48 characters)"},
        {"title before priority",
         [](WorkItemInput& w) {
             // Both fields are wrong here; the title is reported, so it is checked before the
             // priority.
             w.title = "";
             w.priority = std::string(49, 'p');
         },
         "Title is required"},
        {"owner of 160 inside blanks",
         [](WorkItemInput& w) { w.owner = "  " + std::string(160, 'o') + " "; }, ""},
        {"owner of 161", [](WorkItemInput& w) { w.owner = std::string(161, 'o'); },
         "Owner is too long (at most 160 characters)"},
        {"start of 80", [](WorkItemInput& w) { w.start_at = std::string(80, 's'); }, ""},
        {"start of 81", [](WorkItemInput& w) { w.start_at = std::string(81, 's'); },
         "Start date is too long (at most 80 characters)"},
        {"due of 81", [](WorkItemInput& w) { w.due_at = std::string(81, 'd'); },
         "Due date is too long (at most 80 characters)"},
        {"notes of 4000", [](WorkItemInput& w) { w.notes = std::string(4000, 'n'); }, ""},
        {"notes of 4001", [](WorkItemInput& w) { w.notes = std::string(4001, 'n'); },
         "Notes is too long (at most 4000 characters)"},
        {"new item done", [](WorkItemInput& w) { w.status = WorkStatus::Done; }, new_done},
        {"done before details",
         [](WorkItemInput& w) {
             // A new item set to done is refused before the length of the notes is looked at.
             w.status = WorkStatus::Done;
             w.notes = std::string(4001, 'n');
         },
         new_done},
        {"names before done",
         [](WorkItemInput& w) {
             // Title and priority are checked ahead of the rule about done, so the full order is
             // title, priority, done, then the remaining details.
             w.status = WorkStatus::Done;
             w.priority = "";
         },
         "Priority is required"},
    };
    for (const Case& c : cases) {
        WorkItemInput w = input();
        c.change(w);
        // Accepted cases leave their rows in the table, so the check is on the difference made by
        // one save: 1 when it succeeds, 0 when it is refused.
        const std::int64_t before = query_count(store, "SELECT COUNT(*) FROM work_items");
        EXPECT_EQ(failure_text(save_work_item(store, std::nullopt, w)), c.message) << c.name;
        const std::int64_t after = query_count(store, "SELECT COUNT(*) FROM work_items");
        EXPECT_EQ(after - before, c.message.empty() ? 1 : 0) << c.name;
    }
}

TEST_F(WorkItems, SavedTextsAreTrimmed) {
    WorkItemInput w = input("  Renew TLS  ");
    w.priority = " P0 ";
    w.owner = "\tAna ";
    w.due_at = " 2031-05-01 ";
    auto id = save_work_item(store, std::nullopt, w);
    ASSERT_TRUE(id);
    const std::vector<WorkItem> items = listed();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].title, "Renew TLS");
    EXPECT_EQ(items[0].priority, "P0");
    EXPECT_EQ(items[0].owner, "Ana");
    EXPECT_EQ(items[0].due_at, "2031-05-01");
    // Scheduled, not Flexible, shows that the due text was recognised as a date once its blanks
    // were gone.
    EXPECT_EQ(items[0].due_state, DueState::Scheduled);
}

TEST_F(WorkItems, NewItemsStartWithTheStepsOfTheirKind) {
    struct Case {
        WorkKind kind;
        std::vector<std::string> steps;
    };
    // Change and Renewal have steps of their own, while Launch and Incident share a general set.
    const std::vector<Case> cases = {
        {WorkKind::Change, {"Confirm the work scope", "Apply the change", "Verify the result"}},
        {WorkKind::Renewal,
         {"Confirm domains and servers", "Deploy the renewed certificate",
          "Verify every affected domain"}},
        {WorkKind::Launch, {"Define the done state", "Complete the work", "Record the result"}},
        {WorkKind::Incident, {"Define the done state", "Complete the work", "Record the result"}},
    };
    for (const Case& c : cases) {
        WorkItemInput w = input();
        w.kind = c.kind;
        auto id = save_work_item(store, std::nullopt, w);
        ASSERT_TRUE(id);
        auto steps = list_checklist_items(store, *id);
        ASSERT_TRUE(steps);
        std::vector<std::string> titles;
        for (const ChecklistItem& step : *steps) {
            titles.push_back(step.title);
            EXPECT_FALSE(step.completed);
        }
        EXPECT_EQ(titles, c.steps) << work_kind_word(c.kind);
        // Joins the positions into one number, since query_count reads a number: 0, 1, 2 become
        // "012" and then 12. Positions counted from 1 would give 123, and a missing or repeated
        // one would change the result too.
        EXPECT_EQ(
            query_count(
                store,
                "SELECT CAST(group_concat(position, '') AS INTEGER) FROM (SELECT position FROM "
                "checklist_items WHERE work_item_id = ?1 ORDER BY position)",
                *id),
            12);
    }
}

TEST_F(WorkItems, NewItemsAreAppendedAfterArchivedOnes) {
    const std::int64_t archived = add_work_item(store, "old", "inbox", 7);
    // The archived item is no longer listed but keeps its position.
    ASSERT_TRUE(archive_work_item(store, archived));
    auto id = save_work_item(store, std::nullopt, input());
    ASSERT_TRUE(id);
    // The next position is one above the highest in use, archived rows included: 7 gives 8.
    EXPECT_EQ(query_count(store, "SELECT position FROM work_items WHERE id = ?1", *id), 8);
}

TEST_F(WorkItems, AFailedStarterStepLeavesNothingBehind) {
    // Positions start at 0, so the trigger refuses the third step. By then the earlier steps have
    // gone in, which makes this a failure in the middle of the save.
    ASSERT_TRUE(store.db().exec("CREATE TEMP TRIGGER refuse_third_step BEFORE INSERT ON "
                                "checklist_items WHEN NEW.position = 2 "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    auto id = save_work_item(store, std::nullopt, input());
    ASSERT_FALSE(id);
    EXPECT_TRUE(id.error().is<errors::Database>());
    // The item and its first steps must be rolled back together with the refused one.
    EXPECT_EQ(query_count(store, "SELECT COUNT(*) FROM work_items"), 0);
    EXPECT_EQ(query_count(store, "SELECT COUNT(*) FROM checklist_items"), 0);
    // The transaction has to be closed after the failure as well, or the next call on this
    // connection would run inside it.
    EXPECT_FALSE(store.db().in_transaction());
}

TEST_F(WorkItems, UpdateRewritesTheFieldsOfAnActiveItem) {
    auto id = save_work_item(store, std::nullopt, input());
    ASSERT_TRUE(id);
    // The input is built afresh, because an update writes the fields given here and does not merge
    // them with what was stored.
    WorkItemInput w = input("Rotate all keys");
    w.kind = WorkKind::Migration;
    w.status = WorkStatus::Blocked;
    w.notes = "waiting for the vendor";
    auto saved = save_work_item(store, *id, w);
    ASSERT_TRUE(saved);
    // An update returns the id it was given, so a caller can treat it like the id of a new item.
    EXPECT_EQ(*saved, *id);
    const std::vector<WorkItem> items = listed();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].title, "Rotate all keys");
    EXPECT_EQ(items[0].kind, WorkKind::Migration);
    EXPECT_EQ(items[0].status, WorkStatus::Blocked);
    EXPECT_EQ(items[0].notes, "waiting for the vendor");
    EXPECT_EQ(items[0].checklist_total, 3) << "an update adds no starter steps";
}

TEST_F(WorkItems, UpdatingAnArchivedOrMissingItemIsAConflict) {
    const std::int64_t archived = add_work_item(store, "old");
    ASSERT_TRUE(archive_work_item(store, archived));
    // An archived item and an unknown id get the same answer, so the caller learns that the item
    // cannot be saved but not which of the two it was.
    for (std::int64_t id : {archived, std::int64_t{9999}}) {
        auto saved = save_work_item(store, id, input("changed"));
        ASSERT_FALSE(saved) << id;
        EXPECT_EQ(error_message(saved.error()), kGone);
    }
    // Counts over the whole table, archived rows included: the old row must keep its title, and
    // the unknown id must not lead to a new row.
    EXPECT_EQ(query_count(store, "SELECT COUNT(*) FROM work_items WHERE title = 'changed'"), 0);
}

TEST_F(WorkItems, DoneNeedsACompleteChecklist) {
    auto id = save_work_item(store, std::nullopt, input());
    ASSERT_TRUE(id);
    auto steps = list_checklist_items(store, *id);
    ASSERT_TRUE(steps);
    WorkItemInput done = input();
    done.status = WorkStatus::Done;
    const std::string refused = std::string(kOpenChecklist);

    // There are two ways to reach done, a status change and a full save, and both must refuse
    // while a step is open.
    EXPECT_EQ(failure_text(set_work_status(store, *id, WorkStatus::Done)), refused);
    EXPECT_EQ(failure_text(save_work_item(store, *id, done)), refused);
    // A refusal leaves the stored status alone.
    EXPECT_EQ(listed().at(0).status, WorkStatus::Inbox);

    for (const ChecklistItem& step : *steps)
        ASSERT_TRUE(set_checklist_item_completed(store, step.id, true));
    EXPECT_EQ(failure_text(set_work_status(store, *id, WorkStatus::Done)), "");
    EXPECT_EQ(listed().at(0).status, WorkStatus::Done);
    // Any status may follow done.
    EXPECT_EQ(failure_text(set_work_status(store, *id, WorkStatus::Planned)), "");
}

TEST_F(WorkItems, AnEmptyChecklistCountsAsComplete) {
    // No starter steps here, so the rule is that no step is open, not that at least one has been
    // completed.
    const std::int64_t id = add_work_item(store, "no steps");
    EXPECT_EQ(failure_text(set_work_status(store, id, WorkStatus::Done)), "");
}

TEST_F(WorkItems, StatusOfAnArchivedOrMissingItemIsAConflict) {
    const std::int64_t id = add_work_item(store, "old");
    // The result tells whether this call archived the item: true the first time, then false for
    // the same item or a missing one. Changing the status of either is a conflict instead.
    ASSERT_EQ(archive_work_item(store, id), true);
    EXPECT_EQ(archive_work_item(store, id), false) << "archiving twice archives nothing";
    EXPECT_EQ(archive_work_item(store, 9999), false) << "nor does archiving a missing item";
    for (std::int64_t target : {id, std::int64_t{9999}}) {
        auto status = set_work_status(store, target, WorkStatus::Ready);
        ASSERT_FALSE(status);
        EXPECT_TRUE(status.error().is<errors::Conflict>());
        EXPECT_EQ(error_message(status.error()), kGone);
    }
    EXPECT_TRUE(listed().empty());
}

} // namespace
} // namespace norva
