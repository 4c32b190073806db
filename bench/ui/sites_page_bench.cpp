// Sites page timings over 10,000 sites, as the shell runs them: the refresh that navigation
// and start-up show (read both lists from an on-disk store, build the page, fill the window's
// rows), a search keystroke (the records are reused while the store is unchanged; only the
// search, sort, conversion and the keyed row update run), a sort click, and fitting the
// columns to the listed rows.
#include "shell/sites_refresh.hpp"
#include "storage/sites.hpp"
#include "storage/store.hpp"
#include "tables/site_columns.hpp"
#include "window/app_window_state.hpp"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace norva {
namespace {

namespace fs = std::filesystem;

constexpr int kSites = 10000;

/// A store folder of its own, removed when the benchmark ends.
struct Workspace {
    fs::path folder =
        fs::temp_directory_path() / ("norva-sites-page-bench-" + std::to_string(::getpid()));
    std::unique_ptr<Store> store;
    ~Workspace() {
        store.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

/// Sites shaped like a team's bookmarks: a few environments and statuses, two tags each, a
/// purpose on most, and one in twenty hidden. Plain SQL in one transaction.
Status fill(Store& store) {
    sql::Db& db = store.db();
    const char* environments[] = {"Production", "Staging", "Development", "Test"};
    const char* tags[] = {"docs", "billing", "customer-facing", "internal", "ops", "eu"};
    NORVA_TRY(auto tx, sql::Transaction::begin(db));
    for (int i = 0; i < kSites; ++i) {
        NORVA_CHECK(db.run(
            "INSERT INTO sites (name, url, environment, status, purpose, tags, position, "
            "archived_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, "
            "CASE WHEN ?8 THEN CURRENT_TIMESTAMP END)",
            "Portal " + std::to_string(i), "https://portal-" + std::to_string(i) + ".example.com",
            environments[i % 4], i % 9 == 0 ? "Maintenance" : "Active",
            i % 5 == 0 ? std::string() : "customer portal for team " + std::to_string(i % 40),
            std::string(tags[i % 6]) + ", " + tags[(i / 6) % 6], std::int64_t{i},
            std::int64_t{i % 20 == 0}));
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

/// A window with the page built once from `first`, as the shell leaves it between actions.
struct Page {
    ui::AppWindowState window{nullptr};
    shell::SitesSnapshot snapshot;
    std::vector<SiteRowData> rows;
    Store* store = workspace().store.get();

    /// False (and the benchmark skipped) when the fixture or the refresh failed.
    bool refresh(benchmark::State& state, const SiteListState& list) {
        if (store && shell::refresh_sites_page(window, *store, list, snapshot, rows))
            return true;
        state.SkipWithError("fixture or refresh failed");
        return false;
    }
};

/// One refresh per iteration. `fresh` forgets the records before each one, so that every
/// iteration reads the store as the first refresh after navigation or a change does.
void run_refresh(benchmark::State& state, const SiteListState& list, bool fresh) {
    Page page;
    if (!page.refresh(state, SiteListState{}))
        return;
    for (auto _ : state) {
        if (fresh)
            page.snapshot = {};
        if (!page.refresh(state, list))
            return;
    }
    state.counters["rows"] = page.window.site_rows()->count();
}

void BM_SitesRefresh_FromStore(benchmark::State& state) {
    run_refresh(state, SiteListState{}, true);
}
BENCHMARK(BM_SitesRefresh_FromStore)->Unit(benchmark::kMillisecond);

/// Each iteration changes the list from `a` to `b` or back, one change from the state the
/// previous iteration left, with the records reused as between two keystrokes.
void run_alternating(benchmark::State& state, const SiteListState& a, const SiteListState& b) {
    Page page;
    if (!page.refresh(state, a))
        return;
    bool at_a = true;
    for (auto _ : state) {
        if (!page.refresh(state, at_a ? b : a))
            return;
        at_a = !at_a;
    }
}

// Typing into the search: the grid goes from every site ("port") to a few hundred
// ("portal 12") and back.
void BM_SitesRefresh_SearchKeystroke(benchmark::State& state) {
    run_alternating(state, SiteListState{.search = "port", .sort = 0, .show_hidden = false},
                    SiteListState{.search = "portal 12", .sort = 0, .show_hidden = false});
}
BENCHMARK(BM_SitesRefresh_SearchKeystroke)->Unit(benchmark::kMillisecond);

// A keystroke that keeps every row (a blank typed after the text): the rows are all compared
// and kept in place.
void BM_SitesRefresh_SearchKeepsEveryRow(benchmark::State& state) {
    run_refresh(state, SiteListState{.search = "portal ", .sort = 0, .show_hidden = false},
                false);
}
BENCHMARK(BM_SitesRefresh_SearchKeepsEveryRow)->Unit(benchmark::kMillisecond);

// Sort clicks between the names and the tags descending: every row moves, so the model is
// reset once each time.
void BM_SitesRefresh_SortClick(benchmark::State& state) {
    run_alternating(state, SiteListState{.search = "", .sort = 0, .show_hidden = false},
                    SiteListState{.search = "", .sort = 11, .show_hidden = false});
}
BENCHMARK(BM_SitesRefresh_SortClick)->Unit(benchmark::kMillisecond);

void BM_FitSiteColumns(benchmark::State& state) {
    Page page;
    if (!page.refresh(state, SiteListState{}))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(fit_site_column_widths(page.rows));
}
BENCHMARK(BM_FitSiteColumns)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace norva

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
