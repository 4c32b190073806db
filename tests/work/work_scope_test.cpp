/*
 * Checks how a work item's scope (its projects, servers, project resources and linked estate
 * entries) is offered for choosing and how it is saved. Two fixtures start from a fresh store with
 * one work item; the tests add rows through support helpers or direct SQL, save through the editor
 * calls, then read back the choice lists or the tables themselves. Two rules run through the
 * cases: a save replaces the earlier selection, and a refused save leaves the rows as they were.
 * The helpers that read the scope back use the fixture's own item, so a test that saves a new item
 * queries by the returned id.
 */
#include "work/work_scope.hpp"

#include "base/json_records.hpp"
#include "support/work_fixture.hpp"
#include "work/work_editor.hpp"
#include "work/work_items.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace norva {
namespace {

using test::add_asset;
using test::add_project;
using test::insert_row;
using test::query_count;

// Members are initialised in the order they are declared, so the store must stay first and both
// projects must come before their resources. The trailing numbers run against the order of
// creation: Shop is made after Blog but has 0 against 1, and the domain is made after the website
// but has 0 against 1. A list sorted by id would therefore fail the order checks below.
class WorkScope : public ::testing::Test {
  protected:
    Store store = test::empty_work_store();
    std::int64_t work = test::add_work_item(store, "Move the shop");
    std::int64_t blog = add_project(store, "Blog", 1);
    std::int64_t shop = add_project(store, "Shop", 0);
    std::int64_t site = add_asset(store, shop, "website", "shop.example", 1);
    std::int64_t domain = add_asset(store, shop, "domain", "example.com", 0);
    std::int64_t feed = add_asset(store, blog, "service", "feed", 0);

