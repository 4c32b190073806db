/*
 * Tests how the Servers page is rebuilt from the database. A test writes records through the
 * fixture's helpers or with plain SQL, sets the list state, refreshes, and reads the page's
 * properties and row model. A new list state changes nothing on the page until the next refresh.
 * One snapshot is handed from refresh to refresh, so several tests write in between to prove that
 * the records kept in it do not go stale. Others watch model signals or break stored data to pin
 * what happens to the rows.
 */
#include "ui/servers/servers_refresh.hpp"

#include "servers_test_fixture.hpp"

#include <QObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace norva::ui {
namespace {

using test::ServerFields;

class ServersRefresh : public test::ServersShell {
  protected:
    void set_list(ServerListState state) { list = std::move(state); }

    /// The page rebuilt from `list`, with the records of the last read kept in `snapshot`.
    [[nodiscard]] Status refresh_from_list() {
        return refresh_servers_page(servers_area, workspace.store(), list, snapshot);
    }
    // Hides the base class's refresh(), which goes through the controller and is not given this
    // list. The assertion returns from this helper alone; tests that expect a failure call
    // refresh_from_list() and look at the status.
    void refresh() {
        const Status refreshed = refresh_from_list();
        ASSERT_TRUE(refreshed.has_value()) << error_structured(refreshed.error());
    }

