#include "work/work_scope.hpp"

#include "support/operations_fixture.hpp"
#include "support/work_fixture.hpp"
#include "work/work_editor.hpp"
#include "work/work_items.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace norva {
namespace {

/// A website with a domain hanging on it (impact over the projects), a server a business owns
/// (impact over the links) and a resource nothing relates to (no impact at all).
class ReadyGate : public test::OperationsFixture {
  protected:
    void SetUp() override {
        OperationsFixture::SetUp();
        run("DELETE FROM work_items; DELETE FROM projects;");
        const std::int64_t shop = test::add_project(store(), "Shop");
        site = test::add_asset(store(), shop, "website", "shop.example");
        domain = test::add_asset(store(), shop, "domain", "example.com");
        lone = test::add_asset(store(), shop, "certificate", "tls");
        test::relate(store(), site, domain);
        web = add_server("web-01", "10.0.0.1");
        acme = add_business("Acme Corp");
        add_link("business", acme, "owns", "server", web);
    }

    static WorkItemInput item(WorkStatus status) {
        WorkItemInput input;
        input.title = "Move the shop";
        input.priority = "P2";
        input.owner = "Ana";
        input.due_at = "2031-01-01";
        input.status = status;
        return input;
    }

    std::string stored_status(std::int64_t id) {
        auto stmt = db().prepare("SELECT status FROM work_items WHERE id = ?1");
        stmt->bind_all(id);
        return *stmt->step() ? stmt->text(0) : std::string("(none)");
    }

    std::int64_t site = 0, domain = 0, lone = 0, web = 0, acme = 0;
};

// The gate reads the scope the save writes, not the one stored before it: a saved item starts
// from a scope whose impact nobody reviewed, so a gate on the stored scope refuses every row
// and one on nothing refuses none.
TEST_F(ReadyGate, ReadyIsRefusedExactlyWhileTheScopeWrittenHasImpact) {
    const std::string refused(kReadyWithImpact);
    struct Scope {
        const char* name;
        WorkScopeSelection selection;
        bool has_impact;
    };
    const std::vector<Scope> scopes = {
        {"project-model impact", WorkScopeSelection{.asset_ids = {site}}, true},
        {"link impact", WorkScopeSelection{.server_ids = {web}}, true},
        {"no impact", WorkScopeSelection{.asset_ids = {lone}}, false},
    };
    for (const bool saved : {false, true})
        for (const Scope& scope : scopes)
            for (const WorkStatus status : {WorkStatus::Ready, WorkStatus::Planned}) {
                const std::string name = std::string(saved ? "saved item, " : "new item, ") +
                                         scope.name + ", " + std::string(work_status_word(status));
                std::optional<std::int64_t> id;
                if (saved) {
                    id = test::add_work_item(store(), "Move the shop", "planned");
                    test::scope_asset(store(), *id, site);
                }
                const bool refuse = status == WorkStatus::Ready && scope.has_impact;
                const Result<std::int64_t> done =
                    save_work_item_with_scope(store(), id, item(status), scope.selection);
                if (refuse) {
                    ASSERT_FALSE(done) << name;
                    EXPECT_EQ(error_message(done.error()), refused) << name;
                    if (saved)
                        EXPECT_EQ(stored_status(*id), "planned") << name;
                    else
                        EXPECT_EQ(test::query_count(store(), "SELECT COUNT(*) FROM work_items"), 0)
                            << name;
                } else {
                    ASSERT_TRUE(done) << name << ": " << error_structured(done.error());
                    EXPECT_EQ(stored_status(*done), work_status_word(status)) << name;
                }
                run("DELETE FROM work_items");
            }
}

// What was reviewed does not hold the work back: an impact ignored before the first save, or
// taken into the scope, and a resource the change reaches only through a hidden server.
TEST_F(ReadyGate, ReviewedImpactLetsTheWorkBeReady) {
    struct Case {
        const char* name;
        WorkScopeSelection selection;
    };
    run("UPDATE businesses SET archived_at = CURRENT_TIMESTAMP WHERE id = " + std::to_string(acme));
    const std::vector<Case> cases = {
        {"ignored before the first save",
         WorkScopeSelection{.asset_ids = {site}, .ignored_asset_ids = {domain}}},
        {"taken into the scope", WorkScopeSelection{.asset_ids = {site, domain}}},
        {"the owner is archived", WorkScopeSelection{.server_ids = {web}}},
    };
    for (const Case& c : cases) {
        const Result<std::int64_t> done =
            save_work_item_with_scope(store(), std::nullopt, item(WorkStatus::Ready), c.selection);
        ASSERT_TRUE(done) << c.name << ": " << error_structured(done.error());
        EXPECT_EQ(stored_status(*done), "ready") << c.name;
    }
}

// Every write that marks work Ready holds to the same gate, over the stored scope.
TEST_F(ReadyGate, AStatusChangeAndAPlainSaveHoldToTheGate) {
    const std::int64_t id = test::add_work_item(store(), "Move the shop", "planned");
    test::insert_row(store(),
                     "INSERT INTO work_item_servers (work_item_id, server_id) "
                     "VALUES (?1, ?2)",
                     id, web);
    const Status changed = set_work_status(store(), id, WorkStatus::Ready);
    ASSERT_FALSE(changed);
    EXPECT_EQ(error_message(changed.error()), std::string(kReadyWithImpact));
    const Result<std::int64_t> saved = save_work_item(store(), id, item(WorkStatus::Ready));
    ASSERT_FALSE(saved);
    EXPECT_EQ(stored_status(id), "planned");

    ASSERT_TRUE(ignore_link_impact(store(), id, LinkedResource{"business", acme}));
    EXPECT_TRUE(set_work_status(store(), id, WorkStatus::Ready));
}

// The readiness line counts every direct impact: past the 50 a list shows, and over the links
// as over the projects.
TEST_F(ReadyGate, TheReadinessLineCountsEveryDirectImpact) {
    const std::int64_t many = test::add_project(store(), "Many");
    const std::int64_t hub = test::add_asset(store(), many, "service", "hub");
    for (int i = 0; i < 61; ++i)
        test::relate(store(), test::add_asset(store(), many, "domain", "d" + std::to_string(i)),
                     hub);
    const WorkScopeSelection scope{.server_ids = {web}, .asset_ids = {hub}};
    const Result<ScopeReview> review = review_edited_scope(store(), 0, scope, 1);
    ASSERT_TRUE(review) << error_structured(review.error());
    EXPECT_EQ(review->facts.direct_impacts, 62);
    EXPECT_EQ(review->review.total_count, 62);
    EXPECT_EQ(review->review.shown_count, 51) << "50 over the projects, 1 over the links";
    const WorkReadiness readiness = work_readiness(review->facts, WorkStatus::Planned, "", "");
    EXPECT_EQ(readiness.hints, std::vector<std::string>{"62 potential impact(s) need review"});
    EXPECT_EQ(readiness.action, ReadinessAction::ReviewImpact);

    // At depth 2 the review shows more; the line still counts the direct ones.
    const Result<ScopeReview> deeper = review_edited_scope(store(), 0, scope, 2);
    ASSERT_TRUE(deeper);
    EXPECT_EQ(deeper->facts.direct_impacts, 62);
}

} // namespace
} // namespace norva
