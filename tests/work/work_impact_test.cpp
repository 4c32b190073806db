/*
 * Checks which resources are suggested for a work item's scope: the direct list, whose reasons
 * name the relationship, and the reach search, whose reasons give a number of hops. The tests lay
 * out assets and relationships in an in-test store, put some assets in the scope and compare what
 * comes back. The two lists are often asked about the same scope, because both must leave out
 * scope members, ignored suggestions and archived rows. Later tests ignore, restore or add
 * suggestions and read the lists again, so the order of statements within a test matters.
 */
#include "work/work_impact.hpp"

#include "support/work_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

namespace norva {
namespace {

using test::add_asset;
using test::insert_row;
using test::query_count;
using test::relate;
using test::scope_asset;

// Compared as a whole with the conflict message, and expected both for an archived resource and
// for an id that does not exist.
constexpr const char* kResourceGone = "This resource is archived or no longer exists";

class WorkImpact : public ::testing::Test {
  protected:
    // Members are initialised in the order of their declaration, so the store has to stay above
    // the two ids that are created in it.
    Store store = test::empty_work_store();
    std::int64_t work = test::add_work_item(store, "Renew the shop certificate");
    std::int64_t shop = test::add_project(store, "Shop");

    // A failed call is recorded by EXPECT_TRUE and then read as an empty list, so a test that
    // expects no suggestions still fails on an error. The text after << is evaluated just on
    // failure, when there is an error to read.
    std::vector<ImpactSuggestion> direct() {
        auto list = list_impact_suggestions(store, work);
        EXPECT_TRUE(list) << error_structured(list.error());
        return list.value_or(std::vector<ImpactSuggestion>{});
    }
    std::vector<ImpactSuggestion> reach(std::int64_t depth) {
        auto found = find_reach_suggestions(store, work, depth);
        EXPECT_TRUE(found) << error_structured(found.error());
        return found ? found->first : std::vector<ImpactSuggestion>{};
    }
    // The total goes beyond what is listed: with sixty reachable resources this gives 60 while
    // reach() holds 50. A failure gives -1, which no real count can equal.
    std::int64_t reach_count(std::int64_t depth) {
        auto found = find_reach_suggestions(store, work, depth);
        EXPECT_TRUE(found) << error_structured(found.error());
        return found ? found->total : -1;
    }
    // Keeps the order of the list, so comparing ids checks the sorting as well as the members.
    static std::vector<std::int64_t> ids(const std::vector<ImpactSuggestion>& list) {
        std::vector<std::int64_t> out;
        for (const ImpactSuggestion& s : list)
            out.push_back(s.asset_id);
        return out;
    }
    using Ids = std::vector<std::int64_t>;
    /// A chain of services c0 - c1 - ... - c(n-1), each depending on the next.
    Ids chain(std::size_t n) {
        Ids out;
        for (std::size_t i = 0; i < n; ++i) {
            out.push_back(add_asset(store, shop, "service", "c" + std::to_string(i)));
            // The first service has nothing before it, and i is unsigned, so i - 1 would wrap at
            // zero. chain(3) relates c0 to c1 and c1 to c2.
            if (i > 0)
                relate(store, out[i - 1], out[i]);
        }
        return out;
    }
};

TEST(ImpactWords, KindAndFilterWords) {
    EXPECT_EQ(resource_kind_label("certificate"), "Certificate");
    // The lookup takes the exact lower-case word; a capital letter is enough to fall back to the
    // general label.
    EXPECT_EQ(resource_kind_label("Domain"), "Resource");
    EXPECT_EQ(impact_filter_kind(1), "Domain");
    EXPECT_EQ(impact_filter_kind(5), "Server");
    // Numbers on either side of the range, 0 and 7, give no kind, where resource_kind_label would
    // give a fallback word.
    EXPECT_EQ(impact_filter_kind(0), std::nullopt);
    EXPECT_EQ(impact_filter_kind(6), "Business");
    EXPECT_EQ(impact_filter_kind(7), std::nullopt);
    // Depths are held between 1 and 2: -3 is raised to 1 and 5 is lowered to 2.
    EXPECT_EQ(clamp_impact_depth(-3), 1);
    EXPECT_EQ(clamp_impact_depth(2), 2);
    EXPECT_EQ(clamp_impact_depth(5), 2);
}

TEST_F(WorkImpact, AnEmptyScopeSuggestsNothing) {
    // The relationships exist, but with nothing in the scope there is no resource to start from.
    chain(3);
    EXPECT_TRUE(direct().empty());
    EXPECT_TRUE(reach(2).empty());
    EXPECT_EQ(reach_count(2), 0);
}

TEST_F(WorkImpact, ADirectSuggestionNamesTheScopeSideAndTheRelation) {
    struct Case {
        const char* kind;
        const char* label;
    };
    const std::vector<Case> cases = {{"deploys_to", "Deploys to"},
                                     {"uses_domain", "Uses domain"},
                                     {"protected_by", "Protected by"},
                                     {"serves", "Serves"},
                                     {"depends_on", "Depends on"}};
    for (const Case& c : cases) {
        // One work item serves all five cases, and the expected list holds exactly one suggestion,
        // so the assets of the case before have to go first.
        insert_row(store, "DELETE FROM assets");
        const std::int64_t site = add_asset(store, shop, "website", "shop.example");
        const std::int64_t cert = add_asset(store, shop, "certificate", "shop-cert");
        relate(store, site, cert, c.kind);

        scope_asset(store, work, site);
        // The reason names the resource in the scope, not the suggested one: with the website in
        // the scope, the certificate is suggested "via shop.example · Deploys to".
        EXPECT_EQ(direct(), (std::vector<ImpactSuggestion>{
                                {"Shop · shop-cert (certificate)", "Certificate",
                                 std::string("via shop.example · ") + c.label, cert}}))
            << c.kind;
        // The scope is emptied before the other end goes in, since a relationship with both ends
        // in the scope suggests nothing. The relation keeps its wording when read from the target.
        insert_row(store, "DELETE FROM work_item_assets");
        scope_asset(store, work, cert);
        EXPECT_EQ(direct(), (std::vector<ImpactSuggestion>{
                                {"Shop · shop.example (website)", "Website",
                                 std::string("via shop-cert · ") + c.label, site}}))
            << c.kind << " seen from the target";
    }
}

TEST_F(WorkImpact, AResourceNearTwoScopeResourcesIsSuggestedOnceByTheFirstRelationship) {
    const std::int64_t host = add_asset(store, shop, "server", "host");
    const std::int64_t zeta = add_asset(store, shop, "service", "zeta");
    const std::int64_t alpha = add_asset(store, shop, "service", "Alpha");
    // zeta is both created and related first, so neither ids nor the order of the relationships
    // would pick Alpha as the source named in the reason.
    relate(store, zeta, host, "deploys_to");
    relate(store, alpha, host, "depends_on");
    relate(store, zeta, alpha, "serves"); // both ends in the scope: no suggestion
    scope_asset(store, work, zeta);
    scope_asset(store, work, alpha);
    const std::vector<ImpactSuggestion> list = direct();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].asset_id, host);
    EXPECT_EQ(list[0].reason, "via Alpha · Depends on") << "source names compare without case";
}