    ServerListState list;
    ServersSnapshot snapshot;
};

TEST_F(ServersRefresh, AnEmptyStoreGivesAnEmptyPageWithTheSevenFixedWidths) {
    // Leftovers that an empty store contradicts. Without them, a refresh that forgot to clear
    // something could pass on the values the page started with.
    servers_area.set_has_servers(true);
    servers_area.set_listed_server_count(4);
    servers_area.set_server_tag_options({"old"});
    refresh();
    EXPECT_FALSE(servers_area.has_servers());
    EXPECT_EQ(servers_area.server_rows()->count(), 0);
    EXPECT_EQ(servers_area.listed_server_count(), 0);
    EXPECT_EQ(servers_area.hidden_server_count(), 0);
    EXPECT_TRUE(servers_area.server_tag_options().isEmpty());
    EXPECT_TRUE(servers_area.custom_column_names().isEmpty());
    EXPECT_EQ(servers_area.server_custom_column_count(), 0);
    // The third width stays 0, so the fill width is what the other six add up to: 160 + 140 + 130
    // + 110 + 220 + 170 = 930. The table is 116 wider than that, hence 1046.
    EXPECT_EQ(servers_area.server_column_widths(),
              (QList<double>{160, 140, 0, 130, 110, 220, 170}));
    EXPECT_EQ(servers_area.server_grid_fill_width(), 930);
    EXPECT_EQ(servers_area.server_table_width(), 1046);
}

TEST_F(ServersRefresh, ConvertsEachServerIntoItsGridRow) {
    add_column("Region");
    add_column("Rack");
    const std::int64_t id = add_server(ServerFields{.name = "web-1",
                                                    .tags = {"web", "eu"},
                                                    .ip_address = "2001:db8::1",
                                                    .ports = "22, 443",
                                                    .environment = "Staging",
                                                    .status = "Maintenance",
                                                    .purpose = "front end"});
    // Grid columns count from 0 and the seven fixed ones take 0 to 6, so 7 is Region. Rack, at 8,
    // gets no value: the row must still hold an empty text for it, or the values would not line up
    // with the column names.
    ASSERT_TRUE(with_store([&](Store& store) {
                    return save_server_cell(store, id, 7, "Frankfurt");
                }).has_value());
    refresh();

    ASSERT_EQ(servers_area.server_rows()->count(), 1);
    const ui::ServerRow row = servers_area.server_rows()->row<ui::ServerRow>(0);
    EXPECT_EQ(row.name, QStringLiteral("web-1"));
    EXPECT_EQ(row.ip_address, QStringLiteral("2001:db8::1"));
    EXPECT_EQ(row.ports, QStringLiteral("22, 443"));
    EXPECT_EQ(row.port_count, 2);
    EXPECT_EQ(row.environment, QStringLiteral("Staging"));
    EXPECT_EQ(row.status, QStringLiteral("Maintenance"));
    EXPECT_EQ(row.purpose, QStringLiteral("front end"));
    EXPECT_EQ(row.tags, QStringLiteral("web, eu"));
    EXPECT_EQ(row.custom_values, (QStringList{"Frankfurt", ""}));
    EXPECT_TRUE(row.extra_cells.isEmpty());
    EXPECT_EQ(row.id, id);
    EXPECT_EQ(servers_area.custom_column_names(), (QStringList{"Region", "Rack"}));
    EXPECT_EQ(servers_area.server_custom_column_count(), 2);
    EXPECT_EQ(servers_area.server_column_widths().size(), 9);
}

TEST_F(ServersRefresh, KeepsIdsBeyondThirtyTwoBits) {
    // Plain SQL, because add_server takes no id. 3000000000 is above 2147483647, the largest
    // signed 32-bit value; cut to 32 bits it would come back as -1294967296.
    run_sql("INSERT INTO server_records (id, name, purpose, tags, ip_address, ports, environment, "
            "status, position) VALUES (3000000000, 'big', 'edge', 'core', '10.0.0.1', '22', "
            "'Production', 'Active', 0)");
    refresh();
    ASSERT_EQ(servers_area.server_rows()->count(), 1);
    EXPECT_EQ(servers_area.server_rows()->row<ui::ServerRow>(0).id, 3000000000LL);
}

TEST_F(ServersRefresh, TheHiddenListStillCountsTheHiddenServers) {
    add_server("active-a");
    add_server("active-b");
    hide(add_server("hidden-a"));

    refresh();
    EXPECT_EQ(row_names(), (QStringList{"active-a", "active-b"}));
    EXPECT_EQ(servers_area.listed_server_count(), 2);
    EXPECT_EQ(servers_area.hidden_server_count(), 1);

    set_list({.search = "", .tag_filter = "", .sort = 0, .show_hidden = true});
    refresh();
    EXPECT_EQ(row_names(), (QStringList{"hidden-a"}));
    EXPECT_EQ(servers_area.listed_server_count(), 1);
    EXPECT_EQ(servers_area.hidden_server_count(), 1);
    // The hidden list's whole is the hidden servers, not the active ones.
    EXPECT_EQ(servers_area.total_server_count(), 1);
    EXPECT_TRUE(servers_area.has_servers());
}

TEST_F(ServersRefresh, TwinsAreLabelledWithTheirAddressOthersByTheirNameAlone) {
    add_server(ServerFields{.name = "web-01", .ip_address = "10.0.0.1"});
    add_server(ServerFields{.name = "web-01", .ip_address = "10.0.0.2"});
    add_server(ServerFields{.name = "db-01", .ip_address = "10.0.0.3"});
    // A hidden namesake is in the other list: it makes no twin of the active one.
    add_server(ServerFields{.name = "mail", .ip_address = "10.0.0.4"});
    hide(add_server(ServerFields{.name = "mail", .ip_address = "10.0.0.5"}));
    // Names are told apart as stored: a different case is another name.
    add_server(ServerFields{.name = "Web-01", .ip_address = "10.0.0.6"});
    refresh();
    QStringList labels;
    for (const ui::ServerRow& row : servers_area.server_rows_list())
        labels.append(row.name + " = " + row.record_label);
    labels.sort();
    EXPECT_EQ(labels,
              (QStringList{"Web-01 = Web-01", "db-01 = db-01", "mail = mail",
                           "web-01 = web-01 \u00b7 10.0.0.1", "web-01 = web-01 \u00b7 10.0.0.2"}));
    // One twin left in a search still names its address: the buttons of the page may meet
    // the other again after the next keystroke.
    set_list({.search = "10.0.0.2", .tag_filter = "", .sort = 0, .show_hidden = false});
    refresh();
    ASSERT_EQ(servers_area.server_rows_list().size(), 1);
    EXPECT_EQ(servers_area.server_rows_list().front().record_label,
              QStringLiteral("web-01 \u00b7 10.0.0.2"));
}

TEST_F(ServersRefresh, OnlyHiddenServersStillCountAsHavingServers) {
    hide(add_server("old"));
    refresh();
    EXPECT_TRUE(servers_area.has_servers());
    EXPECT_EQ(servers_area.server_rows()->count(), 0);
}

TEST_F(ServersRefresh, TagChoicesAreSortedAndFoldedToTheFirstSpelling) {
    add_server(ServerFields{.name = "a", .tags = {"web", "DB"}});
    add_server(ServerFields{.name = "b", .tags = {"db", "Cache"}});
    add_server(ServerFields{.name = "c", .tags = {"Db"}});
    refresh();
    // Five tags fold to three. DB, db and Db differ in case alone, and server a, the first to
    // bring the tag, gives the spelling shown.
    EXPECT_EQ(servers_area.server_tag_options(), (QStringList{"Cache", "DB", "web"}));
}

TEST_F(ServersRefresh, TagChoicesComeFromTheListShownWhateverTheSearch) {
    add_server(ServerFields{.name = "a", .tags = {"web"}});
    hide(add_server(ServerFields{.name = "b", .tags = {"legacy"}}));
    // A search without matches separates the two sources: choices taken from the rows shown would
    // be empty. The tag legacy is missing because its server is hidden.
    set_list({.search = "nothing matches this", .tag_filter = "", .sort = 0, .show_hidden = false});
    refresh();
    EXPECT_EQ(servers_area.server_rows()->count(), 0);
    EXPECT_EQ(servers_area.server_tag_options(), QStringList{"web"});
}

TEST_F(ServersRefresh, AppliesTheSearchTagFilterAndSortOfTheListState) {
    add_server(ServerFields{.name = "beta", .tags = {"web"}});
    add_server(ServerFields{.name = "alpha", .tags = {"web"}});
    add_server(ServerFields{.name = "gamma", .tags = {"db"}});
    add_server(ServerFields{.name = "alphabet", .tags = {"Web"}});

    // Neither the spaces around the search nor its case count: it is looked up as alph, which
    // finds alpha and alphabet but not beta or gamma.
    set_list({.search = "  ALPH ", .tag_filter = "", .sort = 0, .show_hidden = false});
    refresh();
    EXPECT_EQ(row_names(), (QStringList{"alpha", "alphabet"}));
    EXPECT_EQ(servers_area.listed_server_count(), 2);
    // The caption's "2 of 4": what the search leaves out still counts in the list's whole.
    EXPECT_EQ(servers_area.total_server_count(), 4);

    // The tag filter is trimmed and compared without case too, so it takes both web and Web and
    // leaves out gamma. Sort key 1 is the name, descending.
    set_list({.search = "", .tag_filter = " WEB ", .sort = 1, .show_hidden = false});
    refresh();
    EXPECT_EQ(row_names(), (QStringList{"beta", "alphabet", "alpha"}));
    EXPECT_EQ(servers_area.server_sort(), 1);
}

// Keys name a column by key / 2; a column the grid does not have reads as an empty text in
// every row, so the servers keep their stored order.
TEST_F(ServersRefresh, SortKeysPastTheLastColumnKeepTheStoredOrder) {
    // Keys 0 and 1 sort by name, up and down, as a control for the rest. With seven fixed columns,
    // 14 / 2 = 7 is Region, which has no value in any row; 16 and 17 give 8, one past the end.
    // Equal texts must keep the order b, c, a in which the servers were added, and the descending
    // key 17 shows that ties are not reversed.
    add_column("Region");
    for (const char* name : {"b", "c", "a"})
        add_server(name);
    struct Case {
        std::uint32_t key;
        QStringList names;
    };
    for (const Case& c : std::vector<Case>{{0, {"a", "b", "c"}},
                                           {1, {"c", "b", "a"}},
                                           {14, {"b", "c", "a"}},
                                           {16, {"b", "c", "a"}},
                                           {17, {"b", "c", "a"}},
                                           {4000000000u, {"b", "c", "a"}}}) {
        SCOPED_TRACE(c.key);
        set_list({.search = "", .tag_filter = "", .sort = c.key, .show_hidden = false});
        refresh();
        EXPECT_EQ(row_names(), c.names);
    }
}

// Widths are held between 96 and 420, the third becomes 0 whatever was there, and a missing entry
// gets the default of its column, 160 for a custom one. So {200, 50, 300} with two custom columns
// keeps 200, raises 50 to 96, turns 300 into 0, then gains 130, 110, 220, 170 and twice 160.
// Entries past the last column are cut, as 300 and 400 are in the third case.
TEST_F(ServersRefresh, CompletesOrCutsTheWidthsToTheColumnsShown) {
    struct Case {
        const char* name;
        QList<double> before;
        int custom_columns;
        QList<double> after;
    };
    // In ascending order of custom columns: the store only ever gains columns here.
    const std::vector<Case> cases = {
        {"too wide and too narrow",
         {500, 10, 110, 130, 110, 220, 170},
         0,
         {420, 96, 0, 130, 110, 220, 170}},
        {"none", {}, 0, {160, 140, 0, 130, 110, 220, 170}},
        {"surplus entries",
         {160, 140, 110, 130, 110, 220, 170, 200, 300, 400},
         1,
         {160, 140, 0, 130, 110, 220, 170, 200}},
        {"three stored, two custom", {200, 50, 300}, 2, {200, 96, 0, 130, 110, 220, 170, 160, 160}},
    };
    // Counts the custom columns across the cases, which share one store: the third adds Field 0,
    // the fourth Field 1. A case out of order would fail the assertion below.
    int columns = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (columns < c.custom_columns)
            add_column("Field " + std::to_string(columns++));
        ASSERT_EQ(columns, c.custom_columns);
        servers_area.set_server_column_widths(c.before);
        refresh();
        EXPECT_EQ(servers_area.server_column_widths(), c.after);
        double sum = 0;
        for (double width : c.after)
            sum += width;
        EXPECT_EQ(servers_area.server_grid_fill_width(), sum);
        // 816 is the least table width and takes over for sums below 700. The sums here are 1146,
        // 930, 1130 and 1246, so the first term decides.
        EXPECT_EQ(servers_area.server_table_width(), std::max(sum + 116, 816.0));
    }
}

