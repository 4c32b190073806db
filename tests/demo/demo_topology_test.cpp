/*
 * Checks the full demo workspace: which rows it holds, how its entries, hosts and links connect,
 * and what a second seeding does. The fixture seeds a new in-memory store before each test, so a
 * seeding inside a test body is a reset that runs over existing demo data. Entries are looked up
 * by name, and the type:id keys built from them are compared with the ends of the saved links. The
 * last two tests use temporary triggers to stop a reset at a chosen point and look at what
 * remains.
 */
#include "demo/demo_topology.hpp"

#include "asset_context/asset_context.hpp"
#include "demo/demo_servers.hpp"
#include "inventory/inventory.hpp"
#include "inventory/service_relations.hpp"
#include "relationships/resource_links.hpp"
#include "servers/servers.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace norva {
namespace {

class DemoTopologyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto opened = open_memory_store();
        ASSERT_TRUE(opened) << error_message(opened.error());
        m_store.emplace(std::move(*opened));
        auto seeded = seed_demo_topology(store());
        ASSERT_TRUE(seeded) << error_message(seeded.error());
    }

    Store& store() { return *m_store; }

    // A failed query is reported with its SQL and gives -1, so it cannot pass for an empty table.
    std::int64_t count(const std::string& sql) {
        auto n = store().db().query_int(sql);
        EXPECT_TRUE(n) << sql;
        return n.value_or(-1);
    }

    /// What the demo workspace holds, table by table.
    std::map<std::string, std::int64_t> counts() {
        return {
            {"servers", count("SELECT count(*) FROM server_records")},
            {"custom columns", count("SELECT count(*) FROM server_custom_columns")},
            {"sites", count("SELECT count(*) FROM sites")},
            {"businesses", count("SELECT count(*) FROM businesses")},
            {"domains", count("SELECT count(*) FROM operational_inventory WHERE kind = 1")},
            {"services", count("SELECT count(*) FROM operational_inventory WHERE kind = 0")},
            {"responsibility records", count("SELECT count(*) FROM asset_context")},
        };
    }

    // The 16 responsibility records equal 8 servers, 1 business, 3 domains and 4 services; custom
    // columns and sites add none.
    const std::map<std::string, std::int64_t> kExpected = {
        {"servers", 8},
        {"custom columns", 4},
        {"sites", 5},
        {"businesses", 1},
        {"domains", 3},
        {"services", 4},
        {"responsibility records", 16},
    };

    /// "type:id" of an entry found by its stored name.
    std::string key_of(const std::string& name) {
        auto entries = list_inventory(store());
        EXPECT_TRUE(entries);
        for (const InventoryEntry& e : entries.value_or(std::vector<InventoryEntry>{}))
            if (e.details.name == name)
                return std::string(inventory_resource_type(e.kind)) + ":" + std::to_string(e.id);
        // An entry that is not found gives "missing" and its name instead of a key, which the
        // reset test relies on to show that the user's service is gone.
        return "missing " + name;
    }

    std::optional<Store> m_store;
};

TEST_F(DemoTopologyTest, OpeningFillsTheWholeEstate) {
    EXPECT_EQ(counts(), kExpected);

    auto entries = list_inventory(store());
    ASSERT_TRUE(entries);
    for (const InventoryEntry& e : *entries) {
        EXPECT_EQ(e.details.business, kDemoBusinessName) << e.details.name;
        EXPECT_FALSE(e.details.pending_confirmation) << e.details.name;
        EXPECT_FALSE(e.has_credentials) << e.details.name;
    }
    auto servers = list_servers(store(), false);
    ASSERT_TRUE(servers);
    // Turns a position in kDemoServerNames into the stored id, so the checks do not depend on the
    // order or the ids that list_servers returns.
    const auto server_id = [&](std::size_t index) {
        return std::ranges::find(*servers, std::string_view(kDemoServerNames[index]),
                                 &ServerRecord::name)
            ->id;
    };
    // The replica runs on the backup server, the primary on the database server.
    const auto hosts_of = [&](const std::string& name) {
        return std::ranges::find(*entries, name,
                                 [](const InventoryEntry& e) { return e.details.name; })
            ->host_server_ids;
    };
    EXPECT_EQ(hosts_of("PostgreSQL replica"), std::vector<std::int64_t>{server_id(4)});
    EXPECT_EQ(hosts_of("PostgreSQL primary"), std::vector<std::int64_t>{server_id(3)});
    EXPECT_EQ(hosts_of("portal.demo.example"), std::vector<std::int64_t>{server_id(0)});
    EXPECT_TRUE(hosts_of("demo.example").empty());
}

