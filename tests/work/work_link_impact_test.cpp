/*
 * Checks how a change to one resource spreads over the stored links to others, and how a work item
 * turns those findings into its scope. The fixtures build on one another: the base one adds
 * resources and links and flattens search results to name, reason and hops, the next lays out a
 * small estate around one server, and the last puts that server in the scope of a work item. Each
 * set-up calls its parent's first, because the later rows use ids the parent stored. Expected
 * lists are compared whole, so their order matters: business, domain, then service, with names in
 * letter order inside a type.
 */
#include "work/work_link_impact.hpp"

#include "work/work_impact.hpp"
#include "work/work_scope.hpp"

#include "support/operations_fixture.hpp"
#include "support/work_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace norva {
namespace {

/// A suggestion as the review shows it: name, reason and hops.
struct Shown {
    std::string name;
    std::string reason;
    std::int64_t hops = 1;

    // Lets whole vectors be compared with EXPECT_EQ, so a wrong order, an extra entry or a
    // different hop count fails just as a wrong name does.
    bool operator==(const Shown&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Shown; without it a failed comparison would print the raw bytes of the struct.
void PrintTo(const Shown& s, std::ostream* out) {
    *out << '{' << s.name << " | " << s.reason << " | " << s.hops << '}';
}

class LinkImpact : public test::OperationsFixture {
  protected:
    /// A resource of `type` named `name`; its id.
    std::int64_t add(const std::string& type, const std::string& name, bool hidden = false) {
        if (type == "server")
            return add_server(name, "10.0.0." + std::to_string(++m_addresses), "web", hidden);
        if (type == "service")
            return add_service(name, "HTTPS", "443", hidden);
        if (type == "domain")
            return add_domain(name, "", "", hidden);
        // Whatever is not one of the three types above ends up here, so a misspelled type would
        // quietly create a business.
        return add_business(name, "", "", hidden);
    }

    // Drops the total and keeps the listed suggestions in the order they came; tests that care
    // about the total call the search themselves.
    std::vector<Shown> shown(const LinkImpactSuggestions& found) {
        std::vector<Shown> out;
        for (const LinkImpactSuggestion& s : found.first)
            out.push_back(Shown{s.name, link_impact_reason(s), s.hops});
        return out;
    }

    // Walks from a single start. EXPECT is used because ASSERT cannot return from a function that
    // yields a value; a failed search is recorded as a failure and gives an empty list, so it
    // cannot pass for a search that found nothing.
    std::vector<Shown> from(const std::string& type, std::int64_t id, std::int64_t depth) {
        auto found = find_link_impacts(store(), {LinkedResource{type, id}}, depth);
        EXPECT_TRUE(found) << error_structured(found.error());
        return found ? shown(*found) : std::vector<Shown>{};
    }

  private:
    int m_addresses = 0;
};

// Each kind of link, walked from either end at depth 1: the impact goes from what is relied on
// to what relies on it, and only where the link's meaning carries a change.
TEST_F(LinkImpact, EachLinkKindCarriesTheChangeItsWayOnly) {
    // The source is the end that holds the relation: for service hosted_on server, src is the
    // service. Starting at src finds nothing, while starting at dst finds src with the reason
    // "hosted on dst".
    struct Case {
        const char* source_type;
        const char* relation;
        const char* target_type;
        std::vector<Shown> from_source; ///< with the ends named "src" and "dst"
        std::vector<Shown> from_target;
    };
    // Most relations here carry a change from target to source, since the source relies on the
    // target. "contains" runs the other way, from a domain to its subdomain, and "owns" and
    // "related_to" run both ways with a wording for each direction.
    const std::vector<Case> cases = {
        {"service", "hosted_on", "server", {}, {{"src", "hosted on dst", 1}}},
        {"domain", "origin_on", "server", {}, {{"src", "served from dst", 1}}},
        {"service", "depends_on", "service", {}, {{"src", "depends on dst", 1}}},
        {"domain", "resolves_to", "server", {}, {{"src", "resolves to dst", 1}}},
        {"domain", "resolves_to", "service", {}, {{"src", "resolves to dst", 1}}},
        {"business", "owns", "server", {{"dst", "owned by src", 1}}, {{"src", "owns dst", 1}}},
        {"business", "owns", "domain", {{"dst", "owned by src", 1}}, {{"src", "owns dst", 1}}},
        {"business", "owns", "service", {{"dst", "owned by src", 1}}, {{"src", "owns dst", 1}}},
        {"domain", "contains", "domain", {{"dst", "subdomain of src", 1}}, {}},
        {"server",
         "related_to",
         "domain",
         {{"dst", "related to src", 1}},
         {{"src", "related to dst", 1}}},
        {"business",
         "related_to",
         "business",
         {{"dst", "related to src", 1}},
         {{"src", "related to dst", 1}}},
        // A replica or a fail-over target is not what a change to the other end touches.
        {"service", "replicates_to", "service", {}, {}},
        {"service", "fails_over_to", "service", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source_type) + " " + c.relation + " " + c.target_type);
        // Each case starts from empty tables, so src, dst and the one link between them are all
        // the walk can meet. Hosting rows are cleared as well, because hosting counts even without
        // a link.
        run("DELETE FROM resource_links; DELETE FROM operational_hosts; "
            "DELETE FROM operational_inventory; DELETE FROM businesses; "
            "DELETE FROM server_records;");
        const std::int64_t src = add(c.source_type, "src");
        const std::int64_t dst = add(c.target_type, "dst");
        add_link(c.source_type, src, c.relation, c.target_type, dst);
        EXPECT_EQ(from(c.source_type, src, 1), c.from_source);
        EXPECT_EQ(from(c.target_type, dst, 1), c.from_target);
    }
}

// What a server's change touches, as a team asks it before the change: the services on it, the
// services that depend on those, the domains in front of them and the businesses that own them.
class ServerEstate : public LinkImpact {
  protected:
    // Seen from web, Shop, Orders DB and shop.example.com are one link away, Checkout and Webshop
    // two, and api.example.com three, by way of Orders DB and Checkout. The expected lists and hop
    // counts below depend on this layout, so a link added here can change several tests.
    void SetUp() override {
        LinkImpact::SetUp();
        web = add("server", "web-000");
        shop = add("service", "Shop");
        orders = add("service", "Orders DB");
        checkout = add("service", "Checkout");
        storefront = add("domain", "shop.example.com");
        api = add("domain", "api.example.com");
        webshop = add("business", "Webshop");
        other = add("service", "Newsletter");
        add_host(shop, web);
        add_host(orders, web);
        add_link("service", checkout, "depends_on", "service", orders);
        add_link("domain", storefront, "origin_on", "server", web);
        add_link("domain", api, "resolves_to", "service", checkout);
        add_link("business", webshop, "owns", "service", shop);
        add_link("business", webshop, "owns", "service", other);
    }
    std::int64_t web = 0, shop = 0, orders = 0, checkout = 0, storefront = 0, api = 0, webshop = 0,
                 other = 0;
};

TEST_F(ServerEstate, DepthOneStopsAtTheServersNeighbours) {
    // Shop was added before Orders DB but is listed after it: names decide the order within a
    // type, not insertion.
    EXPECT_EQ(from("server", web, 1), (std::vector<Shown>{
                                          {"shop.example.com", "served from web-000", 1},
                                          {"Orders DB", "hosted on web-000", 1},
                                          {"Shop", "hosted on web-000", 1},
                                      }));
}

// Hops do not affect the order: Webshop comes first as a business though it is two links away.
// api.example.com is missing because its path through Orders DB and Checkout takes three links.
TEST_F(ServerEstate, DepthTwoGoesOneLinkFurtherButNotThroughTheOwner) {
    // Webshop is told through Shop; its other service, Newsletter, is not touched by web-000.
    EXPECT_EQ(from("server", web, 2), (std::vector<Shown>{
                                          {"Webshop", "owns Shop", 2},
                                          {"shop.example.com", "served from web-000", 1},
                                          {"Checkout", "depends on Orders DB", 2},
                                          {"Orders DB", "hosted on web-000", 1},
                                          {"Shop", "hosted on web-000", 1},
                                      }));
    // Depth is clamped: anything above 2 walks two links, anything below 1 walks one.
    EXPECT_EQ(from("server", web, 7), from("server", web, 2));
    // Zero is accepted and treated as one, rather than giving an error or an empty list.
    EXPECT_EQ(from("server", web, 0), from("server", web, 1));
}

TEST_F(ServerEstate, ABusinessChangeReachesWhatItOwnsAndWhatRestsOnThat) {
    // Gives Newsletter something that rests on it, so the walk has a second step: Webshop to
    // Newsletter, then Newsletter to api.example.com. The server under Shop stays out, because
    // hosting carries a change from server to service and not back.
    add_link("domain", api, "resolves_to", "service", other);
    EXPECT_EQ(from("business", webshop, 2), (std::vector<Shown>{
                                                {"api.example.com", "resolves to Newsletter", 2},
                                                {"Newsletter", "owned by Webshop", 1},
                                                {"Shop", "owned by Webshop", 1},
                                            }));
}

TEST_F(ServerEstate, ArchivedAndHiddenResourcesAreNeverSuggestedNorWalkedThrough) {
    run("UPDATE operational_inventory SET hidden = 1 WHERE id = " + std::to_string(orders));
    run("UPDATE businesses SET archived_at = CURRENT_TIMESTAMP");
    // Orders DB is hidden, so Checkout behind it is out of reach; Webshop is archived.
    EXPECT_EQ(from("server", web, 2), (std::vector<Shown>{
                                          {"shop.example.com", "served from web-000", 1},
                                          {"Shop", "hosted on web-000", 1},
                                      }));
    // Walking back towards a hidden or archived end finds nothing either.
    EXPECT_TRUE(from("service", shop, 2).empty());
    // A hidden or archived start reaches nothing.
    EXPECT_TRUE(from("service", orders, 2).empty());
    // Archiving the server itself shows that the start is checked too, although its links to Shop
    // and shop.example.com are still stored.
    run("UPDATE server_records SET archived_at = CURRENT_TIMESTAMP");
    EXPECT_TRUE(from("server", web, 2).empty());
}

TEST_F(ServerEstate, HostingWithoutItsLinkStillCounts) {
    // Removes just the link rows and leaves whatever else add_host stored. The three results are
    // still shop.example.com through its own link, and Orders DB and Shop through the hosting.
    run("DELETE FROM resource_links WHERE relation_type = 'hosted_on'");
    EXPECT_EQ(from("server", web, 1).size(), 3u);
}

TEST_F(ServerEstate, SeveralStartsListEachResourceOnceAndNeverTheStarts) {
    // web is passed twice and still counts as one start. Checkout is at one hop here, not two,
    // because the walk also begins at Orders DB, on which it depends.
    auto found =
        find_link_impacts(store(), {{"server", web}, {"service", orders}, {"server", web}}, 1);
    ASSERT_TRUE(found);
    // Orders DB is a start: not suggested, though web-000 reaches it.
    EXPECT_EQ(shown(*found), (std::vector<Shown>{
                                 {"shop.example.com", "served from web-000", 1},
                                 {"Checkout", "depends on Orders DB", 1},
                                 {"Shop", "hosted on web-000", 1},
                             }));
    // The last argument names resources to leave out of the result, which differs from making them
    // starts: Orders DB is still walked through, so Checkout stays reachable at depth 2. Of the
    // five resources found at that depth, four remain, and the total leaves out the fifth as well.
    auto left_out = find_link_impacts(store(), {{"server", web}}, 2, {{"service", orders}});
    ASSERT_TRUE(left_out);
    // A resource left out is not listed, but what lies behind it still is.
    EXPECT_EQ(left_out->total, 4);
    // Index 2 follows from the order by type: Webshop, shop.example.com, Checkout, Shop.
    EXPECT_EQ(left_out->first[2].name, "Checkout");
}

TEST_F(LinkImpact, ALoopIsWalkedOnceAndNeverComesBackToTheStart) {
    const std::int64_t web = add("server", "web-000");
    const std::int64_t a = add("service", "a");
    const std::int64_t b = add("service", "b");
    add_host(a, web);
    add_link("service", b, "depends_on", "service", a);
    add_link("service", a, "depends_on", "service", b);
    // b can now be reached directly and also through a. It is listed once, at one hop, and since
    // related_to works both ways this link would also lead back to web, which is a start and so is
    // not listed.
    add_link("server", web, "related_to", "service", b);
    EXPECT_EQ(from("server", web, 2), (std::vector<Shown>{
                                          {"a", "hosted on web-000", 1},
                                          {"b", "related to web-000", 1},
                                      }));
}

TEST_F(LinkImpact, ADiamondReachesItsFarCornerOnceByTheFirstPath) {
    const std::int64_t web = add("server", "web-000");
    const std::int64_t left = add("service", "left");
    const std::int64_t right = add("service", "right");
    const std::int64_t far = add("service", "far");
    add_host(left, web);
    add_host(right, web);
    // The link to right is stored before the link to left, yet the expected reason names left.
    // Between two paths of equal length the name of the resource passed through decides, not the
    // order of insertion.
    add_link("service", far, "depends_on", "service", right);
    add_link("service", far, "depends_on", "service", left);
    EXPECT_EQ(from("server", web, 2), (std::vector<Shown>{
                                          {"far", "depends on left", 2},
                                          {"left", "hosted on web-000", 1},
                                          {"right", "hosted on web-000", 1},
                                      }));
}

// Names whose bytes sort otherwise than their letters ("G" before "a"): the suggestions follow
// the letters, and of two starts that reach one resource the first by its letters names the
// reason.
TEST_F(LinkImpact, NamesAreOrderedWithoutRegardToCase) {
    const std::int64_t low = add("server", "web-a");
    // By bytes "Web-b" sorts before "web-a", since capitals come first; by letters it sorts after.
    // The search below also gets this server first, so the expected reason, web-a, can come
    // neither from byte order nor from the order of the starts.
    const std::int64_t high = add("server", "Web-b");
    // Sorted by bytes these would come out as Delta, Gamma, alpha, beta, so a comparison that
    // minds case would show in the result.
    for (const std::string name : {"beta", "Gamma", "alpha", "Delta"}) {
        const std::int64_t service = add("service", name);
        add_host(service, low);
        add_host(service, high);
    }
    auto found = find_link_impacts(store(), {{"server", high}, {"server", low}}, 1);
    ASSERT_TRUE(found);
    EXPECT_EQ(shown(*found), (std::vector<Shown>{
                                 {"alpha", "hosted on web-a", 1},
                                 {"beta", "hosted on web-a", 1},
                                 {"Delta", "hosted on web-a", 1},
                                 {"Gamma", "hosted on web-a", 1},
                             }));
}

TEST_F(LinkImpact, TheListStopsAtFiftyButCountsEverything) {
    const std::int64_t web = add("server", "web-000");
    // Counting from 100 keeps each number at three digits, so text order equals numeric order. The
    // names run from svc-100 to svc-159, and the first fifty end at svc-149.
    for (int i = 0; i < 60; ++i)
        add_host(add("service", "svc-" + std::to_string(100 + i)), web);
    auto found = find_link_impacts(store(), {{"server", web}}, 1);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->total, 60);
    // Asserted rather than expected, because front() and back() below are undefined on an empty
    // list.
    ASSERT_EQ(found->first.size(), 50u);
    EXPECT_EQ(found->first.front().name, "svc-100");
    EXPECT_EQ(found->first.back().name, "svc-149");
}

TEST_F(LinkImpact, AWorkItemStartsAtTheServersOfItsScope) {
    const std::int64_t web = add("server", "web-000");
    const std::int64_t gone = add("server", "old-000", true);
    add_host(add("service", "Shop"), web);
    add_host(add("service", "Legacy"), gone);
    const std::int64_t work = test::add_work_item(store(), "Patch web-000");
    // With no servers in its scope the item gives a successful, empty result and not an error. The
    // server named in the title plays no part.
    auto none = find_work_link_impacts(store(), work, 2);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->total, 0);

