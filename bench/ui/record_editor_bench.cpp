// Record editor timings at the store's limits (5,000 entries, three hosts each, 20,000 service
// relations, in a store on disk): opening an entry for the editor (the entry, its
// responsibility data, the server picker, the relation targets and rows) and saving an entry
// with three hosts, a new access account and two relations, the account sealed by the
// protector in use: the desktop keyring inside the test session (./scripts/run-tests.sh),
// wherever the process finds one.
#include "shell/inventory_editor_controller.hpp"
#include "shell/inventory_editor_hooks.hpp"
#include "shell/workspace.hpp"
#include "storage/json_records.hpp"
#include "storage/store.hpp"
#include "window/app_window_state.hpp"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace norva {
namespace {

namespace fs = std::filesystem;

constexpr int kServers = 300;
constexpr int kEntries = 5000;
constexpr int kRelations = 20000;
/// The entry both benchmarks work on: a service with three hosts and two relations.
constexpr std::int64_t kEntry = 2;

struct Fixture {
    fs::path folder =
        fs::temp_directory_path() / ("norva-record-editor-bench-" + std::to_string(::getpid()));
    std::optional<shell::Workspace> workspace;
    ui::AppWindowState window{nullptr};
    ~Fixture() {
        workspace.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

Status fill(Store& store) {
    sql::Db& db = store.db();
    NORVA_TRY(auto tx, sql::Transaction::begin(db));
    for (int i = 0; i < kServers; ++i)
        NORVA_CHECK(db.run("INSERT INTO server_records (name, purpose, ip_address, ports, position) "
                           "VALUES (?1, 'application host', ?2, '22, 443', ?3)",
                           "server-" + std::to_string(i),
                           "10.2." + std::to_string(i / 256) + "." + std::to_string(i % 256),
                           std::int64_t{i}));
    for (int i = 0; i < kEntries; ++i) {
        Details d;
        d.name = "service-" + std::to_string(i);
        d.ports = "5432";
        d.protocol = "POSTGRESQL";
        d.notes = "Orders database of region " + std::to_string(i % 12);
        NORVA_CHECK(db.run("INSERT INTO operational_inventory (kind, data) VALUES (?1, ?2)",
                           std::int64_t{i % 5 == 4 ? 1 : 0}, serialize_details(d)));
        const std::int64_t id = db.last_insert_rowid();
        for (int h = 0; h < 3; ++h)
            NORVA_CHECK(db.run("INSERT INTO operational_hosts (inventory_id, server_id) "
                               "VALUES (?1, ?2)",
                               id, std::int64_t{(i + h * 97) % kServers + 1}));
    }
    // Entry 2 takes part in exactly two relations; the rest fill the store up to the limit.
    NORVA_CHECK(db.run("INSERT INTO operational_relations (source_id, target_id, kind) VALUES "
                       "(2, 1, 0), (3, 2, 1)"));
    NORVA_CHECK(db.run("INSERT INTO operational_relations (source_id, target_id, kind) "
                       "SELECT a.id, b.id, (a.id + b.id) % 4 FROM operational_inventory AS a "
                       "JOIN operational_inventory AS b ON b.id BETWEEN a.id + 1 AND a.id + 8 "
                       "WHERE a.kind = 0 AND b.kind = 0 AND a.id > 3 AND b.id > 3 LIMIT ?1",
                       std::int64_t{kRelations - 2}));
    return tx.commit();
}

Fixture* fixture() {
    static std::unique_ptr<Fixture> made = [] {
        auto f = std::make_unique<Fixture>();
        auto store = open_store_in(f->folder);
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
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
