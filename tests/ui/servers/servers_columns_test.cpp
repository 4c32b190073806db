/*
 * Checks how the widths of the server grid's columns change, and when they reach the store. The
 * servers area holds them as a list, the seven fixed columns first and the custom ones after, and
 * derives the fill and table widths from it. Dragging changes that list alone and needs a separate
 * save at its end, while fitting measures the cells and headers, replaces the list and saves it in
 * one call. The saved list can differ from the shown one, because the store keeps its own limits.
 */
#include "ui/servers/server_columns.hpp"

#include "db/settings.hpp"
#include "servers_test_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace norva::ui {
namespace {

using test::ServerFields;

class ServerColumns : public test::ServersShell {
  protected:
    // Loads from the store on each call, so a change that lives only in the servers area does not
    // show up here.
    std::vector<float> saved_widths() {
        return with_store([](Store& store) { return load_column_widths(store); });
    }

    /// The widths as the store keeps them: within 96..420, so the ports column's 0 is 96.
    static std::vector<float> as_saved(const QList<double>& widths) {
        std::vector<float> out;
        for (double width : widths)
            out.push_back(std::clamp(static_cast<float>(width), 96.0f, 420.0f));
        return out;
    }

    void expect_totals() {
        const QList<double>& widths = servers_area.server_column_widths();
        const double sum = std::accumulate(widths.begin(), widths.end(), 0.0);
        EXPECT_EQ(servers_area.server_grid_fill_width(), sum);
        // The table adds 116 to the sum and is never narrower than 816, so the floor applies while
        // the sum is below 700. In the first resize case below the widths add up to 1026 and the
        // table is 1142 wide.
        EXPECT_EQ(servers_area.server_table_width(), std::max(sum + 116, 816.0));
    }
};

// A drag reports a width on every pointer move; the store is written once, when it ends.
TEST_F(ServerColumns, ResizingClampsOneWidthAndTheDragsEndSavesTheWholeList) {
    add_column("Region");
    refresh();
    std::vector<float> saved = saved_widths();
    struct Case {
        const char* name;
        int column;
        double width;
        QList<double> widths;
    };
    // The cases build on each other: each list is the previous one with at most one width changed.
    // 50 rises to 96, 1000 drops to 420, column -4 counts as column 0, and column 8 lies past the
    // last of the eight and changes nothing.
    const std::vector<Case> cases = {
        {"too narrow", 0, 50, {96, 140, 0, 130, 110, 220, 170, 160}},
        {"too wide", 5, 1000, {96, 140, 0, 130, 110, 420, 170, 160}},
        {"the ports column is clamped too", 2, 10, {96, 140, 96, 130, 110, 420, 170, 160}},
        {"a negative column is the first", -4, 300, {300, 140, 96, 130, 110, 420, 170, 160}},
        {"the custom column", 7, 250.5, {300, 140, 96, 130, 110, 420, 170, 250.5}},
        {"past the last column", 8, 200, {300, 140, 96, 130, 110, 420, 170, 250.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        servers_area.resize_server_column(c.column, c.width);
        EXPECT_EQ(servers_area.server_column_widths(), c.widths);
        expect_totals();
        // Compared with what the previous round saved: the resize alone must leave the store as it
        // was.
        EXPECT_EQ(saved_widths(), saved) << "not during the drag";
        servers_area.save_server_column_widths();
        saved = saved_widths();
        EXPECT_EQ(saved, as_saved(c.widths));
    }
}

TEST_F(ServerColumns, TheEndOfADragPastTheLastColumnStillSavesTheCurrentWidths) {
    refresh();
    const QList<double> before = servers_area.server_column_widths();
    servers_area.resize_server_column(99, 300);
    // The save takes no column, so it writes the whole list even though the resize before it was
    // ignored.
    servers_area.save_server_column_widths();
    EXPECT_EQ(servers_area.server_column_widths(), before);
    EXPECT_EQ(saved_widths(), as_saved(before));
}

TEST_F(ServerColumns, AFailedWidthSaveIsDroppedSilently) {
    refresh();
    // Both triggers are needed because a setting may be written as a new row or over an existing
    // one; either way the statement now aborts.
    run_sql("CREATE TRIGGER refuse_settings BEFORE INSERT ON app_settings "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END;"
            "CREATE TRIGGER refuse_setting_updates BEFORE UPDATE ON app_settings "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    servers_area.resize_server_column(0, 300);
    window.set_status_text(QStringLiteral("earlier"));
    servers_area.save_server_column_widths();
    EXPECT_EQ(window.status_text(), QStringLiteral("earlier"));
    // Fit columns rearranges the grid, which empties the line; its failed save adds nothing.
    servers_area.fit_server_columns();
    EXPECT_EQ(window.status_text(), QString());
    EXPECT_FALSE(window.status_is_error());
    EXPECT_EQ(servers_area.server_column_widths().front(), 128) << "the fit shows all the same";
}

TEST_F(ServerColumns, FittingWidensToTheLongestCellCapsAt360AndSavesThePortsAs96) {
    add_column("Region");
    // A fitted width is 7.2 per character plus 28. The 30-character name gives 244, while the
    // 100-character purpose would give 748 and is cut to 360.
    add_server(ServerFields{.name = std::string(30, 'n'), .purpose = std::string(100, 'p')});
    const std::int64_t id = add_server("short");
    // The longest "Region" value sits on the other server, so the fit has to look beyond the first
    // row. It is written straight to the store, and the refresh() below brings it into the grid.
    ASSERT_TRUE(with_store([&](Store& store) {
                    return save_server_cell(store, id, 7, std::string(40, 'r'));
                }).has_value());
    refresh();
    // Scrolled away from the start so that the fit's return to 0 can be seen.
    servers_area.set_server_grid_scroll_x(250);

    servers_area.fit_server_columns();
    const QList<double> widths = servers_area.server_column_widths();
    ASSERT_EQ(widths.size(), 8);
    EXPECT_FLOAT_EQ(widths[0], 30 * 7.2 + 28);
    EXPECT_EQ(widths[1], 128);
    EXPECT_EQ(widths[2], 0);
    EXPECT_EQ(widths[5], 360);
    EXPECT_FLOAT_EQ(widths[7], 40 * 7.2 + 28);
    expect_totals();
    EXPECT_EQ(servers_area.server_grid_scroll_x(), 0);
    EXPECT_EQ(saved_widths(), as_saved(widths));
    EXPECT_EQ(saved_widths()[2], 96);
}

TEST_F(ServerColumns, WithoutRowsTheFitMinimumsAndHeaderWidthsStand) {
    add_column("A");
    add_column(std::string(60, 'h'));
    std::string accented;
    // Builds 20 characters that take 40 bytes in UTF-8. Counted as characters they need 172;
    // counted as bytes they would need 316.
    for (int i = 0; i < 20; ++i)
        accented += "é";
    add_column(accented);
    refresh();
    servers_area.fit_server_columns();
    const QList<double> widths = servers_area.server_column_widths();
    ASSERT_EQ(widths.size(), 10);
    EXPECT_EQ(widths.mid(0, 7), (QList<double>{128, 128, 0, 128, 112, 160, 144}));
    // The one-letter header would need just 35.2 and gets the minimum of 96; the 60-letter one
    // would need 460 and stops at 360.
    EXPECT_EQ(widths[7], 96);
    EXPECT_EQ(widths[8], 360);
    // Twenty characters of two bytes each.
    EXPECT_FLOAT_EQ(widths[9], 20 * 7.2 + 28);
}

// Rows out of step with the headers (more or fewer custom values) must neither widen columns
// the grid does not have nor be read past their end.
TEST_F(ServerColumns, FittingReadsOnlyTheCellsTheGridHas) {
    // Names and rows are set directly, without a rebuild, because a rebuild would bring them back
    // into step. One custom name makes eight columns: the second value of the longer row has no
    // column, and the shorter row has no value for the eighth.
    servers_area.set_custom_column_names({"Region"});
    ui::ServerRow longer;
    longer.name = QStringLiteral("a");
    longer.custom_values = {QString(20, 'x'), QString(50, 'y')};
    ui::ServerRow shorter;
    shorter.name = QStringLiteral("b");
    servers_area.set_server_rows({longer, shorter});
    const std::vector<float> widths = fit_area_column_widths(servers_area);
    ASSERT_EQ(widths.size(), 8u);
    EXPECT_FLOAT_EQ(widths[7], 20 * 7.2f + 28);
}

TEST_F(ServerColumns, FittingCountsCharactersNotBytes) {
    add_server(ServerFields{.name = "Серверная-комната-номер-один"});
    refresh();
    servers_area.fit_server_columns();
    // The name has 28 characters, three of them hyphens, which makes 53 bytes. Counting bytes
    // would reach the cap of 360 instead of 229.6.
    EXPECT_FLOAT_EQ(servers_area.server_column_widths()[0], 28 * 7.2 + 28);
}

} // namespace
} // namespace norva::ui
