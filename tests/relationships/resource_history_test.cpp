/*
 * Tests that the history of one resource comes newest first and is cut at one hundred entries.
 */
#include "relationships/resource_history.hpp"

#include "support/inventory_fixture.hpp"

#include <gtest/gtest.h>

namespace norva {
namespace {

class ResourceHistoryTest : public test::InventoryFixture {};

// Entries 111 to 120 bear the later time and fill places 0 to 9. The rest share one time, so the
// higher id decides and 110 comes next. A hundred entries down from 120 end at 21.
TEST_F(ResourceHistoryTest, ListsTheNewestHundredLaterIdFirst) {
    ASSERT_TRUE(db().exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                          "WHERE i < 120) INSERT INTO resource_history "
                          "(resource_type, resource_id, action, summary, occurred_at) "
                          "SELECT 'server', 5, 'updated', 'entry ' || i, "
                          "CASE WHEN i > 110 THEN '2030-01-01 00:00:00' "
                          "ELSE '2020-01-01 00:00:00' END FROM n"));
    // Belongs to another server and must not take a place in the list.
    ASSERT_TRUE(db().exec("INSERT INTO resource_history (resource_type, resource_id, action, "
                          "summary) VALUES ('server', 6, 'updated', 'other server')"));
    auto history = list_resource_history(store(), "server", 5);
    ASSERT_TRUE(history);
    ASSERT_EQ(history->size(), 100u);
    EXPECT_EQ(history->front().summary, "entry 120");
    EXPECT_EQ((*history)[9].summary, "entry 111");
    EXPECT_EQ((*history)[10].summary, "entry 110");
    EXPECT_EQ(history->back().summary, "entry 21");
}

} // namespace
} // namespace norva
