/*
 * Exercises saving, listing, hiding and restoring servers, the custom columns that extend them,
 * single-cell edits, import lookups and the checks on typed values. ServersTest cases run against
 * a fresh in-memory store: they build servers and columns through the public functions, then read
 * back through those functions or through plain SQL on the same database. SQL also sets up states
 * directly, such as hidden columns, untidy tags or a full inventory. Cells are addressed by
 * number, with 0 to 6 for the built-in fields and 7 upwards for the visible custom columns, so a
 * column must exist and be visible before its cell can be saved. The value-type and row-error
 * tests at the end need no store.
 */
#include "servers/servers.hpp"

#include "db/store.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace norva {
namespace {

// Builds a record that passes validation as it stands, so a test can spoil or change one field and
// know that this field caused the outcome. The address and ports are parameters because several
// tests vary them.
ServerInput server_input(std::string name, std::string ip = "10.0.0.1",
                         std::string ports = "22, 443") {
    ServerInput s;
    s.name = std::move(name);
    s.tags = {"prod"};
    s.ip_address = std::move(ip);
    s.ports = std::move(ports);
    s.environment = "Production";
    s.status = "Active";
    s.purpose = "web";
    return s;
}

/// What a refusal says: the carried text of a store rule (the status line puts "Import data is
/// invalid: " before it), otherwise the user message.
std::string message_of(const AppError& e) {
    return e.is<errors::InvalidImport>() ? e.as<errors::InvalidImport>().text : error_message(e);
}

// GoogleTest constructs a new fixture object for each test, so rows, ids and positions do not
// carry over between tests. That is why a first server can be expected at position 0 and a table
// count can be an exact number.
class ServersTest : public ::testing::Test {
  protected:
    // Opening happens here and not in a constructor so that a failure can be asserted. A fatal
    // failure in SetUp stops the test body from running, which matters because store() and db()
    // dereference the optional without checking it.
    void SetUp() override {
        auto opened = open_memory_store();
        ASSERT_TRUE(opened) << message_of(opened.error());
        m_store.emplace(std::move(*opened));
    }

    Store& store() { return *m_store; }
    sql::Db& db() { return m_store->db(); }

    // Uses EXPECT because ASSERT returns without a value and so cannot be used in a function that
    // returns an id. On failure the test is marked failed but goes on with id 0.
    std::int64_t add_server(const std::string& name, const std::string& ip = "10.0.0.1") {
        auto id = save_server(store(), std::nullopt, server_input(name, ip), std::nullopt);
        EXPECT_TRUE(id) << message_of(id.error());
        return id.value_or(0);
    }

    // Columns take their cell number from the order in which they are added, counting visible
    // ones: the first is field 7, the next field 8. Tests therefore depend on the order of these
    // calls.
    std::int64_t add_column(const std::string& name, const std::string& type = "text",
                            const std::string& default_value = "") {
        auto id = save_custom_column(store(), std::nullopt, name, type, default_value);
        EXPECT_TRUE(id) << message_of(id.error());
        return id.value_or(0);
    }

    // Sets only the column's own hidden_at mark and leaves its rows in server_custom_values alone,
    // which lets tests check that values survive hiding. The ASSERT returns from this helper only,
    // not from the calling test.
    void hide_column(std::int64_t column_id) {
        ASSERT_TRUE(db().run("UPDATE server_custom_columns SET hidden_at = CURRENT_TIMESTAMP "
                             "WHERE id = ?1",
                             column_id));
    }

    // A failed query gives -1, which no row count can equal, so a broken statement cannot pass as
    // an empty table.
    std::int64_t count(const char* sql) { return db().query_int(sql).value_or(-1); }

    // Tells a cleared cell from one that was never written: an empty string means the row exists
    // with empty text, while nullopt means no row was found. A failed prepare or read also ends as
    // nullopt.
    std::optional<std::string> stored_value(std::int64_t server, std::int64_t column) {
        auto stmt = db().prepare("SELECT value FROM server_custom_values "
                                 "WHERE server_id = ?1 AND column_id = ?2");
        if (!stmt)
            return std::nullopt;
        stmt->bind_all(server, column);
        // The read yields an optional inside a result, and value_or flattens the two layers,
        // turning a read error into nullopt.
        return stmt->optional_single_text().value_or(std::nullopt);
    }

