/*
 * Runs server table imports against an in-memory store and checks what they return, what they
 * store and what they leave untouched when refused. A test sets the shared import defaults, passes
 * headers, rows and a mapping to the import, then reads the result back through the store's
 * functions or by SQL. The fixture opens a new store before each test, so ids start at 1 and the
 * expected ids and history order depend on whatever a test wrote before importing. Several tests
 * pin whole tables row by row, and others compare the measure of free inventory entries with what
 * the import then accepts.
 */
#include "import/server_import.hpp"

#include "inventory/inventory.hpp"
#include "relationships/resource_history.hpp"
#include "servers/servers.hpp"
#include "support/inventory_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace norva {
namespace {

using Kind = ServerImportTarget::Kind;
using Rows = std::vector<std::vector<std::string>>;

// Returns the bare text of an InvalidImport, because error_message puts "Import data is invalid: "
// in front of it. Tests that compare error_message directly therefore expect that prefix, and
// tests that go through here do not.
std::string message_of(const AppError& e) {
    return e.is<errors::InvalidImport>() ? e.as<errors::InvalidImport>().text : error_message(e);
}

// Builds a target for a kind that needs neither a column id nor a column name, so both stay at 0
// and empty. Custom columns go through ServerImportTarget::existing and new_column instead.
ServerImportTarget fixed(Kind kind) {
    return {kind, 0, {}};
}

// Gives each test its own store and defaults. GoogleTest constructs a new fixture object for every
// test, so a default changed in one test does not reach the next.
class ServerImportTest : public ::testing::Test {
  protected:
    // Sets the defaults the tests rely on for rows that give no port, environment or status. The
    // default address, tags and duplicate policy keep their declared values until a test sets
    // them.
    void SetUp() override {
        auto opened = open_memory_store();
        ASSERT_TRUE(opened);
        m_store.emplace(std::move(*opened));
        m_defaults.ports = "443";
        m_defaults.environment = "Production";
        m_defaults.status = "Active";
    }

    // Imports with m_defaults as they stand at the moment of the call, so a test has to change the
    // defaults first. The value is the number of rows that added or updated a server; rows skipped
    // as duplicates are not in it.
    Result<std::uint64_t> run(const std::vector<std::string>& headers, const Rows& rows,
                              const std::vector<ServerImportTarget>& mapping) {
        return import_servers(*m_store, ImportTable{headers, rows}, mapping, m_defaults);
    }
    // Passing false leaves hidden servers out, which the size checks after hide_server depend on.
    // value() assumes the listing succeeds.
    std::vector<ServerRecord> servers() { return list_servers(*m_store, false).value(); }
    // Reads a single integer straight from the database, for tables the store's own listing
    // functions would not show in full.
    std::int64_t count(std::string_view sql) { return m_store->db().query_int(sql).value(); }
    // Saves a server the way an edit by hand does, outside the import. Its only port is 22, so it
    // brings exactly one pending service (SSH), and that service takes inventory id 1 in a new
    // store. The tests that pin ids and free entries count on this.
    std::int64_t add_server(const std::string& name, const std::string& ip) {
        return save_server(*m_store, std::nullopt,
                           {name, {"t"}, ip, "22", "Production", "Active", ""}, std::nullopt)
            .value();
    }

    // Optional so that SetUp can fill it after opening succeeds, and so that a test can replace it
    // with a new store halfway through.
    std::optional<Store> m_store;
    ServerImportDefaults m_defaults;
};

TEST_F(ServerImportTest, MappingChecksComeFirstAndWriteNothing) {
    struct Case {
        std::vector<ServerImportTarget> mapping;
        const char* message;
    };
    // Each case breaks one rule of the mapping. "Owner" and "owner" clash because new column names
    // are compared without regard to case, and " " is refused because the name is trimmed before
    // its length is checked.
    const std::vector<Case> cases{
        {{fixed(Kind::Name)}, "Every source column needs a mapping"},
        {{fixed(Kind::IpAddress), fixed(Kind::IpAddress)},
         "Each standard server field can only be mapped once"},
        {{fixed(Kind::Name), fixed(Kind::Skip)},
         "Map an IP Address column or set a default IP address"},
        {{fixed(Kind::IpAddress), ServerImportTarget::new_column("Owner"),
          ServerImportTarget::new_column("owner")},
         "Each destination column can only be mapped once"},
        {{ServerImportTarget::new_column(" "), fixed(Kind::IpAddress)},
         "Custom column names must contain 1 to 64 characters"},
        {{ServerImportTarget::existing(999), fixed(Kind::IpAddress)},
         "A mapped custom column no longer exists"},
    };
    // With no default address, the case that maps only a name and a skipped column has no source
    // for the address at all.
    m_defaults.ip_address = "";
    for (const auto& c : cases) {
        // The single-target case gets two headers, so the counts differ and the first check fires.
        // The other cases get as many headers as targets, so they pass that check and reach the
        // rule they are meant to break.
        std::vector<std::string> headers(c.mapping.size() == 1 ? 2 : c.mapping.size(), "h");
        // The row has two cells even in the case with three targets, and the mapping message is
        // still the one expected: the mapping is judged before the cells.
        auto result = run(headers, {{"x", "10.0.0.1"}}, c.mapping);
        ASSERT_FALSE(result);
        EXPECT_EQ(message_of(result.error()), c.message);
    }
    // A default made of spaces counts as no default.
    m_defaults.ports = " ";
    auto no_ports = run({"a"}, {{"10.0.0.1"}}, {fixed(Kind::IpAddress)});
    EXPECT_EQ(message_of(no_ports.error()), "Map a Ports column or set default ports");
    // Two of the refused mappings name new columns such as "Owner"; none of them may exist
    // afterwards.
    EXPECT_EQ(count("SELECT count(*) FROM server_custom_columns"), 0);
    EXPECT_TRUE(servers().empty());
}

// An empty cell falls back to the default, and an empty default falls back further: the name to
// the address, the tags to "imported". The cell " , " holds only separators, so it yields no tags
// and counts as empty.
TEST_F(ServerImportTest, DefaultsFillEmptyCells) {
    m_defaults.ip_address = "10.0.0.9";
    m_defaults.tags = "";
    // No address column is mapped, so both rows take 10.0.0.9. Two servers result, so the policy
    // left at its declared value does not merge rows that share an address.
    auto n = run({"Name", "Tags", "Ports"}, {{"", " , ", ""}, {"web", "a, b", "80"}},
                 {fixed(Kind::Name), fixed(Kind::Tags), fixed(Kind::Ports)});
    ASSERT_TRUE(n) << message_of(n.error());
    EXPECT_EQ(*n, 2u);
    auto list = servers();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "10.0.0.9"); // no name and no default name: the address
    EXPECT_EQ(list[0].tags, (std::vector<std::string>{"imported"}));
    EXPECT_EQ(list[0].ports, "443");
    EXPECT_EQ(list[0].environment, "Production");
    EXPECT_EQ(list[1].tags, (std::vector<std::string>{"a", "b"}));
    // One import entry for each new server, written in addition to the entry for its creation.
    EXPECT_EQ(count("SELECT count(*) FROM resource_history WHERE summary = "
                    "'Server imported from a table'"),
              2);
}