    /// (asset id, origin) of the scope rows, by asset id.
    std::vector<std::pair<std::int64_t, std::string>> scope_rows() {
        std::vector<std::pair<std::int64_t, std::string>> rows;
        auto stmt = store.db().prepare("SELECT asset_id, origin FROM work_item_assets "
                                       "WHERE work_item_id = ?1 ORDER BY asset_id");
        stmt->bind_all(work);
        // step() returns a result that wraps whether a row is there; the star takes the flag out,
        // and the loop ends at the first step without a row.
        while (*stmt->step())
            rows.emplace_back(stmt->int64(0), stmt->text(1));
        return rows;
    }
    // Leaves the origin to the helper's default, which the archived item's test expects to be
    // 'direct'.
    void scope_asset_of(std::int64_t item, std::int64_t asset) {
        test::scope_asset(store, item, asset);
    }
    // The stored time has whole seconds, so a save in the same second as the item's creation could
    // leave an equal updated_at and look like no change. A date far in the past rules that out.
    // There is no WHERE, so the update reaches each item in the store.
    void age_work_item() {
        insert_row(store, "UPDATE work_items SET updated_at = '2000-01-01 00:00:00'");
    }
    // The comparison is made in SQL and yields 1 or 0, which query_count hands back as its number.
    // Call age_work_item() first: an item that was never aged differs from the marker date too and
    // would count as touched.
    bool work_item_touched() {
        return query_count(store,
                           "SELECT updated_at <> '2000-01-01 00:00:00' FROM work_items "
                           "WHERE id = ?1",
                           work) == 1;
    }
};

TEST_F(WorkScope, OffersTheActiveProjectsAndServersWithTheirLinks) {
    const std::int64_t old = add_project(store, "Old", 2);
    insert_row(store, "UPDATE projects SET archived_at = CURRENT_TIMESTAMP WHERE id = ?1", old);
    // The comma must come through unchanged in the label, so it cannot serve as a separator
    // between names.
    const std::int64_t web = test::add_server(store, "web, edge", "10.0.0.5");
    const std::int64_t db = test::add_server(store, "database", "10.0.0.6");
    const std::int64_t gone = test::add_server(store, "gone", "10.0.0.7");
    insert_row(store, "UPDATE server_records SET archived_at = CURRENT_TIMESTAMP WHERE id = ?1",
               gone);
    // One project and one server are linked, which gives both lists a marked and an unmarked entry
    // to compare.
    ASSERT_TRUE(save_work_item_links(store, work, {blog}, {db}));

    auto choices = list_work_scope_choices(store, work);
    ASSERT_TRUE(choices);
    EXPECT_EQ(choices->projects,
              (std::vector<ScopeChoice>{{shop, "Shop", false}, {blog, "Blog", true}}));
    EXPECT_EQ(choices->servers, (std::vector<ScopeChoice>{{web, "web, edge · 10.0.0.5", false},
                                                          {db, "database · 10.0.0.6", true}}));
}

TEST_F(WorkScope, NamesAServerAsTheWindowDoesThenItsAddress) {
    const std::int64_t named = test::add_server(store, "web-000", "10.20.0.1");
    // Stored without a name that says anything: the purpose names it, or else the address.
    const std::int64_t by_purpose = insert_row(
        store, "INSERT INTO server_records (name, purpose, tags, ip_address, ports, position) "
               "VALUES ('', 'Orders DB', 'db', '10.20.0.2', '22', 5)");
    const std::int64_t bare = insert_row(
        store, "INSERT INTO server_records (name, purpose, tags, ip_address, ports, position) "
               "VALUES ('10.20.0.3', '10.20.0.3', 'db', '10.20.0.3', '22', 6)");
    auto choices = list_work_scope_choices(store, work);
    ASSERT_TRUE(choices);
    EXPECT_EQ(choices->servers,
              (std::vector<ScopeChoice>{{named, "web-000 · 10.20.0.1", false},
                                        {by_purpose, "Orders DB · 10.20.0.2", false},
                                        {bare, "10.20.0.3", false}}));
}

TEST_F(WorkScope, OffersTheActiveResourcesOfActiveProjectsInProjectOrder) {
    // There are two ways to be left out: this resource is archived itself, while closed.example
    // further down stays active but belongs to an archived project.
    const std::int64_t hidden = add_asset(store, shop, "server", "old-host", 2);
    insert_row(store, "UPDATE assets SET archived_at = CURRENT_TIMESTAMP WHERE id = ?1", hidden);
    const std::int64_t closed = add_project(store, "Closed", 3);
    add_asset(store, closed, "domain", "closed.example");
    insert_row(store, "UPDATE projects SET archived_at = CURRENT_TIMESTAMP WHERE id = ?1", closed);
    test::scope_asset(store, work, feed, "manual");

    auto choices = list_work_asset_choices(store, work);
    ASSERT_TRUE(choices);
    // Project order comes before resource order. The feed has the same number as example.com, 0,
    // yet it is last because Blog follows Shop. The origin is empty for a resource outside the
    // scope.
    EXPECT_EQ(*choices, (std::vector<AssetScopeChoice>{
                            {domain, "Shop · example.com (domain)", false, ""},
                            {site, "Shop · shop.example (website)", false, ""},
                            {feed, "Blog · feed (service)", true, "manual"},
                        }));
}

TEST_F(WorkScope, SavingLinksReplacesThemAndCollapsesRepeats) {
    const std::int64_t server = test::add_server(store, "web", "10.0.0.5");
    ASSERT_TRUE(save_work_item_links(store, work, {shop, blog}, {server}));
    // Aged between the two saves, so a new updated_at can come just from the second one.
    age_work_item();
    // Naming blog twice must give one row, and the empty server list clears the server link
    // instead of leaving it alone.
    ASSERT_TRUE(save_work_item_links(store, work, {blog, blog}, {}));
    EXPECT_TRUE(work_item_touched());
    EXPECT_EQ(
        query_count(store, "SELECT COUNT(*) FROM work_item_projects WHERE project_id = ?1", blog),
        1);
    EXPECT_EQ(query_count(store, "SELECT COUNT(*) FROM work_item_projects"), 1);
    EXPECT_EQ(query_count(store, "SELECT COUNT(*) FROM work_item_servers"), 0);
}

TEST_F(WorkScope, AnUnknownLinkIdKeepsTheLinksAsTheyWere) {
    const std::int64_t server = test::add_server(store, "web", "10.0.0.5");
    ASSERT_TRUE(save_work_item_links(store, work, {shop}, {server}));
    // The project list is valid and the unknown id sits in the server list, after a valid one.
    // Finding Shop still linked afterwards shows that both lists are undone together, not just the
    // one that failed.
    auto saved = save_work_item_links(store, work, {blog}, {server, 9999});
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.error().is<errors::Database>());
    // The query returns the linked id itself, so this compares which project is linked and not how
    // many.
    EXPECT_EQ(query_count(store, "SELECT project_id FROM work_item_projects"), shop);
    EXPECT_EQ(query_count(store, "SELECT server_id FROM work_item_servers"), server);
}

