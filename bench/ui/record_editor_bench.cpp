// Record editor timings at the store's limits (the shared inventory fixture: 5,000 entries,
// three hosts each, 20,000 service relations, here in a store on disk), through the shell's
// own controllers: opening an entry for the editor (the entry, its responsibility data, the
// server picker, the relation targets and rows) and saving an entry with three hosts, a new
// access account and two relations, the account sealed by the protector in use - the desktop
// keyring when run inside the test session (./scripts/run-tests.sh does the set-up).
#include "db/store.hpp"
#include "fixture_stores.hpp"
#include "inventory_fixture.hpp"
#include "qt_benchmark_main.hpp"
#include "ui/app/shell.hpp"
#include "ui/common/platform_services.hpp"
#include "ui/common/workspace.hpp"
#include "ui/window/app_window_state.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

namespace norva {
namespace {

/// The entry both benchmarks work on: the last service, whose relations are replaced by
/// exactly two.
constexpr std::int64_t kEntry = bench::kInventoryEntries;

/// The shell's controllers over the inventory fixture in a store on disk, on a window without
/// a view.
struct Fixture {
    bench::ScratchFolder folder{"record-editor-bench"};
    // Declared after the folder, so the store is closed before the folder goes.
    std::optional<ui::Workspace> workspace;
    ui::AppWindowState window{nullptr};
    std::optional<ui::Shell> shell;
    ~Fixture() {
        shell.reset();
        workspace.reset();
    }
};

Status give_the_entry_two_relations(Store& store) {
    sql::Db& db = store.db();
    NORVA_CHECK(
        db.run("DELETE FROM operational_relations WHERE source_id = ?1 OR target_id = ?1", kEntry));
    NORVA_CHECK(db.run("INSERT INTO operational_relations (source_id, target_id, kind) VALUES "
                       "(?1, ?1 - 1, 0), (?1 - 2, ?1, 1)",
                       kEntry));
    NORVA_TRY(const std::int64_t relations,
              db.query_int("SELECT count(*) FROM operational_relations"));
    std::fprintf(stderr, "fixture: %d entries, %lld relations\n", bench::kInventoryEntries,
                 static_cast<long long>(relations));
    return {};
}

Fixture* fixture() {
    static std::unique_ptr<Fixture> made = [] {
        auto f = std::make_unique<Fixture>();
        auto store = open_store_in(f->folder.path());
        if (!store || !bench::fill_inventory_fixture(*store) ||
            !give_the_entry_two_relations(*store))
            return std::unique_ptr<Fixture>();
        f->workspace.emplace(std::move(*store));
        f->shell.emplace(f->window, *f->workspace, ui::qt_platform_services());
        if (!f->shell->inventory().refresh())
            return std::unique_ptr<Fixture>();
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
        if (!f->shell->inventory().open_entry(kEntry) ||
            f->shell->inventory().inventory_relation_rows()->count() != 2) {
            state.SkipWithError("opening failed");
            return;
        }
    }
}
BENCHMARK(BM_OpenEntryForEditor)->Unit(benchmark::kMillisecond);

/// "Save record" as the window runs it: the entry stored with its hosts and a new account
/// sealed by the protector, then opened again through the Services page.
void BM_SaveEntryWithAccount(benchmark::State& state) {
    Fixture* f = fixture();
    if (!f) {
        state.SkipWithError("fixture could not be built");
        return;
    }
    ui::AppWindowState& window = f->window;
    if (!f->shell->inventory().open_entry(kEntry) ||
        f->shell->inventory().inventory_host_choices()->count() == 0) {
        state.SkipWithError("opening failed");
        return;
    }
    ui::InventoryController& page = f->shell->inventory();
    int round = 0;
    for (auto _ : state) {
        page.set_account_user_name(QStringLiteral("orders-app"));
        page.set_account_secret(QStringLiteral("secret-") + QString::number(++round));
        page.save_inventory_entry();
        if (window.status_text() != QStringLiteral("Inventory saved")) {
            state.SkipWithError(window.status_text().toStdString().c_str());
            break;
        }
    }
}
BENCHMARK(BM_SaveEntryWithAccount)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace norva

int main(int argc, char** argv) {
    return norva::bench::run_benchmarks_in_qt(argc, argv);
}
