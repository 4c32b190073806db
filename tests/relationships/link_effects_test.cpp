/*
 * Tests what saving, changing and deleting a resource link does to the inventory entries it joins.
 * The tests create entries through the fixture, save links, then read back the link rows, the id
 * columns of operational_inventory, the details stored beside them, the host rows and the history.
 * A link saved with id 0 is a new one, and a link saved with an existing id replaces what that
 * link did before. The expected values show that the id columns and the stored details have to
 * move together, and that the old effect is taken back when a link is replaced.
 */
#include "relationships/link_effects.hpp"

#include "businesses/businesses.hpp"
#include "inventory/details_validation.hpp"
#include "inventory/service_relations.hpp"
#include "support/inventory_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace norva {
namespace {

using test::outcome;

class LinkEffectsTest : public test::InventoryFixture {
  protected:
    // The helper returns a value, so it cannot use ASSERT, which needs a void function. A failed
    // save marks the test failed and carries on with id 0.
    std::int64_t business(const std::string& name) {
        auto id = save_business(store(), 0, name, "", "", std::nullopt);
        EXPECT_TRUE(id);
        return id.value_or(0);
    }
    // Id 0 creates a link. Passing the id of a saved link changes that link instead, and the tests
    // expect the same id back.
    std::int64_t link(std::string_view st, std::int64_t sid, std::string_view tt, std::int64_t tid,
                      std::string_view relation, std::int64_t id = 0) {
        auto saved = save_resource_link(store(), id, st, sid, tt, tid, relation, "");
        EXPECT_TRUE(saved) << outcome(saved);
        return saved.value_or(0);
    }
    // Separates two answers: 0 means the entry has no business, -1 means the query gave no value.
    // A test that expects 0 therefore cannot pass on a failed query.
    std::int64_t business_of(std::int64_t entry) {
        auto id = db().query_int(
            "SELECT coalesce(business_id, 0) FROM operational_inventory WHERE id = ?1", entry);
        return id.value_or(-1);
    }
    std::int64_t parent_of(std::int64_t entry) {
        auto id = db().query_int(
            "SELECT coalesce(parent_domain_id, 0) FROM operational_inventory WHERE id = ?1", entry);
        return id.value_or(-1);
    }
    // Counts over all resources, not for one entry. One link added or removed accounts for two
    // rows, so the expected numbers below are even.
    std::int64_t history(const std::string& summary) {
        return db()
            .query_int("SELECT count(*) FROM resource_history WHERE summary = ?1", summary)
            .value_or(-1);
    }
};

// A domain has one owner. Saving A's link drops B's link, which gives the single 'owns' row and
// the two removal rows in the history.
TEST_F(LinkEffectsTest, NewOwnerReplacesTheOldOne) {
    const std::int64_t a = business("A");
    const std::int64_t b = business("B");
    const std::int64_t d = add_domain("example.com");
    link("business", b, "domain", d, "owns");
    link("business", a, "domain", d, "owns");
    EXPECT_EQ(business_of(d), a);
    EXPECT_EQ(stored_details(d).business, "A");
    EXPECT_EQ(count("SELECT count(*) FROM resource_links WHERE relation_type = 'owns'"), 1);
    EXPECT_EQ(history("Relationship removed: owns"), 2);
}

// Deleting an ownership link clears the entry's business only while the entry still names that
// business.
TEST_F(LinkEffectsTest, RemovingAStaleOwnerLeavesTheEntryAlone) {
    const std::int64_t a = business("A");
    const std::int64_t b = business("B");
    const std::int64_t d = add_domain("example.com");
    const std::int64_t a_link = link("business", a, "domain", d, "owns");
    // Writes the column directly and leaves the stored details at "A". If the deletion touched the
    // entry at all, one of the two values checked below would change.
    ASSERT_TRUE(db().run("UPDATE operational_inventory SET business_id = ?1 WHERE id = ?2", b, d));
    ASSERT_TRUE(delete_resource_link(store(), a_link));
    EXPECT_EQ(business_of(d), b);
    EXPECT_EQ(stored_details(d).business, "A");
}

// The single-owner rule seen for domains does not hold for servers: the second link leaves the
// first in place.
TEST_F(LinkEffectsTest, ServersMayHaveSeveralOwners) {
    const std::int64_t server = add_server("alpha");
    link("business", business("A"), "server", server, "owns");
    link("business", business("B"), "server", server, "owns");
    EXPECT_EQ(count("SELECT count(*) FROM resource_links WHERE relation_type = 'owns'"), 2);
}

TEST_F(LinkEffectsTest, ParentLinkFollowsTheNamingRule) {
    const std::int64_t top = add_domain("example.com");
    const std::int64_t mid = add_domain("a.example.com", "example.com");
    const std::int64_t leaf = add_domain("www.a.example.com");
    const std::int64_t stranger = add_domain("other.org");

    link("domain", mid, "domain", leaf, "contains");
    EXPECT_EQ(parent_of(leaf), mid);
    EXPECT_EQ(stored_details(leaf).parent, "a.example.com");
    // The child can still be saved as it now stands.
    EXPECT_TRUE(save(leaf, 1, stored_details(leaf)));

    // Moving the leaf under the top domain replaces the middle one's link.
    link("domain", top, "domain", leaf, "contains");
    EXPECT_EQ(parent_of(leaf), top);
    EXPECT_EQ(db().query_int("SELECT count(*) FROM resource_links "
                             "WHERE relation_type = 'contains' AND target_id = ?1",
                             leaf)
                  .value_or(-1),
              1);

    auto misnamed =
        save_resource_link(store(), 0, "domain", stranger, "domain", leaf, "contains", "");
    EXPECT_EQ(outcome(misnamed), std::string(kHostNameMessage));
    // The name does not fit here either, since example.com does not lie under a.example.com, yet
    // the ancestor message is the one expected.
    auto upward = save_resource_link(store(), 0, "domain", mid, "domain", top, "contains", "");
    EXPECT_EQ(outcome(upward), "A domain cannot contain its own ancestor");
    // The refused link must leave no parent behind on the top domain.
    EXPECT_EQ(parent_of(top), 0);
}

// The service is created with the server passed in, so the link must not add a second host row.
// Deleting the link then takes the one row away.
TEST_F(LinkEffectsTest, HostLinksWriteHostsOnce) {
    const std::int64_t server = add_server("alpha");
    const std::int64_t service = add_service("web", {server});
    const std::int64_t id = link("service", service, "server", server, "hosted_on");
    EXPECT_EQ(count("SELECT count(*) FROM operational_hosts"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM resource_links"), 1);
    ASSERT_TRUE(delete_resource_link(store(), id));
    EXPECT_EQ(count("SELECT count(*) FROM operational_hosts"), 0);
}

TEST_F(LinkEffectsTest, ChangedHostLinkMovesTheHost) {
    const std::int64_t first = add_server("alpha", "10.0.0.1");
    const std::int64_t second = add_server("beta", "10.0.0.2");
    const std::int64_t service = add_service("web");
    const std::int64_t id = link("service", service, "server", first, "hosted_on");
    EXPECT_EQ(link("service", service, "server", second, "hosted_on", id), id);
    EXPECT_EQ(count("SELECT count(*) FROM operational_hosts"), 1);
    // The count helper serves here to read a single value, which works because the line above has
    // shown there is just one row.
    EXPECT_EQ(count("SELECT server_id FROM operational_hosts"), second);
    EXPECT_EQ(count("SELECT count(*) FROM resource_links"), 1);
    EXPECT_EQ(history("Relationship removed: hosted_on"), 2);
    // The first save adds two rows. The change counts as a removal and a new addition, so it
    // writes two removed rows and two more added ones: 2 + 2 = 4.
    EXPECT_EQ(history("Relationship added: hosted_on"), 4);
}

TEST_F(LinkEffectsTest, ChangedRelationKindReplacesTheServiceRelation) {
    const std::int64_t web = add_service("web");
    const std::int64_t db_service = add_service("db");
    const std::int64_t id = link("service", web, "service", db_service, "depends_on");
    EXPECT_EQ(link("service", web, "service", db_service, "replicates_to", id), id);
    auto relations = list_service_relations(store(), web);
    ASSERT_TRUE(relations);
    ASSERT_EQ(relations->size(), 1u);
    // Kind 1 is what replicates_to is stored as. The depends_on relation must be gone, not kept
    // beside it.
    EXPECT_EQ((*relations)[0].kind, 1u);
    EXPECT_EQ(count("SELECT count(*) FROM resource_links"), 1);
    EXPECT_EQ(load_resource_link(store(), id)->relation_type, "replicates_to");
}

// The link keeps its id but points to another domain, so the old domain must lose both its
// business id and the business name in its details.
TEST_F(LinkEffectsTest, ChangedOwnedEntryMovesTheOwnership) {
    const std::int64_t a = business("A");
    const std::int64_t d = add_domain("example.com");
    const std::int64_t e = add_domain("example.org");
    const std::int64_t id = link("business", a, "domain", d, "owns");
    link("business", a, "domain", e, "owns", id);
    EXPECT_EQ(business_of(d), 0);
    EXPECT_EQ(stored_details(d).business, "");
    EXPECT_EQ(business_of(e), a);
}

} // namespace
} // namespace norva
