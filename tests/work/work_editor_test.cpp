/*
 * Checks how the impact view of a work item is built from the database. The fixture supplies one
 * planned item and two projects with an asset each; its helpers write scope, settings and column
 * values directly as rows, and refresh_work_impact reads them into options, scope, review and
 * readiness. A read error ends that sequence: parts already filled stay, later ones are empty and
 * the error is set. Each test has its own store, but the table-driven ones reuse it between cases
 * and must reset what they change.
 */
#include "work/work_editor.hpp"

#include "base/json_records.hpp"
#include "support/work_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace norva {
namespace {

using test::add_asset;
using test::add_project;
using test::insert_row;
using test::relate;
using test::scope_asset;

class WorkEditor : public ::testing::Test {
  public: // the readiness cases set the fixture up through a reference
    // Declaration order matters: the item and projects need the store, and the assets need the ids
    // of their projects.
    Store store = test::empty_work_store();
    std::int64_t work = test::add_work_item(store, "Move the shop", "planned");
    std::int64_t shop = add_project(store, "Shop", 0);
    std::int64_t blog = add_project(store, "Blog", 1);
    std::int64_t site = add_asset(store, shop, "website", "shop.example");
    std::int64_t feed = add_asset(store, blog, "service", "feed");

    // Uses the current value of work, which the readiness cases replace before each setup.
    void link_project(std::int64_t project) {
        insert_row(store, "INSERT INTO work_item_projects VALUES (?1, ?2)", work, project);
    }
    // Gives the item a concrete resource without selecting a project, so no scope hint applies.
    void link_server() {
        insert_row(store, "INSERT INTO work_item_servers VALUES (?1, ?2)", work,
                   test::add_server(store, "web", "10.0.0.5"));
    }
    // There is no WHERE clause, so the assignment reaches each row in work_items, which suits a
    // store with a single item. The text is pasted into the SQL, so callers supply their own
    // quotes.
    void set(std::string_view column_assignment) {
        insert_row(store, std::string("UPDATE work_items SET ") + std::string(column_assignment));
    }
    void setting(std::string_view key, std::string_view value) {
        insert_row(store, "INSERT INTO app_settings (key, value) VALUES (?1, ?2)", key, value);
    }
};

TEST_F(WorkEditor, ReadinessRulesAndTheActionOfTheFirst) {
    using Setup = std::function<void(WorkEditor&)>;
    struct Case {
        const char* name;
        Setup setup;
        // Expected in rule order: scope, impact, owner, due date. Empty means ready.
        std::vector<std::string> hints;
        ReadinessAction action;
    };
    const std::vector<Case> cases = {
        {"no scope",
         [](WorkEditor&) {},
         {"Add a project or resource scope"},
         ReadinessAction::ReviewScope},
        {"projects only",
         [](WorkEditor& t) {
             t.link_project(t.shop);
             t.link_project(t.blog);
         },
         {"Projects selected without concrete resources"},
         ReadinessAction::ReviewScope},
        {"a resource of another project",
         [](WorkEditor& t) {
             t.link_project(t.shop);
             // The feed belongs to Blog while Shop alone is selected, so one resource is outside.
             scope_asset(t.store, t.work, t.feed);
         },
         {"1 resource(s) sit outside selected projects"},
         ReadinessAction::ReviewScope},
        {"resources without projects are not outside",
         [](WorkEditor& t) { scope_asset(t.store, t.work, t.feed); },
         {},
         ReadinessAction::None},
        {"three direct impacts",
         [](WorkEditor& t) {
             t.link_project(t.shop);
             // The site belongs to the selected project, so the only hint is for its three related
             // domains, which are not in scope.
             scope_asset(t.store, t.work, t.site);
             for (const char* name : {"a.example", "b.example", "c.example"})
                 relate(t.store, t.site, add_asset(t.store, t.shop, "domain", name), "uses_domain");
         },
         {"3 potential impact(s) need review"},
         ReadinessAction::ReviewImpact},
        {"ready without owner and due date",
         [](WorkEditor& t) {
             t.link_server();
             // An owner made of blanks counts as no owner.
             t.set("status = 'ready', owner = '  '");
         },
         {"Ready work has no owner", "Ready work has no due date"},
         ReadinessAction::AddOwner},
        {"ready without due date",
         [](WorkEditor& t) {
             t.link_server();
             t.set("status = 'ready', owner = 'Ana'");
         },
         {"Ready work has no due date"},
         ReadinessAction::AddDueDate},
        {"owner and due date only matter when ready",
         [](WorkEditor& t) { t.link_server(); },
         {},
         ReadinessAction::None},
        {"every rule at once",
         [](WorkEditor& t) {
             t.link_project(t.shop);
             scope_asset(t.store, t.work, t.feed);
             // Makes the site one direct impact of the feed. The domains related to the site by an
             // earlier case are two hops away and do not count.
             relate(t.store, t.feed, t.site);
             t.set("status = 'ready'");
         },
         {"1 resource(s) sit outside selected projects", "1 potential impact(s) need review",
          "Ready work has no owner", "Ready work has no due date"},
         ReadinessAction::ReviewScope},
        {"ready and complete",
         [](WorkEditor& t) {
             t.link_server();
             t.set("status = 'ready', owner = 'Ana', due_at = '2031-01-01'");
         },
         {},
         ReadinessAction::None},
    };
    for (const Case& c : cases) {
        // Drops the previous case's status, owner and due date with its item. The assets and their
        // relations stay, so a case can meet relations added before it.
        insert_row(store, "DELETE FROM work_items");
        work = test::add_work_item(store, "Move the shop", "planned");
        c.setup(*this);
        const WorkImpactView view = refresh_work_impact(store, work);
        ASSERT_FALSE(view.error) << c.name << ": " << error_structured(*view.error);
        // Passing the expected hints through readiness_view compares the joined text, the flag and
        // the action label together.
        EXPECT_EQ(view.readiness, readiness_view(WorkReadiness{c.hints, c.action})) << c.name;
    }
}

TEST_F(WorkEditor, ReadinessOfAnArchivedItemIsAMissingRow) {
    set("archived_at = CURRENT_TIMESTAMP");
    const WorkImpactView view = refresh_work_impact(store, work);
    EXPECT_FALSE(view.readiness);
    ASSERT_TRUE(view.error);
    EXPECT_TRUE(view.error->is<errors::Database>());
}

TEST(WorkReadinessText, JoinsHintsOrSaysReady) {
    EXPECT_EQ(join_readiness_hints({}), "Scope looks ready for review");
    EXPECT_EQ(join_readiness_hints({"Ready work has no owner", "Ready work has no due date"}),
              "Ready work has no owner · Ready work has no due date");
    EXPECT_EQ(readiness_action_label(ReadinessAction::None), "");
    EXPECT_EQ(readiness_action_label(ReadinessAction::AddDueDate), "Add due date");
}

TEST_F(WorkEditor, AnItemWithoutScopeShowsTheScopeHintAndEmptyCounters) {
    const WorkImpactView view = refresh_work_impact(store, work);
    ASSERT_FALSE(view.error) << error_structured(*view.error);
    EXPECT_EQ(view.options, (ImpactViewOptions{1, 0}));
    ASSERT_TRUE(view.scope);
    // The scope lists the available projects and assets whether selected or not; the selected
    // counts are kept separately.
    EXPECT_EQ(view.scope->projects.size(), 2u);
    EXPECT_EQ(view.scope->assets.size(), 2u);
    EXPECT_EQ(view.scope->selected_project_count + view.scope->selected_asset_count, 0);
    // With nothing in scope the review is still present, equal to a default-constructed one.
    EXPECT_EQ(view.review, ImpactReviewView{});
    EXPECT_EQ(view.readiness, (ReadinessView{"Add a project or resource scope", true,
                                             ReadinessAction::ReviewScope, "Review scope"}));
}

TEST_F(WorkEditor, NothingToReportReadsReady) {
    link_project(shop);
    scope_asset(store, work, site);
    const WorkImpactView view = refresh_work_impact(store, work);
    ASSERT_FALSE(view.error);
    EXPECT_EQ(view.scope->selected_project_count, 1);
    EXPECT_EQ(view.scope->selected_asset_count, 1);
    EXPECT_EQ(view.scope->selected_server_count, 0);
    EXPECT_EQ(view.readiness,
              (ReadinessView{"Scope looks ready for review", false, ReadinessAction::None, ""}));
}

TEST_F(WorkEditor, ViewOptionsAreClampedFromTheSettings) {
    struct Case {
        const char* depth; ///< nullptr: no row
        const char* filter;
        ImpactViewOptions expected;
    };
    // Depth is held to 1 to 2 and filter to 0 to 6, so 7 and 9 become 2 and 6, and -3 and -1
    // become 1 and 0. Text that is not a plain number, even just for a leading space, falls back
    // to 1 and 0.
    const std::vector<Case> cases = {
        {nullptr, nullptr, {1, 0}}, {"7", "9", {2, 6}},    {"-3", "-1", {1, 0}},
        {"2", "3", {2, 3}},         {"two", " 4", {1, 0}},
    };
    const std::string prefix = "work_" + std::to_string(work);
    for (const Case& c : cases) {
        // Clears both keys, so a nullptr really means no row and the inserts below do not meet an
        // earlier value.
        insert_row(store, "DELETE FROM app_settings WHERE key LIKE 'work_%'");
        if (c.depth)
            setting(prefix + "_impact_depth", c.depth);
        if (c.filter)
            setting(prefix + "_impact_filter", c.filter);
        EXPECT_EQ(refresh_work_impact(store, work).options, c.expected)
            << (c.depth ? c.depth : "none") << " / " << (c.filter ? c.filter : "none");
    }
}

TEST_F(WorkEditor, TheReviewFollowsTheSavedDepthAndShowsFiftyOfMany) {
    // 40 domains one hop and 80 servers two hops from the site.
    const std::int64_t hub = add_asset(store, shop, "service", "hub");
    relate(store, site, hub);
    for (int i = 0; i < 39; ++i)
        relate(store, site, add_asset(store, shop, "domain", "d" + std::to_string(i) + ".example"),
               "uses_domain");
    for (int i = 0; i < 80; ++i)
        relate(store, hub, add_asset(store, shop, "server", "host-" + std::to_string(i)),
               "deploys_to");
    link_project(shop);
    scope_asset(store, work, site);
    // The feed is not related to the site, so ignoring it takes nothing off the totals, yet it is
    // counted as ignored.
    ASSERT_TRUE(ignore_impact(store, work, feed));

    WorkImpactView view = refresh_work_impact(store, work);
    ASSERT_FALSE(view.error);
    EXPECT_EQ(view.review->total_count, 40) << "depth 1 until another is saved";

    setting("work_" + std::to_string(work) + "_impact_depth", "2");
    view = refresh_work_impact(store, work);
    ASSERT_FALSE(view.error);
    const ImpactReviewView& review = *view.review;
    // 39 domains, the hub and 80 servers: the total includes those past the 50 rows shown.
    EXPECT_EQ(review.total_count, 120);
    EXPECT_EQ(review.shown_count, 50);
    EXPECT_EQ(review.rows.size(), 50u);
    EXPECT_TRUE(review.more_available);
    EXPECT_EQ(review.ignored_count, 1);
    // Domain sorts before Server and Service, so the shown rows are 39 domains and 11 servers.
    EXPECT_EQ(review.kinds, (ImpactKindCounts{39, 0, 0, 0, 11}));
    // Readiness counts direct impacts whatever depth is saved, so it says 40 while the review
    // holds 120.
    EXPECT_EQ(view.readiness->text, "40 potential impact(s) need review");

    // The saved depth of 2 does not apply here: passing 0 gives the one-hop result, whose 40 rows
    // fit under the limit of 50.
    auto one_hop = refresh_reach_impact(store, work, 0);
    ASSERT_TRUE(one_hop);
    EXPECT_EQ(one_hop->total_count, 40);
    EXPECT_FALSE(one_hop->more_available);
    EXPECT_EQ(one_hop->kinds, (ImpactKindCounts{39, 0, 0, 1, 0}));
}

TEST_F(WorkEditor, TheReviewCountsTheLinkSuggestionsWithTheProjectOnes) {
    const std::int64_t web = test::add_server(store, "web-000", "10.0.0.5");
    insert_row(store, "INSERT INTO work_item_servers VALUES (?1, ?2)", work, web);
    Details orders_details;
    orders_details.name = "Orders";
    const std::int64_t orders =
        insert_row(store, "INSERT INTO operational_inventory (kind, data) VALUES (0, ?1)",
                   serialize_details(orders_details));
    // Orders and the business are both tied to the server in scope, one by a host row and the
    // other by a link that has the server as its target.
    insert_row(store, "INSERT INTO operational_hosts VALUES (?1, ?2)", orders, web);
    const std::int64_t owner = insert_row(store, "INSERT INTO businesses (name) VALUES ('Shop')");
    insert_row(store,
               "INSERT INTO resource_links (source_type, source_id, target_type, target_id, "
               "relation_type) VALUES ('business', ?1, 'server', ?2, 'owns')",
               owner, web);
    scope_asset(store, work, site);
    relate(store, site, feed);

    auto review = refresh_reach_impact(store, work, 1);
    ASSERT_TRUE(review) << error_structured(review.error());
    EXPECT_EQ(review->total_count, 3);
    EXPECT_EQ(review->shown_count, 3);
    // The feed is in rows and the two suggestions tied to the server are in link_rows; the total
    // and shown counts cover both lists.
    EXPECT_EQ(review->rows.size(), 1u);
    ASSERT_EQ(review->link_rows.size(), 2u);
    EXPECT_EQ(link_impact_reason(review->link_rows[1]), "hosted on web-000");
    // The fourth count is services, here the feed and one link suggestion; the other link
    // suggestion is in the sixth.
    EXPECT_EQ(review->kinds, (ImpactKindCounts{0, 0, 0, 2, 0, 1}));

    ASSERT_TRUE(ignore_link_impact(store, work, {"business", owner}));
    review = refresh_reach_impact(store, work, 1);
    ASSERT_TRUE(review);
    EXPECT_EQ(review->ignored_count, 1);
    EXPECT_EQ(review->total_count, 2);
}

TEST_F(WorkEditor, AnArchivedItemKeepsScopeAndImpactButFailsTheReadiness) {
    scope_asset(store, work, site);
    relate(store, site, feed);
    set("archived_at = CURRENT_TIMESTAMP");
    // Archiving makes the readiness lookup fail, and that comes last, so the earlier parts are
    // already filled.
    const WorkImpactView view = refresh_work_impact(store, work);
    ASSERT_TRUE(view.error);
    EXPECT_TRUE(view.error->is<errors::Database>());
    ASSERT_TRUE(view.options && view.scope && view.review);
    EXPECT_EQ(view.scope->selected_asset_count, 1);
    EXPECT_EQ(view.review->total_count, 1);
    EXPECT_FALSE(view.readiness);
}

TEST_F(WorkEditor, AFailedReadStopsTheViewWhereItFailed) {
    // Without the resource table nothing past the project and server choices can be read.
    ASSERT_TRUE(store.db().exec("PRAGMA foreign_keys = OFF; DROP TABLE work_item_assets;"));
    const WorkImpactView view = refresh_work_impact(store, work);
    ASSERT_TRUE(view.error);
    // The options come from app_settings and are read first. The scope stays empty although its
    // project and server choices were readable, so no partial scope is returned.
    EXPECT_TRUE(view.options);
    EXPECT_FALSE(view.scope);
    EXPECT_FALSE(view.review);
    EXPECT_FALSE(view.readiness);
}

} // namespace
} // namespace norva
