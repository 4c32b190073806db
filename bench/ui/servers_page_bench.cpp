// Servers page refresh timings over 10,000 servers with 8 custom columns, as the shell runs it
// on start-up and on every search keystroke: load the servers, their custom values and the
// responsibility records from an on-disk store, build the page and reset the window's models.
// Fitting the columns to that content is measured too. Before the timings, one refresh runs on
// its own and the process's peak memory (VmHWM) after it is printed.
#include "servers_fixture.hpp"
#include "shell/server_columns.hpp"
#include "shell/servers_refresh.hpp"
#include "storage/servers.hpp"
#include "storage/store.hpp"
#include "window/app_window_state.hpp"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace norva {
namespace {

namespace fs = std::filesystem;

/// A store folder of its own, removed when the benchmark ends.
struct Workspace {
    fs::path folder =
        fs::temp_directory_path() / ("norva-servers-page-bench-" + std::to_string(::getpid()));
    std::unique_ptr<Store> store;
    ~Workspace() {
        store.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

Workspace& workspace() {
    static Workspace w;
    static const bool filled = [] {
        auto opened = open_store_in(w.folder);
        if (!opened)
            return false;
        w.store = std::make_unique<Store>(std::move(*opened));
        if (!bench::fill_servers(*w.store))
            w.store.reset();
        return w.store != nullptr;
    }();
    (void)filled;
    return w;
}

/// One whole refresh per iteration: store load, page build and model reset.
void run_refresh(benchmark::State& state, const ServerListState& list) {
    Store* store = workspace().store.get();
    if (!store) {
        state.SkipWithError("fixture could not be built");
        return;
    }
    ui::AppWindowState window{nullptr};
    // Kept across iterations, as the page keeps it between keystrokes: the first one reads
    // the store, the others reuse its records while nothing was written.
    shell::ServersSnapshot snapshot;
    for (auto _ : state) {
        if (!shell::refresh_servers_page(window, *store, list, snapshot)) {
            state.SkipWithError("refresh failed");
            return;
        }
    }
    state.counters["rows"] = window.server_rows()->count();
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
    Store* store = workspace().store.get();
    ui::AppWindowState window{nullptr};
    shell::ServersSnapshot snapshot;
    if (!store || !shell::refresh_servers_page(window, *store, ServerListState{}, snapshot)) {
        state.SkipWithError("fixture could not be built");
        return;
    }
    for (auto _ : state)
        shell::fit_server_columns_to_rows(window);
}
BENCHMARK(BM_FitServerColumns)->Unit(benchmark::kMillisecond);

/// A line of /proc/self/status ("VmHWM:", "VmRSS:"), or "unknown".
std::string status_line(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(key))
            return line;
    return key + " unknown";
}

/// One refresh of a fresh window before any timing, and the memory it took.
void report_peak_memory() {
    Store* store = workspace().store.get();
    if (!store) {
        std::fprintf(stderr, "fixture could not be built\n");
        return;
    }
    ui::AppWindowState window{nullptr};
    shell::ServersSnapshot snapshot;
    if (!shell::refresh_servers_page(window, *store, ServerListState{}, snapshot)) {
        std::fprintf(stderr, "refresh failed\n");
        return;
    }
    std::printf("After one refresh of %d rows: %s | %s\n", window.server_rows()->count(),
                status_line("VmHWM:").c_str(), status_line("VmRSS:").c_str());
    std::fflush(stdout);
}

} // namespace
} // namespace norva

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    norva::report_peak_memory();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("At exit: %s\n", norva::status_line("VmHWM:").c_str());
    return 0;
}
