/*
 * Tests the rules for saving a resource link: which input is refused and with which message, when
 * a save creates, updates or leaves a link as it is, and what happens to its notes. Most tests go
 * through the fixture's link helper, which hands back the whole result so that refusals can be
 * compared by their text. They then look at the stored links, the host rows and the history to see
 * that a refused or repeated save left nothing extra behind.
 */
#include "relationships/resource_links.hpp"

#include "businesses/businesses.hpp"
#include "support/inventory_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norva {
namespace {

using test::outcome;

// One message covers several mistakes: a resource linked to itself, an unknown type, an id of 0
// and an unknown relation.
constexpr const char* kInput = "Choose two different resources and a valid relationship";
constexpr const char* kNotes = "Link notes must be 2048 characters or fewer";
constexpr const char* kCombination =
    "This relationship does not apply to the selected resource types";
constexpr const char* kInactive = "Both resources must be active before linking them";

class ResourceLinksTest : public test::InventoryFixture {
  protected:
    // A failed ASSERT here keeps the test body from running, so the tests can rely on m_business
    // being a real id.
    void SetUp() override {
        InventoryFixture::SetUp();
        m_server = add_server("alpha");
        m_service = add_service("web");
        m_domain = add_domain("example.com");
        auto business = save_business(store(), 0, "Acme", "", "", std::nullopt);
        ASSERT_TRUE(business);
        m_business = *business;
    }
    Result<std::int64_t> link(std::int64_t id, std::string_view st, std::int64_t sid,
                              std::string_view tt, std::int64_t tid, std::string_view relation,
                              std::string_view notes = "") {
        return save_resource_link(store(), id, st, sid, tt, tid, relation, notes);
    }
    // A link that is added or updated writes two rows with the same summary, so one event counts
    // as 2. The result is -1 when the query gives no value.
    std::int64_t history(const std::string& summary) {
        auto n =
            db().query_int("SELECT count(*) FROM resource_history WHERE summary = ?1", summary);
        return n.value_or(-1);
    }
    std::int64_t m_server = 0, m_service = 0, m_domain = 0, m_business = 0;
};

// Needs no store, as the check works on the three names alone. Direction matters: a domain may
// resolve to a server, but a service may not. related_to joins the known types either way round,
// yet still refuses an unknown type such as "site".
TEST(LinkCombinations, AcceptOnlyTheListedPairs) {
    struct Case {
        const char* source;
        const char* target;
        const char* relation;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"business", "domain", "owns", true},         {"business", "server", "owns", true},
        {"business", "business", "owns", false},      {"domain", "domain", "contains", true},
        {"domain", "service", "contains", false},     {"domain", "server", "resolves_to", true},
        {"service", "server", "resolves_to", false},  {"service", "server", "hosted_on", true},
        {"domain", "server", "hosted_on", false},     {"domain", "server", "origin_on", true},
        {"service", "service", "balances_to", true},  {"service", "server", "depends_on", false},
        {"business", "business", "related_to", true}, {"server", "domain", "related_to", true},
        {"domain", "server", "related_to", true},     {"site", "server", "related_to", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(check_link_combination(c.source, c.target, c.relation), c.accepted)
            << c.source << " " << c.relation << " " << c.target;
    // Relation names are compared with their case.
    EXPECT_FALSE(is_link_relation("Owns"));
}

TEST_F(ResourceLinksTest, RefusesBadInput) {
    const std::string notes(2048, 'n');
    EXPECT_EQ(outcome(link(0, "server", m_server, "server", m_server, "related_to")), kInput);
    EXPECT_EQ(outcome(link(0, "site", 1, "server", m_server, "related_to")), kInput);
    EXPECT_EQ(outcome(link(0, "server", 0, "domain", m_domain, "related_to")), kInput);
    EXPECT_EQ(outcome(link(0, "server", m_server, "domain", m_domain, "linked")), kInput);
    // One character over the limit, 2049 in all. The last line of this test saves exactly 2048 and
    // is accepted.
    EXPECT_EQ(outcome(link(0, "server", m_server, "domain", m_domain, "related_to", notes + "n")),
              kNotes);
    // The second business does not exist, yet the answer is about the combination: that check
    // comes before the one that looks for both ends.
    EXPECT_EQ(outcome(link(0, "business", m_business, "business", m_business + 1, "owns")),
              kCombination);
    EXPECT_TRUE(link(0, "server", m_server, "domain", m_domain, "related_to", notes));
}

TEST_F(ResourceLinksTest, NotesAreCountedAsStored) {
    // Blanks around the notes are trimmed away before they are stored, so they do not count.
    const std::string notes(2048, 'n');
    // 2051 characters are passed in, of which three are blanks, so the stored notes are exactly at
    // the limit.
    auto id = link(0, "server", m_server, "domain", m_domain, "related_to", " " + notes + "\n ");
    ASSERT_TRUE(id) << outcome(id);
    EXPECT_EQ(load_resource_link(store(), *id)->notes, notes);
}

TEST_F(ResourceLinksTest, BothEndsMustBeActive) {
    ASSERT_TRUE(set_inventory_hidden(store(), m_service, true));
    EXPECT_EQ(outcome(link(0, "service", m_service, "server", m_server, "hosted_on")), kInactive);
    // The id exists but belongs to a domain, not to a service. An end must match in its type as
    // well as in its id.
    EXPECT_EQ(outcome(link(0, "domain", m_domain, "service", m_domain, "resolves_to")), kInactive);
    EXPECT_EQ(outcome(link(0, "business", m_business + 5, "domain", m_domain, "owns")), kInactive);
}

// The five values are both types, both ids and the relation. Saving them again with id 0 finds the
// stored link and returns its id. Notes that are equal after trimming, such as " a " and "a",
// write no history, while "b" counts as an update.
TEST_F(ResourceLinksTest, ExistingFiveTupleOnlyTakesNewNotes) {
    auto first = link(0, "domain", m_domain, "server", m_server, "resolves_to", "a");
    ASSERT_TRUE(first);
    EXPECT_EQ(history("Relationship added: resolves_to"), 2);
    auto again = link(0, "domain", m_domain, "server", m_server, "resolves_to", " a ");
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *first);
    EXPECT_EQ(history("Relationship added: resolves_to"), 2);
    EXPECT_EQ(history("Relationship updated: resolves_to"), 0);
    ASSERT_TRUE(link(0, "domain", m_domain, "server", m_server, "resolves_to", "b"));
    EXPECT_EQ(history("Relationship updated: resolves_to"), 2);
    EXPECT_EQ(list_resource_links(store())->size(), 1u);
}

TEST_F(ResourceLinksTest, CreatingAnExistingLinkAgainKeepsItsNotesUnlessNewOnesAreGiven) {
    // The link editor empties its notes after a save; pressing "Create link" again with the
    // same three choices must not erase what was stored.
    struct Step {
        const char* notes;
        const char* stored;
    };
    // The steps run in order on one link, so each expected value depends on the steps before it.
    // Notes made only of blanks count as none given.
    const std::vector<Step> steps = {{"rack 4", "rack 4"},
                                     {"", "rack 4"},
                                     {"  ", "rack 4"},
                                     {"rack 5", "rack 5"},
                                     {"", "rack 5"}};
    for (const Step& step : steps) {
        // Names the step in a failure message, since all steps share the same checks.
        SCOPED_TRACE(step.notes);
        auto id = link(0, "service", m_service, "server", m_server, "hosted_on", step.notes);
        ASSERT_TRUE(id) << outcome(id);
        EXPECT_EQ(load_resource_link(store(), *id)->notes, step.stored);
    }
    EXPECT_EQ(list_resource_links(store())->size(), 1u);
    // Saving the opened link by id still replaces its notes, empty ones included.
    const std::int64_t id = list_resource_links(store())->front().id;
    ASSERT_TRUE(link(id, "service", m_service, "server", m_server, "hosted_on", ""));
    EXPECT_EQ(load_resource_link(store(), id)->notes, "");
}

TEST_F(ResourceLinksTest, NotesOnlyChangeKeepsTheEffect) {
    auto id = link(0, "service", m_service, "server", m_server, "hosted_on");
    ASSERT_TRUE(id);
    // Has to come between the two saves: it sets the verification that the second save must leave
    // in place.
    ASSERT_TRUE(mark_inventory_checked(store(), m_service));
    ASSERT_TRUE(link(*id, "service", m_service, "server", m_server, "hosted_on", "rack 4"));
    EXPECT_EQ(count("SELECT count(*) FROM operational_hosts"), 1);
    // Taking the host away and back would have cleared the verification.
    EXPECT_EQ(count("SELECT count(*) FROM operational_inventory WHERE verified_at IS NOT NULL"), 1);
    EXPECT_EQ(load_resource_link(store(), *id)->notes, "rack 4");
}

// Changing the first link would make it equal to the second. The save must fail before any effect
// is undone, so both host rows remain and the first link still points to its old server.
TEST_F(ResourceLinksTest, ChangingIntoAnotherLinkIsAConflictAndChangesNothing) {
    const std::int64_t second_server = add_server("beta", "10.0.0.2");
    auto a = link(0, "service", m_service, "server", m_server, "hosted_on");
    auto b = link(0, "service", m_service, "server", second_server, "hosted_on");
    ASSERT_TRUE(a && b);
    auto changed = link(*a, "service", m_service, "server", second_server, "hosted_on");
    // The error may be read only from a failed result, so the test stops here if the change went
    // through.
    ASSERT_FALSE(changed);
    EXPECT_TRUE(changed.error().is<errors::Conflict>());
    EXPECT_EQ(count("SELECT count(*) FROM operational_hosts"), 2);
    EXPECT_EQ(load_resource_link(store(), *a)->target_id, m_server);
}

// An unknown id is an error for a change as well as for a deletion. The change must not fall back
// to creating a link, which the final count of 0 confirms.
TEST_F(ResourceLinksTest, MissingLinksAreReported) {
    EXPECT_EQ(outcome(delete_resource_link(store(), 999)), "Relationship no longer exists");
    EXPECT_EQ(outcome(link(999, "server", m_server, "domain", m_domain, "related_to")),
              "Relationship no longer exists");
    EXPECT_EQ(count("SELECT count(*) FROM resource_links"), 0);
}

} // namespace
} // namespace norva
