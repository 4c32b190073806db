/*
 * Drives the work page through its public calls and checks what it lists, the status line and the
 * rows left in the database. Resources related to an item's scope come up as suggestions, which
 * are then added to the scope, ignored or brought back. The first fixture opens a saved item
 * scoped to one website; the second starts on an unsaved item over a server, its services and
 * their links. Within a test the steps build on each other, because scope, depth, filter and
 * ignored entries carry over from one call to the next.
 */
#include "base/json_records.hpp"
#include "db/settings.hpp"
#include "work/work_test_fixture.hpp"

#include <QString>

namespace norva::test {
namespace {

/// An item whose scope holds one website; two domains hang on it directly, a certificate
/// one hop further.
class WorkReview : public WorkShell {
  protected:
    // The rows and relations are written first, then refresh() runs, and only then is the item
    // opened, so each test starts with the item loaded and its scope holding the website alone.
    void SetUp() override {
        const std::int64_t shop = add_project("Shop");
        site = add_asset(shop, "website", "shop.example");
        domain = add_asset(shop, "domain", "example.com");
        other_domain = add_asset(shop, "domain", "example.org");
        certificate = add_asset(shop, "certificate", "tls");
        relate(site, domain);
        // This relation points at the website while the one before it points away from it. Both
        // domains are expected at one hop, so the review has to follow relations in either
        // direction.
        relate(other_domain, site);
        relate(domain, certificate);
        item = add_item("Move the shop");
        scope(item, site);
        refresh();
        work.open_work_item(item);
    }

    // Shows kind and distance but not the name, so the two domains give identical strings. A test
    // that must know which domain is left has to compare asset_id instead.
    QStringList suggested() const {
        QStringList labels;
        for (const ui::WorkImpactSuggestion& s : work.impact_suggestions_list())
            labels.append(s.kind_label + QStringLiteral(" ") + s.reason);
        return labels;
    }

