/*
 * Checks how a server's endpoints are turned into service entries in the inventory, both through
 * sync_server_services for one server and through a ServerServiceSync object that handles several.
 * A test plants servers, endpoints and existing entries by SQL, runs the sync, and reads the
 * hosted services back. An endpoint gets a new service unless one hosted on the same server
 * already covers its port and transport. The last test runs the same import twice, with services
 * held back and with services written one at a time, and compares the resulting tables.
 */
#include "servers/server_services.hpp"

#include "base/json_records.hpp"
#include "db/store.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norva {
namespace {

// One inventory row as read back. The hidden flag stands beside the details because it is a column
// of its own and not part of the serialized data.
struct Service {
    std::int64_t id = 0;
    Details details;
    bool hidden = false;
};

class ServerServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto store = open_memory_store();
        ASSERT_TRUE(store) << error_message(store.error());
        m_store.emplace(std::move(*store));
    }

    sql::Db& db() { return m_store->db(); }

    // The address and tags written here come back in the services the sync makes, so changing them
    // means changing the expected details in the tests below.
    std::int64_t add_server(const std::string& ports, const std::string& name = "web01") {
        auto inserted = db().run("INSERT INTO server_records (name, purpose, ip_address, ports, "
                                 "tags) VALUES (?1, 'app host', '10.0.0.5', ?2, 'prod, edge')",
                                 name, ports);
        EXPECT_TRUE(inserted) << error_message(inserted.error());
        return db().last_insert_rowid();
    }

    /// Add an endpoint directly, as the Ports dialog would, so its id orders after the others.
    void add_endpoint(std::int64_t server, int port, const std::string& transport,
                      const std::string& protocol = "", const std::string& purpose = "") {
        auto inserted = db().run("INSERT INTO server_endpoints (server_id, port, transport, "
                                 "protocol, purpose) VALUES (?1, ?2, ?3, ?4, ?5)",
                                 server, port, transport, protocol, purpose);
        EXPECT_TRUE(inserted) << error_message(inserted.error());
    }

    // Matches by server and port alone, so it would change every endpoint on that port. Use it
    // while the port has a single endpoint.
    void set_endpoint(std::int64_t server, int port, const std::string& transport,
                      const std::string& protocol, const std::string& purpose) {
        auto updated = db().run("UPDATE server_endpoints SET transport = ?3, protocol = ?4, "
                                "purpose = ?5 WHERE server_id = ?1 AND port = ?2",
                                server, port, transport, protocol, purpose);
        EXPECT_TRUE(updated) << error_message(updated.error());
    }

    /// An inventory entry of `kind` hosted on `server`.
    void add_hosted_entry(std::int64_t server, const Details& details, int kind = 0,
                          bool hidden = false) {
        // A fatal assertion in a helper returns from the helper but not from the test, so the
        // caller goes on after a failure here.
        ASSERT_TRUE(db().run("INSERT INTO operational_inventory (kind, data, hidden) "
                             "VALUES (?1, ?2, ?3)",
                             kind, serialize_details(details), hidden ? 1 : 0));
        // Read before the next insert can change it, since the host row needs the entry's id.
        const std::int64_t id = db().last_insert_rowid();
        ASSERT_TRUE(db().run(
            "INSERT INTO operational_hosts (inventory_id, server_id) VALUES (?1, ?2)", id, server));
    }

    std::vector<Service> services_of(std::int64_t server) {
        std::vector<Service> services;
        // Kind 0 keeps domains and other entries out of the count, and the order by id lets tests
        // index the services in the order they were made.
        auto stmt = db().prepare("SELECT i.id, i.data, i.hidden FROM operational_inventory AS i "
                                 "JOIN operational_hosts AS h ON h.inventory_id = i.id "
                                 "WHERE h.server_id = ?1 AND i.kind = 0 ORDER BY i.id");
        EXPECT_TRUE(stmt);
        if (!stmt)
            return services;
        stmt->bind_all(server);
        // A failed step ends the loop just as the last row does, so a read error shows up as too
        // few services.
        while (stmt->step().value_or(false)) {
            auto details = parse_details(stmt->text(1));
            EXPECT_TRUE(details) << stmt->text(1);
            services.push_back({stmt->int64(0), details.value_or(Details{}), stmt->int64(2) != 0});
        }
        return services;
    }

    /// Bring the inventory to exactly `count` entries with unhosted domains.
    void fill_inventory_to(std::int64_t count) {
        auto current = db().query_int("SELECT count(*) FROM operational_inventory");
        ASSERT_TRUE(current);
        Details domain;
        domain.name = "filler.example";
        // The recursive query counts from 1 up to the missing number and inserts one domain for
        // each step. It yields at least one row even for a difference of 0, so `count` must be
        // above the current total; the check below catches a wrong result.
        ASSERT_TRUE(db().run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                             "WHERE i < ?1) "
                             "INSERT INTO operational_inventory (kind, data) SELECT 1, ?2 FROM n",
                             count - *current, serialize_details(domain)));
        ASSERT_EQ(db().query_int("SELECT count(*) FROM operational_inventory").value_or(-1), count);
    }

  private:
    std::optional<Store> m_store;
};

