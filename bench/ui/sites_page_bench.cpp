// Sites page timings over 10,000 sites, as the shell runs them: the refresh that navigation
// and start-up show (read both lists from an on-disk store, build the page, fill the window's
// rows), a search keystroke (the records are reused while the store is unchanged; only the
// search, sort, conversion and the keyed row update run), a sort click, and fitting the
// columns to the listed rows.
#include "db/store.hpp"
#include "fixture_stores.hpp"
#include "qt_benchmark_main.hpp"
#include "sites/sites.hpp"
#include "sites_fixture.hpp"
#include "tables/site_columns.hpp"
#include "ui/areas/sites_area_double.hpp"
#include "ui/sites/sites_refresh.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace norva {
namespace {

/// The on-disk store every benchmark of this file reads, built on first use.
Store* fixture_store() {
    static const std::unique_ptr<bench::StoreOnDisk> made =
        bench::make_store_on_disk("sites-page-bench", bench::fill_sites);
    return made->store.get();
}

/// A window with the page built once from `first`, as the shell leaves it between actions.
struct Page {
    /// The page's area, without a controller: the benchmark runs the refresh itself.
    ui::SitesAreaDouble area{nullptr};
    ui::SitesSnapshot snapshot;
    std::vector<SiteRowData> rows;
    Store* store = fixture_store();

    /// False (and the benchmark skipped) when the fixture or the refresh failed.
    bool refresh(benchmark::State& state, const SiteListState& list) {
        if (store && ui::refresh_sites_page(area, *store, list, snapshot, rows))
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
    state.counters["rows"] = page.area.site_rows()->count();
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
    run_refresh(state, SiteListState{.search = "portal ", .sort = 0, .show_hidden = false}, false);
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
    return norva::bench::run_benchmarks_in_qt(argc, argv);
}