// Runs the same four rows under the three policies in turn on one store, so each run starts from
// what the previous one left. The number of servers goes 1, 3, 3, 7.
TEST_F(ServerImportTest, DuplicatePolicyDecidesByActiveAddress) {
    std::int64_t first = add_server("old", "10.0.0.1");
    std::int64_t hidden = add_server("gone", "10.0.0.2");
    ASSERT_TRUE(hide_server(*m_store, hidden));
    const Rows rows{{"a", " 10.0.0.1 "}, {"b", "10.0.0.2"}, {"c", "10.0.0.3"}, {"d", "10.0.0.3"}};
    const std::vector<ServerImportTarget> mapping{fixed(Kind::Name), fixed(Kind::IpAddress)};

    m_defaults.import_duplicate_policy = DuplicatePolicy::SkipExisting;
    auto skipped = run({"n", "ip"}, rows, mapping);
    ASSERT_TRUE(skipped) << message_of(skipped.error());
    EXPECT_EQ(*skipped,
              2u); // 10.0.0.1 skipped, the hidden one never matches, the second .3 skipped
    // The three are "old", "b" and "c"; the hidden server is not listed.
    EXPECT_EQ(servers().size(), 3u);

    m_defaults.import_duplicate_policy = DuplicatePolicy::UpdateExisting;
    auto updated = run({"n", "ip"}, rows, mapping);
    ASSERT_TRUE(updated);
    // All four rows find a match now. The rows "c" and "d" both update the same server and are
    // counted separately, so the result is 4 while the list stays at 3.
    EXPECT_EQ(*updated, 4u);
    auto list = servers();
    ASSERT_EQ(list.size(), 3u);
    // The update keeps the id, so whatever refers to the server still does; only its fields
    // change.
    EXPECT_EQ(list[0].id, first);
    EXPECT_EQ(list[0].name, "a");

    m_defaults.import_duplicate_policy = DuplicatePolicy::CreateNew;
    ASSERT_TRUE(run({"n", "ip"}, rows, mapping));
    // Under CreateNew the address is not compared, so the four rows add four servers to the three
    // already listed.
    EXPECT_EQ(servers().size(), 7u);
}

// Two good rows and a new column come before the bad row, so there is something to undo: the
// servers, the "Owner" column and the pending services must all be gone after the error.
TEST_F(ServerImportTest, RefusedRowRollsEverythingBack) {
    auto result =
        run({"n", "ip", "Owner"},
            {{"a", "10.0.0.1", "x"}, {"b", "10.0.0.2", "y"}, {"c", "not an ip", "z"}},
            {fixed(Kind::Name), fixed(Kind::IpAddress), ServerImportTarget::new_column("Owner")});
    ASSERT_FALSE(result);
    // Row numbers in messages count the header as row 1. The bad row has index 2 in the data, so
    // it is reported as 2 + 2 = 4.
    EXPECT_TRUE(message_of(result.error()).starts_with("Row 4: ")) << message_of(result.error());
    EXPECT_TRUE(servers().empty());
    EXPECT_EQ(count("SELECT count(*) FROM server_custom_columns"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM operational_inventory"), 0);
}

// Covers a value for a stored column and one for a column the import creates. The new column's
// name comes from the target and not from the header, and it is trimmed, so " Owner " becomes a
// column after Rack.
TEST_F(ServerImportTest, CustomValuesGoToNewAndExistingColumns) {
    auto rack = save_custom_column(*m_store, std::nullopt, "Rack", "number", "").value();
    auto imported = run({"ip", "Rack", "owner"}, {{"10.0.0.1", "4", "ann"}},
                        {fixed(Kind::IpAddress), ServerImportTarget::existing(rack),
                         ServerImportTarget::new_column(" Owner ")});
    ASSERT_TRUE(imported) << message_of(imported.error());
    auto list = servers();
    ASSERT_EQ(list.size(), 1u);
    // custom_values follows the order of the columns: Rack was there first, then Owner.
    EXPECT_EQ(list[0].custom_values, (std::vector<std::string>{"4", "ann"}));

    // An empty value on an update keeps the stored one; a wrong value for the type fails.
    m_defaults.import_duplicate_policy = DuplicatePolicy::UpdateExisting;
    ASSERT_TRUE(run({"ip", "Rack"}, {{"10.0.0.1", ""}},
                    {fixed(Kind::IpAddress), ServerImportTarget::existing(rack)}));
    EXPECT_EQ(servers()[0].custom_values[0], "4");
    auto wrong = run({"ip", "Rack"}, {{"10.0.0.1", "four"}},
                     {fixed(Kind::IpAddress), ServerImportTarget::existing(rack)});
    // "four" does not suit a number column, so the import fails as a whole and the stored 4 stays.
    ASSERT_FALSE(wrong);
    EXPECT_TRUE(wrong.error().is<errors::InvalidImport>());
    EXPECT_EQ(servers()[0].custom_values[0], "4");
}

// A server's history after imports: the column defaults a new server gets, then each value
// the row gives, then the import itself; a later import records only what it changed.
TEST_F(ServerImportTest, HistoryRecordsEachValueTheImportWrites) {
    // The default "1" is what makes a new server get a Rack value at once, before the import
    // writes the row's own value.
    auto rack = save_custom_column(*m_store, std::nullopt, "Rack", "number", "1").value();
    const std::vector<ServerImportTarget> mapping{
        fixed(Kind::IpAddress), ServerImportTarget::existing(rack),
        ServerImportTarget::new_column("Owner"), ServerImportTarget::new_column("Room")};
    // The first row leaves Rack empty, so it keeps the default 1; the second gives 7, which
    // replaces the default already stored. That is why the history of the second server has an
    // "updated" entry and the first has none at this point.
    auto first = run({"ip", "Rack", "Owner", "Room"},
                     {{"10.0.0.1", "", "ann", ""}, {"10.0.0.2", "7", "", "b2"}}, mapping);
    ASSERT_TRUE(first) << message_of(first.error());
    auto list = servers();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].custom_values, (std::vector<std::string>{"1", "ann", ""}));
    EXPECT_EQ(list[1].custom_values, (std::vector<std::string>{"7", "", "b2"}));

    m_defaults.import_duplicate_policy = DuplicatePolicy::UpdateExisting;
    // Rack goes from 1 to 3 (updated), Owner stays "ann" (no entry), and Room gets its first value
    // (added). The address, name and ports do not change, so there is no "Server details updated"
    // entry either.
    auto second = run({"ip", "Rack", "Owner", "Room"}, {{"10.0.0.1", "3", "ann", "a1"}}, mapping);
    ASSERT_TRUE(second) << message_of(second.error());
    EXPECT_EQ(servers()[0].custom_values, (std::vector<std::string>{"3", "ann", "a1"}));

    // The two pending services (default port 443 and SSH) made for each new server.
    const std::string kHosted = "Relationship added: hosted_on";
    auto summaries = [&](std::int64_t id) {
        const std::vector<HistoryEntry> entries =
            list_resource_history(*m_store, "server", id).value();
        std::vector<std::string> out;
        for (const auto& entry : entries)
            out.insert(out.begin(), entry.summary); // listed newest first
        return out;
    };
    // The first six entries come from the first import: the server, Rack's default, two links,
    // Owner, then the import itself. The last three come from the second import.
    EXPECT_EQ(
        summaries(list[0].id),
        (std::vector<std::string>{"Server added", "Server custom field added", kHosted, kHosted,
                                  "Server custom field added", "Server imported from a table",
                                  "Server custom field updated", "Server custom field added",
                                  "Server imported from a table"}));
    EXPECT_EQ(
        summaries(list[1].id),
        (std::vector<std::string>{"Server added", "Server custom field added", kHosted, kHosted,
                                  "Server custom field updated", "Server custom field added",
                                  "Server imported from a table"}));
}