TEST_F(ServersRefresh, NewColumnsChangeTheRowsInPlaceAndLast) {
    add_server("a");
    refresh();
    add_column("Region");
    add_server(ServerFields{.name = "b", .tags = {"web"}});
    servers_area.set_has_servers(false);

    // Most entries carry the row count at the moment of the signal, not the value that changed: a
    // 1 means that server b was not inserted yet.
    std::vector<std::string> events;
    const auto watch = [&](auto signal, const char* name) {
        QObject::connect(&servers_area, signal, &window, [&, name] {
            events.push_back(std::string(name) + " " +
                             std::to_string(servers_area.server_rows()->count()));
        });
    };
    watch(&ui::ServersArea::has_servers_changed, "has_servers");
    // The rows model stays, and so do the rows: a reset would drop every delegate.
    QObject::connect(servers_area.server_rows(), &QAbstractItemModel::modelReset, &window, [&] {
        events.push_back("reset " + std::to_string(servers_area.server_rows()->count()));
    });
    QObject::connect(servers_area.server_rows(), &QAbstractItemModel::dataChanged, &window,
                     [&] { events.push_back("changed"); });
    watch(&ui::ServersArea::listed_server_count_changed, "listed");
    watch(&ui::ServersArea::server_tag_options_changed, "tags");
    watch(&ui::ServersArea::custom_column_names_changed, "columns");
    watch(&ui::ServersArea::server_custom_column_count_changed, "column_count");
    watch(&ui::ServersArea::server_column_widths_changed, "widths");
    watch(&ui::ServersArea::server_table_width_changed, "table_width");
    QObject::connect(servers_area.server_rows(), &QAbstractItemModel::rowsInserted, &window, [&] {
        events.push_back("inserted " + std::to_string(servers_area.server_rows()->count()));
    });
    refresh();
    // The flag, the count, the tags, the columns and the widths are in place while the grid still
    // has its one old row. Then row a changes, because it gains an empty value for Region, and b
    // is inserted, which makes 2.
    EXPECT_EQ(events, (std::vector<std::string>{"has_servers 1", "listed 1", "tags 1", "columns 1",
                                                "column_count 1", "widths 1", "table_width 1",
                                                "changed", "inserted 2"}));
    const QList<ui::ServerRow> rows = servers_area.server_rows_list();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].custom_values, QStringList{""}) << "the row that stayed has the new column";
}

