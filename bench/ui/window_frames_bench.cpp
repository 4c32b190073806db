// Every page's keystroke in the real program over a full estate, each timed from the key sent
// to the window until the window swaps its next frame, beside the floor: the same key presses in
// a trivial window holding one text field, drawn the same way. The estate is 10,000 servers,
// 5,000 inventory entries (4,000 services, 1,000 domains), 1,000 businesses, 20,000 links and
// 2,000 work items. Per round, on each page, "7" typed into its search field and then Backspace:
// Servers, Services, Domains, Businesses and Work in its table view; on Connections the business
// filter moved down and back up with the arrow keys. Then a Work status change from a card
// ("Block", "Resume"), whose time on the window's thread is what a frame would wait for.
// Targets: a keystroke at most 1.6 times the floor; a status change that misses no frame.
//
// With --startup the program instead times its own start to the first frame, as a child run
// over the same estate and over an empty folder (the store created and migrated), beside the
// floor: a child that starts a trivial window with a text field, drawn the same way. Targets:
// under 4 times the floor and 500 ms with the estate, under 2 times the floor and 300 ms on an
// empty folder.
//
// Usage: norva_window_frames_bench [ROUNDS [ROW]] | --startup [RUNS]; ROW measures only the
// rows whose name holds it ("Services", "Connections", "Work status"). Under X (e.g. Xvfb with
// DISPLAY set) it draws in a real window; without a display, offscreen. With NORVA_FRAMES_EACH
// set, each page's keystrokes (and each filter change: to one business, back to all) are also
// listed one by one. For a profile of the keystrokes alone:
// valgrind --tool=callgrind --instr-atstart=no norva_window_frames_bench 4 Servers.
#include "db/sqlite.hpp"
#include "db/store.hpp"
#include "fixture_stores.hpp"
#include "frame_window.hpp"
#include "key_frames.hpp"
#include "relationships_fixture.hpp"
#include "servers_fixture.hpp"
#include "start_probe.hpp"
#include "ui/app/startup.hpp"
#include "ui/areas/relationships_area.hpp"
#include "ui/areas/work_area.hpp"
#include "ui/common/page.hpp"
#include "ui/window/app_window_state.hpp"
#include "work_workspace.hpp"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define NORVA_HAVE_CALLGRIND 1
#else
#define NORVA_HAVE_CALLGRIND 0
#endif

Q_IMPORT_QML_PLUGIN(NorvaPlugin)

