// The import dialog's slow paths as the window runs them, timed from the callback to the
// last window property written:
//  - loading a 10,000 × 32 xlsx workbook into a store on disk (read on a worker thread, header
//    guessing included, then checked on a worker thread, until the problems and the preview
//    are in), with the longest pause of the window's event loop meanwhile, its texts once in
//    the shared string table and once inline; target: no pause over 16 ms;
//  - importing 4,000 servers from a CSV file into an on-disk store (the write off the window's
//    thread), the Servers page refresh included, with the longest pause of the event loop: once
//    with the columns of the servers import template, once with 32 columns; the 32 columns
//    beside `sqlite3 .import` of the same CSV file into an empty database. Targets: the import
//    at most 10 times the sqlite3 import, and no pause of the event loop over 16 ms;
//  - importing 10,000 sites from a CSV file, the Sites page refresh included, with the longest
//    pause of the event loop; target: no pause over 16 ms.
// With the argument `wide [ROUNDS]` it runs only the 32-column server import, ROUNDS times (1
// unless given), each into a fresh store: short enough to run under callgrind.
#include "db/store.hpp"
#include "generated_tables.hpp"
#include "import/workbook_child.hpp"
#include "servers/servers.hpp"
#include "ui/areas/ports_area_double.hpp"
#include "ui/clipboard/clipboard_controller.hpp"
#include "ui/common/workspace.hpp"
#include "ui/import/import_controller.hpp"
#include "ui/inventory/inventory_controller.hpp"
#include "ui/servers/servers_controller.hpp"
#include "ui/window/app_window_state.hpp"
#include "ui/window/navigation.hpp"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace norva;

/// Run the event loop until `done`, returning the longest time between two turns of the loop
/// (what a user would feel as a stall), in milliseconds.
template <typename Done> qint64 run_until(Done done) {
    QElapsedTimer since_last;
    since_last.start();
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(2);
    QObject::connect(&tick, &QTimer::timeout, &tick,
                     [&] { longest = std::max(longest, since_last.restart()); });
    tick.start();
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    longest = std::max(longest, since_last.elapsed());
    return longest;
}

/// The window's side of one workspace: its store, the servers and sites pages and the import
/// dialog.
struct ImportWindow {
    explicit ImportWindow(Store store)
        : workspace(std::move(store)), navigation(window),
          clipboard(window, ui::qt_platform_services(), ports),
          inventory(window, workspace, ui::qt_platform_services(), clipboard),
          servers(window, workspace, navigation, inventory), sites(window, workspace),
          controller(window, workspace, servers, sites, ui::qt_import_file_dialogs()) {}

    /// Open the dialog for the kind and start reading `path`, as Load file does.
    void start_load(const fs::path& path, bool for_sites = false) {
        controller.open_import_dialog(for_sites);
        controller.set_import_file_path(QString::fromStdString(path.string()));
        controller.load_import_file();
    }

    ui::Workspace workspace;
    ui::AppWindowState window{nullptr};
    ui::Navigation navigation;
    // The Ports dialog is not shown: its message line goes nowhere.
    ui::PortsAreaDouble ports{nullptr};
    ui::ClipboardController clipboard;
    ui::InventoryController inventory;
    ui::ServersController servers;
    ui::SitesController sites;
    ui::ImportController controller;
};

std::unique_ptr<ImportWindow> open_window(const fs::path& data) {
    Result<Store> store = open_store_in(data);
    if (!store) {
        std::printf("cannot open a store: %s\n", error_message(store.error()).c_str());
        return nullptr;
    }
    auto opened = std::make_unique<ImportWindow>(std::move(*store));
    if (!opened->servers.refresh())
        return nullptr;
    return opened;
}

/// How many times `sqlite3 .import` of the same file the import may take.
constexpr double kImportFactor = 10;
/// The longest the window's event loop may stand still: one frame.
constexpr qint64 kPauseTargetMs = 16;

