/*
 * Drives the editing of single grid cells through the servers controller and checks the three
 * places where the outcome shows: the window's edit-cell properties, its status line and the grid
 * row or stored record. Opening a cell writes its record, column and text into the window. A save
 * takes its target from its arguments, then either closes the popup by putting the column index
 * back to -1 or leaves it open beside an error. The column index is therefore the shared sign of
 * an open popup, and the status text has to be read together with its error flag.
 */
#include "ui/servers/server_cells.hpp"

#include "servers_test_fixture.hpp"

#include <QObject>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norva::ui {
namespace {

using test::ServerFields;

// Starts with one server and two custom columns. The seven fixed columns are 0 to 6, so "Region"
// is 7, "Rack units" is 8, and 9 is the first index outside the grid.
class ServerCells : public test::ServersShell {
  protected:
    ServerCells() {
        add_column("Region");
        add_column("Rack units", "number");
        id = add_server(ServerFields{.name = "web-1", .tags = {"web"}});
        // The rebuild comes after the columns and the server are added, so that row() finds a row
        // 0 with a place for both custom values.
        refresh();
    }

    /// The popup as it stands open on a cell.
    void open_popup(int column) {
        // Sets the state by hand instead of calling open_server_cell_editor, so the save tests do
        // not depend on the opening path. The column index goes last because a value other than -1
        // is what marks the popup as open; the edit text is left alone.
        window.set_edit_cell_is_site(false);
        window.set_edit_cell_record_id(id);
        window.set_edit_cell_column_index(column);
    }

    // Returns a copy of the first row as the grid has it now, so call it again after a save. Row 0
    // is the fixture's server as long as no other server is listed; a test that adds one hides it.
    ui::ServerRow row() const { return servers_area.server_rows()->row<ui::ServerRow>(0); }

