// Record editor timings at the store's limits (5,000 entries, three hosts each, 20,000 service
// relations, in a store on disk): opening an entry for the editor (the entry, its
// responsibility data, the server picker, the relation targets and rows) and saving an entry
// with three hosts, a new access account and two relations, the account sealed by the
// protector in use: the desktop keyring inside the test session (./scripts/run-tests.sh),
// wherever the process finds one.
#include "fixture_stores.hpp"
#include "inventory_fixture.hpp"
#include "qt_benchmark_main.hpp"
#include "shell/inventory_editor_controller.hpp"
#include "shell/inventory_editor_hooks.hpp"
#include "shell/workspace.hpp"
#include "storage/store.hpp"
#include "window/app_window_state.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace norva {
namespace {

/// The entry both benchmarks work on: a service with three hosts and two relations.
constexpr std::int64_t kEntry = 2;

struct Fixture {
    bench::ScratchFolder folder{"record-editor-bench"};
    // Declared after the folder, so the store is closed before the folder goes.
    std::optional<shell::Workspace> workspace;
    ui::AppWindowState window{nullptr};
};

/// The shared inventory, with the relations of the entry under test cut down to two: one
/// where it is the source and one where it is the target, both with services.
Status fill(Store& store) {
    NORVA_CHECK(bench::fill_inventory_fixture(store));
    sql::Db& db = store.db();
    NORVA_CHECK(
        db.run("DELETE FROM operational_relations WHERE source_id = ?1 OR target_id = ?1", kEntry));
    return db.run("INSERT INTO operational_relations (source_id, target_id, kind) VALUES "
                  "(?1, 3, 0), (4, ?1, 1)",
                  kEntry);
}

Fixture* fixture() {
    static std::unique_ptr<Fixture> made = [] {
        auto f = std::make_unique<Fixture>();
        auto store = open_store_in(f->folder.path());
        if (!store || !fill(*store))
            return std::unique_ptr<Fixture>();
        f->workspace.emplace(std::move(*store));
        return f;
    }();
    return made.get();
}

void BM_OpenEntryForEditor(benchmark::State& state) {
    Fixture* f = fixture();
    if (!f) {
        state.SkipWithError("fixture could not be built");
        return;
    }
    for (auto _ : state) {
        if (!shell::open_record_editor_entry(f->window, f->workspace->store(), kEntry) ||
            f->window.inventory_detail_rows_b()->count() != 2) {
            state.SkipWithError("opening failed");
            return;
        }
    }
}
BENCHMARK(BM_OpenEntryForEditor)->Unit(benchmark::kMillisecond);

/// Argument 0 saves alone; 1 also opens the saved entry again, as the save does in the window.
void BM_SaveEntryWithAccount(benchmark::State& state) {
    Fixture* f = fixture();
    if (!f) {
        state.SkipWithError("fixture could not be built");
        return;
    }
    shell::Workspace& workspace = *f->workspace;
    ui::AppWindowState& window = f->window;
    shell::InventoryEditorHooks hooks;
    if (state.range(0) == 1)
        hooks = shell::record_editor_hooks(window, workspace);
    shell::InventoryEditorController controller(window, workspace, ui::qt_timer_factory(), hooks);
    if (!shell::open_record_editor_entry(window, workspace.store(), kEntry)) {
        state.SkipWithError("opening failed");
        return;
    }
    int round = 0;
    for (auto _ : state) {
        window.set_account_user_name(QStringLiteral("orders-app"));
        window.set_account_secret(QStringLiteral("secret-") + QString::number(++round));
        controller.save_entry();
        if (window.status_text() != QStringLiteral("Inventory saved")) {
            state.SkipWithError(window.status_text().toStdString().c_str());
            return;
        }
    }
}
BENCHMARK(BM_SaveEntryWithAccount)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace norva

int main(int argc, char** argv) {
    return norva::bench::run_benchmarks_in_qt(argc, argv);
}