// A new column's name is matched against the stored columns without regard to case, hidden ones
// included, so "notes" leads to the hidden "Notes" and no second column is made.
TEST_F(ServerImportTest, NewColumnNamedLikeAHiddenOneIsAConflict) {
    auto notes = save_custom_column(*m_store, std::nullopt, "Notes", "text", "").value();
    ASSERT_TRUE(m_store->db().run("UPDATE server_custom_columns SET hidden_at = CURRENT_TIMESTAMP "
                                  "WHERE id = ?1",
                                  notes));
    const std::vector<ServerImportTarget> mapping{fixed(Kind::IpAddress),
                                                  ServerImportTarget::new_column("notes")};
    // Without a value nothing is written into the hidden column, and the import succeeds.
    ASSERT_TRUE(run({"ip", "notes"}, {{"10.0.0.1", ""}}, mapping));
    auto result = run({"ip", "notes"}, {{"10.0.0.2", ""}, {"10.0.0.3", "x"}}, mapping);
    ASSERT_FALSE(result);
    // This error is a Conflict and not an InvalidImport: the table is in order, but the state of
    // the store prevents the write. Its text quotes the name from the mapping, "notes", and not
    // the stored spelling.
    ASSERT_TRUE(result.error().is<errors::Conflict>()) << error_message(result.error());
    EXPECT_EQ(result.error().as<errors::Conflict>().text,
              "The custom column \"notes\" is hidden; show it again before importing into it");
    // The one server is from the import that succeeded above.
    EXPECT_EQ(servers().size(), 1u);
}

// The limit is checked for the new columns together: 30 stored and 3 new make 33, over the limit
// of 32. Creating them one by one until the limit is hit would leave two behind, so the count must
// still be 30. The cells are empty, yet the columns count.
TEST_F(ServerImportTest, ColumnLimitCountsTheNewColumnsAndCreatesNone) {
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(
            save_custom_column(*m_store, std::nullopt, "c" + std::to_string(i), "text", ""));
    auto result = run({"ip", "x", "y", "z"}, {{"10.0.0.1", "", "", ""}},
                      {fixed(Kind::IpAddress), ServerImportTarget::new_column("x"),
                       ServerImportTarget::new_column("y"), ServerImportTarget::new_column("z")});
    ASSERT_FALSE(result);
    EXPECT_EQ(message_of(result.error()), "A server table can have at most 32 custom columns");
    EXPECT_EQ(count("SELECT count(*) FROM server_custom_columns"), 30);
}

// Two targets that look different can mean one column. "OWNER" has the same name as the stored
// "Owner" apart from case, so the clash shows only once names are looked up in the store, unlike
// two new columns with one name.
TEST_F(ServerImportTest, NewColumnResolvingToAnExistingDestinationIsMappedTwice) {
    auto owner = save_custom_column(*m_store, std::nullopt, "Owner", "text", "").value();
    auto result = run({"ip", "a", "b"}, {{"10.0.0.1", "", ""}},
                      {fixed(Kind::IpAddress), ServerImportTarget::existing(owner),
                       ServerImportTarget::new_column("OWNER")});
    ASSERT_FALSE(result);
    EXPECT_EQ(message_of(result.error()), "Each destination column can only be mapped once");
}

/// Every row of `table` in rowid order, one line each: the columns joined with '|' (NULL as
/// "-"), so a changed value, id or order shows up as a changed line.
std::vector<std::string> table_lines(sql::Db& db, const std::string& table,
                                     const std::vector<std::string>& columns) {
    // Builds a single SQL expression: for the columns a and b it reads coalesce(a, '-') || '|' ||
    // coalesce(b, '-'). The coalesce is needed because joining with NULL in SQLite makes the whole
    // result NULL. An empty string stays empty, so "||" in an expected line is an empty value and
    // "-" is NULL.
    std::string line;
    for (const auto& column : columns)
        line += (line.empty() ? "" : " || '|' || ") + ("coalesce(" + column + ", '-')");
    // Table and column texts go into the statement as they are, which is what lets callers pass
    // expressions such as json_extract. The list of columns must not be empty, or the statement
    // would not parse.
    auto stmt = db.prepare("SELECT " + line + " FROM " + table + " ORDER BY rowid");
    EXPECT_TRUE(stmt.has_value()) << table;
    std::vector<std::string> lines;
    // If preparing failed, the loop is skipped and the result is empty. An error while stepping
    // also ends the loop, and shows up as missing lines in the comparison.
    while (stmt && stmt->step().value_or(false))
        lines.push_back(stmt->text(0));
    return lines;
}

/// The lines `table_lines` should read from one table.
struct StoredTable {
    // Also compared with "resource_history" in expect_stored, to decide whether earlier rows are
    // dropped.
    std::string table;
    // SQL expressions, not just column names; length(data) is one in use.
    std::vector<std::string> columns;
    std::vector<std::string> lines;
};

/// Checks every table against its lines; the history's first `history_before` rows were
/// written before the import and are not compared.
void expect_stored(sql::Db& db, const std::vector<StoredTable>& expected,
                   std::int64_t history_before = 0) {
    // Uses EXPECT rather than ASSERT, so one table that differs does not hide differences in the
    // tables after it.
    for (const auto& stored : expected) {
        std::vector<std::string> lines = table_lines(db, stored.table, stored.columns);
        // The number of dropped lines is capped at the lines present, because erasing past the end
        // would be undefined. With the default of 0 nothing is dropped and the whole history is
        // compared.
        if (stored.table == "resource_history")
            lines.erase(lines.begin(),
                        lines.begin() +
                            std::min<std::int64_t>(history_before,
                                                   static_cast<std::int64_t>(lines.size())));
        EXPECT_EQ(lines, stored.lines) << stored.table;
    }
}

