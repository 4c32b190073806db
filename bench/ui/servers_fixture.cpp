/*
 * Fills an open store with servers whose every value is computed from the loop counter, so
 * repeated runs measure the same content. The custom columns are saved first, because each
 * server's values refer to their ids. Each server row then goes in ahead of the rows that point to
 * it, and the commit comes after the last server.
 */
#include "servers_fixture.hpp"

#include "storage/json_records.hpp"
#include "storage/servers.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace norva::bench {

Status fill_servers(Store& store) {
    sql::Db& db = store.db();
    std::vector<std::int64_t> columns;
    for (int c = 0; c < kColumns; ++c) {
        NORVA_TRY(auto id, save_custom_column(store, std::nullopt, "Field " + std::to_string(c),
                                              "text", ""));
        columns.push_back(id);
    }
    const char* environments[] = {"Production", "Staging", "Development", "Test"};
    const char* tags[] = {"web", "db", "cache", "edge", "Batch", "legacy", "eu", "us"};
    const char* owners[] = {"Alice Jones", "Bob Stone", "Carla Diaz", "Dev Patel"};
    NORVA_TRY(auto tx, sql::Transaction::begin(db));
    for (int i = 0; i < kServers; ++i) {
        // Every tenth server gets an IPv6 address, its number staying within one four-digit group;
        // the rest spread the counter over the last octets, so 257 gives 10.0.1.1.
        const std::string ip = i % 10 == 0 ? "2001:db8::" + std::to_string(i % 9999)
                                           : "10." + std::to_string(i / 65536) + "." +
                                                 std::to_string(i / 256 % 256) + "." +
                                                 std::to_string(i % 256);
        // The second tag advances once every eight servers, so server 10 gets "cache, db" and
        // server 9 gets "db" twice.
        NORVA_CHECK(db.run(
            "INSERT INTO server_records (name, purpose, tags, ip_address, ports, "
            "environment, status, position) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
            "server-" + std::to_string(i), "application host for team " + std::to_string(i % 40),
            std::string(tags[i % 8]) + ", " + tags[(i / 8) % 8], ip, i % 3 == 0 ? "22, 443" : "22",
            environments[i % 4], i % 7 == 0 ? "Maintenance" : "Active", std::int64_t{i}));
        // Read before the inserts below, which would replace it with their own row ids.
        const std::int64_t server = db.last_insert_rowid();
        // Even columns hold numbers and odd ones text: server 3 has "113.5" in column 2 and "value
        // 3" in column 1.
        for (std::size_t c = 0; c < columns.size(); ++c)
            NORVA_CHECK(db.run("INSERT INTO server_custom_values (server_id, column_id, value) "
                               "VALUES (?1, ?2, ?3)",
                               server, columns[c],
                               c % 2 == 0
                                   ? std::to_string((i * 37 + static_cast<int>(c)) % 1000) + ".5"
                                   : "value " + std::to_string(i % 97)));
        // Multiples of four always pick the first environment, while i / 4 rotates the owners.
        if (i % 4 == 0) {
            AssetContext context;
            context.owner = owners[(i / 4) % 4];
            context.environment = environments[i % 4];
            NORVA_CHECK(db.run("INSERT INTO asset_context (resource_type, resource_id, data) "
                               "VALUES ('server', ?1, ?2)",
                               server, serialize_asset_context(context)));
        }
    }
    NORVA_CHECK(tx.commit());
    return {};
}

} // namespace norva::bench
