// The impact review of a work item over a full workspace: 5,000 inventory entries with three
// hosts each and 20,000 service relations (with the resource links their triggers write), and
// a project model of 5,000 resources and 20,000 relationships that the review walks. The work
// item's scope holds ten resources.
#include "db/store.hpp"
#include "work/work_editor.hpp"
#include "work/work_impact.hpp"
#include "work_workspace.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

constexpr int kEntries = 5000;
constexpr int kRelations = 20000;

constexpr const char* kWorkItemSql = R"sql(
INSERT INTO work_items (id, title, kind, status) VALUES (1, 'Rotate certificates', 'renewal',
    'planned');
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 9)
INSERT INTO work_item_assets (work_item_id, asset_id) SELECT 1, i * 487 + 1 FROM n;
INSERT INTO work_item_projects (work_item_id, project_id) VALUES (1, 1);
INSERT INTO app_settings (key, value) VALUES ('work_1_impact_depth', '2');
)sql";

constexpr std::int64_t kWorkItem = 1;

/// The filled store, built once for every benchmark of this file.
norva::Store* workspace() {
    static std::optional<norva::Store> store = []() -> std::optional<norva::Store> {
        auto opened = norva::open_memory_store();
        if (!opened)
            return std::nullopt;
        auto& db = opened->db();
        if (!db.exec("BEGIN") || !db.exec(norva::bench::kWorkWorkspaceSql) ||
            !db.exec(kWorkItemSql) || !db.exec("COMMIT"))
            return std::nullopt;
        auto links = db.query_int("SELECT COUNT(*) FROM resource_links");
        if (!links || *links < kRelations + 3 * kEntries)
            return std::nullopt;
        return std::move(*opened);
    }();
    return store ? &*store : nullptr;
}

void BM_ReachSuggestionsDepth2(benchmark::State& state) {
    norva::Store* store = workspace();
    if (!store) {
        state.SkipWithError("cannot fill the workspace");
        return;
    }
    std::size_t shown = 0;
    std::int64_t reached = -1;
    for (auto _ : state) {
        auto found = norva::find_reach_suggestions(*store, kWorkItem, 2);
        if (!found) {
            state.SkipWithError("reach failed");
            break;
        }
        shown = found->first.size();
        reached = found->total;
        benchmark::DoNotOptimize(found->first.data());
    }
    state.counters["shown"] = static_cast<double>(shown);
    state.counters["reached"] = static_cast<double>(reached);
}
BENCHMARK(BM_ReachSuggestionsDepth2)->Unit(benchmark::kMillisecond);

void BM_DirectSuggestions(benchmark::State& state) {
    norva::Store* store = workspace();
    if (!store) {
        state.SkipWithError("cannot fill the workspace");
        return;
    }
    for (auto _ : state) {
        auto list = norva::list_impact_suggestions(*store, kWorkItem);
        if (!list) {
            state.SkipWithError("direct suggestions failed");
            break;
        }
        benchmark::DoNotOptimize(list->data());
    }
}
BENCHMARK(BM_DirectSuggestions)->Unit(benchmark::kMillisecond);

// What the editor runs after every scope or impact action: choices, both suggestion lists at
// the saved depth 2, the counts and the readiness line.
void BM_RefreshWorkImpact(benchmark::State& state) {
    norva::Store* store = workspace();
    if (!store) {
        state.SkipWithError("cannot fill the workspace");
        return;
    }
    for (auto _ : state) {
        norva::WorkImpactView view = norva::refresh_work_impact(*store, kWorkItem);
        if (view.error) {
            state.SkipWithError("refresh failed");
            break;
        }
        benchmark::DoNotOptimize(view.review->rows.data());
    }
}
BENCHMARK(BM_RefreshWorkImpact)->Unit(benchmark::kMillisecond);

} // namespace
