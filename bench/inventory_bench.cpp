// Inventory timings at the store's limits: 5,000 entries with three hosts each and 20,000
// service relations. Listing, the Inventory page model and saving one entry.

#include "operational/inventory.hpp"
#include "operational/inventory_page.hpp"
#include "storage/json_records.hpp"
#include "storage/store.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace norva {
namespace {

constexpr int kServers = 300;
constexpr int kEntries = 5000;
constexpr int kHostsPerEntry = 3;
constexpr int kRelations = 20000;

/// Resident memory of the process in bytes, from /proc (0 where it cannot be read).
double resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    long pages_total = 0;
    long pages_resident = 0;
    if (!(statm >> pages_total >> pages_resident))
        return 0;
    return static_cast<double>(pages_resident) * 4096.0;
}

std::unique_ptr<Store> make_fixture() {
    auto opened = open_memory_store();
    if (!opened)
        return nullptr;
    auto store = std::make_unique<Store>(std::move(*opened));
    sql::Db& db = store->db();
    auto tx = sql::Transaction::begin(db);
    if (!tx)
        return nullptr;
    for (int i = 0; i < kServers; ++i)
        if (!db.run("INSERT INTO server_records (name, purpose, ip_address, ports, position) "
                    "VALUES (?1, 'application host', ?2, '22, 443', ?3)",
                    "server-" + std::to_string(i),
                    "10.1." + std::to_string(i / 256) + "." + std::to_string(i % 256),
                    std::int64_t{i}))
            return nullptr;
    for (int i = 0; i < kEntries; ++i) {
        Details d;
        d.name = "service-" + std::to_string(i);
        d.address = "https://service-" + std::to_string(i) + ".example.com";
        d.ports = "443, 8443";
        d.protocol = "HTTPS";
        d.version = "2." + std::to_string(i % 10);
        d.tags = "prod, web";
        d.notes = "Runs the customer portal for region " + std::to_string(i % 12);
        if (!db.run("INSERT INTO operational_inventory (kind, data) VALUES (?1, ?2)",
                    std::int64_t{i % 5 == 0 ? 1 : 0}, serialize_details(d)))
            return nullptr;
        const std::int64_t id = db.last_insert_rowid();
        for (int h = 0; h < kHostsPerEntry; ++h)
            if (!db.run("INSERT INTO operational_hosts (inventory_id, server_id) VALUES (?1, ?2)",
                        id, std::int64_t{(i + h * 97) % kServers + 1}))
                return nullptr;
    }
    // Relations between services only (every fifth entry is a domain), each pair once per kind.
    if (!db.run("INSERT INTO operational_relations (source_id, target_id, kind) "
                "SELECT a.id, b.id, (a.id + b.id) % 4 FROM operational_inventory AS a "
                "JOIN operational_inventory AS b ON b.id BETWEEN a.id + 1 AND a.id + 8 "
                "WHERE a.kind = 0 AND b.kind = 0 LIMIT ?1",
                std::int64_t{kRelations}))
        return nullptr;
    if (!tx->commit())
        return nullptr;
    return store;
}

Store* fixture() {
    static std::unique_ptr<Store> store = make_fixture();
    return store.get();
}

/// The page's inputs: the second entry (a service) open, sorted by name.
InventoryPageInput page_input() {
    InventoryPageInput input;
    input.open_id = 2;
    input.service_sort_key = 0;
    return input;
}

void BM_ListInventory(benchmark::State& state) {
    Store* store = fixture();
    if (!store) {
        state.SkipWithError("fixture could not be built");
        return;
    }
    for (auto _ : state) {
        auto entries = list_inventory(*store);
        if (!entries || entries->size() != kEntries) {
            state.SkipWithError("listing failed");
            return;
        }
        benchmark::DoNotOptimize(entries->data());
    }
    state.counters["rss_mb"] = resident_bytes() / (1024.0 * 1024.0);
}
BENCHMARK(BM_ListInventory)->Unit(benchmark::kMillisecond);

void BM_InventoryPage(benchmark::State& state) {
    Store* store = fixture();
    if (!store) {
        state.SkipWithError("fixture could not be built");
        return;
    }
    InventoryPageInput input = page_input();
    // Argument 1 runs the page with a search, which writes and searches every entry's JSON.
    if (state.range(0) == 1)
        input.search = "Region 7";
    for (auto _ : state) {
        auto view = refresh_inventory(*store, input);
        if (!view || view->rows.empty()) {
            state.SkipWithError("refresh failed");
            return;
        }
        benchmark::DoNotOptimize(view->rows.data());
    }
    state.counters["rss_mb"] = resident_bytes() / (1024.0 * 1024.0);
}
BENCHMARK(BM_InventoryPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// The page's in-memory part alone (filters, labels, sort, widths), from data loaded once.
void BM_InventoryPageBuild(benchmark::State& state) {
    Store* store = fixture();
    if (!store) {
        state.SkipWithError("fixture could not be built");
        return;
    }
    const InventoryPageInput input = page_input();
    auto data = load_inventory_page(*store, input);
    if (!data) {
        state.SkipWithError("loading failed");
        return;
    }
    for (auto _ : state) {
        InventoryPageView view = build_inventory_page(*data, input);
        benchmark::DoNotOptimize(view.rows.data());
    }
}
BENCHMARK(BM_InventoryPageBuild)->Unit(benchmark::kMillisecond);

void BM_SaveInventoryEntry(benchmark::State& state) {
    Store* store = fixture();
    if (!store) {
        state.SkipWithError("fixture could not be built");
        return;
    }
    const std::vector<std::int64_t> hosts = {1, 2, 3};
    Details d;
    d.name = "service-saved";
    d.ports = "443";
    d.business = "Acme";
    int round = 0;
    for (auto _ : state) {
        d.notes = "round " + std::to_string(round++);
        auto saved = save_inventory_record(*store, 2, 0, d, hosts, KeepCredentials{}, std::nullopt);
        if (!saved) {
            state.SkipWithError("save failed");
            return;
        }
    }
}
BENCHMARK(BM_SaveInventoryEntry)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace norva