/// The milliseconds `sqlite3` takes to import `csv` into a new table of an empty database in
/// `folder` (the median of three), or a negative value when it could not be run.
double time_sqlite3_import(const fs::path& folder, const fs::path& csv) {
    std::vector<double> ms;
    for (int round = 0; round < 3; ++round) {
        const fs::path db = folder / ("sqlite3-import-" + std::to_string(round) + ".db");
        QProcess sqlite3;
        QElapsedTimer took;
        took.start();
        sqlite3.start(
            QStringLiteral("sqlite3"),
            {QString::fromStdString(db.string()),
             QStringLiteral(".import --csv %1 servers").arg(QString::fromStdString(csv.string()))});
        if (!sqlite3.waitForFinished(60000) || sqlite3.exitStatus() != QProcess::NormalExit ||
            sqlite3.exitCode() != 0)
            return -1;
        ms.push_back(static_cast<double>(took.nsecsElapsed()) / 1e6);
    }
    std::ranges::sort(ms);
    return ms[1];
}

struct ImportFigures {
    qint64 total_ms = 0;
    qint64 stall_ms = 0;
};

/// A CSV of `rows` sites (name, URL, environment, status, tags) in `dir`.
fs::path write_sites_csv(const fs::path& dir, int rows) {
    const fs::path path = dir / ("sites-" + std::to_string(rows) + ".csv");
    std::ofstream out(path, std::ios::binary);
    out << "Name,URL,Environment,Status,Tags\n";
    for (int r = 0; r < rows; ++r)
        out << "site-" << r << ",https://site-" << r << ".example.com,production,Active,\"web, "
            << r % 40 << "\"\n";
    return path;
}

/// Imports `csv` (servers, or `sites`) into a store of its own, from the press of Import to the
/// refreshed page.
std::optional<ImportFigures> time_import(const fs::path& data, const fs::path& csv,
                                         const char* label, bool sites = false) {
    auto opened = open_window(data);
    if (!opened)
        return std::nullopt;
    ui::AppWindowState& window = opened->window;
    ui::ImportController& dialog = opened->controller;
    opened->start_load(csv, sites);
    run_until([&] { return !dialog.import_loading() && !dialog.import_checking(); });
    // Import is pressed from inside the event loop, as the dialog's button does, so what the
    // press itself does before it returns counts as a pause of the loop too.
    bool pressed = false;
    QElapsedTimer took;
    took.start();
    QTimer::singleShot(0, &dialog, [&] {
        dialog.run_import();
        pressed = true;
    });
    // The write runs on a thread of its own; the window's loop turns meanwhile.
    const qint64 stall = run_until([&] { return pressed && !dialog.import_running(); });
    const qint64 total = took.elapsed();
    const int page_rows =
        sites ? opened->sites.site_rows()->count() : opened->servers.server_rows()->count();
    std::printf("import %s, with the page refresh: %lld ms (longest event-loop pause %lld ms) "
                "(%s; %d rows on the page)\n",
                label, static_cast<long long>(total), static_cast<long long>(stall),
                window.status_text().toStdString().c_str(), page_rows);
    if (window.status_is_error())
        return std::nullopt;
    return ImportFigures{total, stall};
}

/// The 32-column server import alone, `rounds` times.
int run_wide_imports(const fs::path& folder, int rounds) {
    const fs::path wide_csv = bench::write_csv(folder, 4000, 32, 8);
    for (int round = 1; round <= rounds; ++round)
        if (!time_import(folder / ("wide-" + std::to_string(round)), wide_csv,
                         "4,000 servers, 32 columns"))
            return 1;
    return 0;
}

