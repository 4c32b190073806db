// Work page timings as the shell runs them, over a full workspace on disk: 2,000 active work
// items, each with a 10-step checklist and a scope of 3 servers and 2 resources, beside 5,000
// inventory entries joined by 20,000 relations and a project model of 5,000 resources joined by
// 20,000 relationships.
// Opening the page in its table view (the work list read afresh, the table built; the cards wait
// for the card view), a search keystroke there (the list reused while the store is unchanged),
// opening an item with its impact review at depth 2, and a status change from a card in the card
// view (stored, applied to the list read before, and the one card and table row updated).
//
// With --frames the program instead runs the real start-up on an on-disk copy of that
// workspace and prints, in milliseconds (median and worst of seven; the worst of `work_page` is
// its first opening, which reads the store), each step's shell work and its time to the next
// frame: opening the Work page in the table view, a key press in the search field narrowing the
// list and one widening it again, the card view, the same two key presses there, opening an
// item at depth 2, "Block" and "Resume" of a card, and opening the page again in the card view.
// Then it opens every other page once and prints the process's peak memory (VmHWM) after the
// Work steps and with every page built. Run it under Xvfb with QT_QPA_PLATFORM=xcb for the
// figures of a real window.
//
// With --fill DIR it writes the same workspace as DIR/norva.db and exits, so that the program
// can be started over it (NORVA_DATA_DIR=DIR build/norva).
#include "db/store.hpp"
#include "fixture_stores.hpp"
#include "frame_steps.hpp"
#include "frame_window.hpp"
#include "process_memory.hpp"
#include "qt_benchmark_main.hpp"
#include "ui/common/page.hpp"
#include "ui/common/workspace.hpp"
#include "ui/window/app_window_state.hpp"
#include "ui/work/work_controller.hpp"
#include "work_workspace.hpp"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

Q_IMPORT_QML_PLUGIN(NorvaPlugin)

namespace norva {
namespace {

/// What the Work page's items have beyond their titles, checklists and servers: two
/// resources each, a project, and an impact review kept at depth 2.
constexpr const char* kWorkItemsExtraSql = R"sql(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000),
k(j) AS (VALUES (0), (1))
INSERT INTO work_item_assets (work_item_id, asset_id, origin)
SELECT i, (i * 7 + j * 2477) % 5000 + 1, 'direct' FROM n, k;
INSERT INTO work_item_projects (work_item_id, project_id) SELECT id, id % 50 + 1 FROM work_items;
INSERT INTO app_settings (key, value) VALUES ('work_1000_impact_depth', '2');
)sql";

/// The workspace the Work page is measured over, written into an empty store.
Status fill_work_workspace(Store& store) {
    if (Status filled = store.db().exec(bench::kWorkWorkspaceSql); !filled)
        return filled;
    if (Status filled = store.db().exec(bench::work_items_sql(300)); !filled)
        return filled;
    return store.db().exec(kWorkItemsExtraSql);
}

/// The store, its workspace and a window with the Work area, built once.
struct WorkPage {
    std::unique_ptr<bench::StoreOnDisk> made =
        bench::make_store_on_disk("work-page-bench", fill_work_workspace);
    std::optional<ui::Workspace> workspace;
    ui::AppWindowState window{nullptr};
    std::unique_ptr<ui::WorkController> work;