TEST_F(WorkScope, SavingResourcesKeepsOriginsOfThoseThatStay) {
    test::scope_asset(store, work, site, "manual");
    test::scope_asset(store, work, domain, "direct");
    // Reviews: one for a resource entering the scope, one for a resource leaving it.
    insert_row(store,
               "INSERT INTO work_item_impact_reviews (work_item_id, asset_id, decision) "
               "VALUES (?1, ?2, 'excluded'), (?1, ?3, 'excluded')",
               work, feed, domain);
    age_work_item();

    // The scope goes from {site, domain} to {feed, site, feed}: site stays and keeps 'manual',
    // domain is dropped, and feed enters once as 'direct'. A save that deleted the rows and
    // inserted them afresh would turn site into 'direct'.
    auto saved = save_work_item_assets(store, work, {feed, site, feed});
    ASSERT_TRUE(saved) << error_structured(saved.error());
    EXPECT_TRUE(work_item_touched());
    EXPECT_EQ(scope_rows(), (std::vector<std::pair<std::int64_t, std::string>>{{site, "manual"},
                                                                               {feed, "direct"}}));
    // The review of domain outlives its leaving the scope, so the earlier decision about it is
    // kept.
    EXPECT_EQ(query_count(store, "SELECT asset_id FROM work_item_impact_reviews"), domain);
}

TEST_F(WorkScope, AnUnknownResourceKeepsTheScopeAsItWas) {
    test::scope_asset(store, work, site, "manual");
    // domain is valid and comes before the unknown id, so a half-done save would show as an extra
    // domain row or a missing site.
    auto saved = save_work_item_assets(store, work, {domain, 9999});
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.error().is<errors::Database>());
    EXPECT_EQ(scope_rows(), (std::vector<std::pair<std::int64_t, std::string>>{{site, "manual"}}));
}