TEST_F(DemoTopologyTest, SavesTheLinksWithTheirNotes) {
    auto links = list_resource_links(store());
    ASSERT_TRUE(links);
    // The relation type has to be part of the key: the primary both replicates to and fails over
    // to the replica, and with the ends alone one of those two links would overwrite the other's
    // note.
    std::map<std::string, std::string> by_ends;
    for (const ResourceLink& l : *links)
        by_ends[l.source_type + ":" + std::to_string(l.source_id) + " " + l.relation_type + " " +
                l.target_type + ":" + std::to_string(l.target_id)] = l.notes;

    const std::string primary = key_of("PostgreSQL primary");
    const std::string replica = key_of("PostgreSQL replica");
    const std::string portal = key_of("Customer HTTPS");
    const std::string api = key_of("Orders API");
    const std::map<std::string, std::string> expected = {
        {key_of("demo.example") + " contains " + key_of("portal.demo.example"), ""},
        {key_of("demo.example") + " contains " + key_of("api.demo.example"), ""},
        {portal + " depends_on " + api, "Portal calls the API"},
        {api + " depends_on " + primary, "API reads and writes orders"},
        {primary + " replicates_to " + replica, "Streaming replication"},
        {primary + " fails_over_to " + replica, "Promote replica during recovery"},
        {portal + " balances_to " + api, "Example upstream routing"},
    };
    // Looks only for the listed links, so others, such as the business owning a domain, may exist
    // beside them.
    for (const auto& [ends, notes] : expected) {
        // Must come before the lookup by index, which would insert an empty note for an absent
        // link and let the two "contains" links, whose expected note is empty, pass.
        ASSERT_TRUE(by_ends.contains(ends)) << ends;
        EXPECT_EQ(by_ends[ends], notes) << ends;
    }
    // key_of gives "domain:" followed by the id; substr(7) drops those seven characters, so for
    // "domain:5" the query compares target_id with 5.
    EXPECT_EQ(count("SELECT count(*) FROM resource_links WHERE source_type = 'business' AND "
                    "relation_type = 'owns' AND target_type = 'domain' AND target_id = " +
                    key_of("demo.example").substr(7)),
              1);
}

TEST_F(DemoTopologyTest, EveryResourceCarriesTheDemoResponsibility) {
    auto contexts = list_asset_contexts(store());
    ASSERT_TRUE(contexts);
    ASSERT_EQ(contexts->size(), 16u);
    for (const auto& [key, record] : *contexts) {
        EXPECT_EQ(record.context.owner, "Alice (demo)") << key.first << key.second;
        EXPECT_EQ(record.context.environment, "Production");
        EXPECT_EQ(record.context.documentation_state, 1);
        EXPECT_EQ(record.context.source, "Fictional demo; replace with your own information");
        EXPECT_FALSE(record.verified_at.has_value());
        EXPECT_TRUE(record.verified_by.empty());
    }
}