int run_bench(const fs::path& folder) {
    auto opened = open_window(folder / "load");
    if (!opened)
        return 1;
    ui::ImportController& dialog = opened->controller;
    qint64 load_stall = 0;
    const struct {
        bench::XlsxStrings strings;
        const char* label;
    } workbooks[] = {{bench::XlsxStrings::Shared, "shared strings"},
                     {bench::XlsxStrings::Inline, "inline strings (as openpyxl writes it)"}};
    for (const auto& workbook : workbooks) {
        const fs::path xlsx = bench::write_xlsx(folder, 10000, 32, workbook.strings);
        for (int round = 1; round <= 3; ++round) {
            QElapsedTimer took;
            took.start();
            opened->start_load(xlsx);
            // Loaded means checked too: until then the dialog shows no problems or preview.
            const qint64 stall = run_until([&] {
                return (dialog.import_loaded() && !dialog.import_checking()) ||
                       !dialog.import_status().isEmpty();
            });
            load_stall = std::max(load_stall, stall);
            std::printf("load 10,000 x 32 xlsx, %s, round %d: %lld ms (longest event-loop pause "
                        "%lld ms; %d preview rows) %s\n",
                        workbook.label, round, static_cast<long long>(took.elapsed()),
                        static_cast<long long>(stall), dialog.import_preview_rows()->count(),
                        dialog.import_status().toStdString().c_str());
        }
    }
    std::printf("longest event-loop pause during the loads: %lld ms; target <= %lld ms: %s\n",
                static_cast<long long>(load_stall), static_cast<long long>(kPauseTargetMs),
                load_stall <= kPauseTargetMs ? "met" : "NOT met");
    // Two tables, each into a fresh store (together they would pass the inventory's limit on
    // pending services): the template's columns, and 32 columns of which 29 become custom
    // columns, so every server also gets 29 custom values, each with its history row.
    const bool ok = time_import(folder / "template", bench::write_template_csv(folder, 4000),
                                "4,000 servers, template columns")
                        .has_value();
    const fs::path wide_csv = bench::write_csv(folder, 4000, 32, 8);
    const std::optional<ImportFigures> wide =
        time_import(folder / "wide", wide_csv, "4,000 servers, 32 columns");
    if (!wide)
        return 1;
    const double sqlite3_ms = time_sqlite3_import(folder, wide_csv);
    if (sqlite3_ms < 0) {
        std::printf("sqlite3 .import of the same CSV could not be run\n");
    } else {
        const double limit = kImportFactor * sqlite3_ms;
        std::printf("sqlite3 .import of the same 4,000 x 32 CSV: %.0f ms; the import is %.1fx; "
                    "target <= %.0fx (%.0f ms): %s\n",
                    sqlite3_ms, static_cast<double>(wide->total_ms) / sqlite3_ms, kImportFactor,
                    limit, static_cast<double>(wide->total_ms) <= limit ? "met" : "NOT met");
    }
    std::printf("longest event-loop pause during the 32-column import: %lld ms; target <= %lld "
                "ms: %s\n",
                static_cast<long long>(wide->stall_ms), static_cast<long long>(kPauseTargetMs),
                wide->stall_ms <= kPauseTargetMs ? "met" : "NOT met");
    const std::optional<ImportFigures> sites =
        time_import(folder / "sites", write_sites_csv(folder, 10000), "10,000 sites", true);
    if (!sites)
        return 1;
    std::printf("longest event-loop pause during the sites import: %lld ms; target <= %lld ms: "
                "%s\n",
                static_cast<long long>(sites->stall_ms), static_cast<long long>(kPauseTargetMs),
                sites->stall_ms <= kPauseTargetMs ? "met" : "NOT met");
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    norva::use_import_reader_program(NORVA_BUILD_IMPORT_READER);
    const fs::path folder =
        fs::temp_directory_path() / ("norva-import-dialog-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const bool wide_only = argc > 1 && std::string_view(argv[1]) == "wide";
    const int rc = wide_only
                       ? run_wide_imports(folder, argc > 2 ? std::max(1, std::atoi(argv[2])) : 1)
                       : run_bench(folder);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return rc;
}
