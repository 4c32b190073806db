// Services page timings at the inventory's limits (5,000 entries with three hosts each and
// 20,000 service relations), as the shell runs them: a search keystroke's rebuild, opening an
// entry in the record panel and the CSV export, each through the real controller on the
// window's models.
//
// With --frames the program instead runs the real start-up on an on-disk copy of the fixture
// under the offscreen platform and prints, in milliseconds (median and worst of seven), the
// time from asking for the Services page to its first rendered frame and from a search
// keystroke to the next frame, each with its shell work alone, then the process's peak
// memory (VmHWM).
#include "db/store.hpp"
#include "frame_steps.hpp"
#include "inventory_fixture.hpp"
#include "ui/app/shell.hpp"
#include "ui/app/startup.hpp"
#include "ui/common/platform_services.hpp"
#include "ui/common/workspace.hpp"
#include "ui/inventory/inventory_controller.hpp"
#include "ui/window/app_window_state.hpp"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

Q_IMPORT_QML_PLUGIN(NorvaPlugin)

namespace norva {
namespace {

namespace fs = std::filesystem;

constexpr int kServicesPage = 4;

std::string peak_memory() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return line;
    return "VmHWM: unknown";
}

/// The controller of the Services page over the fixture, on a window without a view.
struct Page {
    std::unique_ptr<Store> fixture = bench::make_inventory_fixture();
    std::unique_ptr<ui::Workspace> workspace;
    ui::AppWindowState window{nullptr};
    std::unique_ptr<ui::Shell> shell;
    ui::InventoryController* controller = nullptr;

    Page() {
        if (!fixture)
            return;
        workspace = std::make_unique<ui::Workspace>(std::move(*fixture));
        shell = std::make_unique<ui::Shell>(window, *workspace, ui::qt_platform_services());
        controller = &shell->inventory();
        controller->enter_page(kServicesPage);
    }
};

Page& page() {
    static Page p;
    return p;
}

void BM_SearchKeystroke(benchmark::State& state) {
    Page& p = page();
    if (!p.controller) {
        state.SkipWithError("fixture could not be built");
        return;
    }
    // Two texts in turn, so every iteration changes what the table lists; argument 1 goes to
    // and from the whole list of services, the most rows a keystroke can bring.
    const QString texts[] = {QStringLiteral("service-12"),
                             state.range(0) == 1 ? QString() : QStringLiteral("service-1")};
    int round = 0;
    for (auto _ : state) {
        p.controller->search_inventory(texts[round++ % 2]);
    }
    state.counters["rows"] = p.controller->inventory_rows()->count();
    p.controller->search_inventory(QString());
}
BENCHMARK(BM_SearchKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OpenEntry(benchmark::State& state) {
    Page& p = page();
    if (!p.controller) {
        state.SkipWithError("fixture could not be built");
        return;
    }
    // Services with relations: entries 2 and 3 (entry 1 is a domain).
    const std::int64_t ids[] = {2, 3};
    int round = 0;
    for (auto _ : state) {
        if (!p.controller->open_entry(ids[round++ % 2])) {
            state.SkipWithError("opening failed");
            return;
        }
    }
    state.counters["relations"] = p.controller->inventory_relation_rows()->count();
}
BENCHMARK(BM_OpenEntry)->Unit(benchmark::kMillisecond);

void BM_ExportCsv(benchmark::State& state) {
    Page& p = page();
    if (!p.controller) {
        state.SkipWithError("fixture could not be built");
        return;
    }
    const fs::path file = fs::temp_directory_path() /
                          ("norva-inventory-bench-" + std::to_string(::getpid()) + ".csv");
    const QString path = QString::fromStdString(file.string());
    for (auto _ : state) {
        p.controller->export_inventory(path);
        if (p.window.status_is_error()) {
            state.SkipWithError("export failed");
            break;
        }
    }
    std::error_code ignored;
    fs::remove(file, ignored);
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);

int run_frames(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const fs::path folder =
        fs::temp_directory_path() / ("norva-inventory-frames-" + std::to_string(::getpid()));
    {
        auto opened = open_store_in(folder);
        if (!opened || !bench::fill_inventory_fixture(*opened)) {
            std::fputs("the fixture could not be written\n", stderr);
            return 1;
        }
    }
    qputenv("NORVA_DATA_DIR", QByteArray::fromStdString(folder.string()));
    QGuiApplication application(argc, argv);

    ui::StartupOptions options;
    options.after_first_frame = [](ui::AppWindowState& window, QQuickWindow& native) {
        // From the first page to Services, a keystroke narrowing the list, one widening it
        // again to every service, and back to the first page; seven rounds.
        // The Inventory area the running shell hands to QML.
        ui::InventoryArea* inventory = ui::InventoryArea::create(nullptr, nullptr);
        const auto type = [inventory](const char* text) {
            inventory->search_inventory(QString::fromUtf8(text));
        };
        auto steps = std::make_shared<std::vector<bench::FrameStep>>(std::vector<bench::FrameStep>{
            {"services_page", [&window] { window.navigate(kServicesPage); }, {}, {}},
            {"keystroke_narrowing", [type] { type("service-12"); }, {}, {}},
            {"keystroke_widening", [type] { type(""); }, {}, {}},
            {"first_page", [&window] { window.navigate(0); }, {}, {}},
        });
        bench::run_steps(native, steps, 7, [&native] {
            std::printf("%s\n", peak_memory().c_str());
            std::fflush(stdout);
            native.close();
        });
    };
    const int status = ui::run_application(options);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return status;
}

} // namespace
} // namespace norva

int main(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--frames") == 0)
            return norva::run_frames(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("%s\n", norva::peak_memory().c_str());
    return 0;
}
