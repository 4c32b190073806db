/*
 * Exercises saving, editing, hiding and restoring sites through the Sites area. Most tests add
 * sites, refresh the grid and call the area, then compare what the status line says, what the grid
 * lists and what the store holds. The editor's site id links these steps: 0 stands for a form that
 * adds a new site, and another value names the stored site that the next save updates. Many checks
 * therefore follow that id through successes, refusals and workspace switches.
 */
#include "sites_test_fixture.hpp"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norva::ui {
namespace {

using test::kSiteGone;

class SiteActions : public test::SitesShell {};

TEST_F(SiteActions, ANewSiteBecomesTheEditedOneAndASecondSaveUpdatesIt) {
    // Id 0 adds a site. The tags text is split at its commas, the pieces are trimmed and the empty
    // one is dropped, so " billing ,,web" is stored as billing and web.
    save_site(0, QStringLiteral("Portal"), QStringLiteral("https://portal.example"),
              QStringLiteral("Production"), QStringLiteral("Active"), QStringLiteral("customers"),
              QStringLiteral(" billing ,,web"));
    EXPECT_EQ(window.status_text(), QStringLiteral("Site saved"));
    EXPECT_FALSE(window.status_is_error());
    ASSERT_EQ(row_names(), QStringList{"Portal"});
    const std::int64_t id = sites.site_rows()->row<ui::SiteRow>(0).id;
    EXPECT_EQ(sites.editing_site_id(), id);
    EXPECT_EQ(stored(id)->tags, (std::vector<std::string>{"billing", "web"}));

    // Saving under the id that the first save left in the editor must change that row; the count
    // of 1 below shows that no second site was added.
    save_site(id, QStringLiteral("Portal 2"), QStringLiteral("https://portal.example"),
              QStringLiteral("Staging"), QStringLiteral("Active"), QString(), QString());
    EXPECT_EQ(window.status_text(), QStringLiteral("Site saved"));
    EXPECT_EQ(stored_count(), 1u);
    EXPECT_EQ(stored(id)->name, "Portal 2");
    EXPECT_EQ(row_names(), QStringList{"Portal 2"});
}

TEST_F(SiteActions, ARefusedSaveShowsWhyAndChangesNothing) {
    struct Case {
        const char* label;
        QString name;
        QString url;
        QString environment;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"empty name", "", "https://a.example", "Production", "Site name is required"},
        {"not a web address", "A", "ftp://a.example", "Production",
         "Enter a URL beginning with http:// or https://"},
        {"no environment", "A", "https://a.example", "",
         "Environment is required and must be 64 characters or fewer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each round starts as a new-site form. A refused save must leave the id at 0 and the
        // store empty, and comparing only the end of the text allows for words put before the
        // message.
        sites.set_editing_site_id(0);
        save_site(0, c.name, c.url, c.environment, QStringLiteral("Active"), QString(), QString());
        EXPECT_TRUE(window.status_text().endsWith(c.expected))
            << window.status_text().toStdString();
        EXPECT_TRUE(window.status_is_error());
        EXPECT_EQ(sites.editing_site_id(), 0);
        EXPECT_EQ(stored_count(), 0u);
    }
}

// The editor (or the cell dialog) may still show a site that was hidden meanwhile: its save
// must say so, not report a save that changed nothing.
TEST_F(SiteActions, SavingAHiddenSiteIsRefusedFromTheEditorAndFromACell) {
    const std::int64_t id = add_site("docs");
    refresh();
    edit(id, QStringLiteral("renamed"));
    // Hides the site directly in the store, past the Sites area, so the editor keeps the id and
    // the typed name and learns of the change only when it saves.
    ASSERT_TRUE(hide_site(workspace.store(), id).has_value());

    save_form();
    EXPECT_EQ(window.status_text(), kSiteGone);
    EXPECT_TRUE(window.status_is_error());
    EXPECT_EQ(sites.editing_site_id(), id);
    EXPECT_EQ(sites.site_name(), QStringLiteral("renamed"));

    window.set_edit_cell_column_index(0);
    sites.save_site_cell(id, 0, QStringLiteral("renamed"));
    EXPECT_EQ(window.status_text(), kSiteGone);
    // The refused save leaves the cell's column as it was, just as the refused form above keeps
    // its id and text.
    EXPECT_EQ(window.edit_cell_column_index(), 0);

    EXPECT_EQ(stored(id)->name, "docs");
    EXPECT_EQ(stored_count(), 1u);
}

TEST_F(SiteActions, HideAndRestoreMoveASiteBetweenTheLists) {
    const std::int64_t id = add_site("docs");
    add_site("mail");
    refresh();

    sites.set_pending_hide_site_id(id);
    sites.hide_site(id);
    // The pending id is the open question. A hide that succeeds sets it to 0; one that fails
    // leaves it, as AFailedHideKeepsTheConfirmationOpen checks.
    EXPECT_EQ(sites.pending_hide_site_id(), 0);
    EXPECT_EQ(window.status_text(), QStringLiteral("Site hidden"));
    EXPECT_FALSE(window.status_is_error());
    EXPECT_EQ(row_names(), QStringList{"mail"});
    EXPECT_EQ(sites.hidden_site_count(), 1);

    sites.choose_hidden_sites(true);
    ASSERT_EQ(row_names(), QStringList{"docs"});
    // The signal carries the id of a restored site that the grid now lists. It is sent here
    // because restoring the last hidden site brings the active list back, and it is not sent again
    // when the same site is restored a second time.
    QSignalSpy listed(&sites, &SitesArea::restored_site_listed);
    sites.restore_site(id);
    EXPECT_EQ(window.status_text(), QStringLiteral("Site restored"));
    EXPECT_EQ(sites.hidden_site_count(), 0);
    // The last hidden one restored: the grid is back on the active sites, with it among them.
    EXPECT_FALSE(sites.show_hidden_sites());
    EXPECT_EQ(row_names(), (QStringList{"docs", "mail"}));
    ASSERT_EQ(listed.count(), 1);
    EXPECT_EQ(listed.at(0).at(0).toLongLong(), id);

    // Restoring a site that is already active changes nothing and still succeeds.
    sites.restore_site(id);
    EXPECT_EQ(window.status_text(), QStringLiteral("Site restored"));
    EXPECT_EQ(listed.count(), 1);
}

TEST_F(SiteActions, ARestoreOfOneOfTwoHiddenSitesStaysInTheHiddenList) {
    const std::int64_t first = add_site("docs");
    const std::int64_t second = add_site("mail");
    ASSERT_TRUE(hide_site(workspace.store(), first).has_value());
    ASSERT_TRUE(hide_site(workspace.store(), second).has_value());
    sites.choose_hidden_sites(true);
    QSignalSpy listed(&sites, &SitesArea::restored_site_listed);
    sites.restore_site(first);
    EXPECT_TRUE(sites.show_hidden_sites());
    EXPECT_EQ(row_names(), QStringList{"mail"});
    // The grid stays on the hidden sites because mail is still among them. The restored docs is
    // not listed there, so no signal is sent for it.
    EXPECT_EQ(listed.count(), 0);
}

// The question names the site it hides, by its URL too (two sites may share a name), and says
// nothing once it is answered.
TEST_F(SiteActions, TheHideQuestionNamesItsSite) {
    add_site("docs");
    const std::int64_t mail = add_site("mail");
    refresh();
    sites.set_pending_hide_site_id(mail);
    EXPECT_EQ(sites.pending_hide_site_name(), QStringLiteral("mail \u00B7 https://mail.example"));
    sites.set_pending_hide_site_id(0);
    EXPECT_EQ(sites.pending_hide_site_name(), QString());
}

TEST_F(SiteActions, AFailedHideKeepsTheConfirmationOpen) {
    const std::int64_t id = add_site("docs");
    refresh();
    refuse_site_updates();
    sites.set_pending_hide_site_id(id);
    sites.hide_site(id);
    // With the id kept, the question stays up and the user can try again or cancel; the row stays
    // because the hide did not take effect.
    EXPECT_EQ(sites.pending_hide_site_id(), id);
    EXPECT_TRUE(window.status_is_error());
    EXPECT_EQ(row_names(), QStringList{"docs"});
}

// Hiding a site must not take the editor away from another site: the form would then add a
// copy of that site on its next save and its changes would never reach it.
TEST_F(SiteActions, HidingASiteDetachesOnlyAnEditorThatShowsIt) {
    const std::int64_t a = add_site("alpha");
    const std::int64_t b = add_site("beta");
    refresh();
    struct Case {
        const char* label;
        std::int64_t edited;
        std::int64_t hidden;
        std::int64_t editor_after;
    };
    // Detaching means setting the editor's id to 0. With alpha in the editor, hiding beta keeps
    // alpha's id, while hiding alpha gives 0, so the next save adds a site instead of being
    // refused for a hidden one. A new-site form is at 0 already and stays there.
    const std::vector<Case> cases = {
        {"another site", a, b, a},
        {"the edited site", a, a, 0},
        {"a new-site form", 0, b, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Undoes the hides of earlier rounds; without this the third round would hide beta again
        // after the first had already done so. Restoring a site that is active succeeds, so the
        // first round passes here too.
        ASSERT_TRUE(restore_site(workspace.store(), a).has_value());
        ASSERT_TRUE(restore_site(workspace.store(), b).has_value());
        edit(c.edited, QStringLiteral("draft name"));
        sites.hide_site(c.hidden);
        EXPECT_EQ(sites.editing_site_id(), c.editor_after);
        // The texts are the user's: they stay in every case.
        EXPECT_EQ(sites.site_name(), QStringLiteral("draft name"));
        EXPECT_EQ(sites.site_purpose(), QStringLiteral("draft purpose"));
    }
}

TEST_F(SiteActions, AfterHidingAnotherSiteTheEditorStillSavesItsOwn) {
    const std::int64_t a = add_site("alpha");
    const std::int64_t b = add_site("beta");
    refresh();
    edit(a, QStringLiteral("alpha renamed"));
    sites.hide_site(b);
    // Saves under the id the editor still holds. Had hiding beta set it to 0, this would add a
    // third site and leave the stored alpha with its old name.
    save_form();
    EXPECT_EQ(window.status_text(), QStringLiteral("Site saved"));
    EXPECT_EQ(stored(a)->name, "alpha renamed");
    EXPECT_EQ(stored_count(), 2u);
}

// Adds nothing to the shared fixture; it only groups the tests of the emptied form under a suite
// name of their own.
class NewSite : public test::SitesShell {};

TEST_F(SiteActions, EditOpensTheListedSiteWithItsStoredTextsAndEmptiesTheStatus) {
    const std::int64_t id = add_site("portal", {"docs", "ops"});
    refresh();
    window.set_status_text(QStringLiteral("Site saved"));
    window.set_status_is_error(true);
    sites.edit_site(id);
    EXPECT_TRUE(sites.show_site_editor());
    EXPECT_EQ(sites.editing_site_id(), id);
    // The stored tags come back as one text joined with a comma and a space, a form that a save
    // can split again.
    EXPECT_EQ(
        (QStringList{sites.site_name(), sites.site_url(), sites.site_environment(),
                     sites.site_status(), sites.site_purpose(), sites.site_tags()}),
        (QStringList{"portal", "https://portal.example", "Production", "Active", "", "docs, ops"}));
    EXPECT_EQ(window.status_text(), QString());
    EXPECT_TRUE(window.status_is_error()) << "only the text is emptied";

    // A site no longer listed (hidden meanwhile) opens nothing.
    sites.set_show_site_editor(false);
    sites.edit_site(id + 100);
    EXPECT_FALSE(sites.show_site_editor());
    EXPECT_EQ(sites.editing_site_id(), id);
}

TEST_F(NewSite, EmptiesTheFormOnTheDefaultChoicesAndOpensTheEditor) {
    struct Case {
        const char* label;
        std::string setup;
        QString environment;
        QString status;
    };
    // A visible marked default wins; without one, the visible option with the lowest position is
    // taken. In the second case Production and Active move to position 99, so Staging and
    // Maintenance come first. In the third, Staging is marked but hidden, and Production, still
    // marked by the reset below, is chosen.
    const std::vector<Case> cases = {
        {"the marked default",
         "UPDATE resource_options SET is_default = 0;"
         "UPDATE resource_options SET is_default = 1 WHERE label IN ('Staging', 'Planned');",
         "Staging", "Planned"},
        {"no default: the first in list order",
         "UPDATE resource_options SET is_default = 0;"
         "UPDATE resource_options SET position = 99 WHERE label IN ('Production', 'Active');",
         "Staging", "Maintenance"},
        {"a hidden default is not offered",
         "UPDATE resource_options SET is_default = 1, hidden_at = CURRENT_TIMESTAMP "
         "WHERE label = 'Staging';",
         "Production", "Active"},
        {"no visible choice: empty", "UPDATE resource_options SET hidden_at = CURRENT_TIMESTAMP;",
         "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Puts the options back into a known state before each setup, as all cases change the same
        // table; otherwise the positions of 99 or the hidden marks of one case would carry over
        // into the next.
        run_sql("UPDATE resource_options SET hidden_at = NULL, is_default = 0, position = id;"
                "UPDATE resource_options SET is_default = 1 "
                "WHERE label IN ('Production', 'Active');");
        run_sql(c.setup);
        // Leaves a draft under id 7 in the form, since the checks for empty texts would prove
        // nothing on a form that was never filled.
        edit(7, QStringLiteral("draft"));
        window.set_status_text(QStringLiteral("Site saved"));
        window.set_status_is_error(true);
        sites.set_show_site_editor(false);

        sites.new_site();
        EXPECT_EQ(sites.editing_site_id(), 0);
        EXPECT_EQ(sites.site_name(), QString());
        EXPECT_EQ(sites.site_url(), QString());
        EXPECT_EQ(sites.site_environment(), c.environment);
        EXPECT_EQ(sites.site_status(), c.status);
        EXPECT_EQ(sites.site_purpose(), QString());
        EXPECT_EQ(sites.site_tags(), QString());
        EXPECT_EQ(window.status_text(), QString());
        // As when an existing site is opened, only the status text is emptied and the flag stays
        // as it was.
        EXPECT_TRUE(window.status_is_error());
        EXPECT_TRUE(sites.show_site_editor());
    }
}

TEST_F(NewSite, AWorkspaceSwitchEmptiesTheForm) {
    edit(7, QStringLiteral("demo site"));
    // An id belongs to the store it came from. If 7 stayed in the form after the switch, a save
    // could change an unrelated site of the other workspace, so the form starts again at 0 with
    // the default choices.
    shell.sites().workspace_switched();
    EXPECT_EQ(sites.editing_site_id(), 0);
    EXPECT_EQ(sites.site_name(), QString());
    EXPECT_EQ(sites.site_environment(), QStringLiteral("Production"));
}

} // namespace
} // namespace norva::ui
