/*
 * Drives the site grid's column widths and its cell editor through the real controllers. Actions
 * go in through the sites controller; results are read back from its widths, scroll and rows, and
 * from the window's status line and edit-cell fields. The window's edit-cell column index doubles
 * as the dialog's open flag: -1 means closed, so the save tests set it by hand to stand for an
 * open dialog.
 */
#include "sites_test_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace norva::ui {
namespace {

class SiteColumns : public test::SitesShell {};

// A width is held between 96 and 420. Column -2 is taken as 0, but 6 is ignored: clamped to 5, it
// would have made the last width 200. The table is the sum of the columns plus 116, so the first
// case gives 936 + 116 = 1052.
TEST_F(SiteColumns, ResizingClampsOneWidthAndFollowsWithTheGridWidth) {
    struct Case {
        const char* label;
        int column;
        double width;
        QList<double> widths;
        double table_width;
    };
    const std::vector<Case> cases = {
        {"too narrow", 1, 50, {180, 96, 140, 120, 220, 180}, 1052},
        {"too wide", 5, 1000, {180, 260, 140, 120, 220, 420}, 1456},
        {"negative column is the first", -2, 200, {200, 260, 140, 120, 220, 180}, 1236},
        {"past the last column", 6, 200, {180, 260, 140, 120, 220, 180}, 1216},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        sites.reset_to_starting_values();
        sites.resize_site_column(c.column, c.width);
        EXPECT_EQ(sites.site_column_widths(), c.widths);
        EXPECT_EQ(sites.site_table_width(), c.table_width);
    }
    // Six columns of 96 come to 576, or 692 with the 116 added, yet the table reports 816: its
    // width has a floor. The 90 is raised to 96 and leaves the sum alone.
    sites.set_site_column_widths({96, 96, 96, 96, 96, 96});
    sites.resize_site_column(0, 90);
    EXPECT_EQ(sites.site_table_width(), 816);
}

// A column whose text needs less keeps its starting width: the tag docs would need 8 × 4 + 36 =
// 68, but the tags stay at 180.
TEST_F(SiteColumns, FittingMeasuresTheListedRowsAndScrollsBackToTheLeft) {
    add_site(std::string(30, 'n'));
    add_site("short", {std::string(40, 't')});
    sites.site_search_changed(QStringLiteral("nnn"));
    sites.set_site_grid_scroll_x(-300);

    sites.fit_site_columns();
    // Only the listed site counts: 30 characters give 276, its URL 8 × 46 + 36 = 404; the
    // long tag of the site the search left out does not widen the tags.
    EXPECT_EQ(sites.site_column_widths(), (QList<double>{276, 404, 140, 120, 220, 180}));
    EXPECT_EQ(sites.site_table_width(), 276 + 404 + 140 + 120 + 220 + 180 + 116);
    EXPECT_EQ(sites.site_grid_scroll_x(), 0);
    EXPECT_TRUE(window.status_text().isEmpty());
}

TEST_F(SiteColumns, EnteringThePageFitsOnlyWhenThePreferenceSaysSo) {
    add_site(std::string(40, 'n'));
    ASSERT_TRUE(shell.load().has_value());
    // Both passes start from the same widths and scroll. The second navigates to page 1 while
    // already there and must still fit: 40 characters give 8 × 40 + 36 = 356.
    for (bool fit : {false, true}) {
        SCOPED_TRACE(fit);
        sites.set_site_column_widths({100, 100, 100, 100, 100, 100});
        sites.set_site_grid_scroll_x(-50);
        window.set_site_fit_columns_on_open(fit);
        window.navigate(1);
        EXPECT_EQ(window.current_page(), 1);
        EXPECT_EQ(sites.site_column_widths().front(), fit ? 356 : 100);
        EXPECT_EQ(sites.site_grid_scroll_x(), fit ? 0 : -50);
    }
}

class SiteCells : public test::SitesShell {};

TEST_F(SiteCells, OpeningTheEditorNamesTheSiteCell) {
    // The id is larger than 32 bits can hold, so a narrowing on its way to the window would show.
    // The store is empty: id, column and text come from the call alone.
    sites.open_site_cell_editor(6'000'000'000, 5, QStringLiteral("a, b"));
    EXPECT_TRUE(window.edit_cell_is_site());
    EXPECT_EQ(window.edit_cell_record_id(), 6'000'000'000);
    EXPECT_EQ(window.edit_cell_column_index(), 5);
    EXPECT_EQ(window.edit_cell_text(), QStringLiteral("a, b"));
}

// The hidden list takes no edit: the save would be refused every time, so no dialog opens to
// take text for it. The active list's cells open one, which starts with an empty line.
TEST_F(SiteCells, OnlyTheActiveListOpensACellsEditor) {
    const std::int64_t id = add_site("docs");
    refresh();
    window.set_status_text(QStringLiteral("Site hidden"));
    for (const bool hidden : {true, false}) {
        SCOPED_TRACE(hidden ? "hidden list" : "active list");
        sites.choose_hidden_sites(hidden);
        sites.open_site_cell_editor(id, 1, QStringLiteral("https://docs.example"));
        EXPECT_EQ(window.edit_cell_column_index(), hidden ? -1 : 1);
    }
    EXPECT_EQ(window.status_text(), QString()) << "the dialog speaks of its cell alone";
}

TEST_F(SiteCells, ASavedCellClosesTheDialogAndShowsInTheGrid) {
    const std::int64_t id = add_site("docs");
    refresh();
    struct Case {
        int column;
        QString text;
        QString shown;
    };
    // Text is tidied on saving: the blanks around a name go, and an empty tag is dropped while the
    // others keep their order.
    const std::vector<Case> cases = {
        {-1, " handbook ", "handbook"}, // a negative column is the name
        {4, "reference", "reference"},
        {5, "b, ,a", "b, a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // An index of -1 would already read as closed, so the negative column opens the dialog at
        // 0; only then does the -1 checked below show that the save closed it.
        window.set_edit_cell_column_index(std::max(c.column, 0));
        sites.save_site_cell(id, c.column, c.text);
        EXPECT_EQ(window.status_text(), QStringLiteral("Cell saved"));
        EXPECT_FALSE(window.status_is_error());
        EXPECT_EQ(window.edit_cell_column_index(), -1);
        const ui::SiteRow row = sites.site_rows()->row<ui::SiteRow>(0);
        EXPECT_EQ(c.column == 5 ? row.tags : c.column == 4 ? row.purpose : row.name, c.shown);
    }
}

TEST_F(SiteCells, ARefusedCellKeepsTheDialogOpen) {
    const std::int64_t id = add_site("docs");
    refresh();
    struct Case {
        int column;
        QString text;
        QString expected;
    };
    const std::vector<Case> cases = {
        {1, "docs.example", "Enter a URL beginning with http:// or https://"},
        {6, "x", "Unknown site column"},
        {0, "", "Site name is required"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        window.set_edit_cell_column_index(c.column);
        sites.save_site_cell(id, c.column, c.text);
        // Only the ending is compared, so the line may put words of its own before the reason.
        EXPECT_TRUE(window.status_text().endsWith(c.expected))
            << window.status_text().toStdString();
        EXPECT_TRUE(window.status_is_error());
        EXPECT_EQ(window.edit_cell_column_index(), c.column);
    }
    EXPECT_EQ(stored(id)->name, "docs");
}

// The sites grid as the servers grid: a refused URL goes with the editor's Cancel, and "Cell
// saved" with a sort, a resize or Fit columns, while a search leaves it.
TEST_F(SiteCells, TheLineEmptiesOnceTheCellItSpokeOfIsLeft) {
    const std::int64_t id = add_site("docs");
    refresh();
    window.set_edit_cell_is_site(true);
    window.set_edit_cell_column_index(1);
    sites.save_site_cell(id, 1, QStringLiteral("docs.example"));
    ASSERT_TRUE(window.status_is_error());
    // Stands for Cancel: the text and the error mark have to go together.
    window.set_edit_cell_column_index(-1);
    EXPECT_EQ(window.status_text(), QString());
    EXPECT_FALSE(window.status_is_error());

    struct Case {
        const char* name;
        void (*change)(ui::SitesController&);
        bool empties;
    };
    const std::vector<Case> cases = {
        {"sort", [](ui::SitesController& s) { s.sort_site_grid(1); }, true},
        {"column resize", [](ui::SitesController& s) { s.resize_site_column(0, 220); }, true},
        {"fit columns", [](ui::SitesController& s) { s.fit_site_columns(); }, true},
        {"search", [](ui::SitesController& s) { s.site_search_changed("do"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.set_edit_cell_column_index(4);
        sites.save_site_cell(id, 4, QStringLiteral("reference"));
        // The save has itself moved the index from 4 to -1, so closing after a success must not
        // wipe the message. The assert makes sure each change starts from a filled line.
        ASSERT_EQ(window.status_text(), QStringLiteral("Cell saved"));
        c.change(sites);
        EXPECT_EQ(window.status_text(), c.empties ? QString() : QStringLiteral("Cell saved"));
    }
}

} // namespace
} // namespace norva::ui
