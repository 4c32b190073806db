#include "import/new_server_rows.hpp"

#include "db/row_triggers.hpp"
#include "db/store.hpp"
#include "support/stored_rows.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace norva {
namespace {

using test::column_texts;

/// What a store holds after servers with these ports texts are written: their endpoints and
/// history, or the failure.
std::vector<std::string> written(const std::vector<std::string>& ports, bool together) {
    auto store = open_memory_store();
    EXPECT_TRUE(store.has_value());
    sql::Db& db = store->db();
    NewServerRows rows(db);
    EXPECT_TRUE(rows.load(ports.size()));
    std::int64_t position = 0;
    for (const std::string& text : ports)
        rows.hold({"s", {}, "10.0.0.1", text, "Production", "Active", "p"}, "", position++);
    ServerServiceSync services(db, true);
    Status status;
    if (together) {
        auto off = sql::RowTriggersOff::begin(db);
        EXPECT_TRUE(off.has_value());
        status = rows.write_all(services);
    } else {
        status = rows.write_each(services);
    }
    if (!status)
        return {"failed: " + error_message(status.error())};
    std::vector<std::string> out =
        column_texts(db, "SELECT id, server_id, port FROM server_endpoints ORDER BY id");
    for (const std::string& line :
         column_texts(db, "SELECT id, resource_id, action FROM resource_history ORDER BY id"))
        out.push_back("history " + line);
    return out;
}

// Servers written together store what their own inserts stored through the triggers, for
// ports texts a trigger reads as a list and for those it fails on.
TEST(NewServerRows, WrittenTogetherTheyStoreWhatTheirTriggersStored) {
    const std::vector<std::vector<std::string>> cases{
        {"22, 443", "8080"}, {"80", " 443 ,80 "}, {"22,,80"}, {"22, 22"}, {"80", "x"},
    };
    for (const auto& ports : cases) {
        SCOPED_TRACE(ports.front());
        const std::vector<std::string> one_by_one = written(ports, false);
        ASSERT_FALSE(one_by_one.empty());
        EXPECT_EQ(written(ports, true), one_by_one);
    }
}

// The server triggers whose writes `write_all` makes itself: a trigger added on a new server
// must be written there too.
TEST(NewServerRows, TheInsertTriggersItStandsInForAreTheseOnly) {
    auto store = open_memory_store();
    ASSERT_TRUE(store.has_value());
    EXPECT_EQ(column_texts(store->db(), "SELECT name FROM sqlite_schema WHERE type = 'trigger' "
                                        "AND tbl_name = 'server_records' AND sql LIKE "
                                        "'%AFTER INSERT ON server_records%' ORDER BY name"),
              (std::vector<std::string>{"server_endpoint_insert", "server_history_created"}));
}

} // namespace
} // namespace norva