TEST_F(DemoTopologyTest, ResetRemovesWhatTheUserAddedAndRefillsTheSameCounts) {
    // Taken from the first seeding, because the reset is expected to reproduce these totals and
    // kExpected does not cover them.
    const std::int64_t links = count("SELECT count(*) FROM resource_links");
    const std::int64_t relations = count("SELECT count(*) FROM operational_relations");
    sql::Db& db = store().db();
    ASSERT_TRUE(db.run("INSERT INTO businesses (name) VALUES ('Mine')"));
    ASSERT_TRUE(db.run("INSERT INTO server_records (name, purpose, ip_address, ports) "
                       "VALUES ('mine', 'web', '10.9.9.9', '22')"));
    Details details;
    details.name = "my service";
    auto mine = save_inventory_record(store(), 0, 0, details, {}, KeepCredentials{}, std::nullopt);
    ASSERT_TRUE(mine);
    // Ties the user's service to a seeded one, so the reset has to remove a relation that crosses
    // the two. The id is what follows the eight characters of "service:".
    ASSERT_TRUE(add_service_relation(store(), *mine, std::stoll(key_of("Orders API").substr(8)), 0,
                                     "mine"));

    auto reset = seed_demo_topology(store());
    ASSERT_TRUE(reset) << error_message(reset.error());
    EXPECT_EQ(counts(), kExpected);
    EXPECT_EQ(count("SELECT count(*) FROM businesses WHERE name = 'Mine'"), 0);
    EXPECT_EQ(key_of("my service"), "missing my service");
    EXPECT_EQ(count("SELECT count(*) FROM resource_links"), links);
    EXPECT_EQ(count("SELECT count(*) FROM operational_relations"), relations);
}

TEST_F(DemoTopologyTest, AFailedClearingDeletesNothing) {
    const std::map<std::string, std::int64_t> before = counts();
    const std::int64_t links = count("SELECT count(*) FROM resource_links");
    const std::int64_t relations = count("SELECT count(*) FROM operational_relations");
    // Without rows to lose, the unchanged totals below would prove nothing.
    ASSERT_GT(links, 0);
    ASSERT_GT(relations, 0);
    // The last table of the clearing refuses: the links, relations and entries deleted before
    // it must come back.
    ASSERT_TRUE(store().db().exec("CREATE TEMP TRIGGER keep_businesses BEFORE DELETE ON "
                                  "businesses BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    // The trigger runs for each row deleted, so the business seeded in SetUp is what sets it off;
    // SQLite's abort comes back as a Database error.
    EXPECT_TRUE(seed_demo_topology(store()).error().is<errors::Database>());
    EXPECT_EQ(counts(), before);
    EXPECT_EQ(count("SELECT count(*) FROM resource_links"), links);
    EXPECT_EQ(count("SELECT count(*) FROM operational_relations"), relations);
}

TEST_F(DemoTopologyTest, AMissingDemoHostStopsTheSeeding) {
    // The database primary is hidden as soon as it is inserted, so the lookup cannot find it.
    ASSERT_TRUE(store().db().exec(
        "CREATE TEMP TRIGGER hide_primary AFTER INSERT ON server_records "
        "WHEN NEW.name = 'db-primary-01.demo.example' BEGIN "
        "UPDATE server_records SET archived_at = CURRENT_TIMESTAMP WHERE id = NEW.id; END;"));
    // SetUp has already seeded once, so this run first clears that workspace and then inserts the
    // servers again, which is when the trigger hides the primary.
    auto seeded = seed_demo_topology(store());
    ASSERT_FALSE(seeded);
    ASSERT_TRUE(seeded.error().is<errors::InvalidImport>());
    EXPECT_EQ(seeded.error().as<errors::InvalidImport>().text, "Demo host missing");
    // The steps before the lookup stay done.
    EXPECT_EQ(count("SELECT count(*) FROM server_records"), 8);
    EXPECT_EQ(count("SELECT count(*) FROM businesses"), 1);
    // Zero shows both that the clearing removed the domains and services of the first seeding and
    // that none remain from this one.
    EXPECT_EQ(count("SELECT count(*) FROM operational_inventory"), 0);
}

} // namespace
} // namespace norva
