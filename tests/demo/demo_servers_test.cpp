/*
 * Checks that seeding the demo servers gives a known workspace, replaces whatever was there, and
 * changes nothing when it fails. The fixture opens a new in-memory store for each test, so a test
 * starts without demo rows and seeds the store itself. Results are read back partly through the
 * listing functions and partly by counting table rows in SQL.
 */
#include "demo/demo_servers.hpp"
#include "servers/endpoints.hpp"
#include "servers/servers.hpp"
#include "sites/sites.hpp"

#include <gtest/gtest.h>

namespace norva {
namespace {

// The table name is joined into the SQL text because SQLite cannot bind a table name as a
// parameter. A failed query is reported and yields -1, which matches no expected count.
std::int64_t count(Store& store, std::string_view table) {
    auto n = store.db().query_int("SELECT count(*) FROM " + std::string(table));
    EXPECT_TRUE(n) << error_message(n.error());
    return n.value_or(-1);
}

class DemoServersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto opened = open_memory_store();
        ASSERT_TRUE(opened) << error_message(opened.error());
        m_store.emplace(std::move(*opened));
    }
    Store& store() { return *m_store; }
    std::optional<Store> m_store;
};

TEST_F(DemoServersTest, FillsEightServersFourColumnsAndFiveSites) {
    ASSERT_TRUE(seed_demo_servers(store()));
    auto servers = list_servers(store(), false);
    ASSERT_TRUE(servers);
    ASSERT_EQ(servers->size(), 8u);
    EXPECT_EQ(count(store(), "server_custom_columns"), 4);
    EXPECT_EQ(count(store(), "sites"), 5);

    // The sandbox keeps the quoted values; the database primary has no port 22.
    const ServerRecord& sandbox = (*servers)[6];
    EXPECT_EQ(sandbox.name, kDemoServerNames[6]);
    EXPECT_EQ(sandbox.custom_values, (std::vector<std::string>{"Local", "Office", "Lab", "Alice"}));
    auto endpoints = list_endpoints(store(), (*servers)[3].id);
    ASSERT_TRUE(endpoints);
    ASSERT_EQ(endpoints->size(), 1u);
    EXPECT_EQ((*endpoints)[0].port, 5432);
}

TEST_F(DemoServersTest, ReseedingReplacesWhatTheUserAdded) {
    ASSERT_TRUE(seed_demo_servers(store()));
    ASSERT_TRUE(
        store().db().run("INSERT INTO sites (name, url) VALUES ('Mine', 'https://mine.example')"));
    ASSERT_TRUE(seed_demo_servers(store()));
    EXPECT_EQ(count(store(), "server_records"), 8);
    EXPECT_EQ(count(store(), "server_custom_columns"), 4);
    EXPECT_EQ(count(store(), "sites"), 5);
    // 8 servers times 4 custom columns gives 32 values, so rows left over from the first seeding
    // would show up here.
    EXPECT_EQ(count(store(), "server_custom_values"), 32);
}

TEST_F(DemoServersTest, AFailureLeavesTheStoreAsItWas) {
    ASSERT_TRUE(
        store().db().run("INSERT INTO sites (name, url) VALUES ('Mine', 'https://mine.example')"));
    // A trigger that refuses the fourth site makes the replacement fail half way.
    ASSERT_TRUE(store().db().exec(
        "CREATE TEMP TRIGGER refuse_status BEFORE INSERT ON sites WHEN NEW.name = 'Internal admin' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    EXPECT_FALSE(seed_demo_servers(store()));
    EXPECT_EQ(count(store(), "server_records"), 0);
    // The one site left is the user's own row, so the three demo sites inserted before the refusal
    // were undone.
    EXPECT_EQ(count(store(), "sites"), 1);
}

} // namespace
} // namespace norva