TEST_F(WorkImpact, ArchivedRowsContributeNothing) {
    const std::int64_t seed = add_asset(store, shop, "service", "seed");
    const std::int64_t by_archived_link = add_asset(store, shop, "domain", "a.example");
    const std::int64_t archived = add_asset(store, shop, "domain", "b.example");
    const std::int64_t closed = test::add_project(store, "Closed", 1);
    const std::int64_t in_closed = add_asset(store, closed, "domain", "c.example");
    const std::int64_t kept = add_asset(store, shop, "domain", "d.example");
    // Four neighbours of the seed, three of which are cut off in different ways: by an archived
    // relationship, by being archived themselves, or by an archived project. That leaves kept.
    const std::int64_t link = relate(store, seed, by_archived_link);
    relate(store, seed, archived);
    relate(store, seed, in_closed);
    relate(store, seed, kept);
    insert_row(store, "UPDATE relationships SET archived_at = 'x' WHERE id = ?1", link);
    insert_row(store, "UPDATE assets SET archived_at = 'x' WHERE id = ?1", archived);
    insert_row(store, "UPDATE projects SET archived_at = 'x' WHERE id = ?1", closed);
    // An archived resource in the scope starts no reach of its own.
    const std::int64_t behind = add_asset(store, shop, "domain", "e.example");
    // behind is one hop from archived and two from seed by way of archived, so a depth of 2 would
    // list it if the walk started from or passed through an archived resource.
    relate(store, archived, behind);
    scope_asset(store, work, archived);
    scope_asset(store, work, seed);
    EXPECT_EQ(ids(direct()), Ids{kept});
    EXPECT_EQ(ids(reach(2)), Ids{kept});
    EXPECT_EQ(reach_count(2), 1);
}