TEST_F(ServerServicesTest, NewServerGetsItsPortsAndTheSshDefault) {
    const std::int64_t server = add_server("443");
    ASSERT_TRUE(sync_server_services(db(), server, true));

    const std::vector<Service> services = services_of(server);
    ASSERT_EQ(services.size(), 2u);

    // The whole Details value is compared, so a field the sync fills unexpectedly fails the test
    // too. With no protocol on the endpoint, the label falls back to "Port 443".
    Details port443;
    port443.name = "web01 - Port 443";
    port443.address = "10.0.0.5";
    port443.ports = "443";
    port443.tags = "prod, edge";
    port443.transport = "Unspecified";
    port443.pending_confirmation = true;
    EXPECT_EQ(services[0].details, port443);
    EXPECT_FALSE(services[0].hidden);

    // The default SSH service shares address, tags and the pending confirmation with the port's
    // own service; only the five fields set below differ.
    Details ssh = port443;
    ssh.name = "web01 - SSH";
    ssh.ports = "22";
    ssh.notes = "ssh";
    ssh.protocol = "SSH";
    ssh.transport = "TCP";
    EXPECT_EQ(services[1].details, ssh);
}

TEST_F(ServerServicesTest, PlainPort22BecomesOneTcpSshService) {
    const std::int64_t server = add_server("22");
    ASSERT_TRUE(sync_server_services(db(), server, true));
    const std::vector<Service> services = services_of(server);
    // One service and not two: the one made for the endpoint on 22 already serves as the SSH
    // default, so asking for the default adds nothing.
    ASSERT_EQ(services.size(), 1u);
    EXPECT_EQ(services[0].details.name, "web01 - SSH");
    EXPECT_EQ(services[0].details.protocol, "SSH");
    EXPECT_EQ(services[0].details.transport, "TCP");
    EXPECT_EQ(services[0].details.notes, "ssh");
}

TEST_F(ServerServicesTest, WithoutTheDefaultNoSshServiceIsInvented) {
    const std::int64_t server = add_server("443, 8080");
    ASSERT_TRUE(sync_server_services(db(), server, false));
    const std::vector<Service> services = services_of(server);
    ASSERT_EQ(services.size(), 2u);
    EXPECT_EQ(services[0].details.ports, "443");
    EXPECT_EQ(services[1].details.ports, "8080");
}

