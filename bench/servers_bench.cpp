// Server store timings: listing a large servers table with its custom values, and saving one
// new server with everything that hangs on it.

#include "db/store.hpp"
#include "fixture_stores.hpp"
#include "servers/servers.hpp"
#include "servers_fixture.hpp"

#include <benchmark/benchmark.h>

#include <memory>

namespace norva {
namespace {

using bench::kServers;

/// A store in memory with the servers of the Servers page benchmarks. They are written with
/// plain SQL so that no pending services are created: the inventory (capped at 5000 entries)
/// stays empty for the save benchmark.
Store* fixture() {
    static const std::unique_ptr<Store> store = bench::make_store_in_memory(bench::fill_servers);
    return store.get();
}

void BM_ListActiveServers(benchmark::State& state) {
    Store* store = fixture();
    if (!store) {
        state.SkipWithError("fixture could not be built");
        return;
    }
    for (auto _ : state) {
        auto servers = list_servers(*store, false);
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
