// Inventory CSV export timings: a full inventory of 5,000 services, each on three of 300
// servers and with responsibility data, written to a file (without and with a search).

#include "base/json_records.hpp"
#include "db/store.hpp"
#include "export/inventory_export.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace norva {
namespace {

constexpr int kEntries = 5000;
constexpr int kServers = 300;
// The steps between an entry's hosts, 101 and 202, keep all three different with 300 servers.
// Check this again when changing either count.
constexpr int kHostsPerEntry = 3;

/// Entries, servers, hosts and responsibility rows written with plain SQL, in one transaction.
std::unique_ptr<Store> make_fixture() {
    auto opened = open_memory_store();
    if (!opened)
        return nullptr;
    auto store = std::make_unique<Store>(std::move(*opened));
    // Taken after the move, so that it refers to the store being returned and not to the one moved
    // from.
    sql::Db& db = store->db();
    auto tx = sql::Transaction::begin(db);
    if (!tx)
        return nullptr;
    // The address carries over after 256 servers: server 299 gets 10.1.1.43.
    for (int i = 0; i < kServers; ++i)
        if (!db.run("INSERT INTO server_records (name, purpose, ip_address, ports, position) "
                    "VALUES (?1, 'application host', ?2, '22', ?3)",
                    "server-" + std::to_string(i),
                    "10.1." + std::to_string(i / 256) + "." + std::to_string(i % 256),
                    std::int64_t{i}))
            return nullptr;
    for (int i = 0; i < kEntries; ++i) {
        Details d;
        d.name = "Service " + std::to_string(i);
        d.address = "svc" + std::to_string(i) + ".internal.example";
        d.version = "2." + std::to_string(i % 10);
        d.ports = std::to_string(8000 + i % 1000);
        d.tags = "production, api";
        // The quotation marks here and the comma in the tags make the CSV writer quote and escape
        // fields in every row.
        d.notes = "Runs the \"orders\" flow; restart with care";
        d.protocol = "HTTPS";
        d.transport = "TCP";
        d.pending_confirmation = i % 3 == 0;
        if (!db.run("INSERT INTO operational_inventory (kind, data) VALUES (0, ?1)",
                    serialize_details(d)))
            return nullptr;
        const std::int64_t id = db.last_insert_rowid();
        // Spreads the hosts over all servers: entry 0 gets servers 1, 102 and 203, entry 50 gets
        // 51, 152 and 253. The ids assume that the servers were numbered from 1 in a new table.
        for (int h = 0; h < kHostsPerEntry; ++h)
            if (!db.run("INSERT INTO operational_hosts (inventory_id, server_id) VALUES (?1, ?2)",
                        id, std::int64_t{1 + (i * 7 + h * 101) % kServers}))
                return nullptr;
        const AssetContext context{
            "Ana Owner", "Ben Backup", "Production", "https://docs.example/" + std::to_string(i),
            3,           "CMDB"};
        if (!db.run("INSERT OR REPLACE INTO asset_context (resource_type, resource_id, data) "
                    "VALUES ('service', ?1, ?2)",
                    id, serialize_asset_context(context)))
            return nullptr;
    }
    if (!tx->commit())
        return nullptr;
    return store;
}

Store* fixture() {
    // Built at the first call and shared by both benchmarks. A failed build leaves a null pointer,
    // which `run_export` reports as skipped.
    static std::unique_ptr<Store> store = make_fixture();
    return store.get();
}

// The timed part covers the query, the formatting and the writing of the file, to the same path
// each time. Comparing the row count stops a benchmark whose filter lets through more or fewer
// entries than intended.
void run_export(benchmark::State& state, const InventoryExportFilter& filter,
                std::int64_t expected) {
    Store* store = fixture();
    if (!store) {
        state.SkipWithError("fixture could not be built");
        return;
    }
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "norva-export-bench.csv";
    for (auto _ : state) {
        auto rows = export_inventory_csv(*store, path, filter);
        if (!rows || *rows != expected) {
            state.SkipWithError("export failed");
            break;
        }
    }
    // Also reached when an export failed, since the loop is left by `break` and not by a return.
    std::filesystem::remove(path);
    // Gives the rate in entries examined per second, whatever the filter.
    state.SetItemsProcessed(state.iterations() * kEntries);
}

void BM_ExportInventoryCsv(benchmark::State& state) {
    run_export(state, InventoryExportFilter{}, kEntries);
}
BENCHMARK(BM_ExportInventoryCsv)->Unit(benchmark::kMillisecond);

// Every entry goes through the lower-cased search text; "server-" matches them all.
void BM_ExportInventoryCsvSearched(benchmark::State& state) {
    // Only the host names contain this text, as the entries are named "Service 0" and so on. The
    // capitals make the match depend on case being ignored, and a search that left out the hosts
    // would fail the row count.
    run_export(state, InventoryExportFilter{0, "SERVER-", 0, false}, kEntries);
}
BENCHMARK(BM_ExportInventoryCsvSearched)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace norva
