#include "db/settings.hpp"
#include "work/work_test_fixture.hpp"

#include <QString>

namespace norva::test {
namespace {

/// An item whose scope holds one website; two domains hang on it directly, a certificate
/// one hop further.
class WorkReview : public WorkShell {
  protected:
    void SetUp() override {
        const std::int64_t shop = add_project("Shop");
        site = add_asset(shop, "website", "shop.example");
        domain = add_asset(shop, "domain", "example.com");
        other_domain = add_asset(shop, "domain", "example.org");
        certificate = add_asset(shop, "certificate", "tls");
        relate(site, domain);
        relate(other_domain, site);
        relate(domain, certificate);
        item = add_item("Move the shop");
        scope(item, site);
        refresh();
        work.open_work_item(item);
    }

    QStringList suggested() const {
        QStringList labels;
        for (const ui::WorkImpactSuggestion& s : work.impact_suggestions_list())
            labels.append(s.kind_label + QStringLiteral(" ") + s.reason);
        return labels;
    }

    std::int64_t site = 0, domain = 0, other_domain = 0, certificate = 0, item = 0;
};

TEST_F(WorkReview, IgnoreAddAndResetWalkTheSuggestions) {
    EXPECT_EQ(suggested(), (QStringList{"Domain within 1 relationship hop",
                                        "Domain within 1 relationship hop"}));
    EXPECT_EQ(work.impact_domain_count(), 2);

    work.ignore_impact(domain);
    EXPECT_EQ(status(), QStringLiteral("Impact reviewed and ignored"));
    EXPECT_EQ(work.impact_suggestions_list().size(), 1);
    EXPECT_EQ(work.ignored_impact_count(), 1);

    work.add_impact_to_scope(other_domain);
    EXPECT_EQ(status(), QStringLiteral("Impact added to scope"));
    EXPECT_TRUE(work.impact_suggestions_list().isEmpty());
    EXPECT_EQ(work.work_asset_count(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM work_item_assets WHERE asset_id = ?1 AND "
                    "origin = 'manual'",
                    other_domain),
              1);

    work.restore_ignored_impacts();
    EXPECT_EQ(status(), QStringLiteral("Ignored impacts restored for review"));
    EXPECT_EQ(work.ignored_impact_count(), 0);
    EXPECT_EQ(work.impact_suggestions_list().size(), 1);

    work.add_scope_items();
    EXPECT_EQ(status(), QStringLiteral("Added 1 impact(s) to scope"));
    EXPECT_EQ(suggested(), QStringList{"Certificate within 1 relationship hop"})
        << "the domain now in scope brings its own neighbour";
}

TEST_F(WorkReview, DepthTwoReachesFurtherAndAddAllKeepsTheFilter) {
    work.choose_impact_depth(2);
    EXPECT_EQ(work.impact_depth(), 2);
    EXPECT_EQ(suggested(), (QStringList{"Certificate within 2 relationship hops",
                                        "Domain within 1 relationship hop",
                                        "Domain within 1 relationship hop"}));
    EXPECT_EQ(load_impact_view_settings(workspace.store(), item),
              (std::pair<std::int64_t, std::int64_t>{2, 0}));

    work.choose_impact_filter(2);
    EXPECT_EQ(work.impact_filter(), 2);
    work.add_scope_items();
    EXPECT_EQ(status(), QStringLiteral("Added 1 impact(s) to scope"));
    EXPECT_EQ(suggested(), (QStringList{"Domain within 1 relationship hop",
                                        "Domain within 1 relationship hop"}));

    work.open_work_item(item);
    EXPECT_EQ(work.impact_depth(), 2) << "kept for the item";
    EXPECT_EQ(work.impact_filter(), 2);
}

// A depth that cannot be stored (or whose suggestions cannot be read) is not shown: the window
// keeps the depth whose suggestions it lists, so "Add all" adds only what the user has seen.
TEST_F(WorkReview, AFailedDepthKeepsThePreviousDepthAndItsSuggestions) {
    refuse("INSERT", "app_settings");
    refuse("UPDATE", "app_settings");
    work.choose_impact_depth(2);
    EXPECT_TRUE(window.status_is_error());
    EXPECT_EQ(work.impact_depth(), 1);
    EXPECT_EQ(work.impact_suggestions_list().size(), 2);
    work.add_scope_items();
    EXPECT_EQ(status(), QStringLiteral("Added 2 impact(s) to scope"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM work_item_assets WHERE asset_id = ?1", certificate), 0);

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
    ASSERT_EQ(status(), QStringLiteral("Work saved"));
    EXPECT_EQ(load_impact_view_settings(workspace.store(), work.work_id()).first, 2);
}

TEST_F(WorkReview, TheNextStepButtonSteps) {
    work.choose_impact_depth(2);
    work.show_impact_suggestions(2);
    EXPECT_EQ(status(), QStringLiteral("Showing all direct impact suggestions"));
    EXPECT_EQ(work.impact_depth(), 1);
    EXPECT_EQ(work.impact_suggestions_list().size(), 2);
    work.show_impact_suggestions(1);
    EXPECT_EQ(status(), QStringLiteral("Review the project, server, and resource scope below"));
    work.new_work_item();
    work.show_impact_suggestions(2);
    EXPECT_EQ(status(), QStringLiteral("Select projects, servers, or resources below"));
}

TEST_F(WorkReview, ReadyIsRefusedWhileImpactWaits) {
    work.set_work_status_index(2);
    work.save_work_item();
    EXPECT_EQ(status(), QStringLiteral("This work still has potential impact. Review it and use "
                                       "Add or Add all before marking Ready."));
    EXPECT_EQ(count("SELECT COUNT(*) FROM work_items WHERE status = 'ready'"), 0);
}

TEST_F(WorkReview, ChecklistStepsAreAddedTickedMovedAndDeleted) {
    work.set_new_checklist_title(QStringLiteral("   "));
    work.add_checklist_item();
    EXPECT_EQ(status(), QStringLiteral("Name is required"));
    EXPECT_EQ(work.new_checklist_title(), QStringLiteral("   "));

    for (const char* title : {"backup", "switch", "verify"}) {
        work.set_new_checklist_title(QString::fromLatin1(title));
        work.add_checklist_item();
        EXPECT_EQ(status(), QStringLiteral("Checklist item added"));
    }
    EXPECT_EQ(work.new_checklist_title(), QString());
    EXPECT_EQ(checklist_titles(), (QStringList{"backup", "switch", "verify"}));
    EXPECT_EQ(work.work_cards_list().front().checklist, QStringLiteral("0/3 checked"));

    const qint64 first = work.checklist_items_list().at(0).id;
    const qint64 last = work.checklist_items_list().at(2).id;
    work.toggle_checklist_item(first, true);
    EXPECT_EQ(work.work_cards_list().front().checklist, QStringLiteral("1/3 checked"));
    work.move_checklist_item(first, 1);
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