    WorkPage() {
        if (!made->store)
            return;
        workspace.emplace(std::move(*made->store));
        work = std::make_unique<ui::WorkController>(window, *workspace);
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

// The page as navigation opens it in the table view: the work list read afresh and the table
// built.
void BM_WorkPage_Open(benchmark::State& state) {
    WorkPage* p = page();
    if (!p)
        return state.SkipWithError("fixture failed");
    p->work->set_work_table_view(true);
    for (auto _ : state) {
        p->work->set_today_source([] { return std::string("2027-01-01"); });
        if (!p->work->refresh())
            return state.SkipWithError("refresh failed");
    }
    state.counters["rows"] = p->work->work_rows()->count();
    record_memory(state);
}
BENCHMARK(BM_WorkPage_Open)->Unit(benchmark::kMillisecond);

// Typing into the search: from every item ("move") to a hundred and eleven ("move service 1")
// and back; the list read once is reused.
void BM_WorkPage_SearchKeystroke(benchmark::State& state) {
    WorkPage* p = page();
    if (!p)
        return state.SkipWithError("fixture failed");
    p->work->set_work_table_view(true);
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
    p->work->set_work_table_view(false);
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

/// A key press in the Work page's search field, as the user types it.
void press_in_search(QQuickWindow& native, Qt::Key key) {
    QQuickItem* field = bench::find_item(native.contentItem(), "work_search_field");
    if (!field) {
        std::fputs("the search field is not in the window\n", stderr);
        return;
    }
    field->forceActiveFocus();
    QTest::keyClick(&native, key);
}

void print_peak_memory(const char* when) {
    std::printf("%s %s\n", when, bench::status_line("VmHWM:").c_str());
    std::fflush(stdout);
}

/// Every page of the window but Work, then Work again, each opened once.
std::shared_ptr<std::vector<bench::FrameStep>> every_page(ui::AppWindowState& window) {
    auto steps = std::make_shared<std::vector<bench::FrameStep>>();
    const std::pair<const char*, int> pages[] = {
        {"sites_page", ui::Page::Sites},           {"settings_page", ui::Page::Settings},
        {"services_page", ui::Page::Services},     {"domains_page", ui::Page::Domains},
        {"businesses_page", ui::Page::Businesses}, {"connections_page", ui::Page::Connections},
        {"projects_page", ui::Page::Projects},     {"operations_page", ui::Page::Operations},
        {"work_page_again", ui::Page::Work},
    };
    for (const auto& [name, number] : pages)
        steps->push_back({name, [&window, number] { window.navigate(number); }, {}, {}});
    return steps;
}

int run_frames(int argc, char* argv[]) {
    return bench::run_window_over(
        argc, argv, "work-frames", fill_work_workspace,
        [](ui::AppWindowState& window, QQuickWindow& native) {
            // The Work area the running shell hands to QML.
            ui::WorkArea* work = ui::WorkArea::create(nullptr, nullptr);
            // Typed before the rounds: "1" narrows every item to those of "move service 1",
            // Backspace widens the list to every item again.
            work->work_search_changed(QStringLiteral("move service "), 0, 0, 0);
            const auto navigate = [&window](int page) {
                return [&window, page] { window.navigate(page); };
            };
            const auto type = [&native](Qt::Key key) {
                return [&native, key] { press_in_search(native, key); };
            };
            const auto table_view = [work](bool on) {
                return [work, on] { work->set_work_table_view(on); };
            };
            const auto status = [work](const char* word) {
                return [work, word] { work->change_work_status(7, QString::fromUtf8(word)); };
            };
            auto steps =
                std::make_shared<std::vector<bench::FrameStep>>(std::vector<bench::FrameStep>{
                    {"work_page", navigate(ui::Page::Work), {}, {}},
                    {"table_keystroke_narrowing", type(Qt::Key_1), {}, {}},
                    {"table_keystroke_widening", type(Qt::Key_Backspace), {}, {}},
                    {"card_view", table_view(false), {}, {}},
                    {"keystroke_narrowing", type(Qt::Key_1), {}, {}},
                    {"keystroke_widening", type(Qt::Key_Backspace), {}, {}},
                    {"open_item_depth2", [work] { work->open_work_item(1000); }, {}, {}},
                    {"status_block", status("blocked"), {}, {}},
                    {"status_resume", status("in_progress"), {}, {}},
                    {"first_page", navigate(ui::Page::Servers), {}, {}},
                    {"work_page_cards", navigate(ui::Page::Work), {}, {}},
                    {"table_view", table_view(true), {}, {}},
                    {"first_page_again", navigate(ui::Page::Servers), {}, {}},
                });
            bench::run_steps(native, steps, 7, [&window, &native] {
                print_peak_memory("after_work_steps");
                bench::run_steps(native, every_page(window), 1, [&native] {
                    print_peak_memory("every_page_built");
                    native.close();
                });
            });
        });
}

/// Writes the workspace into `folder` as the program's store; 0 when it was written.
int fill_folder(const char* folder) {
    Result<Store> store = open_store_in(folder);
    if (!store || !fill_work_workspace(*store)) {
        std::fprintf(stderr, "the workspace could not be written into %s\n", folder);
        return 1;
    }
    return 0;
}

} // namespace
} // namespace norva

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0)
            return norva::run_frames(argc, argv);
        if (std::strcmp(argv[i], "--fill") == 0 && i + 1 < argc)
            return norva::fill_folder(argv[i + 1]);
    }
    return norva::bench::run_benchmarks_in_qt(
        argc, argv, {}, [] { std::printf("%s\n", norva::bench::status_line("VmHWM:").c_str()); });
}
