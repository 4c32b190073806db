// Relationships page timings over 1,000 businesses, 5,000 inventory entries, 10,000 servers
// and 20,000 links, through the area's controller as the window calls it: opening the page
// (every read from an on-disk store, both pages built, the window's models filled), a
// keystroke in the business search, and rebuilds of the map after a filter change and after
// hiding a resource (the reads reused while the store is unchanged). The peak memory of the
// process is reported at the end.
//
// With --frames the program instead runs the real start-up on an on-disk copy of the estate
// and prints, in milliseconds (median and worst of seven; the worst of `connections_page` is
// its first opening, 150 ms after the first frame, which takes what the page read ahead since
// that frame), each step's shell work and its time to the next frame: opening the Connections page,
// a filter change and back, hiding and restoring a business, a search keystroke on the Businesses
// page. Then it scrolls the 200-card map one step per frame, down and up, and pans it sideways and
// down, and prints the frames per second and the median and worst frame interval of each, and the
// peak memory. Run it under Xvfb with QT_QPA_PLATFORM=xcb and QT_QUICK_BACKEND=software for the
// software renderer's figures.
#include "fixture_stores.hpp"
#include "frame_steps.hpp"
#include "frame_window.hpp"
#include "process_memory.hpp"
#include "qt_benchmark_main.hpp"
#include "relationships_fixture.hpp"
#include "ui/app/startup.hpp"
#include "ui/common/page.hpp"
#include "ui/common/workspace.hpp"
#include "ui/relationships/relationships_controller.hpp"
#include "ui/window/navigation.hpp"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(NorvaPlugin)

namespace norva {
namespace {

/// The Servers and Inventory pages, which these benchmarks never open.
class NoPage final : public ui::PageController {};

/// The page over its own on-disk copy of the estate, opened once.
struct Page {
    Page() {
        made =
            bench::make_store_on_disk("relationships-page-bench", bench::fill_relationships_estate);
        if (made && made->store) {
            workspace = std::make_unique<ui::Workspace>(std::move(*made->store));
            area = std::make_unique<ui::RelationshipsController>(window, *workspace, navigation,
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
    ui::Navigation navigation{window};
    NoPage servers;
    NoPage inventory;
    std::unique_ptr<ui::Workspace> workspace;
    std::unique_ptr<ui::RelationshipsController> area;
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
        p.area->search_businesses(longer ? QStringLiteral("business-1")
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

/// Frame intervals of one map motion, in milliseconds.
struct Motion {
    const char* name;
    double step_x;
    double step_y;
    std::vector<double> intervals;
};

void print_motion(const Motion& motion) {
    std::vector<double> ms = motion.intervals;
    if (ms.empty())
        return;
    double total = 0;
    for (double interval : ms)
        total += interval;
    std::ranges::sort(ms);
    std::printf("%s fps %.1f frame_ms median %.1f worst %.1f (of %zu frames)\n", motion.name,
                1000.0 * static_cast<double>(ms.size()) / total, ms[ms.size() / 2], ms.back(),
                ms.size());
}

/// Moves the map's canvas by each motion's step once per frame swapped, `frames` frames a
/// motion, bouncing at its ends; prints each motion, then calls `finished`.
void run_motions(QQuickWindow& native, QQuickItem& canvas,
                 std::shared_ptr<std::vector<Motion>> motions, int frames,
                 std::function<void()> finished) {
    auto connection = std::make_shared<QMetaObject::Connection>();
    auto last = std::make_shared<bench::FrameClock::time_point>(bench::FrameClock::now());
    auto frame = std::make_shared<int>(-1);
    auto current = std::make_shared<std::size_t>(0);
    const auto move = [&canvas](const char* axis, double step, double room) {
        const double at = canvas.property(axis).toDouble() + step;
        // Past either end the step turns: `room` is how far the content reaches.
        canvas.setProperty(axis, std::clamp(at, 0.0, std::max(room, 0.0)));
        return at <= 0 || at >= room;
    };
    *connection = QObject::connect(
        &native, &QQuickWindow::frameSwapped, &native,
        [&native, &canvas, motions, frames, finished, connection, last, frame, current, move] {
            const auto now = bench::FrameClock::now();
            Motion& motion = (*motions)[*current];
            if (*frame >= 0)
                motion.intervals.push_back(
                    std::chrono::duration<double, std::milli>(now - *last).count());
            *last = now;
            if (++*frame == frames) {
                print_motion(motion);
                *frame = -1;
                canvas.setProperty("contentX", 0.0);
                canvas.setProperty("contentY", 0.0);
                if (++*current == motions->size()) {
                    QObject::disconnect(*connection);
                    finished();
                    return;
                }
            } else {
                const double room_x = canvas.property("contentWidth").toDouble() - canvas.width();
                const double room_y = canvas.property("contentHeight").toDouble() - canvas.height();
                if (motion.step_x != 0 && move("contentX", motion.step_x, room_x))
                    motion.step_x = -motion.step_x;
                if (motion.step_y != 0 && move("contentY", motion.step_y, room_y))
                    motion.step_y = -motion.step_y;
            }
            native.update();
        });
    native.update();
}

int run_frames(int argc, char* argv[]) {
    const auto drive = [](ui::AppWindowState& window, QQuickWindow& native) {
        // The Relationships area the running shell hands to QML.
        ui::RelationshipsArea* area = ui::RelationshipsArea::create(nullptr, nullptr);
        const QString business = QStringLiteral("business:1");
        auto steps = std::make_shared<std::vector<bench::FrameStep>>(std::vector<bench::FrameStep>{
            {"connections_page", [&window] { window.navigate(ui::Page::Connections); }, {}, {}},
            {"filter_change", [area] { area->choose_business_filter(1); }, {}, {}},
            {"filter_back", [area] { area->choose_business_filter(0); }, {}, {}},
            {"hide", [area, business] { area->view_action(4, business); }, {}, {}},
            {"restore", [area, business] { area->view_action(5, business); }, {}, {}},
            {"businesses_page", [&window] { window.navigate(ui::Page::Businesses); }, {}, {}},
            {"keystroke",
             [area] { area->search_businesses(QStringLiteral("business-1")); },
             {},
             {}},
            {"keystroke_cleared", [area] { area->search_businesses(QString()); }, {}, {}},
            {"first_page", [&window] { window.navigate(ui::Page::Servers); }, {}, {}},
        });
        bench::run_steps(native, steps, 7, [&window, &native] {
            window.navigate(ui::Page::Connections);
            QQuickItem* canvas = bench::find_item(native.contentItem(), "canvas_view");
            if (!canvas) {
                std::fputs("the map's canvas is not in the window\n", stderr);
                native.close();
                return;
            }
            auto motions = std::make_shared<std::vector<Motion>>(std::vector<Motion>{
                {"map_scroll", 0, 48, {}},
                {"map_pan", 6, 12, {}},
            });
            run_motions(native, *canvas, motions, 240, [&native] {
                std::printf("%s\n", bench::status_line("VmHWM:").c_str());
                std::fflush(stdout);
                native.close();
            });
        });
    };
    return bench::run_window_over(argc, argv, "relationships-frames",
                                  bench::fill_relationships_estate, drive);
}

} // namespace
} // namespace norva

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--frames") == 0)
            return norva::run_frames(argc, argv);
    return norva::bench::run_benchmarks_in_qt(
        argc, argv, {}, [] { std::printf("%s\n", norva::bench::status_line("VmHWM:").c_str()); });
}
