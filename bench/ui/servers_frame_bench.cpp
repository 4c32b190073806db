// Input to the next swapped frame on the Servers page with 10,000 servers, in the real program:
// the shell's own start-up builds the window from the module's QML over a store filled
// beforehand, and the software renderer draws it (start it under X, e.g. Xvfb, or it falls back
// to the offscreen platform). First the floor: the same key presses in a trivial window holding
// one text field. Then each round
//  - types one character into the server search field, then Backspace (narrowing the list to
//    the servers that match, and widening it back to all of them), and
//  - clicks the NAME header twice (ascending, then descending);
// each key press or click is timed from the moment it is sent until the window swaps its next
// frame. Targets: a keystroke at most 1.6 times the floor, a sort under 100 ms.
//
// Usage: norva_servers_frame_bench [ROUNDS] (20 by default). Prints min, median, p90 and max.
#include "db/store.hpp"
#include "frame_window.hpp"
#include "key_frames.hpp"
#include "servers_fixture.hpp"
#include "ui/app/startup.hpp"
#include "ui/areas/servers_area.hpp"
#include "ui/window/app_window_state.hpp"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

Q_IMPORT_QML_PLUGIN(NorvaPlugin)

namespace norva {
namespace {

namespace fs = std::filesystem;

/// The sort's own target: a header click redraws every visible row in a new order.
constexpr double kSortTargetMs = 100;

using bench::find_item;
using bench::InputSamples;

/// The measurement itself; false (after saying why) when the page did not answer as expected.
bool measure(QQuickWindow& window, int rounds, const InputSamples& floor) {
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

    InputSamples narrowing{"keystroke, narrowing (type \"7\")", {}, {}, {}};
    InputSamples widening{"keystroke, widening (Backspace)", {}, {}, {}};
    InputSamples sorting{"sort (NAME header click)", {}, {}, {}};
    const auto sample = [&](InputSamples& figures, const std::function<void()>& input) {
        return figures.add(bench::time_input_to_frame(window, input));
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
    bench::print_against_floor(narrowing, floor);
    bench::print_against_floor(widening, floor);
    bench::print_samples(sorting);
    std::printf("%-44s target < %.0f ms: %s\n", "", kSortTargetMs,
                sorting.median() < kSortTargetMs ? "met" : "NOT met");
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
    // The program's window is 1240 x 800 when it opens.
    const std::optional<norva::bench::InputSamples> floor =
        norva::bench::measure_floor(rounds, QSize(1240, 800));
    if (!floor)
        return 1;
    bool measured = false;
    norva::ui::StartupOptions options;
    options.after_first_frame = [&](norva::ui::AppWindowState&, QQuickWindow& window) {
        // Out of the frame's own signal before driving the window.
        QTimer::singleShot(0, &window, [&window, &measured, rounds, &floor] {
            measured = norva::measure(window, rounds, *floor);
            window.close();
        });
    };
    const int status = norva::ui::run_application(options);
    return status == 0 && measured ? 0 : 1;
}