// A save with its scope is one write: when a link fails, no new item is left behind (a second
// try would otherwise make a second item) and an existing item keeps its fields and scope.
TEST_F(WorkScope, AnItemIsSavedWithItsScopeOrNotAtAll) {
    const std::int64_t server = test::add_server(store, "web", "10.0.0.1");
    WorkItemInput input;
    input.title = "Move the blog";
    input.priority = "P2";
    const WorkScopeSelection scope{
        .project_ids = {blog}, .server_ids = {server}, .asset_ids = {feed}};
    // The trigger makes the server link fail inside SQLite although the ids are valid, so checking
    // ids beforehand cannot prevent it. RAISE(ABORT) undoes the failing statement but keeps the
    // transaction and its earlier writes, so the save has to roll back the rest itself.
    ASSERT_TRUE(store.db().exec("CREATE TEMP TRIGGER refuse_servers BEFORE INSERT ON "
                                "work_item_servers BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    const std::int64_t items_before = query_count(store, "SELECT COUNT(*) FROM work_items");

    // The empty id takes the path that creates an item, the fixture's id the one that updates it.
    for (std::optional<std::int64_t> id : {std::optional<std::int64_t>{}, std::optional(work)}) {
        auto saved = save_work_item_with_scope(store, id, input, scope);
        ASSERT_FALSE(saved);
        EXPECT_TRUE(saved.error().is<errors::Database>());
        // A transaction left open would carry over into the next save on this connection, starting
        // with the second round of this loop.
        EXPECT_FALSE(store.db().in_transaction());
    }
    EXPECT_EQ(query_count(store, "SELECT COUNT(*) FROM work_items"), items_before);
    EXPECT_EQ(query_count(store, "SELECT COUNT(*) FROM checklist_items"), 0);
    EXPECT_EQ(query_count(store, "SELECT COUNT(*) FROM work_item_projects"), 0);
    EXPECT_EQ(query_count(store, "SELECT COUNT(*) FROM work_item_assets"), 0);
    // The fixture's item is titled "Move the shop", so zero here also shows that the refused
    // update did not rename it.
    EXPECT_EQ(query_count(store, "SELECT COUNT(*) FROM work_items WHERE title = 'Move the blog'"),
              0);

    ASSERT_TRUE(store.db().exec("DROP TRIGGER refuse_servers"));
    // Input and scope are the same as in the refused tries, so the trigger alone caused those
    // refusals, and a count of exactly one shows they left no item behind.
    auto saved = save_work_item_with_scope(store, std::nullopt, input, scope);
    ASSERT_TRUE(saved) << error_structured(saved.error());
    EXPECT_EQ(query_count(store, "SELECT COUNT(*) FROM work_items WHERE title = 'Move the blog'"),
              1);
    EXPECT_EQ(query_count(store, "SELECT COUNT(*) FROM work_item_servers WHERE work_item_id = ?1",
                          *saved),
              1);
    EXPECT_EQ(query_count(store,
                          "SELECT origin = 'direct' FROM work_item_assets "
                          "WHERE work_item_id = ?1 AND asset_id = ?2",
                          *saved, feed),
              1);
}

TEST_F(WorkScope, AnArchivedItemIsRefusedWithItsScopeUntouched) {
    scope_asset_of(work, domain);
    ASSERT_TRUE(archive_work_item(store, work));
    WorkItemInput input;
    input.title = "Move the shop";
    input.priority = "P2";
    // Fields and ids are valid, so the Conflict comes from the archived state. The new scope
    // differs from the stored one (shop and site against domain), so a part of it written before
    // the refusal would show up below.
    auto saved = save_work_item_with_scope(
        store, work, input, WorkScopeSelection{.project_ids = {shop}, .asset_ids = {site}});
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.error().is<errors::Conflict>());
    EXPECT_EQ(scope_rows(),
              (std::vector<std::pair<std::int64_t, std::string>>{{domain, "direct"}}));
    EXPECT_EQ(query_count(store, "SELECT COUNT(*) FROM work_item_projects"), 0);
}

} // namespace
} // namespace norva

namespace norva {
namespace {

using test::insert_row;
using test::query_count;

// The services, domains and businesses of the estate: offered by kind, each kind by name
// without regard to case; a hidden entry only while it is in the scope, so it can be taken out.
class WorkLinkedScope : public ::testing::Test {
  protected:
    Store store = test::empty_work_store();
    std::int64_t work = test::add_work_item(store, "Move the shop");

    // A save with scope also writes the item's fields, so the fixture's title is repeated here to
    // keep it the same.
    static WorkItemInput shop_item() {
        WorkItemInput input;
        input.title = "Move the shop";
        input.priority = "P2";
        return input;
    }