// Everything an import writes, down to the ids: servers, endpoints, custom values, the pending
// services with their hosts and links, and the history rows in the order they were written
// (a new server's column defaults at once, the rows' own values and services in batches after).
// Two new servers (one with its own ports, one on the defaults), one existing server updated
// by address, and an existing column with a default beside a new one.
TEST_F(ServerImportTest, WritesTheseRowsWithTheseIdsInThisOrder) {
    auto rack = save_custom_column(*m_store, std::nullopt, "Rack", "number", "1").value();
    // Writes server 1, endpoint 1, service 1 and the history rows up to id 5, the second of them
    // for Rack's default. The ids of the import continue from there.
    add_server("old", "10.0.0.5");
    m_defaults.import_duplicate_policy = DuplicatePolicy::UpdateExisting;
    m_defaults.tags = "lab";
    // The first row gives its own ports, the second has neither a name nor ports, and the third
    // has the address of the stored server. With UpdateExisting the third row updates server 1
    // instead of adding one.
    auto imported =
        run({"Name", "IP", "Ports", "Rack", "Owner"},
            {{"web", "10.0.0.1", "80, 22", "", "ann"},
             {"", "10.0.0.2", "", "7", ""},
             {"renamed", "10.0.0.5", "", "3", "bo"}},
            {fixed(Kind::Name), fixed(Kind::IpAddress), fixed(Kind::Ports),
             ServerImportTarget::existing(rack), ServerImportTarget::new_column("Owner")});
    ASSERT_TRUE(imported) << message_of(imported.error());
    EXPECT_EQ(*imported, 3u);
    // A new server gets a pending service for each of its ports and one for SSH: "80, 22" gives
    // two, because 22 is the SSH service, and the default 443 also gives two. The update of server
    // 1 adds no service and leaves "old - SSH" with its old name and tag. The empty Ports cell
    // does replace its port 22 by the default 443, so endpoint 1 is gone and endpoint 5 takes its
    // place.
    const std::vector<StoredTable> expected{
        {"server_records",
         {"id", "name", "purpose", "tags", "ip_address", "ports", "environment", "status",
          "position", "archived_at"},
         {
             "1|renamed|renamed|lab|10.0.0.5|443|Production|Active|0|-",
             "2|web|web|lab|10.0.0.1|80, 22|Production|Active|1|-",
             "3|10.0.0.2|10.0.0.2|lab|10.0.0.2|443|Production|Active|2|-",
         }},
        {"server_endpoints",
         {"id", "server_id", "port", "transport", "protocol", "purpose"},
         {
             "2|2|80|Unspecified||",
             "3|2|22|Unspecified||",
             "4|3|443|Unspecified||",
             "5|1|443|Unspecified||",
         }},
        {"server_custom_columns",
         {"id", "name", "position", "value_type", "default_value", "hidden_at"},
         {
             "1|Rack|0|number|1|-",
             "2|Owner|1|text||-",
         }},
        {"server_custom_values",
         {"server_id", "column_id", "value"},
         {
             "1|1|3",
             "2|1|1",
             "3|1|7",
             "2|2|ann",
             "1|2|bo",
         }},
        // The details text in full would not fit a line; its length catches what the fields miss.
        {"operational_inventory",
         {"id", "kind", "hidden", "verified_at", "business_id", "parent_domain_id", "length(data)",
          "json_extract(data, '$.name')", "json_extract(data, '$.address')",
          "json_extract(data, '$.ports')", "json_extract(data, '$.tags')",
          "json_extract(data, '$.notes')", "json_extract(data, '$.protocol')",
          "json_extract(data, '$.transport')", "json_extract(data, '$.pending_confirmation')"},
         {
             "1|0|0|-|-|-|234|old - SSH|10.0.0.5|22|t|ssh|SSH|TCP|1",
             "2|0|0|-|-|-|242|web - Port 80|10.0.0.1|80|lab|||Unspecified|1",
             "3|0|0|-|-|-|236|web - SSH|10.0.0.1|22|lab|ssh|SSH|TCP|1",
             "4|0|0|-|-|-|249|10.0.0.2 - Port 443|10.0.0.2|443|lab|||Unspecified|1",
             "5|0|0|-|-|-|241|10.0.0.2 - SSH|10.0.0.2|22|lab|ssh|SSH|TCP|1",
         }},
        {"operational_hosts",
         {"inventory_id", "server_id"},
         {
             "1|1",
             "2|2",
             "3|2",
             "4|3",
             "5|3",
         }},
        {"resource_links",
         {"id", "source_type", "source_id", "target_type", "target_id", "relation_type", "notes"},
         {
             "1|service|1|server|1|hosted_on|",
             "2|service|2|server|2|hosted_on|",
             "3|service|3|server|2|hosted_on|",
             "4|service|4|server|3|hosted_on|",
             "5|service|5|server|3|hosted_on|",
         }},
        {"resource_history",
         {"id", "resource_type", "resource_id", "action", "summary"},
         {
             "1|server|1|created|Server added",
             "2|server|1|updated|Server custom field added",
             "3|service|1|created|Service added",
             "4|service|1|linked|Relationship added: hosted_on",
             "5|server|1|linked|Relationship added: hosted_on",
             "6|server|2|created|Server added",
             "7|server|2|updated|Server custom field added",
             "8|server|3|created|Server added",
             "9|server|3|updated|Server custom field added",
             "10|server|1|updated|Server details updated",
             "11|service|2|created|Service added",
             "12|service|3|created|Service added",
             "13|service|4|created|Service added",
             "14|service|5|created|Service added",
             "15|service|2|linked|Relationship added: hosted_on",
             "16|server|2|linked|Relationship added: hosted_on",
             "17|service|3|linked|Relationship added: hosted_on",
             "18|server|2|linked|Relationship added: hosted_on",
             "19|service|4|linked|Relationship added: hosted_on",
             "20|server|3|linked|Relationship added: hosted_on",
             "21|service|5|linked|Relationship added: hosted_on",
             "22|server|3|linked|Relationship added: hosted_on",
             "23|server|2|updated|Server custom field added",
             "24|server|3|updated|Server custom field updated",
             "25|server|1|updated|Server custom field updated",
             "26|server|1|updated|Server custom field added",
             "27|server|2|updated|Server imported from a table",
             "28|server|3|updated|Server imported from a table",
             "29|server|1|updated|Server imported from a table",
         }},
        {"asset_context",
         {"resource_type", "resource_id", "data", "verified_at", "verified_by"},
         {}},
    };
    expect_stored(m_store->db(), expected);
}

