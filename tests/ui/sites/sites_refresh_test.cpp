/*
 * Checks how the sites page rebuilds its rows and counts from the store and the list state:
 * search, sort key, and active or hidden list. Sites are written straight into the store, so a
 * test calls refresh, load or a list change before it reads the rows. When a rebuild fails, the
 * page keeps its last good rows and the window's status line carries the error.
 */
#include "sites_test_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace norva::ui {
namespace {

using test::SitesShell;

class SitesRefresh : public SitesShell {};

TEST_F(SitesRefresh, ListsTheActiveSitesAndCountsTheHiddenOnes) {
    add_site("beta");
    const std::int64_t hidden = add_site("gamma");
    add_site("Alpha", {"ops", "web"});
    ASSERT_TRUE(hide_site(workspace.store(), hidden).has_value());
    refresh();
    // The sites were stored as beta, gamma, Alpha, so this order is by name and not by insertion.
    EXPECT_EQ(row_names(), (QStringList{"Alpha", "beta"}));
    EXPECT_EQ(sites.listed_site_count(), 2);
    EXPECT_EQ(sites.hidden_site_count(), 1);
    const ui::SiteRow first = sites.site_rows()->row<ui::SiteRow>(0);
    EXPECT_EQ(first.url, QStringLiteral("https://Alpha.example"));
    EXPECT_EQ(first.tags, QStringLiteral("ops, web"));

    sites.choose_hidden_sites(true);
    EXPECT_TRUE(sites.show_hidden_sites());
    EXPECT_EQ(row_names(), QStringList{"gamma"});
    EXPECT_EQ(sites.hidden_site_count(), 1);
    EXPECT_TRUE(window.status_text().isEmpty());
}

// A page read and built elsewhere is shown as built only while it still is what the page would
// build: a search typed or a site saved since makes the page built again.
TEST_F(SitesRefresh, APageBuiltElsewhereIsShownOnlyWhileItIsStillTheOneThePageWouldBuild) {
    add_site("web-b");
    add_site("mail");
    refresh();
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        QStringList rows;
    };
    const std::vector<Case> cases = {
        {"nothing changed", [] {}, {"extra", "mail", "web-b"}},
        {"a search typed", [this] { sites.site_search_changed(QStringLiteral("web")); }, {"web-b"}},
        {"a site stored", [this] { add_site("another"); }, {"another", "extra", "mail", "web-b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sites.site_search_changed(QString());
        add_site("extra");
        // The mark is taken before the read: a write falling between the two then makes the page
        // count as outdated, where a mark taken afterwards would pass old rows as current.
        Result<StoreChangeMark> mark = workspace.store().change_mark();
        ASSERT_TRUE(mark.has_value());
        Result<ui::SitesPageRead> read = ui::read_sites_page(workspace.store(), sites.list_state());
        ASSERT_TRUE(read.has_value());
        read->snapshot.mark = *mark;
        // Runs between the read and its showing. With web typed, the read holds three rows made
        // for an empty search, so only web-b may show.
        c.meanwhile();
        ASSERT_TRUE(sites.refresh_from(std::move(*read)).has_value());
        QStringList names = row_names();
        std::ranges::sort(names);
        EXPECT_EQ(names, c.rows);
        // The next case starts from the sites it began with.
        const std::vector<SiteRecord> listed = list_sites(workspace.store(), false).value();
        // Walks a copy of the list, so hiding sites on the way does not disturb the loop. Once
        // hidden, extra no longer stops the next pass from storing that name anew.
        for (const SiteRecord& site : listed) {
            if (site.name == "extra" || site.name == "another") {
                ASSERT_TRUE(hide_site(workspace.store(), site.id).has_value());
            }
        }
    }
}

// Each change of the list state rebuilds from the stored search, sort and list choice
// together: none of them forgets another.
TEST_F(SitesRefresh, SearchSortAndListChoiceCombine) {
    add_site("web-b", {"public"});
    add_site("web-a", {"internal"});
    add_site("mail", {"public"});
    const std::int64_t hidden = add_site("web-old", {"public"});
    ASSERT_TRUE(hide_site(workspace.store(), hidden).has_value());

    // The search is stored as typed but matched without its outer blanks or letter case. The
    // hidden web-old would match too, but the active list is shown.
    sites.site_search_changed(QStringLiteral("  WEB "));
    EXPECT_EQ(row_names(), (QStringList{"web-a", "web-b"}));
    EXPECT_EQ(shell.sites().list_state().search, "  WEB ");

    sites.sort_site_grid(1);
    EXPECT_EQ(row_names(), (QStringList{"web-b", "web-a"}));
    EXPECT_EQ(sites.site_sort(), 1);

    // The word stands only in the tags, so the match covers them. The names still run backwards
    // under sort key 1, and the total of 3 counts the active sites before the search.
    sites.site_search_changed(QStringLiteral("public"));
    EXPECT_EQ(row_names(), (QStringList{"web-b", "mail"}));
    EXPECT_EQ(sites.total_site_count(), 3);

    sites.choose_hidden_sites(true);
    EXPECT_EQ(row_names(), QStringList{"web-old"});
    EXPECT_EQ(sites.site_sort(), 1);

    sites.site_search_changed(QStringLiteral("nothing like it"));
    EXPECT_EQ(sites.listed_site_count(), 0);
    EXPECT_EQ(sites.hidden_site_count(), 1);
    // "0 of 1 hidden site": the whole is the hidden list's.
    EXPECT_EQ(sites.total_site_count(), 1);
}

TEST_F(SitesRefresh, ANegativeSortKeyIsTakenAsZero) {
    // A key other than 0 goes in first, so the 0 read afterwards must come from the -1 and not
    // from the starting state.
    sites.sort_site_grid(5);
    ASSERT_EQ(sites.site_sort(), 5);
    sites.sort_site_grid(-1);
    EXPECT_EQ(shell.sites().list_state().sort, 0u);
    EXPECT_EQ(sites.site_sort(), 0);
}

TEST_F(SitesRefresh, AFailedRebuildIsShownAndKeepsWhatThePageShowed) {
    add_site("docs");
    refresh();
    // With the table renamed, statements that read sites fail. This comes after the refresh so
    // that there are good rows to keep.
    run_sql("ALTER TABLE sites RENAME TO sites_gone;");
    sites.site_search_changed(QStringLiteral("x"));
    EXPECT_TRUE(window.status_is_error());
    EXPECT_FALSE(window.status_text().isEmpty());
    EXPECT_EQ(row_names(), QStringList{"docs"});
    EXPECT_EQ(sites.listed_site_count(), 1);
    // The search is kept all the same, for the next rebuild.
    EXPECT_EQ(shell.sites().list_state().search, "x");
}

TEST_F(SitesRefresh, AWorkspaceSwitchSaysWhenThePageCannotBeRebuilt) {
    add_site("docs");
    refresh();
    run_sql("ALTER TABLE sites RENAME TO sites_gone;");
    shell.sites().workspace_switched();
    EXPECT_TRUE(window.status_is_error());
    EXPECT_FALSE(window.status_text().isEmpty());
    EXPECT_EQ(row_names(), QStringList{"docs"});
}

TEST_F(SitesRefresh, StartUpFillsTheSitesPage) {
    add_site("docs");
    ASSERT_TRUE(shell.load().has_value());
    EXPECT_EQ(row_names(), QStringList{"docs"});
}

} // namespace
} // namespace norva::ui
