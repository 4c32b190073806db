// Input to the next swapped frame on the Servers page with 10,000 servers, in the real program:
// the shell's own start-up builds the window from the module's QML over a store filled
// beforehand, and the software renderer draws it (start it under X, e.g. Xvfb, or it falls back
// to the offscreen platform). Each round
//  - types one character into the server search field, then Backspace (narrowing the list to
//    the servers that match, and widening it back to all of them), and
//  - clicks the NAME header twice (ascending, then descending);
// each key press or click is timed from the moment it is sent until the window swaps its next
// frame. Targets: a keystroke under 33 ms, a sort under 100 ms.
//
// Usage: norva_servers_frame_bench [ROUNDS] (20 by default). Prints min, median, p90 and max.
#include "db/store.hpp"
#include "frame_window.hpp"
#include "servers_fixture.hpp"
#include "ui/app/startup.hpp"
#include "ui/areas/servers_area.hpp"
#include "ui/window/app_window_state.hpp"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <unistd.h>

#include <ctime>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

Q_IMPORT_QML_PLUGIN(NorvaPlugin)

namespace norva {
namespace {

namespace fs = std::filesystem;

/// Quiet time before each measured input, so that no earlier work is still pending.
constexpr int kSettleMs = 40;
/// Longest wait for a frame before the measurement counts as failed.
constexpr int kFrameTimeoutMs = 5000;

struct Figures {
    std::string what;
    double target_ms = 0;
    std::vector<double> samples_ms;
    /// Of each sample, the part spent delivering the input (handlers, refresh, model updates);
    /// the rest is layout, delegates and drawing up to the swap.
    std::vector<double> delivered_ms;
    /// Of each sample, the processor time the process used (all its threads); unlike the wall
    /// time, it hardly depends on what else the machine is running.
    std::vector<double> cpu_ms;
};

using bench::find_item;

struct Timing {
    double delivered_ms = -1;
    double frame_ms = -1;
    double cpu_ms = -1;
};

double process_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

/// Runs `input` and times it until the window's next swapped frame (`frame_ms` stays negative
/// when no frame came).
Timing time_to_frame(QQuickWindow& window, const std::function<void()>& input) {
    QTest::qWait(kSettleMs);
    QEventLoop loop;
    QElapsedTimer clock;
    double elapsed_ms = -1;
    double cpu_ms = -1;
    const double cpu_start_ms = process_cpu_ms();
    const auto swapped = QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, [&] {
        elapsed_ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        cpu_ms = process_cpu_ms() - cpu_start_ms;
        loop.quit();
    });
    QTimer::singleShot(kFrameTimeoutMs, &loop, &QEventLoop::quit);
    clock.start();
    input();
    const double delivered_ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    // The input may already have been drawn while it was delivered.
    if (elapsed_ms < 0)
        loop.exec();
    QObject::disconnect(swapped);
    return {delivered_ms, elapsed_ms, cpu_ms};
}

double percentile(std::vector<double> samples, double fraction) {
    std::sort(samples.begin(), samples.end());
    const auto index =
        static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[index];
}

void print(const Figures& figures) {
    const std::vector<double>& s = figures.samples_ms;
    std::printf("%-34s n=%-3zu min %6.1f ms  median %7.1f ms  p90 %7.1f ms  max %7.1f ms  (target "
                "< %.0f ms;"
                " delivery median %.1f ms, processor time median %.1f ms)\n",
                figures.what.c_str(), s.size(), *std::min_element(s.begin(), s.end()),
                percentile(s, 0.5), percentile(s, 0.9), *std::max_element(s.begin(), s.end()),
                figures.target_ms, percentile(figures.delivered_ms, 0.5),
                percentile(figures.cpu_ms, 0.5));
}

/// The measurement itself; false (after saying why) when the page did not answer as expected.
bool measure(QQuickWindow& window, int rounds) {
    // The instance QML is handed as `Servers`.
    const ui::ServersArea& servers = *ui::ServersArea::create(nullptr, nullptr);
    QQuickItem* root = window.contentItem();
    QQuickItem* page = find_item(root, "servers_page");
    QQuickItem* search = page ? find_item(page, "search_field") : nullptr;
    QQuickItem* name_header = page ? find_item(page, "name_header") : nullptr;
    if (!search || !name_header) {
        std::fprintf(stderr, "the Servers page's search field or NAME header was not found\n");
        return false;
    }
    const int all_rows = servers.server_rows()->count();
    std::printf("Servers page: %d rows, window %dx%d, %s platform\n", all_rows, window.width(),
                window.height(), qPrintable(QGuiApplication::platformName()));

    window.requestActivate();
    search->forceActiveFocus();
    const QPoint header_centre =
        name_header->mapToScene(QPointF(name_header->width() / 2, name_header->height() / 2))
            .toPoint();

    Figures narrowing{"keystroke, narrowing (type \"7\")", 33, {}, {}, {}};
    Figures widening{"keystroke, widening (Backspace)", 33, {}, {}, {}};
    Figures sorting{"sort (NAME header click)", 100, {}, {}, {}};
    const auto sample = [&](Figures& figures, const std::function<void()>& input) {
        const Timing timing = time_to_frame(window, input);
        if (timing.frame_ms < 0) {
            std::fprintf(stderr, "no frame after: %s\n", figures.what.c_str());
            return false;
        }
        figures.samples_ms.push_back(timing.frame_ms);
        figures.delivered_ms.push_back(timing.delivered_ms);
        figures.cpu_ms.push_back(timing.cpu_ms);
        return true;
    };
    int narrowed_rows = 0;
    for (int round = 0; round < rounds; ++round) {
        if (!sample(narrowing, [&] { QTest::keyClick(&window, Qt::Key_7); }))
            return false;
        const int narrowed = servers.server_rows()->count();
        narrowed_rows = narrowed;
        if (!sample(widening, [&] { QTest::keyClick(&window, Qt::Key_Backspace); }))
            return false;
        if (narrowed >= all_rows || servers.server_rows()->count() != all_rows) {
            std::fprintf(stderr, "the key presses did not filter the list (%d, then %d rows)\n",
                         narrowed, servers.server_rows()->count());
            return false;
        }
        for (int click = 0; click < 2; ++click) {
            const int sort_before = servers.server_sort();
            if (!sample(sorting, [&] {
                    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, header_centre);
                }))
                return false;
            if (servers.server_sort() == sort_before) {
                std::fprintf(stderr, "the header click did not change the sort\n");
                return false;
            }
        }
        // The field keeps the focus through the clicks only if the header does not take it.
        search->forceActiveFocus();
    }
    std::printf("the key \"7\" leaves %d of the %d rows\n", narrowed_rows, all_rows);
    print(narrowing);
    print(widening);
    print(sorting);
    return true;
}

} // namespace
} // namespace norva

int main(int argc, char* argv[]) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    namespace fs = std::filesystem;
    const fs::path data =
        fs::temp_directory_path() / ("norva-servers-frame-bench-" + std::to_string(::getpid()));
    struct RemoveData {
        fs::path folder;
        ~RemoveData() {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } remove_data{data};
    {
        auto store = norva::open_store_in(data);
        if (!store || !norva::bench::fill_servers(*store)) {
            std::fprintf(stderr, "the store of %d servers could not be built\n",
                         norva::bench::kServers);
            return 1;
        }
    }
    qputenv("NORVA_DATA_DIR", data.string().c_str());

    QGuiApplication application(argc, argv);
    bool measured = false;
    norva::ui::StartupOptions options;
    options.after_first_frame = [&](norva::ui::AppWindowState&, QQuickWindow& window) {
        // Out of the frame's own signal before driving the window.
        QTimer::singleShot(0, &window, [&window, &measured, rounds] {
            measured = norva::measure(window, rounds);
            window.close();
        });
    };
    const int status = norva::ui::run_application(options);
    return status == 0 && measured ? 0 : 1;
}