    // The kind is stored as a number: 0 is offered as "Service" and 1 as "Domain". The name is put
    // inside the serialized details, so the list has to take it from there for its labels and
    // sorting.
    std::int64_t entry(int kind, const std::string& name, bool hidden = false) {
        Details details;
        details.name = name;
        return insert_row(store,
                          "INSERT INTO operational_inventory (kind, data, hidden) VALUES "
                          "(?1, ?2, ?3)",
                          kind, serialize_details(details), hidden);
    }
    // Businesses have a table of their own, so a business and a service can share a numeric id. In
    // a scope the type beside the id tells them apart.
    std::int64_t business(const std::string& name) {
        return insert_row(store, "INSERT INTO businesses (name) VALUES (?1)", name);
    }
    // Gives one string per choice, in list order: the label, then " [x] " and the origin if it is
    // selected. ASSERT needs a function that returns void, so a failed call is reported with
    // EXPECT, and value_or supplies an empty list for the loop to run over.
    std::vector<std::string> shown() {
        auto choices = list_work_linked_choices(store, work);
        EXPECT_TRUE(choices) << error_structured(choices.error());
        std::vector<std::string> out;
        for (const LinkedScopeChoice& c : choices.value_or(std::vector<LinkedScopeChoice>{}))
            out.push_back(c.label + (c.selected ? " [x] " + c.origin : ""));
        return out;
    }
};

TEST_F(WorkLinkedScope, OffersServicesDomainsAndBusinessesMarkedWhenInScope) {
    const std::int64_t mail = entry(0, "mail");
    const std::int64_t api = entry(0, "API");
    entry(0, "old", true);
    const std::int64_t gone = entry(0, "gone", true);
    const std::int64_t zone = entry(1, "example.com");
    const std::int64_t shop = business("Shop");
    business("atelier");
    // mail is named twice and must be stored once, so five entries give four rows.
    const WorkScopeSelection scope{.linked = {{"service", mail},
                                              {"domain", zone},
                                              {"service", gone},
                                              {"business", shop},
                                              {"service", mail}}};
    ASSERT_TRUE(save_work_item_with_scope(store, work, shop_item(), scope));
    // atelier before Shop shows that case is ignored, since byte order puts a capital S first. Of
    // the two hidden services, gone is listed because it is in the scope, and old is not.
    EXPECT_EQ(shown(), (std::vector<std::string>{
                           "Service · API",
                           "Service · gone [hidden] [x] direct",
                           "Service · mail [x] direct",
                           "Domain · example.com [x] direct",
                           "Business · atelier",
                           "Business · Shop [x] direct",
                       }));
    EXPECT_EQ(query_count(store, "SELECT COUNT(*) FROM work_item_resources WHERE work_item_id = ?1",
                          work),
              4);

    // A resource that stays keeps its origin; one dropped is gone, one new is direct, and a
    // resource taken into the scope is no longer an ignored suggestion.
    insert_row(store, "UPDATE work_item_resources SET origin = 'manual' WHERE resource_id = ?1",
               shop);
    insert_row(store,
               "INSERT INTO work_item_link_reviews (work_item_id, resource_type, resource_id, "
               "decision) VALUES (?1, 'service', ?2, 'excluded')",
               work, api);
    const WorkScopeSelection next{.linked = {{"business", shop}, {"service", api}}};
    ASSERT_TRUE(save_work_item_with_scope(store, work, shop_item(), next));
    // gone has left the list altogether, being hidden and no longer in the scope, while mail and
    // example.com remain as unmarked offers.
    EXPECT_EQ(shown(), (std::vector<std::string>{
                           "Service · API [x] direct",
                           "Service · mail",
                           "Domain · example.com",
                           "Business · atelier",
                           "Business · Shop [x] manual",
                       }));
    EXPECT_EQ(query_count(store, "SELECT COUNT(*) FROM work_item_link_reviews"), 0);
}

// A scope of only a service is a scope: the readiness line does not ask for one.
TEST_F(WorkLinkedScope, AScopeOfEstateResourcesCountsForReadiness) {
    const std::int64_t mail = entry(0, "mail");
    ASSERT_TRUE(save_work_item_with_scope(store, work, shop_item(),
                                          WorkScopeSelection{.linked = {{"service", mail}}}));
    // No project, server or project resource is linked, so the service alone has to satisfy the
    // readiness check.
    const WorkImpactView view = refresh_work_impact(store, work);
    ASSERT_TRUE(view.readiness);
    EXPECT_EQ(view.readiness->text, "Scope looks ready for review");
}

} // namespace
} // namespace norva