    std::int64_t id = 0;
};

TEST_F(ServerCells, OpeningTheEditorWritesTheCellThenTheText) {
    // Starts from true so that the write of false is a real change and is signalled. From false,
    // the expected "is_site" entry could be absent from the list.
    window.set_edit_cell_is_site(true);
    std::vector<std::string> writes;
    QObject::connect(&window, &ui::AppArea::edit_cell_is_site_changed, &window,
                     [&] { writes.push_back("is_site"); });
    QObject::connect(&window, &ui::AppArea::edit_cell_record_id_changed, &window,
                     [&] { writes.push_back("record"); });
    QObject::connect(&window, &ui::AppArea::edit_cell_column_index_changed, &window,
                     [&] { writes.push_back("column"); });
    QObject::connect(&window, &ui::AppArea::edit_cell_text_changed, &window,
                     [&] { writes.push_back("text"); });

    servers_area.open_server_cell_editor(id, 8, QStringLiteral("2"));
    // The text has to come last: whoever reacts to it must find the record and column it belongs
    // to already in place, not those of the cell edited before.
    EXPECT_EQ(writes, (std::vector<std::string>{"is_site", "record", "column", "text"}));
    EXPECT_FALSE(window.edit_cell_is_site());
    EXPECT_EQ(window.edit_cell_record_id(), id);
    EXPECT_EQ(window.edit_cell_column_index(), 8);
    EXPECT_EQ(window.edit_cell_text(), QStringLiteral("2"));
}

TEST_F(ServerCells, AColumnPastTheGridsLastOneOpensNothing) {
    // With nine columns the last valid index is 8, so 9 tests the boundary itself and the others
    // lie further out.
    for (int column : {9, 10, 1000}) {
        SCOPED_TRACE(column);
        servers_area.open_server_cell_editor(id, column, QStringLiteral("x"));
        // An index outside the grid must not leave a half-opened popup: the column stays at its
        // closed value of -1 and the text stays empty.
        EXPECT_EQ(window.edit_cell_column_index(), -1);
        EXPECT_EQ(window.edit_cell_text(), QString());
    }
}

TEST_F(ServerCells, ASavedCellClosesThePopupRebuildsAndSaysSo) {
    using ui::ServerRow;
    // The member pointer lets one loop read a different property of the row for each case.
    struct Case {
        const char* name;
        int column;
        QString text;
        QString ServerRow::*field;
        QString shown;
    };
    // The cases run in turn on the same server, so each save builds on the ones before. The shown
    // value can differ from the typed one: "443,22" comes back as "443, 22", " cache " loses its
    // outer spaces, and "db,, edge" loses its empty tag and becomes "db, edge".
    const std::vector<Case> cases = {
        {"name", 0, "web-2", &ServerRow::name, "web-2"},
        {"a negative column is the name", -3, "web-3", &ServerRow::name, "web-3"},
        {"IP address", 1, "10.0.0.7", &ServerRow::ip_address, "10.0.0.7"},
        {"ports", 2, "443,22", &ServerRow::ports, "443, 22"},
        {"environment", 3, "Staging", &ServerRow::environment, "Staging"},
        {"status", 4, "Offline", &ServerRow::status, "Offline"},
        {"purpose", 5, " cache ", &ServerRow::purpose, "cache"},
        {"tags", 6, "db,, edge", &ServerRow::tags, "db, edge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open_popup(c.column);
        // Emptied in each round, or the "Cell saved" of the previous case would satisfy the check
        // for this one.
        window.set_status_text(QString());
        servers_area.save_server_cell(id, c.column, c.text);
        EXPECT_EQ(window.edit_cell_column_index(), -1);
        EXPECT_EQ(window.status_text(), QStringLiteral("Cell saved"));
        EXPECT_FALSE(window.status_is_error());
        // No refresh() is called here, so the new value can be in the row only if the save rebuilt
        // the grid itself.
        EXPECT_EQ(row().*c.field, c.shown);
    }
}

TEST_F(ServerCells, CustomColumnsAreNumberedAfterTheSevenFixedOnes) {
    open_popup(8);
    servers_area.save_server_cell(id, 8, QStringLiteral("4"));
    EXPECT_EQ(window.status_text(), QStringLiteral("Cell saved"));
    // The position among the custom values is the column less seven: 8 gives index 1 and 7 gives
    // index 0. Saving the second one first shows that a later save of its neighbour keeps it.
    servers_area.save_server_cell(id, 7, QStringLiteral("Frankfurt"));
    EXPECT_EQ(row().custom_values, (QStringList{"Frankfurt", "4"}));
}

TEST_F(ServerCells, ARefusedCellKeepsThePopupOpenWithTheStoresMessage) {
    const std::int64_t hidden = add_server("old");
    hide(hidden);
    struct Case {
        const char* name;
        qint64 server;
        int column;
        QString text;
        QString message;
    };
    // The first text has 2,049 characters, one over the limit. The hidden server is tried on a
    // fixed and on a custom column, since both must refuse with the same message.
    const std::vector<Case> cases = {
        {"over 2048 characters", id, 3, QString(2049, 'x'),
         "Cell values must be 2,048 characters or fewer"},
        {"hidden server", hidden, 0, "renamed", "Server is hidden or no longer exists"},
        {"hidden server, custom column", hidden, 7, "Paris",
         "Server is hidden or no longer exists"},
        {"an invalid address", id, 1, "not an address", "Enter a valid IPv4 or IPv6 address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open_popup(c.column);
        // For the hidden cases the popup stands on the fixture's server while the save names
        // another one: the argument decides, not the window's record id.
        servers_area.save_server_cell(c.server, c.column, c.text);
        EXPECT_EQ(window.status_text(), c.message);
        EXPECT_TRUE(window.status_is_error());
        EXPECT_EQ(window.edit_cell_column_index(), c.column);
    }
    EXPECT_EQ(row().name, QStringLiteral("web-1"));
}

// "Cell saved" and a refused value speak of a cell as it stood: once the user rearranges the
// grid, the line no longer says them, and a failed rebuild after a sort is what it says. A
// search or a filter only narrows the rows and leaves the line alone.
TEST_F(ServerCells, RearrangingTheGridEmptiesAnEarlierOutcome) {
    // Captureless lambdas convert to this plain function pointer, so each case can carry its own
    // action.
    struct Case {
        const char* name;
        void (*change)(ui::ServersController&);
        bool empties;
    };
    const std::vector<Case> cases = {
        {"sort", [](ui::ServersController& s) { s.sort_server_grid(2); }, true},
        {"sort back", [](ui::ServersController& s) { s.sort_server_grid(0); }, true},
        {"column resize", [](ui::ServersController& s) { s.resize_server_column(1, 200); }, true},
        {"fit columns", [](ui::ServersController& s) { s.fit_server_columns(); }, true},
        {"search", [](ui::ServersController& s) { s.server_search_changed("web"); }, false},
        {"tag filter", [](ui::ServersController& s) { s.choose_server_tag_filter("web"); }, false},
    };
    for (const bool refused : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (refused ? ", after a refusal" : ", after a save"));
            // Takes off the search and the tag filter that earlier cases left behind, so each
            // round starts from the same rows.
            servers_area.server_search_changed(QString());
            servers_area.choose_server_tag_filter(QString());
            open_popup(1);
            servers_area.save_server_cell(id, 1, QStringLiteral("10.0.0.9"));
            ASSERT_EQ(window.status_text(), QStringLiteral("Cell saved"));
            // The refusal is written by hand over the successful save, so both passes differ in
            // the status line alone.
            if (refused) {
                window.set_status_text(QStringLiteral("Enter a valid IPv4 or IPv6 address"));
                window.set_status_is_error(true);
            }
            const QString before = window.status_text();
            c.change(servers_area);
            EXPECT_EQ(window.status_text(), c.empties ? QString() : before);
            // The flag stays up in one combination: a refusal followed by a change that leaves the
            // line alone. After a refusal, a sort lowers it and a search keeps it.
            EXPECT_EQ(window.status_is_error(), !c.empties && refused);
        }
    }
    // A failed rebuild after the change is still said.
    break_responsibility_data();
    // The sort has to empty the line before it rebuilds; emptying it afterwards would wipe out the
    // error of the rebuild.
    servers_area.sort_server_grid(1);
    EXPECT_TRUE(window.status_is_error());
    EXPECT_FALSE(window.status_text().isEmpty());
}

// The editor's Cancel takes the refused value away with it; a success said before the editor
// opened, or the editor's own save, is left as it is.
TEST_F(ServerCells, ClosingTheCellEditorUnsavedEmptiesItsRefusalOnly) {
    struct Case {
        const char* name;
        QString before;
        bool error;
        QString after;
    };
    const std::vector<Case> cases = {
        {"a refusal", "Enter a valid IPv4 or IPv6 address", true, ""},
        {"a success said before", "Server hidden", false, "Server hidden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open_popup(1);
        window.set_status_text(c.before);
        window.set_status_is_error(c.error);
        // Writing -1 straight into the window closes the editor without a save, so the clean-up
        // has to follow from the property change itself.
        window.set_edit_cell_column_index(-1);
        EXPECT_EQ(window.status_text(), c.after);
    }
    open_popup(1);
    servers_area.save_server_cell(id, 1, QStringLiteral("not an address"));
    ASSERT_TRUE(window.status_is_error());
    // A successful save also closes the popup, just after a refusal was showing. The close must
    // not take the new "Cell saved" away with it.
    servers_area.save_server_cell(id, 1, QStringLiteral("10.0.0.8"));
    EXPECT_EQ(window.status_text(), QStringLiteral("Cell saved"));
}

TEST_F(ServerCells, AValueThatDoesNotSuitTheColumnTypeIsRefused) {
    open_popup(8);
    servers_area.save_server_cell(id, 8, QStringLiteral("many"));
    EXPECT_TRUE(window.status_is_error());
    EXPECT_FALSE(window.status_text().isEmpty());
    EXPECT_EQ(window.edit_cell_column_index(), 8);
    // A row carries one entry per custom column even when nothing is stored, hence two empty
    // strings rather than an empty list.
    EXPECT_EQ(row().custom_values, (QStringList{"", ""}));
}

TEST_F(ServerCells, ACellPastTheGridsLastColumnIsIgnored) {
    open_popup(9);
    window.set_status_text(QStringLiteral("earlier"));
    servers_area.save_server_cell(id, 9, QStringLiteral("x"));
    // An ignored save reports neither success nor failure, and unlike a successful one it does not
    // close the popup.
    EXPECT_EQ(window.status_text(), QStringLiteral("earlier"));
    EXPECT_FALSE(window.status_is_error());
    EXPECT_EQ(window.edit_cell_column_index(), 9);
    EXPECT_EQ(row().custom_values, (QStringList{"", ""}));
}

TEST_F(ServerCells, AFailedRebuildAfterASavedCellClosesThePopupAndShowsTheError) {
    // Broken before the save, so that writing the name succeeds and the rebuild after it fails.
    // The popup still closes, because the value has been stored.
    break_responsibility_data();
    open_popup(0);
    servers_area.save_server_cell(id, 0, QStringLiteral("web-9"));
    EXPECT_EQ(window.edit_cell_column_index(), -1);
    EXPECT_TRUE(window.status_is_error());
    // Read from the store, because the grid's rows cannot be relied on after a failed rebuild.
    EXPECT_EQ(stored(id)->name, "web-9");
}

} // namespace
} // namespace norva::ui
