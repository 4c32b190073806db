// Servers page refresh timings over 10,000 servers with 8 custom columns, as the shell runs it
// on start-up and on every search keystroke: load the servers, their custom values and the
// responsibility records from an on-disk store, build the page and reset the window's models.
// Fitting the columns to that content is measured too. Before the timings, one refresh runs on
// its own and the process's peak memory (VmHWM) after it is printed.
#include "shell/server_columns.hpp"
#include "shell/servers_refresh.hpp"
#include "storage/json_records.hpp"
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

constexpr int kServers = 10000;
constexpr int kColumns = 8;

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

/// Servers shaped like a real inventory: a few environments, statuses and tags, a value in
/// every custom column (numbers and texts), some IPv6 hosts, and responsibility data on every
/// fourth server. Written with plain SQL in one transaction so that no pending services are
/// created.
Status fill(Store& store) {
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
        const std::string ip = i % 10 == 0 ? "2001:db8::" + std::to_string(i % 9999)
                                           : "10." + std::to_string(i / 65536) + "." +
                                                 std::to_string(i / 256 % 256) + "." +
                                                 std::to_string(i % 256);
        NORVA_CHECK(db.run(
            "INSERT INTO server_records (name, purpose, tags, ip_address, ports, "
            "environment, status, position) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
            "server-" + std::to_string(i), "application host for team " + std::to_string(i % 40),
            std::string(tags[i % 8]) + ", " + tags[(i / 8) % 8], ip, i % 3 == 0 ? "22, 443" : "22",
            environments[i % 4], i % 7 == 0 ? "Maintenance" : "Active", std::int64_t{i}));
        const std::int64_t server = db.last_insert_rowid();
        for (std::size_t c = 0; c < columns.size(); ++c)
            NORVA_CHECK(db.run("INSERT INTO server_custom_values (server_id, column_id, value) "
                               "VALUES (?1, ?2, ?3)",
                               server, columns[c],
                               c % 2 == 0
                                   ? std::to_string((i * 37 + static_cast<int>(c)) % 1000) + ".5"
                                   : "value " + std::to_string(i % 97)));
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

Workspace& workspace() {
    static Workspace w;
    static const bool filled = [] {
        auto opened = open_store_in(w.folder);
        if (!opened)
            return false;
        w.store = std::make_unique<Store>(std::move(*opened));
        if (!fill(*w.store))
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
