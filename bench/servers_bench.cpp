// Server store timings: listing a large servers table with its custom values, and saving one
// new server with everything that hangs on it.

#include "storage/servers.hpp"
#include "storage/store.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace norva {
namespace {

constexpr int kServers = 10000;
constexpr int kColumns = 8;

/// A store with 10,000 servers and 8 custom columns, every server holding a value in each.
/// The servers are written with plain SQL so that no pending services are created: the
/// inventory (capped at 5000 entries) stays empty for the save benchmark.
std::unique_ptr<Store> make_fixture() {
    auto opened = open_memory_store();
    if (!opened)
        return nullptr;
    auto store = std::make_unique<Store>(std::move(*opened));
    sql::Db& db = store->db();
    std::vector<std::int64_t> columns;
    for (int c = 0; c < kColumns; ++c) {
        auto id =
            save_custom_column(*store, std::nullopt, "Field " + std::to_string(c), "text", "");
        if (!id)
            return nullptr;
        columns.push_back(*id);
    }

    auto tx = sql::Transaction::begin(db);
    if (!tx)
        return nullptr;
    for (int i = 0; i < kServers; ++i) {
        std::string ip = "10." + std::to_string(i / 65536) + "." + std::to_string(i / 256 % 256) +
                         "." + std::to_string(i % 256);
        if (!db.run("INSERT INTO server_records (name, purpose, tags, ip_address, ports, "
                    "environment, status, position) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                    "server-" + std::to_string(i), "application host", "prod, web, db", ip,
                    "22, 443", "Production", "Active", std::int64_t{i}))
            return nullptr;
        std::int64_t server = db.last_insert_rowid();
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (!db.run("INSERT INTO server_custom_values (server_id, column_id, value) "
                        "VALUES (?1, ?2, ?3)",
                        server, columns[c], "value " + std::to_string(i) + "." + std::to_string(c)))
                return nullptr;
    }
    if (!tx->commit())
        return nullptr;
    return store;
}

Store* fixture() {
    static std::unique_ptr<Store> store = make_fixture();
    return store.get();
}

void BM_ListActiveServers(benchmark::State& state) {
    Store* store = fixture();
    if (!store) {
        state.SkipWithError("fixture could not be built");
        return;
    }
    for (auto _ : state) {
        auto servers = list_active_servers(*store);
        if (!servers || servers->size() != kServers) {
            state.SkipWithError("listing failed");
            return;
        }
        benchmark::DoNotOptimize(servers->data());
    }
    state.SetItemsProcessed(state.iterations() * kServers);
}
BENCHMARK(BM_ListActiveServers)->Unit(benchmark::kMillisecond);

void BM_SaveNewServer(benchmark::State& state) {
    Store* store = fixture();
    if (!store) {
        state.SkipWithError("fixture could not be built");
        return;
    }
    sql::Db& db = store->db();
    if (!db.run("UPDATE server_custom_columns SET default_value = 'default' WHERE position < 4")) {
        state.SkipWithError("could not set column defaults");
        return;
    }
    ServerInput input;
    input.name = "bench server";
    input.tags = {"bench", "web"};
    input.ip_address = "192.168.50.10";
    input.ports = "22, 443, 8080";
    input.environment = "Staging";
    input.status = "Active";
    input.purpose = "benchmark";
    ResponsibilityRecord responsibility;
    responsibility.owner = "Platform team";

    for (auto _ : state) {
        auto id = save_server(*store, std::nullopt, input, responsibility);
        if (!id) {
            state.SkipWithError(error_message(id.error()).c_str());
            break;
        }
        // Undo the save outside the timing, so the inventory never fills up and every
        // iteration appends to the same table.
        state.PauseTiming();
        bool undone = db.run("DELETE FROM operational_inventory WHERE id IN "
                             "(SELECT inventory_id FROM operational_hosts WHERE server_id = ?1)",
                             *id) &&
                      db.run("DELETE FROM server_records WHERE id = ?1", *id).has_value();
        state.ResumeTiming();
        if (!undone) {
            state.SkipWithError("could not undo the save");
            break;
        }
    }
}
BENCHMARK(BM_SaveNewServer)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace norva