    // The select text is pasted into the statement, so it must be a column name or SQL expression
    // written in the test itself. The cast lets numeric columns be compared as text, for example
    // position 0 as "0". The server id is still bound as a parameter.
    std::string server_field(std::int64_t server, const std::string& select) {
        return db()
            .query_text("SELECT CAST(" + select + " AS TEXT) FROM server_records WHERE id = ?1",
                        server)
            .value_or("<missing>");
    }

    std::vector<ServerRecord> active() {
        auto list = list_servers(store(), false);
        EXPECT_TRUE(list) << message_of(list.error());
        return list.value_or(std::vector<ServerRecord>{});
    }

  private:
    std::optional<Store> m_store;
};

// ---------------------------------------------------------------- listing

TEST_F(ServersTest, ListLinesValuesUpUnderVisibleColumnsOnly) {
    auto a = add_server("alpha", "10.0.0.1");
    auto b = add_server("beta", "10.0.0.2");
    add_column("Owner");
    auto rack = add_column("Rack");
    add_column("Notes");
    // 7 + n addresses the custom column at zero-based place n. Here 7 + 1 is Rack, because Owner
    // was added before it.
    ASSERT_TRUE(save_server_cell(store(), a, 7 + 1, "R12"));
    ASSERT_TRUE(save_server_cell(store(), b, 7 + 0, "ops"));
    ASSERT_TRUE(save_server_cell(store(), b, 7 + 2, "spare"));

    auto servers = active();
    ASSERT_EQ(servers.size(), 2u);
    // Each server gets one entry per visible column, with an empty string where it has no stored
    // value. Alpha has only a Rack value, so its neighbours must be padded or "R12" would appear
    // under Owner.
    EXPECT_EQ(servers[0].custom_values, (std::vector<std::string>{"", "R12", ""}));
    EXPECT_EQ(servers[1].custom_values, (std::vector<std::string>{"ops", "", "spare"}));

    // A hidden column's values drop out of the list and come back unchanged when the column
    // is saved (and so shown) again.
    hide_column(rack);
    servers = active();
    // The list shrinks to two entries and leaves no gap, so Notes moves from index 2 to index 1
    // while Rack is hidden.
    EXPECT_EQ(servers[0].custom_values, (std::vector<std::string>{"", ""}));
    ASSERT_TRUE(save_custom_column(store(), rack, "Rack", "text", ""));
    servers = active();
    EXPECT_EQ(servers[0].custom_values, (std::vector<std::string>{"", "R12", ""}));
}

TEST_F(ServersTest, ListSeparatesActiveFromHiddenAndKeepsPositionOrder) {
    auto first = add_server("first", "10.0.0.1");
    auto second = add_server("second", "10.0.0.2");
    auto third = add_server("third", "10.0.0.3");
    add_column("Owner");
    // The cell has to be saved before the server is hidden, since edits to a hidden server's cells
    // are refused.
    ASSERT_TRUE(save_server_cell(store(), second, 7, "ops"));
    // The servers start at positions 0, 1 and 2. Moving the first to 10 puts it behind the third,
    // so the expected order differs from the order of ids and shows that position decides.
    ASSERT_TRUE(db().run("UPDATE server_records SET position = 10 WHERE id = ?1", first));
    ASSERT_TRUE(hide_server(store(), second));

    auto servers = active();
    ASSERT_EQ(servers.size(), 2u);
    EXPECT_EQ(servers[0].id, third);
    EXPECT_EQ(servers[1].id, first);

    auto hidden = list_servers(store(), true);
    ASSERT_TRUE(hidden);
    ASSERT_EQ(hidden->size(), 1u);
    EXPECT_EQ((*hidden)[0].id, second);
    EXPECT_EQ((*hidden)[0].custom_values, (std::vector<std::string>{"ops"}));
}

TEST_F(ServersTest, ListSplitsStoredTagsDroppingEmptyPieces) {
    auto id = add_server("alpha");
    // Written with SQL because saving through save_server would tidy the tags first. Splitting at
    // the commas gives " web", " ", "db", "" and " "; after trimming, only web and db are left.
    ASSERT_TRUE(db().run("UPDATE server_records SET tags = ' web, ,db,, ' WHERE id = ?1", id));
    auto servers = active();
    ASSERT_EQ(servers.size(), 1u);
    EXPECT_EQ(servers[0].tags, (std::vector<std::string>{"web", "db"}));
}

// ---------------------------------------------------------------- saving servers

TEST_F(ServersTest, NewServersTakeTheNextPositionCountingHiddenOnes) {
    auto first = add_server("first", "10.0.0.1");
    EXPECT_EQ(server_field(first, "position"), "0");
    ASSERT_TRUE(hide_server(store(), first));
    // The hidden server still holds position 0, so this one gets 1. Counting active servers alone
    // would give 0 again, and the two would share a place once the first was restored.
    auto second = add_server("second", "10.0.0.2");
    EXPECT_EQ(server_field(second, "position"), "1");
}

TEST_F(ServersTest, NewServerGetsNonBlankDefaultsOfVisibleColumnsOnly) {
    auto owner = add_column("Owner", "text", "  ops team ");
    auto blank = add_column("Blank", "text", "   ");
    auto hidden = add_column("Hidden", "text", "secret");
    hide_column(hidden);

    auto id = add_server("alpha");
    EXPECT_EQ(stored_value(id, owner), "ops team"); // defaults are stored trimmed
    // A default that is blank after trimming creates no row at all, which is different from
    // storing an empty string.
    EXPECT_EQ(stored_value(id, blank), std::nullopt);
    EXPECT_EQ(stored_value(id, hidden), std::nullopt);
}

TEST_F(ServersTest, SaveWritesTheNormalisedRecord) {
    auto input = server_input("  alpha  ");
    // " web " is trimmed, "WEB" is dropped as a repeat of it regardless of case, and the empty tag
    // disappears. The first spelling is the one kept.
    input.tags = {" web ", "WEB", "", "db"};
    // The plus sign is accepted but not stored, and the second 443 is dropped. Ports keep the
    // order of first appearance and are not sorted, hence "443, 22".
    input.ports = "443, +22, 443";
    auto id = save_server(store(), std::nullopt, input, std::nullopt);
    ASSERT_TRUE(id) << message_of(id.error());
    EXPECT_EQ(server_field(*id, "name"), "alpha");
    EXPECT_EQ(server_field(*id, "tags"), "web, db");
    EXPECT_EQ(server_field(*id, "ports"), "443, 22");
}

TEST_F(ServersTest, RefusedInputWritesNothing) {
    auto input = server_input("alpha", "10.0.0.999");
    auto id = save_server(store(), std::nullopt, input, std::nullopt);
    ASSERT_FALSE(id);
    ASSERT_TRUE(id.error().is<errors::Validation>());
    EXPECT_EQ(id.error().as<errors::Validation>().error,
              ValidationError{ServerValidationError::InvalidIpAddress});
    EXPECT_EQ(count("SELECT count(*) FROM server_records"), 0);
}

TEST_F(ServersTest, UpdateOfHiddenOrMissingServerIsRefusedAndChangesNothing) {
    auto id = add_server("alpha");
    ASSERT_TRUE(hide_server(store(), id));
    // An owner is passed along so that the asset_context count at the end can show that a refused
    // update leaves no responsibility data behind either.
    ResponsibilityRecord owner;
    owner.owner = "Dana";

    struct Case {
        const char* label;
        std::int64_t id;
    };
    // Both cases must give the same refusal, so a caller cannot tell a hidden server from an
    // absent one by the message. The store holds one server, so id + 100 matches nothing.
    for (const Case& c : {Case{"hidden", id}, Case{"missing", id + 100}}) {
        SCOPED_TRACE(c.label);
        auto saved = save_server(store(), c.id, server_input("renamed"), owner);
        ASSERT_FALSE(saved);
        ASSERT_TRUE(saved.error().is<errors::InvalidImport>());
        EXPECT_EQ(message_of(saved.error()), "Server is hidden or no longer exists");
    }
    EXPECT_EQ(server_field(id, "name"), "alpha");
    EXPECT_EQ(count("SELECT count(*) FROM asset_context"), 0);
}

TEST_F(ServersTest, UpdateOfActiveServerKeepsItsPositionAndAddsNoServices) {
    auto id = add_server("alpha");
    // Taken after the server is created, so whatever creation added to the inventory is already in
    // the baseline. The update then brings in a third port, 8443, and the count must still not
    // move.
    auto services = count("SELECT count(*) FROM operational_inventory");
    auto input = server_input("renamed", "10.0.0.1", "22, 443, 8443");
    auto saved = save_server(store(), id, input, std::nullopt);
    ASSERT_TRUE(saved) << message_of(saved.error());
    EXPECT_EQ(*saved, id);
    EXPECT_EQ(server_field(id, "name"), "renamed");
    EXPECT_EQ(server_field(id, "position"), "0");
    EXPECT_EQ(count("SELECT count(*) FROM operational_inventory"), services);
}

TEST_F(ServersTest, FullInventoryRollsBackTheWholeNewServer) {
    add_column("Owner", "text", "ops");
    // The recursive query starts at 1 and adds rows while i is below 5000, which inserts exactly
    // 5000 records and fills the inventory to its limit before the server is saved.
    ASSERT_TRUE(db().run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                         "WHERE i < 5000) "
                         "INSERT INTO operational_inventory (kind, data) SELECT 1, '{}' FROM n"));
    // Together with the column default "ops" and the two ports, the owner gives the save something
    // to write in several tables, so the zero counts below cover more than the server row.
    ResponsibilityRecord owner;
    owner.owner = "Dana";
    auto id = save_server(store(), std::nullopt, server_input("alpha"), owner);
    ASSERT_FALSE(id);
    EXPECT_EQ(message_of(id.error()),
              "Inventory is limited to 5000 records; no server or port changes were saved");
    EXPECT_EQ(count("SELECT count(*) FROM server_records"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM server_custom_values"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM server_endpoints"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM asset_context"), 0);
    // The failed save must also close its transaction. If it stayed open, later writes on this
    // connection would become part of it.
    EXPECT_FALSE(db().in_transaction());
}

TEST_F(ServersTest, HideAndRestoreAreIdempotent) {
    auto id = add_server("alpha");
    EXPECT_EQ(server_is_active(store(), id), true);
    ASSERT_TRUE(hide_server(store(), id));
    // The first archive time is kept for comparison: hiding again must leave the original time in
    // place, not stamp a new one.
    auto hidden_at = server_field(id, "archived_at");
    ASSERT_TRUE(hide_server(store(), id)); // already hidden: nothing changes
    EXPECT_EQ(server_field(id, "archived_at"), hidden_at);
    EXPECT_EQ(server_is_active(db(), id), false);

    ASSERT_TRUE(restore_server(store(), id));
    ASSERT_TRUE(restore_server(store(), id));
    EXPECT_EQ(server_is_active(store(), id), true);
    // An unknown id is reported as not active, not as an error.
    EXPECT_EQ(server_is_active(store(), id + 1), false);
    EXPECT_TRUE(hide_server(store(), id + 1)); // no such server: still a success
}

// ---------------------------------------------------------------- custom columns

TEST_F(ServersTest, ColumnNamesAreTrimmedAndLimited) {
    struct Case {
        std::string name;
        std::optional<ValidationError> error;
    };
    // Trimming comes before the length and emptiness checks, so a name of spaces and a tab counts
    // as empty. The limit is inclusive: 64 characters pass and 65 are refused, with the limit
    // carried in the error.
    const std::vector<Case> cases = {
        {" \t ", ValidationError{ValidationError::EmptyName{}}},
        {std::string(65, 'n'), ValidationError{ValidationError::NameTooLong{64}}},
        {std::string(64, 'n'), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto id = save_custom_column(store(), std::nullopt, c.name, "text", "");
        if (c.error) {
            ASSERT_FALSE(id);
            ASSERT_TRUE(id.error().is<errors::Validation>());
            EXPECT_EQ(id.error().as<errors::Validation>().error, *c.error);
        } else {
            EXPECT_TRUE(id);
        }
    }
    add_column("  Owner  ");
    auto columns = list_custom_columns(store());
    ASSERT_TRUE(columns);
    // The 64-character name from the loop was really saved, so Owner is the last column in the
    // list and not the only one.
    EXPECT_EQ(columns->back().name, "Owner");
}

TEST_F(ServersTest, ColumnLimitCountsHiddenColumns) {
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 32; ++i)
        ids.push_back(add_column("c" + std::to_string(i)));
    // Hiding two leaves 30 visible columns, yet the next one is still refused because all 32 rows
    // count. Hiding a column therefore does not make room for a new one.
    hide_column(ids[3]);
    hide_column(ids[7]);
    auto refused = save_custom_column(store(), std::nullopt, "one more", "text", "");
    ASSERT_FALSE(refused);
    EXPECT_EQ(message_of(refused.error()), "A server table can have at most 32 custom columns");
    EXPECT_EQ(count("SELECT count(*) FROM server_custom_columns"), 32);
}

TEST_F(ServersTest, DuplicateColumnNameIsRefusedNamingIt) {
    add_column("Owner");
    // Names are compared without regard to case. The message quotes the spelling just entered,
    // OWNER, not the stored Owner.
    auto again = save_custom_column(store(), std::nullopt, "OWNER", "text", "");
    ASSERT_FALSE(again);
    EXPECT_TRUE(again.error().is<errors::Conflict>()) << error_structured(again.error());
    EXPECT_EQ(error_message(again.error()), "A custom field named OWNER already exists");
}

TEST_F(ServersTest, DefaultMustSuitTheType) {
    auto refused = save_custom_column(store(), std::nullopt, "Since", "date", "soon");
    ASSERT_FALSE(refused);
    EXPECT_EQ(message_of(refused.error()), "soon is not a valid date value");
    EXPECT_EQ(count("SELECT count(*) FROM server_custom_columns"), 0);
}

TEST_F(ServersTest, TypeChangeIsBlockedByAnUnsuitableStoredValue) {
    auto a = add_server("alpha", "10.0.0.1");
    auto b = add_server("beta", "10.0.0.2");
    auto column = add_column("Cores");
    // "8" would suit a number column, so the refusal below comes from beta's "n/a" alone.
    ASSERT_TRUE(save_server_cell(store(), a, 7, "8"));
    ASSERT_TRUE(save_server_cell(store(), b, 7, "n/a"));
    ASSERT_TRUE(hide_server(store(), b)); // hidden servers' values count too

    auto refused = save_custom_column(store(), column, "CPU cores", "number", "");
    ASSERT_FALSE(refused);
    EXPECT_EQ(message_of(refused.error()), "n/a is not a valid number value");
    auto columns = list_custom_columns(store());
    ASSERT_TRUE(columns);
    // The refused call also asked for a new name, and that must not be saved either: name, type
    // and default change together or not at all.
    EXPECT_EQ(columns->at(0), (CustomColumn{column, "Cores", "text", ""}));

    // Blank values do not block a change.
    ASSERT_TRUE(db().run("UPDATE server_custom_values SET value = '   ' WHERE server_id = ?1", b));
    // Alpha's "8" is a valid number and beta's value is now blank, so nothing blocks the change.
    // The new default is checked against the new type and stored trimmed, " 4 " as "4".
    auto changed = save_custom_column(store(), column, "CPU cores", "number", " 4 ");
    ASSERT_TRUE(changed) << message_of(changed.error());
    columns = list_custom_columns(store());
    EXPECT_EQ(columns->at(0), (CustomColumn{column, "CPU cores", "number", "4"}));
}

TEST_F(ServersTest, SavingAHiddenColumnShowsItAgainAndAnUnknownIdChangesNothing) {
    auto column = add_column("Owner");
    hide_column(column);
    EXPECT_TRUE(list_custom_columns(store())->empty());
    EXPECT_EQ(save_custom_column(store(), column, "Owner", "text", ""), column);
    EXPECT_EQ(list_custom_columns(store())->size(), 1u);

    // Saving under an id that does not exist succeeds and returns that id, but inserts nothing. A
    // successful result is therefore no proof that the column exists.
    EXPECT_EQ(save_custom_column(store(), column + 50, "Ghost", "text", ""), column + 50);
    EXPECT_EQ(count("SELECT count(*) FROM server_custom_columns"), 1);
}

// ---------------------------------------------------------------- grid cells

TEST_F(ServersTest, BuiltInCellsRevalidateTheWholeServer) {
    auto id = add_server("alpha");
    struct Case {
        std::size_t field;
        std::string value;
        const char* column;
        std::string stored; // expected stored text, or the refusal message
        bool refused;
    };
    // The cases run in order against one server and build on each other. The first renames it to
    // beta, which is why the emptied purpose later becomes "beta"; moving or removing that case
    // changes the expected value.
    const std::vector<Case> cases = {
        {0, "  beta  ", "name", "beta", false},
        {1, "not an address", "ip_address", "Enter a valid IPv4 or IPv6 address", true},
        {2, " 80, +443 ", "ports", "80, 443", false},
        {3, "Staging", "environment", "Staging", false},
        {4, "", "status", "Status is required and must be 64 characters or fewer", true},
        {5, "", "purpose", "beta", false}, // an empty purpose takes the name
        {6, ", ,a", "tags", "a", false},
        {6, " , ", "tags", "Enter at least one tag", true},
    };
    for (const auto& c : cases) {
        // The brackets are needed: they join the literal to a std::string first. Without them the
        // expression would begin by adding two C strings, which does not compile.
        SCOPED_TRACE(c.column + (": " + c.value));
        auto saved = save_server_cell(store(), id, c.field, c.value);
        if (c.refused) {
            ASSERT_FALSE(saved);
            EXPECT_EQ(message_of(saved.error()), c.stored);
        } else {
            ASSERT_TRUE(saved) << message_of(saved.error());
            EXPECT_EQ(server_field(id, c.column), c.stored);
        }
    }
}

TEST_F(ServersTest, CellValueLimitAppliesBeforeTrimming) {
    auto id = add_server("alpha");
    add_column("Notes");
    // The value has 2,050 characters with its two trailing spaces and would fit the limit of 2,048
    // if it were trimmed first, so the refusal shows that the raw length is what counts.
    auto refused = save_server_cell(store(), id, 7, std::string(2048, 'x') + "  ");
    ASSERT_FALSE(refused);
    EXPECT_EQ(message_of(refused.error()), "Cell values must be 2,048 characters or fewer");
    // Characters, not bytes: 2,048 accented letters fit.
    std::string accented;
    // Each letter is two bytes in UTF-8, giving 4,096 bytes but 2,048 characters, exactly at the
    // limit.
    for (int i = 0; i < 2048; ++i)
        accented += "\xC3\xA9";
    EXPECT_TRUE(save_server_cell(store(), id, 7, accented));
}

TEST_F(ServersTest, CustomCellIsCheckedTrimmedAndReplaced) {
    auto id = add_server("alpha");
    // Notes is here to occupy field 7, so that the date column is reached as field 8 and a mix-up
    // between columns would show.
    add_column("Notes");
    auto date = add_column("Since", "date");
    ASSERT_TRUE(save_server_cell(store(), id, 8, " 2024-01-31 "));
    EXPECT_EQ(stored_value(id, date), "2024-01-31");

    auto refused = save_server_cell(store(), id, 8, "tomorrow");
    ASSERT_FALSE(refused);
    EXPECT_EQ(message_of(refused.error()), "tomorrow is not a valid date value");
    EXPECT_EQ(stored_value(id, date), "2024-01-31");

    ASSERT_TRUE(save_server_cell(store(), id, 8, "   "));
    EXPECT_EQ(stored_value(id, date), ""); // cleared, but the row stays
}

TEST_F(ServersTest, CustomCellPlacesCountVisibleColumnsOnly) {
    auto id = add_server("alpha");
    auto first = add_column("First");
    auto second = add_column("Second");
    // With First hidden, Second moves up and becomes field 7. The value must land in the column
    // the user sees at that place, not in the one created first.
    hide_column(first);
    ASSERT_TRUE(save_server_cell(store(), id, 7, "v"));
    EXPECT_EQ(stored_value(id, second), "v");
    EXPECT_EQ(stored_value(id, first), std::nullopt);

    // One column is visible, so 7 is the last valid field: 8 is just past the end and 47 far past
    // it. The largest size_t would wrap round if anything were added to it, so it must be refused
    // without such a sum.
    for (std::size_t field :
         {std::size_t{8}, std::size_t{7 + 40}, std::numeric_limits<std::size_t>::max()}) {
        SCOPED_TRACE(field);
        auto refused = save_server_cell(store(), id, field, "v");
        ASSERT_FALSE(refused);
        EXPECT_TRUE(refused.error().is<errors::Database>());
    }
}

TEST_F(ServersTest, CellsOfHiddenOrMissingServersAreRefused) {
    auto id = add_server("alpha");
    auto column = add_column("Notes");
    ASSERT_TRUE(hide_server(store(), id));

    // Field 0 goes through the built-in cells and field 7 through the custom ones; both have to
    // refuse a hidden server with the same message.
    for (std::size_t field : {std::size_t{0}, std::size_t{7}}) {
        SCOPED_TRACE(field);
        auto refused = save_server_cell(store(), id, field, "changed");
        ASSERT_FALSE(refused);
        EXPECT_EQ(message_of(refused.error()), "Server is hidden or no longer exists");
    }
    EXPECT_EQ(server_field(id, "name"), "alpha");
    EXPECT_EQ(stored_value(id, column), std::nullopt);

    auto missing_custom = save_server_cell(store(), id + 9, 7, "x");
    ASSERT_FALSE(missing_custom);
    EXPECT_EQ(message_of(missing_custom.error()), "Server is hidden or no longer exists");
    // A built-in cell has to read the server first; a missing one is a failed single-row read.
    auto missing_builtin = save_server_cell(store(), id + 9, 0, "x");
    ASSERT_FALSE(missing_builtin);
    EXPECT_TRUE(missing_builtin.error().is<errors::Database>());
}

// ---------------------------------------------------------------- import helpers

TEST_F(ServersTest, ColumnLookupsForTheImport) {
    auto owner = add_column("Owner", "text");
    auto since = add_column("Since", "date");
    hide_column(since);

    EXPECT_EQ(find_custom_column_by_name(db(), "oWNER"), owner);
    EXPECT_EQ(find_custom_column_by_name(db(), "SINCE"), since); // hidden ones included
    // The lookup ignores case but does not trim, so a trailing space prevents a match. A caller
    // with untidy headings has to trim them first.
    EXPECT_EQ(find_custom_column_by_name(db(), "Owner "), std::nullopt);
    EXPECT_EQ(count_custom_columns(db()), 2);
}

TEST(ServerImportRowError, NamesTheSheetRow) {
    // The row number is not printed as passed in: 6 comes out as "Row 8", two higher. The
    // validation text follows the prefix, and the whole is carried as an InvalidImport error.
    auto e = server_import_row_error(6, ServerValidationError::InvalidPort);
    ASSERT_TRUE(e.is<errors::InvalidImport>());
    EXPECT_EQ(message_of(e), "Row 8: Ports must be numbers from 1 to 65535, separated by commas");
}

// ---------------------------------------------------------------- value types

struct ValueCase {
    const char* type;
    std::string value;
    bool passes;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// ValueCase. The string printer quotes the value, which makes blank cases readable in failure
// output.
void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.type << " " << ::testing::PrintToString(c.value);
}

// Test names must be unique and should hold only letters, digits and underscores, so a value such
// as "1,000" cannot be used. The index makes each name unique; the first case becomes
// number_0_passes.
std::string value_case_name(const ::testing::TestParamInfo<ValueCase>& info) {
    std::string name = std::string(info.param.type) + "_" + std::to_string(info.index) + "_" +
                       (info.param.passes ? "passes" : "fails");
    return name;
}

class CustomValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(CustomValueTest, Check) {
    const auto& c = GetParam();
    auto checked = validate_custom_value(c.type, c.value);
    EXPECT_EQ(checked.has_value(), c.passes);
    // The message is checked only where a refusal was expected. An unexpected one has already been
    // reported by the comparison above.
    if (!checked && !c.passes) {
        ASSERT_TRUE(checked.error().is<errors::InvalidImport>());
        // The refusal quotes the value after trimming, so the expected text is built the same way.
        // Only spaces are stripped here; a failing case padded with tabs would need more.
        std::string trimmed = c.value;
        trimmed.erase(0, trimmed.find_first_not_of(' '));
        trimmed.erase(trimmed.find_last_not_of(' ') + 1);
        EXPECT_EQ(message_of(checked.error()), trimmed + " is not a valid " + c.type + " value");
    }
}

// Number cases sit on both sides of the double range: 1.7976931348623157e308 is the largest finite
// value and passes, while 1.8e308 and 1e400 overflow and fail. 1e-400 is too small to represent
// but still passes, so underflow is not an error. "colour" is an unknown type, which accepts a
// blank and refuses anything else. The date with full-width digits fails because only ASCII digits
// count.
INSTANTIATE_TEST_SUITE_P(
    ValueTypes, CustomValueTest,
    ::testing::Values(
        // Empty and blank values suit every type, known or not.
        ValueCase{"number", "", true}, ValueCase{"date", "   ", true},
        ValueCase{"colour", "", true}, ValueCase{"colour", "red", false},
        ValueCase{"text", "anything at all", true},
        // Numbers: decimal forms of finite doubles only.
        ValueCase{"number", "1e3", true}, ValueCase{"number", "-0.5", true},
        ValueCase{"number", "+7", true}, ValueCase{"number", " 42 ", true},
        ValueCase{"number", ".5", true}, ValueCase{"number", "5.", true},
        ValueCase{"number", "2.5E-3", true}, ValueCase{"number", "1e-400", true},
        ValueCase{"number", "1.7976931348623157e308", true}, ValueCase{"number", "1,000", false},
        ValueCase{"number", "inf", false}, ValueCase{"number", "NaN", false},
        ValueCase{"number", "infinity", false}, ValueCase{"number", "1e400", false},
        ValueCase{"number", "1.8e308", false},
        ValueCase{"number", "-1e99999999999999999999", false}, ValueCase{"number", "1e", false},
        ValueCase{"number", ".", false}, ValueCase{"number", "+-1", false},
        ValueCase{"number", "0x10", false}, ValueCase{"number", "1 000", false},
        // Dates: the shape only, not the calendar.
        ValueCase{"date", "2024-02-31", true}, ValueCase{"date", "2024-2-3", false},
        ValueCase{"date", "2024/02/03", false}, ValueCase{"date", "2024-02-031", false},
        ValueCase{"date", "２０２４-02-03", false},
        // URLs: a lower-case http or https scheme, nothing more required.
        ValueCase{"url", "http://", true}, ValueCase{"url", "https://example.org", true},
        ValueCase{"url", "HTTP://example.org", false}, ValueCase{"url", "ftp://files", false},
        // Booleans: true or false in any ASCII case.
        ValueCase{"boolean", "TRUE", true}, ValueCase{"boolean", "False", true},
        ValueCase{"boolean", "yes", false}, ValueCase{"boolean", "1", false}),
    value_case_name);

TEST(CustomValueLength, LimitAppliesToTheTrimmedValue) {
    // The padded value is 2,052 characters long but trims to exactly 2,048 and passes.
    // save_server_cell is stricter, as it counts before trimming, and its message speaks of cell
    // values instead of custom values.
    EXPECT_TRUE(validate_custom_value("text", "  " + std::string(2048, 'x') + " \t"));
    auto refused = validate_custom_value("text", std::string(2049, 'x'));
    ASSERT_FALSE(refused);
    EXPECT_EQ(message_of(refused.error()), "Custom values must be 2,048 characters or fewer");
}

} // namespace
} // namespace norva
