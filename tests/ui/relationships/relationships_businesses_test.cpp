/*
 * Drives the business side of the Relationships controller as a user would: fill the panel, save,
 * hide, restore, search and sort, then check the getters, the table rows and the message line.
 * Each test builds a new fixture with its own in-memory store, so nothing carries over between
 * tests. Rows that a test writes straight into the store reach the controller's lists by a refresh
 * or by an action that reads them again.
 */
#include "relationships_test_fixture.hpp"

#include "businesses/businesses.hpp"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace norva::ui {
namespace {

// Two tests lean on this text: one requires it, the other requires its absence. A new wording in
// the controller alone fails the first, but would let the second pass without proving anything.
const QString kSaved = QStringLiteral(
    "Business saved. Assign it in a domain or service, or add an Owns link in Connections.");

class Businesses : public test::RelationshipsFixture {};

// Two businesses are needed because a restore ends in two ways: with one still hidden the table
// stays on the hidden ones, and after the last it returns to the active ones.
TEST_F(Businesses, NewSaveHideAndRestoreGoThroughThePanel) {
    add_business("Hidden one", "", "", true);
    area.choose_hidden_businesses(true);
    ASSERT_EQ(business_names(), QStringList{"Hidden one"});

    // A new business lists the active ones and opens an empty panel.
    area.new_business();
    EXPECT_FALSE(area.show_hidden_businesses());
    EXPECT_TRUE(area.business_details_open());
    EXPECT_EQ(area.business_edit_id(), 0);
    EXPECT_TRUE(business_names().isEmpty());

    area.set_business_name(QStringLiteral("  Acme  "));
    area.set_business_tags(QStringLiteral("retail"));
    area.set_business_notes(QStringLiteral("north office"));
    area.save_business();
    const qint64 id = area.business_edit_id();
    ASSERT_GT(id, 0);
    EXPECT_EQ(area.business_name(), QStringLiteral("Acme")) << "the stored, trimmed name";
    EXPECT_EQ(area.connections_message(), kSaved)
        << "not the history entry the reload showed a moment earlier";
    EXPECT_EQ(business_names(), QStringList{"Acme"});
    EXPECT_TRUE(area.business_details_open());

    area.archive_business();
    EXPECT_EQ(area.business_edit_id(), 0);
    EXPECT_FALSE(area.business_details_open());
    EXPECT_TRUE(business_names().isEmpty());
    EXPECT_FALSE(texts(area.business_filter_choices_list()).contains(QStringLiteral("Acme")));

    area.choose_hidden_businesses(true);
    EXPECT_EQ(business_names(), (QStringList{"Acme", "Hidden one"}));
    area.open_business_details(id);
    EXPECT_TRUE(area.business_details_open());
    EXPECT_EQ(area.business_notes(), QStringLiteral("north office"));
    // One spy covers both restores: it must stay at 0 after the first and reach 1 after the last,
    // since the signal belongs to the restore that brings the active list back.
    QSignalSpy listed(&area, &ui::RelationshipsArea::restored_business_listed);
    area.archive_business(); // restores while hidden ones are listed
    EXPECT_FALSE(area.business_details_open());
    EXPECT_TRUE(area.show_hidden_businesses()) << "one is left to restore";
    EXPECT_EQ(business_names(), QStringList{"Hidden one"});
    EXPECT_EQ(listed.count(), 0);

    // The last one: the table goes back to the active businesses, the restored one among them.
    const qint64 last = area.business_rows_list().front().id;
    area.open_business_details(last);
    area.archive_business();
    EXPECT_EQ(area.connections_message(), QStringLiteral("Business restored"));
    EXPECT_FALSE(area.show_hidden_businesses());
    EXPECT_FALSE(area.business_details_open());
    EXPECT_EQ(business_names(), (QStringList{"Acme", "Hidden one"}));
    ASSERT_EQ(listed.count(), 1);
    EXPECT_EQ(listed.at(0).at(0).toLongLong(), last);
}

TEST_F(Businesses, EachOutcomeIsReportedOnceEvenInTheSameWords) {
    const std::int64_t acme = add_business("Acme", "", "");
    refresh();
    QSignalSpy reported(&area, &ui::RelationshipsArea::connections_message_reported);
    const QString blank = QStringLiteral("Business name must contain 1 to 160 characters");
    // Each step: what the user does, and the message line's one report of it.
    struct Step {
        const char* what;
        std::function<void()> act;
        QString said;
    };
    // The steps share one controller and run in this order: the repeated saves act on the panel
    // the first step opened, and the restore needs the business that the hide step put away.
    const std::vector<Step> steps = {
        {"a blank name saved",
         [&] {
             area.new_business();
             area.save_business();
         },
         blank},
        {"the same blank name again", [&] { area.save_business(); }, blank},
        {"and a third time", [&] { area.save_business(); }, blank},
        {"a hide",
         [&] {
             area.open_business_details(acme);
             area.archive_business();
         },
         QStringLiteral("Business hidden")},
        // Opening the hidden business shows its history ("... | hidden | Business hidden");
        // the restore must not leave that on the line.
        {"a restore",
         [&] {
             area.choose_hidden_businesses(true);
             area.open_business_details(acme);
             area.archive_business();
         },
         QStringLiteral("Business restored")},
    };
    for (const Step& step : steps) {
        // Counts start again for each step. A step that opens a business and then hides or
        // restores it must still give one report, so loading the panel may not count as an
        // outcome.
        reported.clear();
        step.act();
        EXPECT_EQ(reported.count(), 1) << step.what;
        EXPECT_EQ(area.connections_message(), step.said) << step.what;
    }
}

TEST_F(Businesses, RefusedSavesKeepTheTypedFields) {
    struct Case {
        QString name;
        QString notes;
        QString message;
    };
    // The lengths sit one past the limits: 161 characters against 160 for the name, 2049 against
    // 2048 for the notes. Three spaces count as blank because nothing is left of the name once
    // trimmed.
    const std::vector<Case> cases = {
        {QStringLiteral("   "), QString(),
         QStringLiteral("Business name must contain 1 to 160 characters")},
        {QString(161, QLatin1Char('n')), QString(),
         QStringLiteral("Business name must contain 1 to 160 characters")},
        {QStringLiteral("Acme"), QString(2049, QLatin1Char('x')),
         QStringLiteral("Business tags and notes are limited to 2048 "
                        "characters")},
    };
    for (const Case& c : cases) {
        area.new_business();
        area.set_business_name(c.name);
        area.set_business_notes(c.notes);
        area.save_business();
        EXPECT_EQ(area.connections_message(), c.message);
        EXPECT_EQ(area.business_name(), c.name);
        EXPECT_EQ(area.business_edit_id(), 0);
    }
    EXPECT_TRUE(business_names().isEmpty());
}

// A save writes first and loads the business again afterwards. Here the write works and the load
// fails, so the load's error has to win over the success message.
TEST_F(Businesses, AFailedReloadAfterASaveShowsItsErrorNotTheSavedMessage) {
    area.new_business();
    area.set_business_name(QStringLiteral("Acme"));
    ui::ResponsibilityRecord record;
    record.owner = QStringLiteral("Dana");
    area.set_business_responsibility(record);
    // The stored responsibility data cannot be read back.
    run("CREATE TRIGGER spoil AFTER INSERT ON asset_context BEGIN "
        "UPDATE asset_context SET data = '{\"unknown\":1}' WHERE rowid = NEW.rowid; END");
    // The trigger changes the row right after the insert, so the save itself meets no error; the
    // spoiled data comes to light when the business is loaded again.
    area.save_business();
    EXPECT_NE(area.connections_message(), kSaved);
    EXPECT_FALSE(area.connections_message().isEmpty());
    EXPECT_EQ(area.business_name(), QString()) << "no half-loaded business";
    EXPECT_GT(area.business_edit_id(), 0) << "the business was saved all the same";
}

TEST_F(Businesses, HidingWithoutABusinessSaysSoAndClosesThePanel) {
    area.new_business();
    area.archive_business();
    EXPECT_EQ(area.connections_message(), QStringLiteral("Select an existing business"));
    EXPECT_FALSE(area.business_details_open());
}

TEST_F(Businesses, OpeningLoadsTheHistoryAndAGoneBusinessLeavesEmptyFields) {
    const std::int64_t acme = add_business("Acme", "retail", "notes");
    // The year 2099 makes this the latest entry, whatever else the store has recorded for Acme.
    run("INSERT INTO resource_history (resource_type, resource_id, action, summary, occurred_at) "
        "VALUES ('business', " +
        std::to_string(acme) + ", 'updated', 'from Acme Ltd', '2099-01-02 03:04:05')");
    area.open_business_details(acme);
    EXPECT_EQ(area.business_tags(), QStringLiteral("retail"));
    EXPECT_EQ(area.connections_message(),
              QStringLiteral("2099-01-02 03:04:05 | updated | from Acme Ltd"));

    // Acme is the only business stored, so 999 names none. The panel still opens on that id, but
    // with Acme's fields cleared and the failed read on the message line.
    area.open_business_details(999);
    EXPECT_EQ(area.business_edit_id(), 999);
    EXPECT_TRUE(area.business_details_open());
    EXPECT_EQ(area.business_name(), QString());
    EXPECT_EQ(area.connections_message(), QStringLiteral("database operation failed"));
}

TEST_F(Businesses, SearchAndSortRebuildOnlyTheTable) {
    // Name and tag orders differ: by name 100%, Alpha, beta; by descending tag z, b, a, which is
    // Alpha, beta, 100%. A sort that fell back to names would show.
    add_business("beta", "b");
    add_business("Alpha", "z");
    add_business("100%", "a");
    refresh();
    const int revision = area.connections_revision();

    // The space is dropped for matching, as 100% has none, and the percent sign is taken
    // literally: as an SQL wildcard it would match all three names.
    area.search_businesses(QStringLiteral(" %"));
    EXPECT_EQ(business_names(), QStringList{"100%"});
    EXPECT_EQ(area.business_search(), QStringLiteral(" %")) << "kept as typed";
    area.search_businesses(QString());

    area.sort_businesses(3); // tags, descending
    EXPECT_EQ(business_names(), (QStringList{"Alpha", "beta", "100%"}));
    for (const int key : {6, 17, -1}) {
        area.sort_businesses(key);
        EXPECT_EQ(area.business_sort(), 3) << key;
        EXPECT_EQ(business_names(), (QStringList{"Alpha", "beta", "100%"})) << key;
    }
    EXPECT_EQ(area.connections_revision(), revision) << "the map was not rebuilt";
}

TEST_F(Businesses, OpeningABusinessFromTheMapListsTheActiveOnes) {
    navigation.register_page(ui::Page::Businesses, area);
    const std::int64_t acme = add_business("Acme", "retail");
    // Start on the hidden list, where Acme is not: unless the open switches back, the panel would
    // show a business its table does not list.
    area.choose_hidden_businesses(true);
    area.open_resource(QStringLiteral("business"), acme);
    EXPECT_EQ(window.current_page(), ui::Page::Businesses);
    EXPECT_FALSE(area.show_hidden_businesses());
    EXPECT_EQ(area.business_edit_id(), acme);
    EXPECT_EQ(area.business_tags(), QStringLiteral("retail"));
    EXPECT_TRUE(area.business_details_open());
}

} // namespace
} // namespace norva::ui
