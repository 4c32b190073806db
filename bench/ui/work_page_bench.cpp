// Work page timings as the shell runs them, over a full workspace on disk: 2,000 active work
// items, each with a 10-step checklist and a scope of 3 servers and 2 resources, beside 5,000
// inventory entries joined by 20,000 relations and a project model of 5,000 resources joined by
// 20,000 relationships.
// Opening the page (the work list read afresh, both views built), a search keystroke (the list
// reused while the store is unchanged), opening an item with its impact review at depth 2, and
// a status change from a card (stored, applied to the list read before, and the one card and
// table row updated).
#include "db/settings.hpp"
#include "db/store.hpp"
#include "fixture_stores.hpp"
#include "process_memory.hpp"
#include "qt_benchmark_main.hpp"
#include "shell/workspace.hpp"
#include "window/app_window_state.hpp"
#include "work/work_controller.hpp"
#include "work_workspace.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace norva {
namespace {

constexpr const char* kWorkItemsSql = R"sql(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)
INSERT INTO work_items (id, title, kind, status, priority, owner, due_at, notes, position)
SELECT i, 'Move service ' || i,
    CASE i % 3 WHEN 0 THEN 'change' WHEN 1 THEN 'task' ELSE 'renewal' END,
    CASE i % 4 WHEN 0 THEN 'inbox' WHEN 1 THEN 'planned' WHEN 2 THEN 'ready' ELSE 'in_progress' END,
    'P' || (i % 4 + 1), 'owner-' || (i % 20), '2027-0' || (i % 9 + 1) || '-15', 'notes ' || i, i
FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000),
s(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM s WHERE j < 9)
INSERT INTO checklist_items (work_item_id, title, completed, position)
SELECT i, 'step ' || j, j < 3, j FROM n, s;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000),
k(j) AS (VALUES (0), (1), (2))
INSERT INTO work_item_servers (work_item_id, server_id) SELECT i, (i * 3 + j) % 300 + 1 FROM n, k;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000),
k(j) AS (VALUES (0), (1))
INSERT INTO work_item_assets (work_item_id, asset_id, origin)
SELECT i, (i * 7 + j * 2477) % 5000 + 1, 'direct' FROM n, k;
INSERT INTO work_item_projects (work_item_id, project_id) SELECT id, id % 50 + 1 FROM work_items;
INSERT INTO app_settings (key, value) VALUES ('work_1000_impact_depth', '2');
)sql";

/// The store, its workspace and a window with the Work area, built once.
struct WorkPage {
    bench::ScratchFolder folder{"work-page-bench"};
    std::optional<shell::Workspace> workspace;
    ui::AppWindowState window{nullptr};
    std::unique_ptr<shell::WorkController> work;

    WorkPage() {
        Result<Store> store = open_store_in(folder.path());
        if (!store || !store->db().exec(bench::kWorkWorkspaceSql) ||
            !store->db().exec(kWorkItemsSql))
            return;
        workspace.emplace(std::move(*store));
        work = std::make_unique<shell::WorkController>(window, *workspace);
        work->set_today_source([] { return std::string("2027-01-01"); });
    }
};

WorkPage* page() {
    static WorkPage made;
    return made.work ? &made : nullptr;
}

void record_memory(benchmark::State& state) {
    state.counters["resident_mb"] = bench::resident_bytes() / (1024.0 * 1024.0);
}

// The page as navigation opens it: the work list read afresh and both views built.
void BM_WorkPage_Open(benchmark::State& state) {
    WorkPage* p = page();
    if (!p)
        return state.SkipWithError("fixture failed");
    for (auto _ : state) {
        p->work->set_today_source([] { return std::string("2027-01-01"); });
        if (!p->work->refresh())
            return state.SkipWithError("refresh failed");
    }
    state.counters["cards"] = p->work->work_cards()->count();
    record_memory(state);
}
BENCHMARK(BM_WorkPage_Open)->Unit(benchmark::kMillisecond);

// Typing into the search: from every item ("move") to a hundred and eleven ("move service 1")
// and back; the list read once is reused.
void BM_WorkPage_SearchKeystroke(benchmark::State& state) {
    WorkPage* p = page();
    if (!p)
        return state.SkipWithError("fixture failed");
    bool narrow = false;
    for (auto _ : state) {
        p->work->work_search_changed(
            narrow ? QStringLiteral("move service 1") : QStringLiteral("move"), 0, 0, 0);
        narrow = !narrow;
    }
    record_memory(state);
}
BENCHMARK(BM_WorkPage_SearchKeystroke)->Unit(benchmark::kMillisecond);

// Opening an item whose review is kept at depth 2: its fields, scope lists, suggestions and
// readiness, and its checklist.
void BM_WorkItem_OpenAtDepth2(benchmark::State& state) {
    WorkPage* p = page();
    if (!p)
        return state.SkipWithError("fixture failed");
    p->work->work_search_changed(QString(), 0, 0, 0);
    for (auto _ : state)
        p->work->open_work_item(1000);
    if (p->work->impact_depth() != 2 || p->work->work_id() != 1000)
        state.SkipWithError("the item did not open at depth 2");
    state.counters["suggestions"] = p->work->impact_shown_count();
    state.counters["total"] = p->work->impact_total_count();
    record_memory(state);
}
BENCHMARK(BM_WorkItem_OpenAtDepth2)->Unit(benchmark::kMillisecond);

// "Block" and "Resume" on a card of an item that is not open: the status stored, applied to the
// list in memory, and the item's card and table row updated by key.
void BM_WorkCard_StatusChange(benchmark::State& state) {
    WorkPage* p = page();
    if (!p)
        return state.SkipWithError("fixture failed");
    bool block = true;
    for (auto _ : state) {
        p->work->change_work_status(7, block ? QStringLiteral("blocked")
                                             : QStringLiteral("in_progress"));
        block = !block;
    }
    if (p->window.status_is_error())
        state.SkipWithError("the status change was refused");
    record_memory(state);
}
BENCHMARK(BM_WorkCard_StatusChange)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace norva

int main(int argc, char** argv) {
    return norva::bench::run_benchmarks_in_qt(argc, argv);
}