    // Row ids, filled by SetUp. GoogleTest builds a new fixture object for each test, so no id
    // carries over from another one.
    std::int64_t site = 0, domain = 0, other_domain = 0, certificate = 0, item = 0;
};

TEST_F(WorkReview, IgnoreAddAndResetWalkTheSuggestions) {
    // The parentheses around the list are needed: the preprocessor does not treat braces as
    // grouping, so the comma between the strings would otherwise split the macro argument. A list
    // of one string does without them.
    EXPECT_EQ(suggested(), (QStringList{"Domain within 1 relationship hop",
                                        "Domain within 1 relationship hop"}));
    EXPECT_EQ(work.impact_domain_count(), 2);

    work.ignore_impact(domain);
    EXPECT_EQ(status(), QStringLiteral("Impact reviewed and ignored"));
    EXPECT_EQ(work.impact_suggestions_list().size(), 1);
    EXPECT_EQ(work.ignored_impact_count(), 1);

    // One domain is ignored and the other now joins the scope, so nothing is left to suggest. The
    // scope counts two assets, the website and this domain.
    work.add_impact_to_scope(other_domain);
    EXPECT_EQ(status(), QStringLiteral("Impact added to scope"));
    EXPECT_TRUE(work.impact_suggestions_list().isEmpty());
    EXPECT_EQ(work.work_asset_count(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM work_item_assets WHERE asset_id = ?1 AND "
                    "origin = 'manual'",
                    other_domain),
              1);

    // Reset brings back only what was ignored. The domain added above stays in scope, so the list
    // holds one entry, not two.
    work.restore_ignored_impacts();
    EXPECT_EQ(status(), QStringLiteral("Ignored impacts restored for review"));
    EXPECT_EQ(work.ignored_impact_count(), 0);
    EXPECT_EQ(work.impact_suggestions_list().size(), 1);

    work.add_scope_items();
    EXPECT_EQ(status(), QStringLiteral("Added 1 impact(s) to scope"));
    // The certificate was two hops from the website and so hidden at depth 1. With its domain in
    // scope it is one hop away, so adding suggestions can raise new ones without a change of
    // depth.
    EXPECT_EQ(suggested(), QStringList{"Certificate within 1 relationship hop"})
        << "the domain now in scope brings its own neighbour";
}

TEST_F(WorkReview, DepthTwoReachesFurtherAndAddAllKeepsTheFilter) {
    work.choose_impact_depth(2);
    EXPECT_EQ(work.impact_depth(), 2);
    // The certificate comes first although it is the farthest, so the order of the list does not
    // follow the hop count.
    EXPECT_EQ(suggested(), (QStringList{"Certificate within 2 relationship hops",
                                        "Domain within 1 relationship hop",
                                        "Domain within 1 relationship hop"}));
    // The pair is depth first, then filter. The filter is still 0 here because only the depth has
    // been chosen.
    EXPECT_EQ(load_impact_view_settings(workspace.store(), item),
              (std::pair<std::int64_t, std::int64_t>{2, 0}));

    work.choose_impact_filter(2);
    EXPECT_EQ(work.impact_filter(), 2);
    work.add_scope_items();
    // Three suggestions were listed, but under filter 2 only the certificate is added. Both
    // domains stay in the list afterwards with that filter still set, so the filter limits what
    // gets added without emptying the list of other kinds.
    EXPECT_EQ(status(), QStringLiteral("Added 1 impact(s) to scope"));
    EXPECT_EQ(suggested(), (QStringList{"Domain within 1 relationship hop",
                                        "Domain within 1 relationship hop"}));

    // Opening the item again makes the page load its settings, so the next checks read what was
    // stored and not just what was left in memory.
    work.open_work_item(item);
    EXPECT_EQ(work.impact_depth(), 2) << "kept for the item";
    EXPECT_EQ(work.impact_filter(), 2);
}

// A depth that cannot be stored (or whose suggestions cannot be read) is not shown: the window
// keeps the depth whose suggestions it lists, so "Add all" adds only what the user has seen.
TEST_F(WorkReview, AFailedDepthKeepsThePreviousDepthAndItsSuggestions) {
    // Both kinds of write are refused, so the setting cannot be stored whether its row is new or
    // already there.
    refuse("INSERT", "app_settings");
    refuse("UPDATE", "app_settings");
    work.choose_impact_depth(2);
    EXPECT_TRUE(window.status_is_error());
    EXPECT_EQ(work.impact_depth(), 1);
    EXPECT_EQ(work.impact_suggestions_list().size(), 2);
    work.add_scope_items();
    EXPECT_EQ(status(), QStringLiteral("Added 2 impact(s) to scope"));
    // The certificate is reachable only at depth 2. No row for it, together with the two domains
    // added, shows that the refused depth had no effect on what was added.
    EXPECT_EQ(count("SELECT COUNT(*) FROM work_item_assets WHERE asset_id = ?1", certificate), 0);

    // The filter follows the same rule as the depth: when storing fails, the previous value, here
    // 0, stays in force.
    work.choose_impact_filter(3);
    EXPECT_TRUE(window.status_is_error());
    EXPECT_EQ(work.impact_filter(), 0);
}

TEST_F(WorkReview, ADepthChosenOnANewItemIsStoredWithItsFirstSave) {
    work.new_work_item();
    work.choose_impact_depth(2);
    EXPECT_EQ(work.impact_depth(), 2);
    work.set_work_title(QStringLiteral("New"));
    work.save_work_item();
    // An assertion that ends the test, since the next line looks the settings up by the id the
    // save gave the item.
    ASSERT_EQ(status(), QStringLiteral("Work saved"));
    EXPECT_EQ(load_impact_view_settings(workspace.store(), work.work_id()).first, 2);
}

// A resource of the projects ignored before the first save is left out until then and stored
// as ignored by it.
TEST_F(WorkReview, AResourceIgnoredBeforeTheFirstSaveIsStoredWithIt) {
    work.new_work_item();
    work.toggle_work_asset_choice(site, true);
    // The website chosen on the unsaved item gives the same two domains as in the saved one, so
    // the review does not need a stored scope.
    ASSERT_EQ(work.impact_suggestions_list().size(), 2);
    work.ignore_impact(domain);
    EXPECT_EQ(status(), QStringLiteral("Impact reviewed and ignored"));
    // Must end the test on failure: front() on an empty list is undefined behaviour.
    ASSERT_EQ(work.impact_suggestions_list().size(), 1);
    EXPECT_EQ(work.impact_suggestions_list().front().asset_id, other_domain);
    work.set_work_title(QStringLiteral("New"));
    work.save_work_item();
    ASSERT_EQ(status(), QStringLiteral("Work saved"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM work_item_impact_reviews WHERE work_item_id = ?1 AND "
                    "asset_id = ?2",
                    static_cast<std::int64_t>(work.work_id()), domain),
              1);
    EXPECT_EQ(work.ignored_impact_count(), 1);
}

TEST_F(WorkReview, TheNextStepButtonSteps) {
    // Starts from depth 2 so that the step has something to change: showing the direct suggestions
    // brings the depth back to 1, which leaves the two domains and drops the certificate.
    work.choose_impact_depth(2);
    work.show_impact_suggestions(2);
    EXPECT_EQ(status(), QStringLiteral("Showing all direct impact suggestions"));
    EXPECT_EQ(work.impact_depth(), 1);
    EXPECT_EQ(work.impact_suggestions_list().size(), 2);
    work.show_impact_suggestions(1);
    EXPECT_EQ(status(), QStringLiteral("Review the project, server, and resource scope below"));
    work.new_work_item();
    // The same argument as in the first call gives another message here, because the new item has
    // an empty scope and so nothing to review. The outcome depends on the item as well as on the
    // step passed in.
    work.show_impact_suggestions(2);
    EXPECT_EQ(status(), QStringLiteral("Select projects, servers, or resources below"));
}

TEST_F(WorkReview, ReadyIsRefusedWhileImpactWaits) {
    // The two domains are still neither added nor ignored, and this is what blocks the status. The
    // refusal comes at the save, and no row may end up as ready.
    work.set_work_status_index(2);
    work.save_work_item();
    EXPECT_EQ(status(), QStringLiteral("This work still has potential impact. Review it and use "
                                       "Add or Add all before marking Ready."));
    EXPECT_EQ(count("SELECT COUNT(*) FROM work_items WHERE status = 'ready'"), 0);
}

TEST_F(WorkReview, ChecklistStepsAreAddedTickedMovedAndDeleted) {
    // A title of blanks counts as empty. The text stays in the field after the refusal, whereas a
    // successful add clears it.
    work.set_new_checklist_title(QStringLiteral("   "));
    work.add_checklist_item();
    EXPECT_EQ(status(), QStringLiteral("Checklist item is required"));
    EXPECT_EQ(work.new_checklist_title(), QStringLiteral("   "));

    for (const char* title : {"backup", "switch", "verify"}) {
        work.set_new_checklist_title(QString::fromLatin1(title));
        work.add_checklist_item();
        EXPECT_EQ(status(), QStringLiteral("Checklist item added"));
    }
    EXPECT_EQ(work.new_checklist_title(), QString());
    EXPECT_EQ(checklist_titles(), (QStringList{"backup", "switch", "verify"}));
    EXPECT_EQ(work.work_cards_list().front().checklist, QStringLiteral("0/3 checked"));

    // Ids are taken before any move, since positions in the list change while the ids keep
    // pointing at the same steps.
    const qint64 first = work.checklist_items_list().at(0).id;
    const qint64 last = work.checklist_items_list().at(2).id;
    work.toggle_checklist_item(first, true);
    EXPECT_EQ(work.work_cards_list().front().checklist, QStringLiteral("1/3 checked"));
    work.move_checklist_item(first, 1);
    // "verify" is already last, so moving it down by one changes nothing. Only the move of
    // "backup" shows: backup, switch, verify becomes switch, backup, verify.
    work.move_checklist_item(last, 1);
    EXPECT_EQ(checklist_titles(), (QStringList{"switch", "[x] backup", "verify"}));
    work.delete_checklist_item(last);
    EXPECT_EQ(status(), QStringLiteral("Checklist item deleted"));
    EXPECT_EQ(checklist_titles(), (QStringList{"switch", "[x] backup"}));
    work.delete_checklist_item(last);
    EXPECT_TRUE(window.status_is_error()) << "deleting twice";

    work.new_work_item();
    work.set_new_checklist_title(QStringLiteral("orphan"));
    work.add_checklist_item();
    EXPECT_EQ(work.new_checklist_title(), QStringLiteral("orphan")) << "no item: nothing added";
}

} // namespace
} // namespace norva::test