// A keystroke removes the rows that no longer match and puts back those that match again,
// without a reset: the rows that stay keep their delegates.
TEST_F(ServersRefresh, ASearchUpdatesTheRowsByServerWithoutAReset) {
    add_server("web-1");
    add_server("db-1");
    add_server("web-2");
    refresh();
    QSignalSpy resets(servers_area.server_rows(), &QAbstractItemModel::modelReset);
    QSignalSpy removed(servers_area.server_rows(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(servers_area.server_rows(), &QAbstractItemModel::rowsInserted);
    set_list({.search = "web", .tag_filter = "", .sort = 0, .show_hidden = false});
    refresh();
    EXPECT_EQ(row_names(), (QStringList{"web-1", "web-2"}));
    // An empty list state means no search, no tag, the active servers and sort key 0. Row db-1
    // comes back at the top, where the sort puts it, not at the end.
    set_list({});
    refresh();
    EXPECT_EQ(row_names(), (QStringList{"db-1", "web-1", "web-2"}));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(inserted.count(), 1);

    // A new sort moves the rows into their new order with one layout change, never through an
    // empty grid (an empty view loses its horizontal position) and without a reset (the view
    // keeps its delegates).
    QSignalSpy layouts(servers_area.server_rows(), &QAbstractItemModel::layoutChanged);
    // Checked inside the slot, at the moment a view would react. A check after the refresh would
    // not notice a grid that was emptied and filled again.
    QObject::connect(servers_area.server_rows(), &QAbstractItemModel::layoutChanged, &window,
                     [&] { EXPECT_EQ(servers_area.server_rows()->count(), 3); });
    set_list({.search = "", .tag_filter = "", .sort = 1, .show_hidden = false});
    refresh();
    EXPECT_EQ(row_names(), (QStringList{"web-2", "web-1", "db-1"}));
    EXPECT_EQ(layouts.count(), 1);
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(ServersRefresh, UnreadableResponsibilityDataFailsAfterTheFlagAndSortAreWritten) {
    add_server("a");
    refresh();
    // Kept for comparison. Server b, added next, is what a completed refresh would show, so equal
    // rows at the end prove that the failure left the grid alone.
    const QList<ui::ServerRow> rows = servers_area.server_rows_list();
    add_server("b");
    set_list({.search = "", .tag_filter = "", .sort = 3, .show_hidden = false});
    servers_area.set_has_servers(false);
    // The servers can still be read, but the responsibility record cannot. The failure thus comes
    // in the middle of the refresh, after has_servers and the sort key are written and before the
    // rows and their count are.
    break_responsibility_data();

    const Status refreshed = refresh_from_list();
    ASSERT_FALSE(refreshed.has_value());
    EXPECT_TRUE(refreshed.error().is<errors::Json>());
    EXPECT_TRUE(servers_area.has_servers());
    EXPECT_EQ(servers_area.server_sort(), 3);
    EXPECT_EQ(servers_area.server_rows_list(), rows);
    EXPECT_EQ(servers_area.listed_server_count(), 1);
}

// A search keystroke reuses the servers read by the refresh before it, but only while nothing
// has been written since: any write on the connection, wherever it comes from, is seen.
TEST_F(ServersRefresh, ListChangesSeeEveryWriteSinceTheLastRefresh) {
    add_server("alpha");
    refresh();
    set_list({.search = "a", .tag_filter = "", .sort = 0, .show_hidden = false});
    refresh();
    EXPECT_EQ(row_names(), QStringList{"alpha"});

    // The list state stays as it was, so the write is the one reason to read again. It goes past
    // the functions that save a server: noticing it cannot depend on them.
    run_sql("INSERT INTO server_records (name, purpose, ip_address, ports, tags) "
            "VALUES ('beta', 'Written elsewhere', '10.0.0.2', '22', 'x')");
    refresh();
    EXPECT_EQ(row_names(), (QStringList{"alpha", "beta"}));

    run_sql("UPDATE server_records SET name = 'gamma' WHERE name = 'alpha'");
    refresh();
    EXPECT_EQ(row_names(), (QStringList{"beta", "gamma"}));
}

// What a refresh derives from the records it read (the rows, each list's tag choices, the
// responsibility texts searched) is as current as the records: a write since the last refresh
// is seen by the next keystroke, and switching lists back and forth shows each list's own.
TEST_F(ServersRefresh, WhatIsDerivedFromTheRecordsFollowsEveryWrite) {
    const std::int64_t alpha = add_server(ServerFields{.name = "alpha", .tags = {"web"}});
    hide(add_server(ServerFields{.name = "old", .tags = {"legacy"}}));
    // Writes to the responsibility record, which is stored apart from server_records, so the
    // server's own row stays untouched.
    const auto save_owner = [&](const char* owner) {
        norva::ResponsibilityRecord record;
        record.owner = owner;
        ASSERT_TRUE(with_store([&](Store& store) {
                        return save_asset_context(store.db(), "server", alpha, record);
                    }).has_value());
    };
    save_owner("Carla Diaz");
    set_list({.search = "carla", .tag_filter = "", .sort = 0, .show_hidden = false});
    refresh();
    EXPECT_EQ(row_names(), QStringList{"alpha"});

    // The search is still carla. A text kept from the last refresh would go on matching, so the
    // empty grid shows it was built again.
    save_owner("Dev Patel");
    refresh();
    EXPECT_TRUE(row_names().isEmpty());
    set_list({.search = "patel", .tag_filter = "", .sort = 0, .show_hidden = false});
    refresh();
    EXPECT_EQ(row_names(), QStringList{"alpha"});

    // To the hidden list and back with no write in between: the tag choices must follow the list
    // shown even when the records are reused.
    set_list({.search = "", .tag_filter = "", .sort = 0, .show_hidden = true});
    refresh();
    EXPECT_EQ(row_names(), QStringList{"old"});
    EXPECT_EQ(servers_area.server_tag_options(), QStringList{"legacy"});
    set_list({.search = "", .tag_filter = "", .sort = 0, .show_hidden = false});
    refresh();
    EXPECT_EQ(servers_area.server_tag_options(), QStringList{"web"});

    run_sql("UPDATE server_records SET name = 'alpha-2', tags = 'db' WHERE name = 'alpha'");
    refresh();
    EXPECT_EQ(row_names(), QStringList{"alpha-2"});
    EXPECT_EQ(servers_area.server_tag_options(), QStringList{"db"});
}

// A second connection of its own (the demo workspace) never gets the other one's servers.
TEST_F(ServersRefresh, AnotherStoreIsReadAfresh) {
    add_server("alpha");
    refresh();
    Store other = open_memory_store().value();
    // The same snapshot, holding alpha from the workspace, goes to a second store. Reused without
    // regard to the connection it was read from, it would show that server here. The next refresh
    // tests the way back.
    ASSERT_TRUE(ui::refresh_servers_page(servers_area, other, list, snapshot));
    EXPECT_TRUE(row_names().isEmpty());
    refresh();
    EXPECT_EQ(row_names(), QStringList{"alpha"});
}

TEST_F(ServersRefresh, AFailedServerQueryWritesNothing) {
    add_server("a");
    refresh();
    // The query for the servers fails before anything is written: has_servers stays false and the
    // sort stays 0 instead of 5. With unreadable responsibility data, both are already written.
    run_sql("ALTER TABLE server_records RENAME TO server_records_gone");
    servers_area.set_has_servers(false);
    set_list({.search = "", .tag_filter = "", .sort = 5, .show_hidden = false});

    EXPECT_FALSE(refresh_from_list().has_value());
    EXPECT_FALSE(servers_area.has_servers());
    EXPECT_EQ(servers_area.server_sort(), 0);
    EXPECT_EQ(row_names(), QStringList{"a"});
}

TEST_F(ServersRefresh, AWorkspaceSwitchSaysWhenThePageCannotBeRebuilt) {
    add_server("a");
    ASSERT_TRUE(shell.servers().refresh().has_value());
    break_responsibility_data();
    // The failure is looked for in the window's status, where the user sees it, and the rows of
    // the last good refresh stay.
    shell.servers().workspace_switched();
    EXPECT_TRUE(window.status_is_error());
    EXPECT_FALSE(window.status_text().isEmpty());
    EXPECT_EQ(row_names(), QStringList{"a"});
}

} // namespace
} // namespace norva::ui