// The same without a column that gives new servers values: the added servers are held back
// and written together, and what is stored is what one insert per row stored. Rows that update
// a server come between them: one updates a server the file has not added (the servers added
// before it are written first), one a server an earlier row added. (The hosts and links of
// the services follow the services' ids, as the pinned write above shows.)
TEST_F(ServerImportTest, AddedServersWrittenTogetherStoreWhatOneInsertEachStored) {
    // There is no custom column yet, so this server gets no default value and its history is one
    // row shorter than in the test above: the import starts at id 5.
    add_server("old", "10.0.0.5");
    m_defaults.import_duplicate_policy = DuplicatePolicy::UpdateExisting;
    // Row three updates the stored server, so the two servers before it have to be written first.
    // Row five updates the server that row one added, so everything the earlier rows wrote must be
    // stored before it is applied.
    auto imported = run({"Name", "IP", "Ports", "Owner"},
                        {{"web", "10.0.0.1", "80, 22", "ann"},
                         {"", "10.0.0.2", "", ""},
                         {"renamed", "10.0.0.5", "", "bo"},
                         {"app", "10.0.0.3", "8080", "cy"},
                         {"web2", "10.0.0.1", "443", "dee"},
                         {"db", "10.0.0.4", "5432", ""}},
                        {fixed(Kind::Name), fixed(Kind::IpAddress), fixed(Kind::Ports),
                         ServerImportTarget::new_column("Owner")});
    ASSERT_TRUE(imported) << message_of(imported.error());
    // Counts rows and not servers: four were added, and two rows were updates.
    EXPECT_EQ(*imported, 6u);
    // Endpoints 2 and 3 are missing because "web2" replaced the ports "80, 22" of server 2 with
    // 443, now endpoint 7. The history shows the same cut: ids 5 to 33 cover the first four rows
    // through to their import entries, 34 is the update by "web2", and "db" is created after it.
    // In the custom values "dee" stands first, since updating a value keeps its row.
    const std::vector<StoredTable> expected{
        {"server_records",
         {"id", "name", "purpose", "tags", "ip_address", "ports", "environment", "status",
          "position", "archived_at"},
         {
             "1|renamed|renamed|imported|10.0.0.5|443|Production|Active|0|-",
             "2|web2|web2|imported|10.0.0.1|443|Production|Active|1|-",
             "3|10.0.0.2|10.0.0.2|imported|10.0.0.2|443|Production|Active|2|-",
             "4|app|app|imported|10.0.0.3|8080|Production|Active|3|-",
             "5|db|db|imported|10.0.0.4|5432|Production|Active|4|-",
         }},
        {"server_endpoints",
         {"id", "server_id", "port", "transport", "protocol", "purpose"},
         {
             "4|3|443|Unspecified||",
             "5|1|443|Unspecified||",
             "6|4|8080|Unspecified||",
             "7|2|443|Unspecified||",
             "8|5|5432|Unspecified||",
         }},
        {"server_custom_values",
         {"server_id", "column_id", "value"},
         {
             "2|1|dee",
             "1|1|bo",
             "4|1|cy",
         }},
        {"operational_inventory",
         {"id", "kind", "hidden", "verified_at", "length(data)", "json_extract(data, '$.name')",
          "json_extract(data, '$.ports')", "json_extract(data, '$.transport')"},
         {
             "1|0|0|-|234|old - SSH|22|TCP",
             "2|0|0|-|247|web - Port 80|80|Unspecified",
             "3|0|0|-|241|web - SSH|22|TCP",
             "4|0|0|-|254|10.0.0.2 - Port 443|443|Unspecified",
             "5|0|0|-|246|10.0.0.2 - SSH|22|TCP",
             "6|0|0|-|251|app - Port 8080|8080|Unspecified",
             "7|0|0|-|241|app - SSH|22|TCP",
             "8|0|0|-|250|db - Port 5432|5432|Unspecified",
             "9|0|0|-|240|db - SSH|22|TCP",
         }},
        {"resource_history",
         {"id", "resource_type", "resource_id", "action", "summary"},
         {
             "1|server|1|created|Server added",
             "2|service|1|created|Service added",
             "3|service|1|linked|Relationship added: hosted_on",
             "4|server|1|linked|Relationship added: hosted_on",
             "5|server|2|created|Server added",
             "6|server|3|created|Server added",
             "7|server|1|updated|Server details updated",
             "8|server|4|created|Server added",
             "9|service|2|created|Service added",
             "10|service|3|created|Service added",
             "11|service|4|created|Service added",
             "12|service|5|created|Service added",
             "13|service|6|created|Service added",
             "14|service|7|created|Service added",
             "15|service|2|linked|Relationship added: hosted_on",
             "16|server|2|linked|Relationship added: hosted_on",
             "17|service|3|linked|Relationship added: hosted_on",
             "18|server|2|linked|Relationship added: hosted_on",
             "19|service|4|linked|Relationship added: hosted_on",
             "20|server|3|linked|Relationship added: hosted_on",
             "21|service|5|linked|Relationship added: hosted_on",
             "22|server|3|linked|Relationship added: hosted_on",
             "23|service|6|linked|Relationship added: hosted_on",
             "24|server|4|linked|Relationship added: hosted_on",
             "25|service|7|linked|Relationship added: hosted_on",
             "26|server|4|linked|Relationship added: hosted_on",
             "27|server|2|updated|Server custom field added",
             "28|server|1|updated|Server custom field added",
             "29|server|4|updated|Server custom field added",
             "30|server|2|updated|Server imported from a table",
             "31|server|3|updated|Server imported from a table",
             "32|server|1|updated|Server imported from a table",
             "33|server|4|updated|Server imported from a table",
             "34|server|2|updated|Server details updated",
             "35|server|5|created|Server added",
             "36|service|8|created|Service added",
             "37|service|9|created|Service added",
             "38|service|8|linked|Relationship added: hosted_on",
             "39|server|5|linked|Relationship added: hosted_on",
             "40|service|9|linked|Relationship added: hosted_on",
             "41|server|5|linked|Relationship added: hosted_on",
             "42|server|2|updated|Server custom field updated",
             "43|server|2|updated|Server imported from a table",
             "44|server|5|updated|Server imported from a table",
         }},
    };
    expect_stored(m_store->db(), expected);
}

} // namespace
} // namespace norva