namespace norva {
namespace {

namespace fs = std::filesystem;
using bench::InputSamples;

constexpr const char* kProbeFlag = "--probe";
constexpr const char* kStartupFlag = "--startup";
constexpr const char* kFloorProbeFlag = "--floor-probe";
constexpr double kStartupEstateTargetMs = 500;
constexpr double kStartupEmptyTargetMs = 300;
// The same starts against the floor, which moves with the machine and its load as they do.
constexpr double kStartupEstateTargetRatio = 4;
constexpr double kStartupEmptyTargetRatio = 2;

Status fill_estate(Store& store) {
    NORVA_CHECK(bench::fill_relationships_estate(store));
    NORVA_CHECK(store.db().exec("DELETE FROM work_items"));
    return store.db().exec(bench::work_items_sql(bench::kServers));
}

/// A page's keystroke: the page, the loader it is built in, its field, and what to do on the
/// page before typing.
struct KeystrokePage {
    const char* what;
    int page;
    const char* loader;
    const char* field;
    bool table_view = false;
};

/// Opens `page` and waits until it has drawn and settled (the first opening may read the store).
void open_page(ui::AppWindowState& window, int page) {
    window.navigate(page);
    QTest::qWait(600);
}

/// Under callgrind started with --instr-atstart=no, only the keystrokes after a page's first
/// round are instrumented (the first one still makes rows the later ones reuse), and the estate
/// is written at full speed; elsewhere these do nothing.
void start_profiled_part() {
#if NORVA_HAVE_CALLGRIND
    CALLGRIND_START_INSTRUMENTATION;
#endif
}

void stop_profiled_part() {
#if NORVA_HAVE_CALLGRIND
    CALLGRIND_STOP_INSTRUMENTATION;
#endif
}

/// With NORVA_FRAMES_EACH set, every sample on a line of its own, named by the input it timed
/// (`inputs` in turn), to tell the inputs of a row apart and to see where a worst time falls.
void print_each(const InputSamples& samples, std::initializer_list<const char*> inputs) {
    if (qEnvironmentVariableIsEmpty("NORVA_FRAMES_EACH"))
        return;
    const std::vector<const char*> names(inputs);
    for (std::size_t i = 0; i < samples.frame_ms.size(); ++i)
        std::printf("  %3zu %-10s frame %6.1f ms  delivered %6.1f ms  processor %6.1f ms\n", i,
                    names[i % names.size()], samples.frame_ms[i], samples.delivered_ms[i],
                    samples.cpu_ms[i]);
}

/// Types "7" then Backspace into the page's field, `rounds` times, each timed to the frame.
bool measure_keystrokes(QQuickWindow& native, ui::AppWindowState& window, const KeystrokePage& spec,
                        int rounds, const InputSamples& floor) {
    if (spec.table_view)
        ui::WorkArea::create(nullptr, nullptr)->set_work_table_view(true);
    open_page(window, spec.page);
    QQuickItem* loader = bench::find_item(native.contentItem(), spec.loader);
    QQuickItem* field = loader ? bench::find_item(loader, spec.field) : nullptr;
    if (!field) {
        std::fprintf(stderr, "%s: the field %s was not found\n", spec.what, spec.field);
        return false;
    }
    field->forceActiveFocus();
    InputSamples samples{std::string(spec.what) + " search keystroke", {}, {}, {}};
    for (int round = 0; round < rounds; ++round) {
        if (round == 1)
            start_profiled_part();
        if (!samples.add(
                bench::time_input_to_frame(native, [&] { QTest::keyClick(&native, Qt::Key_7); })))
            return false;
        if (field->property("text").toString() != QStringLiteral("7")) {
            std::fprintf(stderr, "%s: the key did not reach the field\n", spec.what);
            return false;
        }
        if (!samples.add(bench::time_input_to_frame(
                native, [&] { QTest::keyClick(&native, Qt::Key_Backspace); })))
            return false;
    }
    stop_profiled_part();
    bench::print_against_floor(samples, floor);
    print_each(samples, {"7", "Backspace"});
    return true;
}

/// The Connections page's business filter, moved one business down and back to all of them
/// from the keyboard: the arrows open the list and move its highlight (which chooses
/// nothing), and Return chooses; the Return is what is timed.
bool measure_connections_filter(QQuickWindow& native, ui::AppWindowState& window, int rounds,
                                const InputSamples& floor) {
    open_page(window, ui::Page::Connections);
    QQuickItem* loader = bench::find_item(native.contentItem(), "relationships_page");
    QQuickItem* filter = loader ? bench::find_item(loader, "business_filter") : nullptr;
    if (!filter) {
        std::fputs("Connections: the business filter was not found\n", stderr);
        return false;
    }
    filter->forceActiveFocus();
    ui::RelationshipsArea* area = ui::RelationshipsArea::create(nullptr, nullptr);
    InputSamples samples{"Connections filter change", {}, {}, {}};
    QObject* list = filter->property("popup").value<QObject*>();
    if (!list) {
        std::fputs("Connections: the business filter has no list\n", stderr);
        return false;
    }
    // The list highlights the entry under the pointer (which an X server leaves in the middle
    // of the screen): the pointer rests in a corner, away from where the list opens.
    QTest::mouseMove(&native, QPoint(2, native.height() - 2));
    // Opens the list on the chosen entry and moves its highlight one entry by `move`, each
    // step waited for: under load the list may open later than a fixed pause.
    const auto highlight = [&](Qt::Key move, int entry) {
        QTest::keyClick(&native, Qt::Key_Down);
        const bool opened = QTest::qWaitFor([&] { return list->property("opened").toBool(); });
        QTest::keyClick(&native, move);
        const bool moved =
            QTest::qWaitFor([&] { return filter->property("highlightedIndex").toInt() == entry; });
        if (!opened || !moved)
            std::fprintf(stderr, "Connections: the list %s, its highlight is on entry %d\n",
                         opened ? "opened" : "did not open",
                         filter->property("highlightedIndex").toInt());
        return opened && moved;
    };
    const auto choose = [&] { QTest::keyClick(&native, Qt::Key_Return); };
    for (int round = 0; round < rounds; ++round) {
        if (round == 1)
            start_profiled_part();
        if (!highlight(Qt::Key_Down, 1))
            return false;
        if (!samples.add(bench::time_input_to_frame(native, choose)))
            return false;
        if (area->business_filter_id() == 0) {
            std::fputs("Connections: Return on the next entry did not change the filter\n", stderr);
            return false;
        }
        if (!highlight(Qt::Key_Up, 0))
            return false;
        if (!samples.add(bench::time_input_to_frame(native, choose)))
            return false;
        if (area->business_filter_id() != 0) {
            std::fputs("Connections: Return on the first entry did not go back to all\n", stderr);
            return false;
        }
    }
    stop_profiled_part();
    bench::print_against_floor(samples, floor);
    print_each(samples, {"a business", "all"});
    return true;
}

/// "Block" and "Resume" of a card on the Work page; the time on the window's thread is what
/// the next frame waits for.
bool measure_status_change(QQuickWindow& native, ui::AppWindowState& window, int rounds) {
    ui::WorkArea* work = ui::WorkArea::create(nullptr, nullptr);
    work->set_work_table_view(false);
    open_page(window, ui::Page::Work);
    InputSamples samples{"Work status change (card)", {}, {}, {}};
    for (int round = 0; round < rounds; ++round)
        for (const char* status : {"blocked", "in_progress"})
            if (!samples.add(bench::time_input_to_frame(
                    native, [&] { work->change_work_status(7, QString::fromUtf8(status)); })))
                return false;
    if (window.status_is_error()) {
        std::fputs("the status change was refused\n", stderr);
        return false;
    }
    bench::print_samples(samples);
    const double worst = bench::percentile(samples.delivered_ms, 1.0);
    std::printf("%-44s on the window's thread: median %.1f ms, worst %.1f ms; target: no frame "
                "missed (< %.1f ms): %s\n",
                "", bench::percentile(samples.delivered_ms, 0.5), worst, bench::kFrameBudgetMs,
                worst < bench::kFrameBudgetMs ? "met" : "NOT met");
    return true;
}

/// Whether the row named `what` is measured: every row, or those whose name holds `only`.
bool chosen(const char* what, const std::string& only) {
    return only.empty() || std::string(what).find(only) != std::string::npos;
}

bool measure(QQuickWindow& native, ui::AppWindowState& window, int rounds,
             const InputSamples& floor, const std::string& only) {
    std::printf("window %dx%d, %s platform, %d rounds\n", native.width(), native.height(),
                qPrintable(QGuiApplication::platformName()), rounds);
    native.requestActivate();
    const KeystrokePage pages[] = {
        {"Servers (10,000)", ui::Page::Servers, "servers_page", "search_field"},
        {"Services (4,000)", ui::Page::Services, "inventory_page", "search_field"},
        {"Domains (1,000)", ui::Page::Domains, "inventory_page", "search_field"},
        {"Businesses (1,000)", ui::Page::Businesses, "relationships_page", "business_search"},
        {"Work table (2,000)", ui::Page::Work, "work_inbox_page", "work_search_field", true},
    };
    for (const KeystrokePage& page : pages)
        if (chosen(page.what, only) && !measure_keystrokes(native, window, page, rounds, floor))
            return false;
    return (!chosen("Connections", only) ||
            measure_connections_filter(native, window, rounds, floor)) &&
           (!chosen("Work status", only) || measure_status_change(native, window, rounds));
}

int run_keystrokes(int argc, char* argv[], int rounds, const std::string& only) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    auto made = bench::make_store_on_disk("window-frames", fill_estate);
    if (!made->store) {
        std::fputs("the estate could not be written\n", stderr);
        return 1;
    }
    made->store.reset();
    qputenv("NORVA_DATA_DIR", QByteArray::fromStdString(made->folder.path().string()));
    QGuiApplication application(argc, argv);
    // The program's window is 1240 x 800 when it opens.
    const std::optional<InputSamples> floor = bench::measure_floor(rounds, QSize(1240, 800));
    if (!floor)
        return 1;
    bool measured = false;
    ui::StartupOptions options;
    options.after_first_frame = [&](ui::AppWindowState& window, QQuickWindow& native) {
        // Out of the frame's own signal before driving the window.
        QTimer::singleShot(0, &native, [&] {
            measured = measure(native, window, rounds, *floor, only);
            std::fflush(stdout);
            native.close();
        });
    };
    const int status = ui::run_application(options);
    return status == 0 && measured ? 0 : 1;
}

int run_probe(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    ui::StartupOptions options;
    options.after_first_frame = [](ui::AppWindowState&, QQuickWindow& window) {
        std::fputs(bench::kProbeFrameWord, stdout);
        std::fflush(stdout);
        window.close();
    };
    return ui::run_application(options);
}

/// The floor of a start: a process that shows a trivial window with a text field, drawn as the
/// program draws, and reports its first frame.
int run_floor_probe(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    bench::use_program_renderer();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport QtQuick.Controls\nWindow { width: 1240; height: 800; "
                      "visible: true; TextField { x: 20; y: 20; width: 400; focus: true } }",
                      QUrl::fromLocalFile(QStringLiteral("/start-floor.qml")));
    std::unique_ptr<QObject> root(component.create());
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window)
        return 1;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [window] {
        std::fputs(bench::kProbeFrameWord, stdout);
        std::fflush(stdout);
        window->close();
    });
    return QGuiApplication::exec();
}