namespace norva::test {
namespace {

/// A server with two services on it, one of them owned by a business, and a domain in front of
/// the other: what a change of the server reaches over the links.
class WorkScopeOfTheEstate : public WorkShell {
  protected:
    // Distances from the server: both services are one hop away through their host rows, the
    // business is two hops away through "Shop", and the domain two hops away through "Orders DB".
    // The new item is opened last, after all rows exist, and starts with an empty scope.
    void SetUp() override {
        web = insert("INSERT INTO server_records (name, purpose, ip_address, ports, tags, "
                     "position) VALUES ('web-01', 'web', '10.0.0.11', '22', '', 0)");
        shop = entry(0, "Shop");
        orders = entry(0, "Orders DB");
        front = entry(1, "shop.example.com");
        owner = insert("INSERT INTO businesses (name) VALUES ('Webshop')");
        insert("INSERT INTO operational_hosts (inventory_id, server_id) VALUES (?1, ?2)", shop,
               web);
        insert("INSERT INTO operational_hosts (inventory_id, server_id) VALUES (?1, ?2)", orders,
               web);
        link("business", owner, "owns", "service", shop);
        link("domain", front, "resolves_to", "service", orders);
        work.new_work_item();
    }
    // Kind 0 is shown as "Service" and kind 1 as "Domain" in the expected lists. Only the name is
    // set; the other details keep their defaults.
    std::int64_t entry(int kind, std::string_view name) {
        Details details;
        details.name = name;
        return insert("INSERT INTO operational_inventory (kind, data) VALUES (?1, ?2)", kind,
                      serialize_details(details));
    }
    // The parameters read as a sentence, source, relation, target, but the columns take the
    // relation last. The arguments are therefore bound in another order than they arrive.
    void link(std::string_view source_type, std::int64_t source, std::string_view relation,
              std::string_view target_type, std::int64_t target) {
        insert("INSERT INTO resource_links (source_type, source_id, target_type, target_id, "
               "relation_type) VALUES (?1, ?2, ?3, ?4, ?5)",
               source_type, source, target_type, target, relation);
    }
    QStringList in_scope() const {
        QStringList shown;
        for (const ui::WorkScopeEntry& e : work.work_scope_entries_list())
            shown.append(e.kind_label + QStringLiteral(" ") + e.label);
        return shown;
    }
    QStringList suggested() const {
        QStringList shown;
        for (const ui::WorkImpactSuggestion& s : work.impact_suggestions_list())
            shown.append(s.kind_label + QStringLiteral(" ") + s.label);
        return shown;
    }
    // The positions are projects, servers, services, domains, businesses, assets. For example, {0,
    // 1, 2, 1, 1, 0} is one server, two services, one domain and one business.
    std::vector<int> counts() const {
        return {work.work_project_count(), work.work_server_count(),   work.work_service_count(),
                work.work_domain_count(),  work.work_business_count(), work.work_asset_count()};
    }
    std::int64_t web = 0, shop = 0, orders = 0, front = 0, owner = 0;
};

// The review runs on the scope being edited, before the first save; "Add all" puts every
// suggestion into the lists, each kind counted and each one removable; the save stores what
// the lists hold.
TEST_F(WorkScopeOfTheEstate, ANewItemIsReviewedAndScopedBeforeItsFirstSave) {
    EXPECT_EQ(work.work_readiness_text(), QStringLiteral("Add a project or resource scope"));
    work.toggle_work_server_choice(web, true);
    EXPECT_EQ(work.work_readiness_text(), QStringLiteral("2 potential impact(s) need review"))
        << "the line reads the review of the scope as edited";
    EXPECT_EQ(work.work_next_step(), 2);
    EXPECT_EQ(suggested(), (QStringList{"Service Orders DB", "Service Shop"}));
    work.choose_impact_depth(2);
    EXPECT_EQ(suggested(), (QStringList{"Business Webshop", "Domain shop.example.com",
                                        "Service Orders DB", "Service Shop"}));
    EXPECT_EQ(work.impact_total_count(), 4);

    work.add_scope_items();
    EXPECT_EQ(status(),
              QStringLiteral("Added 4 impact(s) to scope; Save stores it with the new work"));
    EXPECT_EQ(counts(), (std::vector<int>{0, 1, 2, 1, 1, 0}));
    EXPECT_EQ(in_scope(),
              (QStringList{"Server web-01 · 10.0.0.11", "Service Orders DB", "Service Shop",
                           "Domain shop.example.com", "Business Webshop"}));
    EXPECT_TRUE(suggested().isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM work_item_resources"), 0) << "nothing stored yet";

    // Taking a service out of the scope does not mark it as ignored. It is still one hop from the
    // server, so it returns to the suggestions at once.
    work.remove_work_scope_entry(QStringLiteral("service"), orders);
    EXPECT_EQ(counts(), (std::vector<int>{0, 1, 1, 1, 1, 0}));
    EXPECT_EQ(suggested(), QStringList{"Service Orders DB"}) << "a suggestion again";

    work.set_work_title(QStringLiteral("Patch web-01"));
    work.save_work_item();
    ASSERT_EQ(status(), QStringLiteral("Work saved"));
    // Three rows remain of the four that were added: "Shop", the domain and the business. The
    // server is not among them, as it is stored in a table of its own.
    EXPECT_EQ(count("SELECT COUNT(*) FROM work_item_resources WHERE origin = 'manual'"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM work_item_servers"), 1);
    work.open_work_item(work.work_id());
    EXPECT_EQ(counts(), (std::vector<int>{0, 1, 1, 1, 1, 0}));
    EXPECT_EQ(in_scope(), (QStringList{"Server web-01 · 10.0.0.11", "Service Shop",
                                       "Domain shop.example.com", "Business Webshop"}));
}

// "Ignore" works on the scope being edited, before the first save, as "Add" does: the
// suggestion leaves the review, "Reset ignored" counts it and brings it back, and the save
// stores what is ignored then, unless the user took the resource into the scope after all.
TEST_F(WorkScopeOfTheEstate, IgnoreWorksBeforeTheFirstSave) {
    work.toggle_work_server_choice(web, true);
    work.choose_impact_depth(2);
    work.ignore_link_impact(QStringLiteral("business"), owner);
    EXPECT_EQ(status(), QStringLiteral("Impact reviewed and ignored"));
    EXPECT_EQ(suggested(),
              (QStringList{"Domain shop.example.com", "Service Orders DB", "Service Shop"}));
    EXPECT_EQ(work.ignored_impact_count(), 1);
    // The total leaves out ignored entries: four suggestions at depth 2, less the business, gives
    // three.
    EXPECT_EQ(work.impact_total_count(), 3);

    work.restore_ignored_impacts();
    EXPECT_EQ(work.ignored_impact_count(), 0);
    EXPECT_EQ(suggested().size(), 4) << "reset brings it back";

    work.ignore_link_impact(QStringLiteral("business"), owner);
    work.ignore_link_impact(QStringLiteral("service"), orders);
    // "Orders DB" was ignored one line earlier. Adding it to the scope withdraws that, so the
    // count falls from two to one and the save writes a review row for the business only.
    work.add_link_impact_to_scope(QStringLiteral("service"), orders);
    EXPECT_EQ(work.ignored_impact_count(), 1) << "the one taken into the scope is no longer";
    EXPECT_EQ(count("SELECT COUNT(*) FROM work_item_link_reviews"), 0) << "nothing stored yet";

    work.set_work_title(QStringLiteral("Patch web-01"));
    work.save_work_item();
    ASSERT_EQ(status(), QStringLiteral("Work saved"));
    const std::int64_t saved = work.work_id();
    EXPECT_EQ(count("SELECT COUNT(*) FROM work_item_link_reviews WHERE work_item_id = ?1 AND "
                    "resource_type = 'business' AND resource_id = ?2",
                    saved, owner),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM work_item_link_reviews"), 1);
    work.new_work_item();
    EXPECT_EQ(work.ignored_impact_count(), 0) << "a new item starts with nothing ignored";
    work.open_work_item(saved);
    EXPECT_EQ(work.ignored_impact_count(), 1);
    // The business is two hops away and would be missing at depth 1 anyway. The check has meaning
    // because the depth of 2 chosen before the save is stored with the item.
    EXPECT_FALSE(suggested().contains(QStringLiteral("Business Webshop")));
}

// Businesses have a kind filter of their own: "Add all" under it adds only them.
TEST_F(WorkScopeOfTheEstate, AddAllUnderTheBusinessFilterAddsOnlyBusinesses) {
    work.toggle_work_server_choice(web, true);
    work.choose_impact_depth(2);
    // At depth 2 there are four suggestions and one of them is a business, so the counts gain a
    // single entry next to the server already chosen.
    work.choose_impact_filter(6);
    EXPECT_EQ(work.impact_filter(), 6);
    work.add_scope_items();
    EXPECT_EQ(counts(), (std::vector<int>{0, 1, 0, 0, 1, 0}));
}

// On a saved item "Add" stores the resource at once and keeps the choices not yet saved.
TEST_F(WorkScopeOfTheEstate, AddOnASavedItemStoresItAndKeepsTheUnsavedChoices) {
    work.set_work_title(QStringLiteral("Patch web-01"));
    work.toggle_work_server_choice(web, true);
    work.save_work_item();
    // This choice is made after the save and never saved. It must survive the add that follows,
    // which may neither drop it from the page nor write it to the store: the page counts one
    // domain while the table has no row for it.
    work.toggle_work_linked_choice(QStringLiteral("domain"), front, true);
    work.add_link_impact_to_scope(QStringLiteral("service"), shop);
    EXPECT_EQ(status(), QStringLiteral("Impact added to scope"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM work_item_resources WHERE resource_id = ?1", shop), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM work_item_resources WHERE resource_id = ?1", front), 0);
    EXPECT_EQ(counts(), (std::vector<int>{0, 1, 1, 1, 0, 0}));
}

// Choices follow the store: a server another page adds is offered without a new item, and
// the rows chosen so far keep their choice.
TEST_F(WorkScopeOfTheEstate, TheChoicesFollowWritesElsewhere) {
    work.toggle_work_server_choice(web, true);
    // Both rows are inserted straight into the database without going through the page, so
    // follow_store() is what has to bring them into the choices.
    const std::int64_t added =
        insert("INSERT INTO server_records (name, purpose, ip_address, ports, tags, position) "
               "VALUES ('db-01', 'db', '10.0.0.12', '22', '', 1)");
    const std::int64_t mail = entry(0, "Mail");
    work.follow_store();
    QStringList servers;
    for (const ui::WorkScopeChoice& c : work.work_server_choices_list())
        servers.append(c.label + (c.selected ? QStringLiteral(" [x]") : QString()));
    // The server ticked before the reload keeps its mark, and the new one appears without a mark.
    EXPECT_EQ(servers, (QStringList{"web-01 · 10.0.0.11 [x]", "db-01 · 10.0.0.12"}));
    const auto linked = work.work_linked_choices_list();
    EXPECT_TRUE(std::ranges::any_of(linked, [mail](const auto& c) { return c.id == mail; }));
    EXPECT_NE(added, 0);
}

} // namespace
} // namespace norva::test