TEST_F(WorkImpact, SuggestionsComeByKindLabelThenLabelThenId) {
    const std::int64_t seed = add_asset(store, shop, "service", "seed");
    // The kind labels run Certificate, Domain, Server, Service, Website. zz-cert comes first and
    // aa-site last, so the resource's own label decides just within a kind, as between the two
    // domains.
    const Ids order = {
        add_asset(store, shop, "certificate", "zz-cert"),
        add_asset(store, shop, "domain", "alpha.example"),
        add_asset(store, shop, "domain", "Beta.example"),
        add_asset(store, shop, "server", "host"),
        add_asset(store, shop, "service", "api"),
        add_asset(store, shop, "website", "aa-site"),
    };
    // Related in reverse, so neither the relationship order nor the ids give the result.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        relate(store, *it, seed);
    scope_asset(store, work, seed);
    EXPECT_EQ(ids(direct()), order);
    EXPECT_EQ(ids(reach(1)), order);
}

// Labels whose bytes sort otherwise than their letters: within a kind, the letters decide.
TEST_F(WorkImpact, LabelsOfOneKindAreOrderedWithoutRegardToCase) {
    const std::int64_t seed = add_asset(store, shop, "service", "seed");
    // By bytes, the capitals D and G would come before a and b, giving Delta, Gamma, alpha, beta.
    const Ids order = {
        add_asset(store, shop, "domain", "alpha.example"),
        add_asset(store, shop, "domain", "beta.example"),
        add_asset(store, shop, "domain", "Delta.example"),
        add_asset(store, shop, "domain", "Gamma.example"),
    };
    for (const std::int64_t id : {order[3], order[1], order[2], order[0]})
        relate(store, id, seed);
    scope_asset(store, work, seed);
    EXPECT_EQ(ids(direct()), order);
    EXPECT_EQ(ids(reach(1)), order);
}

TEST_F(WorkImpact, ReachCountsHopsUpToTheClampedDepth) {
    const Ids c = chain(4); // c0 - c1 - c2 - c3
    scope_asset(store, work, c[0]);
    struct Case {
        std::int64_t depth;
        Ids expected;
    };
    // c3 is three hops away and stays out even at depth 5, which is clamped to 2. Depths of 0 and
    // -3 still look one hop out.
    for (const Case& k : std::vector<Case>{
             {-3, {c[1]}}, {0, {c[1]}}, {1, {c[1]}}, {2, {c[1], c[2]}}, {5, {c[1], c[2]}}}) {
        EXPECT_EQ(ids(reach(k.depth)), k.expected) << "depth " << k.depth;
        EXPECT_EQ(reach_count(k.depth), static_cast<std::int64_t>(k.expected.size()));
    }
    const std::vector<ImpactSuggestion> two = reach(2);
    // The wording follows the number: "hop" for 1 and "hops" for 2.
    EXPECT_EQ(two[0].reason, "within 1 relationship hop");
    EXPECT_EQ(two[1].reason, "within 2 relationship hops");
    EXPECT_EQ(two[1].label, "Shop · c2 (service)");
    EXPECT_EQ(two[1].kind_label, "Service");
}

TEST_F(WorkImpact, ScopeResourcesAreNeverSuggestedAndCyclesEnd) {
    const Ids c = chain(3);
    // c2 is now one hop from c0 and from c1, and also two hops from c0 through c1. The walk has to
    // end despite the loop and report the smaller number.
    relate(store, c[2], c[0]); // a cycle back to the scope
    scope_asset(store, work, c[0]);
    scope_asset(store, work, c[1]);
    EXPECT_EQ(ids(reach(2)), Ids{c[2]});
    EXPECT_EQ(reach(2)[0].reason, "within 1 relationship hop") << "the smallest hop count";
    EXPECT_EQ(ids(direct()), Ids{c[2]});
}

TEST_F(WorkImpact, IgnoredSuggestionsStayAwayUntilRestored) {
    const Ids c = chain(3);
    scope_asset(store, work, c[1]);
    // c0 and c2 are both direct neighbours of c1, so ignoring one of them must leave the other in
    // both lists.
    ASSERT_TRUE(ignore_impact(store, work, c[0]));
    ASSERT_TRUE(ignore_impact(store, work, c[0])) << "ignoring again succeeds";
    EXPECT_EQ(ids(direct()), Ids{c[2]});
    EXPECT_EQ(ids(reach(2)), Ids{c[2]});
    EXPECT_EQ(reach_count(2), 1);
    // The second ignore above succeeded without adding to the count.
    EXPECT_EQ(count_ignored_impacts(store, work).value_or(-1), 1);
    EXPECT_EQ(list_excluded_impact_assets(store, work).value_or(std::unordered_set<std::int64_t>{}),
              (std::unordered_set<std::int64_t>{c[0]}));

    // Restoring takes no asset id: it brings back whatever was ignored for this work item.
    ASSERT_TRUE(restore_ignored_impacts(store, work));
    EXPECT_EQ(ids(direct()), (Ids{c[0], c[2]}));
    EXPECT_EQ(count_ignored_impacts(store, work).value_or(-1), 0);

    EXPECT_FALSE(ignore_impact(store, work, 9999)) << "an unknown resource";
}