bool print_startups(const char* what, const std::vector<double>& ms, double target_ms,
                    double target_ratio, double floor_ms) {
    if (ms.empty())
        return false;
    const double median = bench::percentile(ms, 0.5);
    const double ratio = median / floor_ms;
    std::printf("%-44s n=%-3zu median %6.1f ms  worst %6.1f ms; %.2f x floor (%.1f ms); "
                "target < %.0f x floor: %s, < %.0f ms: %s\n",
                what, ms.size(), median, bench::percentile(ms, 1.0), ratio, floor_ms, target_ratio,
                ratio < target_ratio ? "met" : "NOT met", target_ms,
                median < target_ms ? "met" : "NOT met");
    return true;
}

int run_startups(int runs) {
    const std::string self = fs::canonical("/proc/self/exe").string();
    auto made = bench::make_store_on_disk("window-startup", fill_estate);
    if (!made->store) {
        std::fputs("the estate could not be written\n", stderr);
        return 1;
    }
    made->store.reset();
    const bench::ScratchFolder empty_folders("window-startup-empty");
    // One start unmeasured, so that the estate's file is read from the page cache as in use.
    if (bench::time_probe_to_first_frame(self, kProbeFlag, made->folder.path()) < 0) {
        std::fputs("the program did not start over the estate\n", stderr);
        return 1;
    }
    // In turns, so that a change in the machine's load falls on both alike.
    std::vector<double> estate;
    std::vector<double> empty;
    std::vector<double> floor;
    for (int run = 0; run < runs; ++run) {
        const double trivial =
            bench::time_probe_to_first_frame(self, kFloorProbeFlag, empty_folders.path());
        if (trivial < 0) {
            std::fputs("the trivial window did not start\n", stderr);
            return 1;
        }
        floor.push_back(trivial);
        const double over_estate =
            bench::time_probe_to_first_frame(self, kProbeFlag, made->folder.path());
        const double over_empty = bench::time_probe_to_first_frame(
            self, kProbeFlag, empty_folders.path() / std::to_string(run));
        if (over_estate < 0 || over_empty < 0) {
            std::fputs("a start failed or drew no frame\n", stderr);
            return 1;
        }
        estate.push_back(over_estate);
        empty.push_back(over_empty);
    }
    const double floor_ms = bench::percentile(floor, 0.5);
    std::printf("%-44s n=%-3zu median %6.1f ms  worst %6.1f ms\n",
                "floor: trivial window, start -> first frame", floor.size(), floor_ms,
                bench::percentile(floor, 1.0));
    print_startups("start -> first frame, full estate", estate, kStartupEstateTargetMs,
                   kStartupEstateTargetRatio, floor_ms);
    print_startups("first start on an empty folder", empty, kStartupEmptyTargetMs,
                   kStartupEmptyTargetRatio, floor_ms);
    return 0;
}

} // namespace
} // namespace norva

int main(int argc, char* argv[]) {
    if (argc > 1 && std::strcmp(argv[1], norva::kProbeFlag) == 0)
        return norva::run_probe(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], norva::kFloorProbeFlag) == 0)
        return norva::run_floor_probe(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], norva::kStartupFlag) == 0)
        return norva::run_startups(argc > 2 ? std::max(1, std::atoi(argv[2])) : 7);
    return norva::run_keystrokes(argc, argv, argc > 1 ? std::max(1, std::atoi(argv[1])) : 15,
                                 argc > 2 ? argv[2] : "");
}
