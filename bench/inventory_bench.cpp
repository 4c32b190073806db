// Inventory timings at the store's limits: 5,000 entries with three hosts each and 20,000
// service relations. Listing, the Inventory page model and saving one entry.

#include "base/json_records.hpp"
#include "db/store.hpp"
#include "inventory/inventory.hpp"
#include "inventory_fixture.hpp"
#include "process_memory.hpp"
#include "tables/inventory_page.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace norva {
namespace {

constexpr int kEntries = bench::kInventoryEntries;
using bench::resident_bytes;

// The first call builds the store and later calls return the same one, so calling this before the
// timed loop keeps the build out of the results. A failed build leaves the static pointer null and
// is not retried.
Store* fixture() {
    static std::unique_ptr<Store> store = bench::make_inventory_fixture();
    return store.get();
}

/// The page's inputs: the second entry (a service) open, sorted by name.
InventoryPageInput page_input() {
    InventoryPageInput input;
    // The fixture inserts entries in order and gives kind 1 only to multiples of 5, so id 2 is i =
    // 1, the kind 0 entry service-1.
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
        // The count must match exactly, so extra entries left in the shared store by another
        // benchmark would end this one with an error.
        if (!entries || entries->size() != kEntries) {
            state.SkipWithError("listing failed");
            return;
        }
        benchmark::DoNotOptimize(entries->data());
    }
    // Read once after the loop and for the whole process, so the in-memory store counts too.
    state.counters["rss_mb"] = resident_bytes() / (1024.0 * 1024.0);
}
BENCHMARK(BM_ListInventory)->Unit(benchmark::kMillisecond);

void BM_InventoryPage(benchmark::State& state) {
    Store* store = fixture();
    if (!store) {
        state.SkipWithError("fixture could not be built");
        return;
    }
    // The fixture writes "region 7" in lower case, in the notes of the 417 entries where i % 12 is
    // 7, so the capitalised search has to match without regard to case.
    InventoryPageInput input = page_input();
    // Argument 1 runs the page with a search, which writes and searches every entry's JSON.
    if (state.range(0) == 1)
        input.search = "Region 7";
    for (auto _ : state) {
        auto data = load_inventory_page(*store, input);
        // A failed load and a page without rows both end in the error below, so a search that
        // finds nothing is never timed as a success.
        auto view = data ? std::optional(build_inventory_page(*data, input)) : std::nullopt;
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
    // Loaded before the loop so that no store reads are timed.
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

// Registered last because it writes to the store the other benchmarks read, and benchmarks run in
// registration order by default.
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
        // A new number each time keeps successive saves from carrying identical data.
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