TEST_F(ServerServicesTest, LabelNotesAndTransportFollowTheEndpoint) {
    const std::int64_t server = add_server("22, 80");
    // The protocol is trimmed and put in capitals, so "  https " gives both the protocol "HTTPS"
    // and the label in the service's name.
    set_endpoint(server, 80, "TCP", "  https ", " web front ");
    // With protocol and purpose both empty, port 22 still gets the label SSH and the note "ssh".
    set_endpoint(server, 22, "UDP", "", "");
    ASSERT_TRUE(sync_server_services(db(), server, false));
    const std::vector<Service> services = services_of(server);
    ASSERT_EQ(services.size(), 2u);
    // Port 22 on UDP keeps its transport; only "Unspecified" becomes TCP.
    EXPECT_EQ(services[0].details.name, "web01 - SSH");
    EXPECT_EQ(services[0].details.transport, "UDP");
    EXPECT_EQ(services[0].details.notes, "ssh");
    EXPECT_EQ(services[1].details.name, "web01 - HTTPS");
    EXPECT_EQ(services[1].details.protocol, "HTTPS");
    // The purpose goes over as stored, blanks included.
    EXPECT_EQ(services[1].details.notes, " web front ");
}

TEST_F(ServerServicesTest, ExistingServiceCoversByPortNumberAndTransport) {
    struct Case {
        const char* name;
        std::string ports;
        std::string transport;
        std::string endpoint_transport;
        bool covered;
    };
    // A service covers an endpoint when its list holds the same port number and its transport is
    // empty, "Unspecified" or equal to the endpoint's. Numbers are compared as values, so "+22"
    // and "022" count as 22 while "220" and "8022" do not. A plain endpoint on 22 is treated as
    // TCP, which is why a UDP service does not cover it.
    const std::vector<Case> cases = {
        {"listed second, no transport", "8080, 22", "", "UDP", true},
        {"listed, other transport", "8080, 22", "TCP", "UDP", false},
        {"listed, same transport", "22", "UDP", "UDP", true},
        {"listed, unspecified transport", "22", "Unspecified", "TCP", true},
        // A plain port 22 gets a TCP service; that service must cover it next time.
        {"plain 22 endpoint, TCP service", "22", "TCP", "Unspecified", true},
        {"plain 22 endpoint, UDP service", "22", "UDP", "Unspecified", false},
        {"plus sign", "+22", "", "TCP", true},
        {"leading zero", "022", "", "TCP", true},
        {"blanks around", " 443 ,  22 ", "", "TCP", true},
        {"longer number", "220", "", "TCP", false},
        {"shorter number", "2", "", "TCP", false},
        {"number inside text", "8022", "", "TCP", false},
        {"empty list", "", "", "TCP", false},
        {"unreadable piece beside it", "ssh, 22", "", "TCP", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case keeps the services of earlier cases out of the result,
        // although they all stay in the same database.
        const std::int64_t server = add_server("22");
        set_endpoint(server, 22, c.endpoint_transport, "", "");
        Details existing;
        existing.name = "existing";
        existing.ports = c.ports;
        existing.transport = c.transport;
        add_hosted_entry(server, existing);

        ASSERT_TRUE(sync_server_services(db(), server, false));
        // A covered endpoint leaves just the planted service; otherwise the sync adds a second
        // one.
        EXPECT_EQ(services_of(server).size(), c.covered ? 1u : 2u);
    }
}

TEST_F(ServerServicesTest, OnlyServicesOfThisServerCover) {
    const std::int64_t server = add_server("22");
    const std::int64_t other = add_server("22");
    // An empty transport fits any endpoint on 22, so the two entries below fail to cover only
    // because of their server and their kind.
    Details covering;
    covering.ports = "22";
    add_hosted_entry(other, covering);              // another server's service
    add_hosted_entry(server, covering, /*kind=*/1); // a domain of this server
    ASSERT_TRUE(sync_server_services(db(), server, false));
    // The single service is the newly made one, as the planted domain has kind 1 and is not
    // counted here.
    EXPECT_EQ(services_of(server).size(), 1u);

    // A hidden service still covers.
    const std::int64_t third = add_server("22");
    add_hosted_entry(third, covering, 0, /*hidden=*/true);
    // The SSH default is asked for as well, so the hidden service has to stand in for both the
    // endpoint and the default.
    ASSERT_TRUE(sync_server_services(db(), third, true));
    EXPECT_EQ(services_of(third).size(), 1u);
}

TEST_F(ServerServicesTest, NewServicesCoverLaterCandidatesInEndpointOrder) {
    // 80 "Unspecified" first: its service covers the later 80 "TCP".
    const std::int64_t loose_first = add_server("80");
    add_endpoint(loose_first, 80, "TCP");
    ASSERT_TRUE(sync_server_services(db(), loose_first, false));
    EXPECT_EQ(services_of(loose_first).size(), 1u);

    // 80 "TCP" first: its service does not cover the later 80 "Unspecified".
    const std::int64_t strict_first = add_server("81");
    add_endpoint(strict_first, 80, "TCP");
    add_endpoint(strict_first, 80, "Unspecified");
    ASSERT_TRUE(sync_server_services(db(), strict_first, false));
    EXPECT_EQ(services_of(strict_first).size(), 3u);
}

TEST_F(ServerServicesTest, SecondSyncAddsNothing) {
    const std::int64_t server = add_server("22, 443");
    // The service made for the plain 443 endpoint has transport "Unspecified" and so covers this
    // UDP endpoint as well; the first sync makes two services for three endpoints.
    add_endpoint(server, 443, "UDP");
    ASSERT_TRUE(sync_server_services(db(), server, true));
    const std::size_t first = services_of(server).size();
    ASSERT_TRUE(sync_server_services(db(), server, true));
    EXPECT_EQ(services_of(server).size(), first);
}

TEST_F(ServerServicesTest, LongServerNameIsCutToItsFirst110Characters) {
    std::string name;
    for (int i = 0; i < 150; ++i)
        name += "\xC3\xA9"; // two bytes, one character
    const std::int64_t server = add_server("8080", name);
    ASSERT_TRUE(sync_server_services(db(), server, false));
    const std::vector<Service> services = services_of(server);
    ASSERT_EQ(services.size(), 1u);
    // The name has 150 characters in 300 bytes. Its first 110 characters are 220 bytes, and a cut
    // at 110 bytes would give a shorter name. The suffix is added after the cut, so the port stays
    // readable.
    EXPECT_EQ(services[0].details.name, name.substr(0, 220) + " - Port 8080");
}

TEST_F(ServerServicesTest, HiddenServerGetsHiddenServices) {
    const std::int64_t server = add_server("22, 80");
    ASSERT_TRUE(db().run("UPDATE server_records SET archived_at = CURRENT_TIMESTAMP WHERE id = ?1",
                         server));
    ASSERT_TRUE(sync_server_services(db(), server, true));
    const std::vector<Service> services = services_of(server);
    ASSERT_EQ(services.size(), 2u);
    // Both the service for 80 and the one for SSH must take over the server's hidden state.
    for (const Service& s : services)
        EXPECT_TRUE(s.hidden);
}

TEST_F(ServerServicesTest, MissingServerIsADatabaseFailure) {
    const Status synced = sync_server_services(db(), 987654, true);
    ASSERT_FALSE(synced);
    EXPECT_TRUE(synced.error().is<errors::Database>());
}

TEST_F(ServerServicesTest, InventoryLimitCountsEveryEntry) {
    const char* limit =
        "Inventory is limited to 5000 records; no server or port changes were saved";
    // The filler entries are domains, so the limit is seen to count other kinds of entry and not
    // just services.
    fill_inventory_to(4999);

    // Room for exactly one: a single-port server fits, a second service would be entry 5001.
    const std::int64_t fits = add_server("22");
    ASSERT_TRUE(sync_server_services(db(), fits, true));
    EXPECT_EQ(services_of(fits).size(), 1u);

    // The entry for the server before was number 5000, so no room is left and the first service
    // needed here is refused.
    const std::int64_t full = add_server("443");
    const Status synced = sync_server_services(db(), full, true);
    ASSERT_FALSE(synced);
    ASSERT_TRUE(synced.error().is<errors::InvalidImport>());
    EXPECT_EQ(synced.error().as<errors::InvalidImport>().text, limit);

    // A covered candidate needs no room, so a fully covered server syncs at the limit.
    ASSERT_TRUE(sync_server_services(db(), fits, true));
}

// Syncing many servers through one counter (an import) meets the limit where syncing them one
// by one does: each service made counts against the room left.
TEST_F(ServerServicesTest, ASyncOfManyServersCountsTheServicesItMakes) {
    // Two places are left. The first server takes entry 4999, the second entry 5000, and the third
    // is refused. The same object must be used for all three, as its running count is what is
    // being tested.
    fill_inventory_to(4998);
    ServerServiceSync sync(db());
    const std::int64_t first = add_server("22");
    ASSERT_TRUE(sync.sync(first, true));
    const std::int64_t second = add_server("443");
    ASSERT_TRUE(sync.sync(second, false)) << "entry 5000 still fits";
    const std::int64_t third = add_server("80");
    const Status synced = sync.sync(third, false);
    ASSERT_FALSE(synced);
    EXPECT_EQ(synced.error().as<errors::InvalidImport>().text,
              "Inventory is limited to 5000 records; no server or port changes were saved");
    EXPECT_TRUE(services_of(third).empty());
}

TEST_F(ServerServicesTest, FailureInsideTheCallersTransactionLeavesNothing) {
    fill_inventory_to(4999);
    const std::int64_t servers_before =
        db().query_int("SELECT count(*) FROM server_records").value_or(-1);
    {
        auto tx = sql::Transaction::begin(db());
        ASSERT_TRUE(tx);
        // Two ports need two entries while there is room for one, so the sync fails with part of
        // its work possibly done.
        const std::int64_t server = add_server("80, 443");
        ASSERT_FALSE(sync_server_services(db(), server, false));
    }
    // The transaction went out of scope without a commit, so the server row is gone together with
    // anything the failed sync wrote.
    EXPECT_EQ(db().query_int("SELECT count(*) FROM server_records").value_or(-1), servers_before);
    EXPECT_EQ(db().query_int("SELECT count(*) FROM operational_inventory").value_or(-1), 4999);
}

/// The rows of `table` in the order given, each its `columns` joined by '|' (NULL as '-').
std::vector<std::string> table_lines(sql::Db& db, const std::string& table,
                                     const std::string& columns, const std::string& order) {
    std::vector<std::string> lines;
    // Table, column and order names are joined into the text because SQL parameters can stand for
    // values only. Pass fixed names from the tests.
    auto stmt = db.prepare("SELECT " + columns + " FROM " + table + " ORDER BY " + order);
    EXPECT_TRUE(stmt) << table;
    // The check on `stmt` ends the loop at once when the query could not be prepared, which gives
    // an empty list besides the recorded failure.
    while (stmt && stmt->step().value_or(false)) {
        std::string line;
        for (int c = 0; c < stmt->column_count(); ++c)
            line += (c == 0 ? "" : "|") + stmt->optional_text(c).value_or("-");
        lines.push_back(std::move(line));
    }
    return lines;
}

// The services an import holds back are written with the connection's triggers off, together
// with what the triggers would write: the entries' stamps and history, the links to their
// servers with the links' history, and the cleared confirmations. They leave the rows that
// services written one at a time leave, down to the ids, including where a link or a
// confirmation is already stored on the id a new entry takes; only the history rows of
// different resources interleave otherwise (each resource's own come in the same order).
TEST(ServerServicesHeld, HeldServicesLeaveTheRowsTheirTriggersWould) {
    // Builds the same data in a new database on each call, so ids start from the same point in
    // both runs and the rows can be compared directly.
    auto stored = [](bool held) {
        auto store = open_memory_store();
        EXPECT_TRUE(store) << error_message(store.error());
        sql::Db& db = store->db();
        auto add = [&db](const std::string& name, const std::string& ports, bool hidden) {
            // The CASE has no ELSE, so a server that is not hidden gets NULL in archived_at.
            EXPECT_TRUE(db.run("INSERT INTO server_records (name, purpose, ip_address, ports, "
                               "tags, archived_at) VALUES (?1, 'app', '10.0.0.5', ?2, 'prod', "
                               "CASE WHEN ?3 THEN CURRENT_TIMESTAMP END)",
                               name, ports, hidden));
            return db.last_insert_rowid();
        };
        const std::int64_t web = add("web", "80, 22", false);
        const std::int64_t hidden = add("old", "443", true);
        const std::int64_t db_server = add("db", "5432", false);
        // A service already hosted on the last server covers its port 5432.
        Details covering;
        covering.name = "db - Port 5432";
        covering.ports = "5432";
        EXPECT_TRUE(db.run("INSERT INTO operational_inventory (kind, data) VALUES (0, ?1)",
                           serialize_details(covering)));
        // New entries count up from this id: +1 and +2 for the first server, +3 and +4 for the
        // hidden one, +5 for the last. The link planted on +3 is therefore the very link that
        // entry would get, and the confirmation planted on +1 lies on the first new entry.
        const std::int64_t covered = db.last_insert_rowid();
        EXPECT_TRUE(db.run("INSERT INTO operational_hosts (inventory_id, server_id) "
                           "VALUES (?1, ?2)",
                           covered, db_server));
        // Left behind on the ids the next entries take: a link and a confirmation.
        EXPECT_TRUE(db.run("INSERT INTO resource_links (source_type, source_id, target_type, "
                           "target_id, relation_type) VALUES ('service', ?1, 'server', ?2, "
                           "'hosted_on')",
                           covered + 3, hidden));
        EXPECT_TRUE(db.run("INSERT INTO asset_context (resource_type, resource_id, verified_at, "
                           "verified_by) VALUES ('service', ?1, '2024-01-01', 'ann')",
                           covered + 1));
        {
            auto tx = sql::Transaction::begin(db);
            EXPECT_TRUE(tx);
            ServerServiceSync sync(db, held);
            // The order of the servers decides which entry gets which id, so the planted offsets
            // depend on it.
            for (const std::int64_t server : {web, hidden, db_server})
                EXPECT_TRUE(sync.sync(server, true));
            // Comes after the last sync, so all held services are known, and before the commit, so
            // they are stored in the same transaction as the rest. The run without holding makes
            // the same call, which must succeed there too.
            EXPECT_TRUE(sync.write_held());
            EXPECT_TRUE(tx->commit());
        }
        struct Table {
            std::string name;
            std::string columns;
            std::string order = "rowid";
        };
        // The two runs may fall in different seconds, so created_at and updated_at are checked for
        // being filled and not for their value. The history's id serves for sorting and is not
        // among its columns, because the numbering across resources may differ.
        const std::vector<Table> tables{
            {"operational_inventory",
             "id, kind, data, hidden, verified_at, created_at <> '', updated_at <> ''"},
            {"operational_hosts", "inventory_id, server_id"},
            {"resource_links", "id, source_type, source_id, target_type, target_id, "
                               "relation_type, notes"},
            {"resource_history", "resource_type, resource_id, action, summary",
             "resource_type, resource_id, id"},
            {"asset_context", "resource_type, resource_id, verified_at, verified_by"},
        };
        std::vector<std::vector<std::string>> lines;
        for (const Table& table : tables)
            lines.push_back(table_lines(db, table.name, table.columns, table.order));
        return lines;
    };
    const std::vector<std::vector<std::string>> held = stored(true);
    EXPECT_EQ(held, stored(false));
    // Made: two entries on the first server, two (hidden) on the second, SSH on the last.
    ASSERT_EQ(held.size(), 5u);
    // The covering entry planted first and the five new ones make six.
    EXPECT_EQ(held[0].size(), 6u);
    // One link for each of the six entries; making the planted one again would give seven.
    EXPECT_EQ(held[2].size(), 6u) << "the link already stored is kept, not made again";
}

} // namespace
} // namespace norva
