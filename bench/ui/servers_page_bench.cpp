// Servers page refresh timings over 10,000 servers with 8 custom columns, as the shell runs it
// on start-up and on every search keystroke: load the servers, their custom values and the
// responsibility records from an on-disk store, build the page and reset the window's models.
// Fitting the columns to that content is measured too. Before the timings, one refresh runs on
// its own and the process's peak memory (VmHWM) after it is printed.
#include "db/store.hpp"
#include "fixture_stores.hpp"
#include "process_memory.hpp"
#include "qt_benchmark_main.hpp"
#include "servers/servers.hpp"
#include "servers_fixture.hpp"
#include "ui/areas/servers_area_double.hpp"
#include "ui/servers/server_columns.hpp"
#include "ui/servers/servers_refresh.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace norva {
namespace {

/// The on-disk store every benchmark of this file reads, built on first use.
Store* fixture_store() {
    static const std::unique_ptr<bench::StoreOnDisk> made =
        bench::make_store_on_disk("servers-page-bench", bench::fill_servers);
    return made->store.get();
}

/// One whole refresh per iteration: store load, page build and model reset.
void run_refresh(benchmark::State& state, const ServerListState& list) {
    Store* store = fixture_store();
    if (!store) {
        state.SkipWithError("fixture could not be built");
        return;
    }
    ui::ServersAreaDouble area{nullptr};
    // Kept across iterations, as the page keeps it between keystrokes: the first one reads
    // the store, the others reuse its records while nothing was written.
    ui::ServersSnapshot snapshot;
    for (auto _ : state) {
        if (!ui::refresh_servers_page(area, *store, list, snapshot)) {
            state.SkipWithError("refresh failed");
            return;
        }
    }
    state.counters["rows"] = area.server_rows()->count();
}

void BM_ServersRefresh_Full(benchmark::State& state) {
    run_refresh(state, ServerListState{});
}
BENCHMARK(BM_ServersRefresh_Full)->Unit(benchmark::kMillisecond);

// A keystroke in a name: few direct hits, so most servers are also tried against their
// responsibility data.
void BM_ServersRefresh_SearchKeystroke(benchmark::State& state) {
    run_refresh(
        state,
        ServerListState{.search = "server-12", .tag_filter = "", .sort = 0, .show_hidden = false});
}
BENCHMARK(BM_ServersRefresh_SearchKeystroke)->Unit(benchmark::kMillisecond);

// A sort click on a custom column (numbers), descending.
void BM_ServersRefresh_SortCustomColumn(benchmark::State& state) {
    run_refresh(state,
                ServerListState{.search = "", .tag_filter = "", .sort = 15, .show_hidden = false});
}
BENCHMARK(BM_ServersRefresh_SortCustomColumn)->Unit(benchmark::kMillisecond);

void BM_FitServerColumns(benchmark::State& state) {
    Store* store = fixture_store();
    ui::ServersAreaDouble area{nullptr};
    ui::ServersSnapshot snapshot;
    if (!store || !ui::refresh_servers_page(area, *store, ServerListState{}, snapshot)) {
        state.SkipWithError("fixture could not be built");
        return;
    }
    for (auto _ : state)
        ui::fit_server_columns_to_rows(area);
}
BENCHMARK(BM_FitServerColumns)->Unit(benchmark::kMillisecond);

/// One refresh of a fresh window before any timing, and the memory it took.
void report_peak_memory() {
    Store* store = fixture_store();
    if (!store) {
        std::fprintf(stderr, "fixture could not be built\n");
        return;
    }
    ui::ServersAreaDouble area{nullptr};
    ui::ServersSnapshot snapshot;
    if (!ui::refresh_servers_page(area, *store, ServerListState{}, snapshot)) {
        std::fprintf(stderr, "refresh failed\n");
        return;
    }
    std::printf("After one refresh of %d rows: %s | %s\n", area.server_rows()->count(),
                bench::status_line("VmHWM:").c_str(), bench::status_line("VmRSS:").c_str());
    std::fflush(stdout);
}

} // namespace
} // namespace norva

int main(int argc, char** argv) {
    return norva::bench::run_benchmarks_in_qt(argc, argv, norva::report_peak_memory, [] {
        std::printf("At exit: %s\n", norva::bench::status_line("VmHWM:").c_str());
    });
}