    // Both servers go into the scope, the hidden one included. Legacy is still not found below,
    // because a hidden start reaches nothing.
    test::insert_row(store(),
                     "INSERT INTO work_item_servers (work_item_id, server_id) "
                     "VALUES (?1, ?2), (?1, ?3)",
                     work, web, gone);
    auto found = find_work_link_impacts(store(), work, 1);
    ASSERT_TRUE(found);
    EXPECT_EQ(shown(*found), (std::vector<Shown>{{"Shop", "hosted on web-000", 1}}));
}

// Puts web in the scope of a work item, so the searches start from the stored scope and take the
// item's ignored suggestions into account.
class WorkLinkReview : public ServerEstate {
  protected:
    void SetUp() override {
        ServerEstate::SetUp();
        work = test::add_work_item(store(), "Patch web-000");
        test::insert_row(store(),
                         "INSERT INTO work_item_servers (work_item_id, server_id) VALUES (?1, ?2)",
                         work, web);
    }
    // Names alone, in the order listed. A failed search is recorded as a failure and then read as
    // an empty list, so the caller's comparison still runs.
    std::vector<std::string> names(std::int64_t depth) {
        auto found = find_work_link_impacts(store(), work, depth);
        EXPECT_TRUE(found) << error_structured(found.error());
        std::vector<std::string> out;
        for (const LinkImpactSuggestion& s : found.value_or(LinkImpactSuggestions{}).first)
            out.push_back(s.name);
        return out;
    }
    /// The linked resources of the scope with their origins, as the editor's list marks them.
    std::vector<std::pair<LinkedResource, std::string>> scoped_linked() {
        auto choices = list_work_linked_choices(store(), work);
        EXPECT_TRUE(choices) << error_structured(choices.error());
        std::vector<std::pair<LinkedResource, std::string>> out;
        // The choices also hold resources that are merely on offer; the selected ones make up the
        // scope.
        for (const LinkedScopeChoice& c : choices.value_or(std::vector<LinkedScopeChoice>{}))
            if (c.selected)
                out.emplace_back(c.resource, c.origin);
        return out;
    }
    std::int64_t work = 0;
};

