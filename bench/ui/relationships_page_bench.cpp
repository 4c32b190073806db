// Relationships page timings over 1,000 businesses, 5,000 inventory entries, 10,000 servers
// and 20,000 links, through the area's controller as the window calls it: opening the page
// (every read from an on-disk store, both pages built, the window's models filled), a
// keystroke in the business search, and rebuilds of the map after a filter change and after
// hiding a resource (the reads reused while the store is unchanged). The peak memory of the
// process is reported at the end.
#include "fixture_stores.hpp"
#include "process_memory.hpp"
#include "qt_benchmark_main.hpp"
#include "relationships/relationships_controller.hpp"
#include "relationships_fixture.hpp"
#include "shell/navigation.hpp"
#include "shell/workspace.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace norva {
namespace {

/// The Servers and Inventory pages, which these benchmarks never open.
class NoPage final : public shell::PageController {};

/// The page over its own on-disk copy of the estate, opened once.
struct Page {
    Page() {
        made =
            bench::make_store_on_disk("relationships-page-bench", bench::fill_relationships_estate);
        if (made && made->store) {
            workspace = std::make_unique<shell::Workspace>(std::move(*made->store));
            area = std::make_unique<shell::RelationshipsController>(window, *workspace, navigation,
                                                                    servers, inventory);
        }
    }

    bool open(benchmark::State& state) {
        if (area && area->refresh())
            return true;
        state.SkipWithError("fixture or refresh failed");
        return false;
    }

    std::unique_ptr<bench::StoreOnDisk> made;
    ui::AppWindowState window{nullptr};
    shell::Navigation navigation{window};
    NoPage servers;
    NoPage inventory;
    std::unique_ptr<shell::Workspace> workspace;
    std::unique_ptr<shell::RelationshipsController> area;
};

Page& page() {
    static Page shared;
    return shared;
}

void BM_OpenPage_FromStore(benchmark::State& state) {
    Page& p = page();
    if (!p.open(state))
        return;
    for (auto _ : state) {
        // Entering the page after a switch of store reads everything again.
        p.area->workspace_switched();
    }
    state.counters["cards"] = p.area->connections_nodes()->count();
    state.counters["links"] = p.area->connections_edges()->count();
    state.counters["businesses"] = p.area->business_rows()->count();
}
BENCHMARK(BM_OpenPage_FromStore)->Unit(benchmark::kMillisecond);

void BM_BusinessSearchKeystroke(benchmark::State& state) {
    Page& p = page();
    if (!p.open(state))
        return;
    bool longer = false;
    for (auto _ : state) {
        p.area->business_search_changed(longer ? QStringLiteral("business-1")
                                               : QStringLiteral("business-"));
        longer = !longer;
    }
    state.counters["rows"] = p.area->business_rows()->count();
}
BENCHMARK(BM_BusinessSearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_MapRebuild_FilterChange(benchmark::State& state) {
    Page& p = page();
    if (!p.open(state))
        return;
    bool filtered = false;
    for (auto _ : state) {
        p.area->choose_business_filter(filtered ? 0 : 1);
        filtered = !filtered;
    }
}
BENCHMARK(BM_MapRebuild_FilterChange)->Unit(benchmark::kMillisecond);

void BM_MapRebuild_HideAndRestore(benchmark::State& state) {
    Page& p = page();
    if (!p.open(state))
        return;
    const QString key = QStringLiteral("business:1");
    bool hidden = false;
    for (auto _ : state) {
        p.area->view_action(hidden ? 5 : 4, key);
        hidden = !hidden;
    }
}
BENCHMARK(BM_MapRebuild_HideAndRestore)->Unit(benchmark::kMillisecond);

void BM_MapRebuild_CollapseAndFocus(benchmark::State& state) {
    Page& p = page();
    if (!p.open(state))
        return;
    const QString key = QStringLiteral("business:2");
    int step = 0;
    for (auto _ : state) {
        // collapse, expand, focus, show all: four rebuilds per cycle
        static constexpr int kCodes[] = {2, 3, 1, 0};
        p.area->view_action(kCodes[step % 4], key);
        ++step;
    }
}
BENCHMARK(BM_MapRebuild_CollapseAndFocus)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace norva

int main(int argc, char** argv) {
    return norva::bench::run_benchmarks_in_qt(
        argc, argv, {}, [] { std::printf("%s\n", norva::bench::status_line("VmHWM:").c_str()); });
}