namespace norva {
namespace {

// Checks the measure against hand-counted tables. It takes rows in order and adds up the services
// each would need; rows_that_fit counts the rows up to the first one that goes over the free
// entries.
TEST_F(ServerImportTest, RoomCountsAPendingServicePerPortAndForSshAndStopsAtTheLimit) {
    add_server("old", "10.0.0.1"); // one pending service of its own (SSH)
    // Fills the inventory up to this total, with the service of "old" included, so 8 entries are
    // free.
    test::fill_inventory(*m_store, kInventoryLimit - 8);
    const std::vector<std::string> headers{"ip", "ports"};
    const std::vector<ServerImportTarget> mapping{fixed(Kind::IpAddress), fixed(Kind::Ports)};
    // The repeated 22 is counted once, and port 22 is itself the SSH service, so "22,22,80" needs
    // two services and not four.
    const Rows rows{
        {"10.0.0.2", "80, 443"},  // 2 ports + SSH: 3
        {"10.0.0.3", "22,22,80"}, // 22 and 80: 2
        {"10.0.0.1", ""},         // an active server's address, on the default 443: 2 or none
        {"not an ip", "80"},      // refused by the import: none here
        {"10.0.0.4", "8080"},     // 2
        {"10.0.0.5", "1, 2, 3"},  // 4
    };
    struct Case {
        DuplicatePolicy policy;
        // The values in the order used below are the rows, the rows that fit, the free entries and
        // the services needed by the whole table.
        ServerImportRoom room;
    };
    // With CreateNew the rows need 3, 2, 2, 0, 2 and 4, in total 13; the sums run 3, 5, 7, 7, 9,
    // so the fifth row passes 8 and four rows fit. Under the other two policies the row with the
    // stored address needs none: the sums run 3, 5, 5, 5, 7, 11, and five rows fit. A refused row
    // needs nothing and counts as fitting.
    const std::vector<Case> cases{
        {DuplicatePolicy::CreateNew, {6, 4, 8, 13}},
        {DuplicatePolicy::SkipExisting, {6, 5, 8, 11}},
        {DuplicatePolicy::UpdateExisting, {6, 5, 8, 11}},
    };
    for (const auto& c : cases) {
        // Names the policy in a failure message, since the cases share the same assertions.
        SCOPED_TRACE(static_cast<int>(c.policy));
        m_defaults.import_duplicate_policy = c.policy;
        auto room =
            measure_server_import_room(*m_store, ImportTable{headers, rows}, mapping, m_defaults);
        ASSERT_TRUE(room) << message_of(room.error());
        EXPECT_EQ(*room, c.room);
        EXPECT_FALSE(room->fits());
    }
    EXPECT_EQ(count("SELECT count(*) FROM server_records"), 1); // nothing was written
    EXPECT_EQ(server_import_room_text(cases[0].room),
              "Only 4 of 6 rows fit in the inventory: each port of a new server adds a pending "
              "service, and 8 of its 5,000 entries are free. Import fewer rows or ports.");
    // When every row fits there is nothing to tell, and the text is empty.
    EXPECT_EQ(server_import_room_text({6, 6, 8, 8}), "");

    // Two headers and one target: the measure applies the same mapping check as the import and
    // gives an error instead of a number.
    auto too_wide = measure_server_import_room(*m_store, ImportTable{headers, rows},
                                               {fixed(Kind::IpAddress)}, m_defaults);
    ASSERT_FALSE(too_wide);
    EXPECT_EQ(error_message(too_wide.error()),
              "Import data is invalid: Every source column needs a mapping");
}

// The boundary: a table whose pending services take exactly the free entries fits, and the
// import stores it, filling the inventory to its last entry; one port more does not fit.
TEST_F(ServerImportTest, ATableThatExactlyFillsTheInventoryFits) {
    // Leaves 5 free entries, exactly what the two rows of the first table need.
    test::fill_inventory(*m_store, kInventoryLimit - 5);
    const std::vector<std::string> headers{"ip", "ports"};
    const std::vector<ServerImportTarget> mapping{fixed(Kind::IpAddress), fixed(Kind::Ports)};
    const Rows exact{{"10.0.0.2", "80, 443"}, {"10.0.0.3", "22, 80"}}; // 3 and 2 services
    // A copy with one more port in the last cell of the last row, which raises that row from 2
    // services to 3 and the table from 5 to 6.
    Rows over = exact;
    over.back().back() = "22, 80, 81";
    struct Case {
        const char* what;
        // A reference, so the tables have to outlive the cases; both are locals declared before
        // them.
        const Rows& rows;
        ServerImportRoom room;
    };
    // In the second case the first row still fits with 3 of 5 entries; the second needs 3 more and
    // does not.
    const std::vector<Case> cases{
        {"exactly full", exact, {2, 2, 5, 5}},
        {"one over", over, {2, 1, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto room =
            measure_server_import_room(*m_store, ImportTable{headers, c.rows}, mapping, m_defaults);
        ASSERT_TRUE(room) << message_of(room.error());
        EXPECT_EQ(*room, c.room);
        // The text and fits() must agree: a text appears exactly when something does not fit.
        EXPECT_EQ(server_import_room_text(*room).empty(), room->fits());
    }
    // Measuring wrote nothing, so the 5 entries are still free for this import.
    auto imported = run(headers, exact, mapping);
    ASSERT_TRUE(imported) << message_of(imported.error());
    // The inventory is exactly full, which shows that the limit itself is allowed and only going
    // past it is refused.
    EXPECT_EQ(count("SELECT count(*) FROM operational_inventory"), kInventoryLimit);
}

// What the measure says fits is exactly what the import then writes: the rows that fit import,
// one row more is refused by the inventory's limit, under every duplicate policy.
TEST_F(ServerImportTest, RowsThatFitAreExactlyTheRowsTheImportTakes) {
    Rows rows;
    // Addresses repeat after eight rows, and ports alternate between a row that needs one service
    // ("22") and rows that need three ("80, 443"), so the sums rise in uneven steps.
    for (int i = 0; i < 12; ++i)
        rows.push_back({"10.0.1." + std::to_string(i % 8), i % 3 == 0 ? "22" : "80, 443"});
    // The address of the stored server goes in early, where it makes the policies differ. With
    // CreateNew the sums run 1, 4, 6, 9, 10, 13, so five rows fit into 12 entries; with the other
    // two they run 1, 4, 4, 7, 8, 11, 14, so six fit.
    rows.insert(rows.begin() + 2, {"10.0.0.1", "80"});
    const std::vector<std::string> headers{"ip", "ports"};
    const std::vector<ServerImportTarget> mapping{fixed(Kind::IpAddress), fixed(Kind::Ports)};
    for (const DuplicatePolicy policy : {DuplicatePolicy::CreateNew, DuplicatePolicy::SkipExisting,
                                         DuplicatePolicy::UpdateExisting}) {
        SCOPED_TRACE(static_cast<int>(policy));
        // Each policy needs a store of its own, because the import at the end of a pass uses up
        // the free entries.
        m_store.emplace(open_memory_store().value());
        add_server("old", "10.0.0.1");
        test::fill_inventory(*m_store, kInventoryLimit - 12);
        m_defaults.import_duplicate_policy = policy;
        auto room =
            measure_server_import_room(*m_store, ImportTable{headers, rows}, mapping, m_defaults);
        ASSERT_TRUE(room);
        EXPECT_EQ(room->free_entries, 12);
        // At least one row must fit and at least one must not. Otherwise the table of fitting rows
        // would be empty, or the iterator for one row more would run past the end.
        ASSERT_GT(room->rows_that_fit, 0u);
        ASSERT_LT(room->rows_that_fit, rows.size());
        const auto fit = static_cast<std::ptrdiff_t>(room->rows_that_fit);
        const Rows more(rows.begin(), rows.begin() + fit + 1);
        // The refused import comes first on purpose. It has to leave the store as it was, or the
        // import of the fitting rows below would find too few free entries.
        auto refused = run(headers, more, mapping);
        ASSERT_FALSE(refused);
        EXPECT_EQ(error_message(refused.error()),
                  "Import data is invalid: Inventory is limited to 5000 records; no server or "
                  "port changes were saved");

        const Rows fitting(rows.begin(), rows.begin() + fit);
        // Measured again, because services_needed covers the whole table it is given, including
        // rows that do not fit. For CreateNew the five fitting rows need 10, so the inventory ends
        // at 5000 - 12 + 10 = 4998.
        auto room_of_fitting = measure_server_import_room(*m_store, ImportTable{headers, fitting},
                                                          mapping, m_defaults);
        ASSERT_TRUE(room_of_fitting);
        EXPECT_TRUE(room_of_fitting->fits());
        auto imported = run(headers, fitting, mapping);
        ASSERT_TRUE(imported) << message_of(imported.error());
        EXPECT_EQ(count("SELECT count(*) FROM operational_inventory"),
                  kInventoryLimit - 12 + room_of_fitting->services_needed);
    }
}

// Checks the callback that is told how many rows are done out of how many. Reports come at 0,
// after every hundred rows and at the end.
TEST_F(ServerImportTest, ProgressIsToldBeforeTheFirstRowEveryHundredRowsAndAtTheEnd) {
    Rows rows;
    // Makes 250 different valid addresses: the last part runs from 1 to 200, then starts again
    // under 10.0.1. No row is a duplicate of another.
    for (int i = 0; i < 250; ++i)
        rows.push_back({"10.0." + std::to_string(i / 200) + "." + std::to_string(i % 200 + 1)});
    std::vector<std::pair<std::size_t, std::size_t>> told;
    auto imported = import_servers(
        *m_store, ImportTable{{"ip"}, rows}, {fixed(Kind::IpAddress)}, m_defaults,
        [&](std::size_t done, std::size_t total) { told.emplace_back(done, total); });
    ASSERT_TRUE(imported) << message_of(imported.error());
    EXPECT_EQ(*imported, 250u);
    // 250 is not a multiple of 100, so the last report comes from reaching the end and not from
    // the step of a hundred.
    const std::vector<std::pair<std::size_t, std::size_t>> expected{
        {0, 250}, {100, 250}, {200, 250}, {250, 250}};
    EXPECT_EQ(told, expected);

    // A refused row ends the reports where it stopped: no report claims the end.
    told.clear();
    // Index 150 lies between the reports at 100 and 200. In messages it is row 152, because the
    // header is row 1 and the data starts at row 2.
    rows[150] = {"not an ip"};
    auto refused = import_servers(
        *m_store, ImportTable{{"ip"}, rows}, {fixed(Kind::IpAddress)}, m_defaults,
        [&](std::size_t done, std::size_t total) { told.emplace_back(done, total); });
    ASSERT_FALSE(refused);
    EXPECT_TRUE(error_message(refused.error()).starts_with("Import data is invalid: Row 152: "));
    const std::vector<std::pair<std::size_t, std::size_t>> until_refused{{0, 250}, {100, 250}};
    EXPECT_EQ(told, until_refused);
}

} // namespace
} // namespace norva

namespace norva {
namespace {

// What a table with custom values and pending services stores, row for row, under the import
// that checks the whole table first and skips the refused rows: two rows with one name, a row
// that updates the server an earlier row of the same file added, an existing server (whose
// pending service is already there) updated by address, blank custom values that leave the
// stored ones, and a refused row between them.
TEST_F(ServerImportTest, ATableWithCustomValuesAndPendingServicesStoresTheseRows) {
    const std::int64_t rack =
        save_custom_column(*m_store, std::nullopt, "Rack", "number", "1").value();
    const std::int64_t owner =
        save_custom_column(*m_store, std::nullopt, "Owner", "text", "").value();
    const std::int64_t old = add_server("old", "10.0.0.5");
    // The cell 7 + 1 is Owner, the second custom column: the stored values below read "1|2|zed",
    // while Rack keeps its default. The value is there to be left alone by a blank cell.
    ASSERT_TRUE(save_server_cell(*m_store, old, 7 + 1, "zed"));
    // Read after all the setup, so the rows written for the columns, the server and its cell are
    // left out of the comparison.
    const std::int64_t history_before = count("SELECT count(*) FROM resource_history");
    m_defaults.import_duplicate_policy = DuplicatePolicy::UpdateExisting;
    m_defaults.tags = "lab";

    // The fourth row has the address of the first and so updates the server it added. Its Rack and
    // Room cells hold a single space, which counts as blank like an empty cell.
    const ImportTable table{{"Name", "IP", "Ports", "Rack", "Owner", "Room"},
                            Rows{{"web", "10.0.0.1", "80, 22", "", "ann", ""},
                                 {"web", "10.0.0.2", "", "7", "", "r2"},
                                 {"bad", "10.0.0.999", "", "", "x", ""},
                                 {"web-again", "10.0.0.1", "8080", " ", "bob", " "},
                                 {"renamed", "10.0.0.5", "22", "", " ", ""}}};
    const std::vector<ServerImportTarget> mapping{fixed(Kind::Name),
                                                  fixed(Kind::IpAddress),
                                                  fixed(Kind::Ports),
                                                  ServerImportTarget::existing(rack),
                                                  ServerImportTarget::existing(owner),
                                                  ServerImportTarget::new_column("Room")};
    auto counts = import_servers(*m_store, table, mapping, m_defaults, InvalidRows::Skip);
    ASSERT_TRUE(counts) << message_of(counts.error());
    EXPECT_EQ(
        *counts,
        (ImportCounts{.added = 2, .updated = 2, .skipped_duplicates = 0, .skipped_invalid = 1}));

    // Server 1 had port 22 and is given 22 again: its endpoint still comes first in row order, so
    // it was not replaced. The new port 8080 of server 2 gets no pending service, since only added
    // servers get them. Owner of server 2 is written twice, first "ann" and then "bob", and the
    // history has an entry for both.
    const std::vector<StoredTable> expected{
        {"server_records",
         {"id", "name", "tags", "ip_address", "ports", "position"},
         {
             "1|renamed|lab|10.0.0.5|22|0",
             "2|web-again|lab|10.0.0.1|8080|1",
             "3|web|lab|10.0.0.2|443|2",
         }},
        // The update of server 2 replaced its endpoints 80 and 22.
        {"server_endpoints", {"server_id", "port"}, {"1|22", "3|443", "2|8080"}},
        // Blank cells left Rack's default on server 2 and the owner of server 1.
        {"server_custom_values",
         {"server_id", "column_id", "value"},
         {"1|1|1", "1|2|zed", "2|1|1", "3|1|7", "2|2|bob", "3|3|r2"}},
        {"operational_inventory",
         {"id", "json_extract(data, '$.name')", "json_extract(data, '$.address')",
          "json_extract(data, '$.ports')", "json_extract(data, '$.tags')",
          "json_extract(data, '$.notes')", "json_extract(data, '$.protocol')",
          "json_extract(data, '$.transport')", "json_extract(data, '$.pending_confirmation')",
          "length(data)"},
         {
             "1|old - SSH|10.0.0.5|22|t|ssh|SSH|TCP|1|234",
             "2|web - Port 80|10.0.0.1|80|lab|||Unspecified|1|242",
             "3|web - SSH|10.0.0.1|22|lab|ssh|SSH|TCP|1|236",
             "4|web - Port 443|10.0.0.2|443|lab|||Unspecified|1|244",
             "5|web - SSH|10.0.0.2|22|lab|ssh|SSH|TCP|1|236",
         }},
        {"operational_hosts", {"inventory_id", "server_id"}, {"1|1", "2|2", "3|2", "4|3", "5|3"}},
        // The history the import wrote, in the order it was written. Rows are written in
        // batches (services, then custom values, then each row's own entry), so entries of
        // different resources interleave by batch; each resource's own entries keep the order
        // of the file's rows, and the update of a server an earlier row added comes after all
        // that row wrote.
        {"resource_history",
         {"resource_type", "resource_id", "summary"},
         {
             "server|2|Server added",
             "server|2|Server custom field added",
             "server|3|Server added",
             "server|3|Server custom field added",
             "service|2|Service added",
             "service|3|Service added",
             "service|4|Service added",
             "service|5|Service added",
             "service|2|Relationship added: hosted_on",
             "server|2|Relationship added: hosted_on",
             "service|3|Relationship added: hosted_on",
             "server|2|Relationship added: hosted_on",
             "service|4|Relationship added: hosted_on",
             "server|3|Relationship added: hosted_on",
             "service|5|Relationship added: hosted_on",
             "server|3|Relationship added: hosted_on",
             "server|2|Server custom field added",
             "server|3|Server custom field updated",
             "server|3|Server custom field added",
             "server|2|Server imported from a table",
             "server|3|Server imported from a table",
             "server|2|Server details updated",
             "server|1|Server details updated",
             "server|2|Server custom field updated",
             "server|2|Server imported from a table",
             "server|1|Server imported from a table",
         }},
    };
    expect_stored(m_store->db(), expected, history_before);
}

// A service left hosted on the id a new server then gets (written while the links were not
// enforced) covers that server's port as it covers a port of a server edited by hand: only
// the SSH service is added, for the first new server and not for the one after it.
TEST_F(ServerImportTest, AServiceAlreadyHostedOnANewServersIdCoversItsPort) {
    sql::Db& db = m_store->db();
    // The link below names server 1 before that server exists, which an enforced foreign key would
    // refuse. Turning enforcement back on does not check rows already stored, so the link remains
    // for the import to find.
    ASSERT_TRUE(db.exec("PRAGMA foreign_keys = OFF"));
    ASSERT_TRUE(db.exec("INSERT INTO operational_inventory (kind, data) VALUES "
                        "(0, '{\"name\":\"left\",\"ports\":\"443\"}')"));
    ASSERT_TRUE(db.exec("INSERT INTO operational_hosts (inventory_id, server_id) VALUES (1, 1)"));
    ASSERT_TRUE(db.exec("PRAGMA foreign_keys = ON"));
    // The first new server gets id 1 and finds port 443, its default, already covered by the
    // service "left". It gets only SSH, as service 2. The second gets services 3 and 4, for 443
    // and SSH.
    auto imported = run({"IP"}, {{"10.0.0.1"}, {"10.0.0.2"}}, {fixed(Kind::IpAddress)});
    ASSERT_TRUE(imported) << message_of(imported.error());
    EXPECT_EQ(table_lines(db, "operational_inventory",
                          {"id", "json_extract(data, '$.name')", "json_extract(data, '$.ports')"}),
              (std::vector<std::string>{"1|left|443", "2|10.0.0.1 - SSH|22",
                                        "3|10.0.0.2 - Port 443|443", "4|10.0.0.2 - SSH|22"}));
    // The link made by hand, "1|1", is still there once and has not been written again for the new
    // server.
    EXPECT_EQ(table_lines(db, "operational_hosts", {"inventory_id", "server_id"}),
              (std::vector<std::string>{"1|1", "2|1", "3|2", "4|2"}));
}

// An import writes its custom values, pending services and their links with the connection's
// triggers off, and writes what those triggers would itself. These are the triggers it stands
// in for: a trigger added on one of these tables must be written by the import too.
TEST_F(ServerImportTest, TheTriggersAnImportStandsInForAreTheseOnly) {
    // Lists the triggers by table and name, sorted so that the comparison does not depend on the
    // order they were created in. resource_history and asset_context have none now; they are in
    // the query so that a trigger added there changes the list as well.
    auto stmt = m_store->db().prepare(
        "SELECT tbl_name || ': ' || name FROM sqlite_schema WHERE type = 'trigger' AND tbl_name "
        "IN ('server_custom_values', 'operational_inventory', 'operational_hosts', "
        "'resource_links', 'resource_history', 'asset_context') ORDER BY tbl_name, name");
    ASSERT_TRUE(stmt);
    std::vector<std::string> triggers;
    while (stmt->step().value_or(false))
        triggers.push_back(stmt->text(0));
    // The import stands in for those that fire on an insert; it updates only custom values
    // (their update trigger) and confirmations (no trigger), and deletes none of these rows.
    EXPECT_EQ(triggers, (std::vector<std::string>{
                            "operational_hosts: context_host_added",
                            "operational_hosts: context_host_removed",
                            "operational_hosts: host_link_delete",
                            "operational_hosts: host_link_insert",
                            "operational_inventory: context_inventory_deleted",
                            "operational_inventory: context_inventory_updated",
                            "operational_inventory: inventory_history_created",
                            "operational_inventory: inventory_history_credentials",
                            "operational_inventory: inventory_history_hidden",
                            "operational_inventory: inventory_history_restored",
                            "operational_inventory: inventory_history_updated",
                            "resource_links: resource_link_history_created",
                            "resource_links: resource_link_history_deleted",
                            "resource_links: resource_link_history_updated",
                            "server_custom_values: server_custom_history_insert",
                            "server_custom_values: server_custom_history_update",
                        }));
}

} // namespace
} // namespace norva