TEST_F(WorkLinkReview, AnIgnoredSuggestionStaysAwayUntilTheIgnoredAreReset) {
    ASSERT_TRUE(ignore_link_impact(store(), work, {"service", orders}));
    // Ignoring the same resource again succeeds and adds nothing: the count below is still 1.
    ASSERT_TRUE(ignore_link_impact(store(), work, {"service", orders}));
    // Left out, but what rests on it is still reached through it.
    EXPECT_EQ(names(2),
              (std::vector<std::string>{"Webshop", "shop.example.com", "Checkout", "Shop"}));
    // The fallback of -1 keeps a failed read from passing as a count, above all where 0 is
    // expected.
    EXPECT_EQ(count_ignored_impacts(store(), work).value_or(-1), 1);
    ASSERT_TRUE(restore_ignored_impacts(store(), work));
    EXPECT_EQ(count_ignored_impacts(store(), work).value_or(-1), 0);
    EXPECT_EQ(names(1), (std::vector<std::string>{"shop.example.com", "Orders DB", "Shop"}));
}

TEST_F(WorkLinkReview, AnAddedSuggestionJoinsTheScopeAndWalksOnFromThere) {
    // Ignored first on purpose, so the test can show that adding the resource to the scope also
    // clears its ignored mark.
    ASSERT_TRUE(ignore_link_impact(store(), work, {"service", orders}));
    ASSERT_TRUE(add_link_impact_to_scope(store(), work, {"service", orders}));
    EXPECT_EQ(scoped_linked(), (std::vector<std::pair<LinkedResource, std::string>>{
                                   {{"service", orders}, "manual"}}));
    // Its review went with it, and from the scope it reaches Checkout in one step.
    EXPECT_EQ(count_ignored_impacts(store(), work).value_or(-1), 0);
    EXPECT_EQ(names(1), (std::vector<std::string>{"shop.example.com", "Checkout", "Shop"}));
    // A second add changes nothing.
    ASSERT_TRUE(add_link_impact_to_scope(store(), work, {"service", orders}));
    // One row after two adds: the second reports success without storing the resource again.
    EXPECT_EQ(test::query_count(store(), "SELECT count(*) FROM work_item_resources"), 1);
}

