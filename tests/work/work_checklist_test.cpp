/*
 * Runs the checklist functions against a fresh store that holds one work item per test. Steps go
 * in through the fixture's add, are changed by the function under test or by direct SQL, and are
 * read back in list order through titles. The direct SQL sets up positions that adding alone does
 * not give, such as gaps and ties.
 */
#include "work/work_checklist.hpp"

#include "support/work_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norva {
namespace {

using test::insert_row;
using test::query_count;

constexpr const char* kGone = "This checklist item no longer exists";

class Checklist : public ::testing::Test {
  protected:
    // Declared before the work item, because members are initialised in declaration order and the
    // item is inserted into this store.
    Store store = test::empty_work_store();
    std::int64_t work = test::add_work_item(store, "Patch hosts");

    // Records a failure without stopping, since a fatal gtest assertion needs a void function; the
    // caller then gets id 0.
    std::int64_t add(std::string_view title) {
        auto id = add_checklist_item(store, work, title);
        EXPECT_TRUE(id) << error_structured(id.error());
        return id ? *id : 0;
    }
    std::vector<std::string> titles() {
        auto items = list_checklist_items(store, work);
        EXPECT_TRUE(items);
        std::vector<std::string> out;
        for (const ChecklistItem& item : items.value_or(std::vector<ChecklistItem>{}))
            out.push_back(item.title);
        return out;
    }
    using Titles = std::vector<std::string>;
};

TEST_F(Checklist, AddAppendsTrimmedStepsAfterTheHighestPosition) {
    add("  drain  ");
    // Moves the single step from 0 to 5. The next add then gives 6, the highest position plus one,
    // where a count of rows would give 1.
    insert_row(store, "UPDATE checklist_items SET position = 5");
    const std::int64_t patched = add("patch");
    EXPECT_EQ(query_count(store, "SELECT position FROM checklist_items WHERE id = ?1", patched), 6);
    EXPECT_EQ(titles(), (Titles{"drain", "patch"}));
    // Another item's checklist starts at 0 again.
    const std::int64_t other = test::add_work_item(store, "other");
    auto first = add_checklist_item(store, other, "first");
    ASSERT_TRUE(first);
    EXPECT_EQ(query_count(store, "SELECT position FROM checklist_items WHERE id = ?1", *first), 0);
}

TEST_F(Checklist, AddRefusesBadTitlesAndUnknownWork) {
    struct Case {
        std::int64_t work_item_id;
        std::string title;
        std::string message;
    };
    // The blank title is empty once trimmed, 241 is one over the limit, and the unknown work item
    // has a valid title, so its error comes from the database.
    const std::vector<Case> cases = {
        {work, " \t ", "Checklist item is required"},
        {work, std::string(241, 'x'), "Checklist item is too long (at most 240 characters)"},
        {9999, "step", "database operation failed"},
    };
    for (const Case& c : cases) {
        auto id = add_checklist_item(store, c.work_item_id, c.title);
        ASSERT_FALSE(id) << c.message;
        EXPECT_EQ(error_message(id.error()), c.message);
    }
    EXPECT_TRUE(add_checklist_item(store, work, std::string(240, 'x')));
    // The one row is the 240-character title; the refused adds left nothing behind.
    EXPECT_EQ(query_count(store, "SELECT COUNT(*) FROM checklist_items"), 1);
}

TEST_F(Checklist, MovesExchangeAStepWithItsShownNeighbour) {
    struct Case {
        const char* name;
        std::size_t moved; ///< index of the step moved
        std::int64_t direction;
        Titles expected;
    };
    // The sign picks the direction: negative is up, zero and positive are down. At either end
    // there is no neighbour, so the move succeeds and the order stays.
    const std::vector<Case> cases = {
        {"middle up", 1, -1, {"b", "a", "c"}},          {"middle down", 1, 1, {"a", "c", "b"}},
        {"direction 0 is down", 0, 0, {"b", "a", "c"}}, {"first up", 0, -5, {"a", "b", "c"}},
        {"last down", 2, 1, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        insert_row(store, "DELETE FROM checklist_items");
        // A braced list is evaluated left to right, so the steps are added in the order a, b, c.
        const std::vector<std::int64_t> ids = {add("a"), add("b"), add("c")};
        EXPECT_TRUE(move_checklist_item(store, ids[c.moved], c.direction)) << c.name;
        EXPECT_EQ(titles(), c.expected) << c.name;
    }
}

TEST_F(Checklist, MovesAmongSharedPositionsFollowTheListOrder) {
    // Positions 0, 1, 1, 2: ties are listed by id, and the search for a neighbour breaks them
    // the same way, so "b" and "c" are each other's neighbours.
    const std::int64_t a = add("a");
    const std::int64_t b = add("b");
    const std::int64_t c = add("c");
    const std::int64_t d = add("d");
    insert_row(store, "UPDATE checklist_items SET position = 1 WHERE id IN (?1, ?2)", b, c);
    insert_row(store, "UPDATE checklist_items SET position = 2 WHERE id = ?1", d);

    // Exchanges 0 and 1, giving b 0, a 1, c 1, d 2; a precedes c by its lower id.
    ASSERT_TRUE(move_checklist_item(store, a, 1));
    EXPECT_EQ(titles(), (Titles{"b", "a", "c", "d"}));
    // The neighbour above d is c, the higher id of the two at position 1, so d takes 1 and c takes
    // 2.
    ASSERT_TRUE(move_checklist_item(store, d, -1));
    EXPECT_EQ(titles(), (Titles{"b", "a", "d", "c"}));
    // "a" and "d" share position 1 now; exchanging equal positions changes nothing.
    ASSERT_TRUE(move_checklist_item(store, a, 1));
    EXPECT_EQ(titles(), (Titles{"b", "a", "d", "c"}));
}

TEST_F(Checklist, MovingAMissingStepFailsAndChangesNothing) {
    add("a");
    auto moved = move_checklist_item(store, 9999, 1);
    ASSERT_FALSE(moved);
    EXPECT_TRUE(moved.error().is<errors::Database>());
    // A failed move must end its transaction, or later writes on this connection would be caught
    // in it.
    EXPECT_FALSE(store.db().in_transaction());
    EXPECT_EQ(titles(), (Titles{"a"}));
}

TEST_F(Checklist, TickAndDeleteNeedAnExistingStep) {
    const std::int64_t step = add("a");
    ASSERT_TRUE(set_checklist_item_completed(store, step, true));
    EXPECT_TRUE(set_checklist_item_completed(store, step, true)) << "ticking twice succeeds";
    auto items = list_checklist_items(store, work);
    ASSERT_TRUE(items);
    EXPECT_TRUE(items->at(0).completed);
    ASSERT_TRUE(set_checklist_item_completed(store, step, false));
    EXPECT_FALSE(list_checklist_items(store, work)->at(0).completed);

    ASSERT_TRUE(delete_checklist_item(store, step));
    // Both calls run, in this order, before the loop body starts.
    for (const Status& status :
         {delete_checklist_item(store, step), set_checklist_item_completed(store, step, true)}) {
        ASSERT_FALSE(status);
        EXPECT_TRUE(status.error().is<errors::Conflict>());
        EXPECT_EQ(error_message(status.error()), kGone);
    }
}

} // namespace
} // namespace norva