TEST_F(WorkImpact, AddingOneSuggestionScopesItManually) {
    const Ids c = chain(3);
    scope_asset(store, work, c[1]);
    ASSERT_TRUE(ignore_impact(store, work, c[0]));
    // A date far in the past makes the later change of updated_at visible however quickly the test
    // runs.
    insert_row(store, "UPDATE work_items SET updated_at = '2000-01-01 00:00:00'");

    ASSERT_TRUE(add_impact_to_scope(store, work, c[0]));
    // Adding a resource to the scope also takes away its ignore mark.
    EXPECT_EQ(count_ignored_impacts(store, work).value_or(-1), 0);
    EXPECT_EQ(query_count(store,
                          "SELECT COUNT(*) FROM work_item_assets WHERE asset_id = ?1 "
                          "AND origin = 'manual'",
                          c[0]),
              1);
    EXPECT_EQ(query_count(store, "SELECT updated_at <> '2000-01-01 00:00:00' FROM work_items"), 1);
    // A resource in the scope already keeps its row.
    ASSERT_TRUE(add_impact_to_scope(store, work, c[1]));
    // The fixture's row has the origin 'direct', and adding the resource again must not turn it
    // into 'manual'.
    EXPECT_EQ(query_count(store,
                          "SELECT COUNT(*) FROM work_item_assets WHERE asset_id = ?1 "
                          "AND origin = 'direct'",
                          c[1]),
              1);
}

TEST_F(WorkImpact, AddingAnArchivedOrMissingResourceIsAConflict) {
    const std::int64_t gone = add_asset(store, shop, "domain", "gone.example");
    insert_row(store, "UPDATE assets SET archived_at = 'x' WHERE id = ?1", gone);
    // An archived resource can still be ignored. The mark is set here so that the end of the test
    // can show a refused add leaves it in place.
    ASSERT_TRUE(ignore_impact(store, work, gone));
    for (std::int64_t asset : {gone, std::int64_t{9999}}) {
        auto added = add_impact_to_scope(store, work, asset);
        ASSERT_FALSE(added);
        EXPECT_TRUE(added.error().is<errors::Conflict>());
        EXPECT_EQ(error_message(added.error()), kResourceGone);
    }
    EXPECT_EQ(query_count(store, "SELECT COUNT(*) FROM work_item_assets"), 0);
    EXPECT_EQ(count_ignored_impacts(store, work).value_or(-1), 1);
}

TEST_F(WorkImpact, SixtyReachableListFiftyAndAddFifty) {
    const std::int64_t hub = add_asset(store, shop, "server", "hub");
    for (int i = 0; i < 60; ++i) {
        // The zero padding makes the order of the labels follow the numbers, so svc-02 comes
        // before svc-10 and the fiftieth entry is svc-49.
        char name[16];
        std::snprintf(name, sizeof name, "svc-%02d", i);
        relate(store, add_asset(store, shop, "service", name), hub, "deploys_to");
    }
    scope_asset(store, work, hub);
    const std::vector<ImpactSuggestion> list = reach(1);
    ASSERT_EQ(list.size(), 50u);
    EXPECT_EQ(list.front().label, "Shop · svc-00 (service)");
    EXPECT_EQ(list.back().label, "Shop · svc-49 (service)");
    EXPECT_EQ(reach_count(1), 60);
    EXPECT_EQ(direct().size(), 50u);

    // The window adds them one at a time; the fifty added make room for the last ten.
    for (const ImpactSuggestion& shown : list)
        ASSERT_TRUE(add_impact_to_scope(store, work, shown.asset_id)) << shown.label;
    // Fifty of the sixty services are now in the scope and so no longer count. They add no new
    // neighbours, because their one relationship leads to the hub.
    EXPECT_EQ(reach_count(1), 10);
    EXPECT_EQ(reach(1).front().label, "Shop · svc-50 (service)");
}

} // namespace
} // namespace norva