TEST_F(WorkLinkReview, AServerIsAddedAmongTheItemsServers) {
    const std::int64_t db_server = add("server", "db-01");
    add_link("server", db_server, "related_to", "server", web);
    // Servers of a scope are kept in their own table, apart from other linked resources. The count
    // of 2 below is web from the set-up plus db-01, and the table for the other types stays empty.
    ASSERT_TRUE(add_link_impact_to_scope(store(), work, {"server", db_server}));
    EXPECT_EQ(test::query_count(
                  store(), "SELECT count(*) FROM work_item_servers WHERE work_item_id = ?1", work),
              2);
    EXPECT_EQ(test::query_count(store(), "SELECT count(*) FROM work_item_resources"), 0);
}

TEST_F(WorkLinkReview, AnArchivedOrHiddenResourceIsNotAdded) {
    run("UPDATE businesses SET archived_at = CURRENT_TIMESTAMP");
    run("UPDATE operational_inventory SET hidden = 1 WHERE id = " + std::to_string(shop));
    // Three ways for a resource to be unavailable: an archived business, a hidden service and a
    // domain id that the set-up never created. Each is refused with the same Conflict error, and
    // the count after the loop shows that none of them left a row behind.
    for (const LinkedResource& gone :
         {LinkedResource{"business", webshop}, LinkedResource{"service", shop},
          LinkedResource{"domain", 9999}}) {
        auto added = add_link_impact_to_scope(store(), work, gone);
        ASSERT_FALSE(added) << gone.type;
        EXPECT_TRUE(added.error().is<errors::Conflict>());
    }
    EXPECT_EQ(test::query_count(store(), "SELECT count(*) FROM work_item_resources"), 0);
}

} // namespace
} // namespace norva
