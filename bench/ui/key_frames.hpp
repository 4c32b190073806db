#pragma once

// Real input sent to a window, timed until the window swaps its next frame, and the floor such a
// figure is judged against: the same key press in a trivial Qt Quick window holding one text
// field, drawn by the same software renderer in a window of the same size. A keystroke is on
// target when it takes at most `kFloorFactor` times the floor, so a loaded machine moves the
// floor and the figure together.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <QTimer>

#include <ctime>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace norva::bench {

/// Quiet time before each measured input, so that no earlier work is still pending.
inline constexpr int kSettleMs = 40;
/// Longest wait for a frame before the measurement counts as failed.
inline constexpr int kFrameTimeoutMs = 5000;
/// How many times the trivial window's keystroke a keystroke of the program may take.
inline constexpr double kFloorFactor = 1.6;
/// One frame at 60 Hz: work on the window's thread longer than this misses a frame.
inline constexpr double kFrameBudgetMs = 16.7;

struct InputTiming {
    /// Until the input was delivered (handlers, models updated); the rest up to the frame is
    /// layout, delegates and drawing.
    double delivered_ms = -1;
    /// Until the next frame swapped; negative when none came.
    double frame_ms = -1;
    /// The processor time the process used meanwhile (all its threads).
    double cpu_ms = -1;
};

inline double process_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

/// Runs `input` after a quiet moment and times it until the window's next swapped frame.
inline InputTiming time_input_to_frame(QQuickWindow& window, const std::function<void()>& input) {
    QTest::qWait(kSettleMs);
    QEventLoop loop;
    QElapsedTimer clock;
    InputTiming timing;
    const double cpu_start_ms = process_cpu_ms();
    const auto swapped = QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, [&] {
        if (timing.frame_ms >= 0)
            return;
        timing.frame_ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        timing.cpu_ms = process_cpu_ms() - cpu_start_ms;
        loop.quit();
    });
    QTimer::singleShot(kFrameTimeoutMs, &loop, &QEventLoop::quit);
    clock.start();
    input();
    timing.delivered_ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    // The input may already have been drawn while it was delivered.
    if (timing.frame_ms < 0)
        loop.exec();
    QObject::disconnect(swapped);
    return timing;
}

inline double percentile(std::vector<double> samples, double fraction) {
    if (samples.empty())
        return 0;
    std::ranges::sort(samples);
    const auto index =
        static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[index];
}

/// The timings of one kind of input.
struct InputSamples {
    std::string what;
    std::vector<double> frame_ms;
    std::vector<double> delivered_ms;
    std::vector<double> cpu_ms;

    /// False (after saying so) when no frame came.
    bool add(const InputTiming& timing) {
        if (timing.frame_ms < 0) {
            std::fprintf(stderr, "no frame after: %s\n", what.c_str());
            return false;
        }
        frame_ms.push_back(timing.frame_ms);
        delivered_ms.push_back(timing.delivered_ms);
        cpu_ms.push_back(timing.cpu_ms);
        return true;
    }
    [[nodiscard]] double median() const { return percentile(frame_ms, 0.5); }
    [[nodiscard]] double worst() const { return percentile(frame_ms, 1.0); }
};

inline void print_samples(const InputSamples& s) {
    std::printf("%-44s n=%-3zu median %6.1f ms  p90 %6.1f ms  worst %6.1f ms  (delivery median "
                "%.1f ms, processor median %.1f ms)\n",
                s.what.c_str(), s.frame_ms.size(), s.median(), percentile(s.frame_ms, 0.9),
                s.worst(), percentile(s.delivered_ms, 0.5), percentile(s.cpu_ms, 0.5));
}

/// The figure, the floor beside it and the target of `kFloorFactor` times the floor.
inline void print_against_floor(const InputSamples& s, const InputSamples& floor) {
    print_samples(s);
    const double limit = kFloorFactor * floor.median();
    std::printf(
        "%-44s floor median %.1f ms; %.2f\u00d7 the floor; target \u2264 %.1f\u00d7 the floor "
        "(%.1f ms): %s\n",
        "", floor.median(), s.median() / std::max(floor.median(), 0.01), kFloorFactor, limit,
        s.median() <= limit ? "met" : "NOT met");
}

/// Sets what the program's own start-up sets once per process (the software renderer, the
/// Basic controls), so that the floor is drawn the way the program is.
inline void use_program_renderer() {
    static const bool done = [] {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        return true;
    }();
    (void)done;
}

/// The floor: `rounds` times "7" then Backspace typed into the one text field of a trivial
/// window of `size`; empty when the window could not be built or did not draw.
inline std::optional<InputSamples> measure_floor(int rounds, QSize size) {
    use_program_renderer();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"qml(
import QtQuick
import QtQuick.Controls
Window {
    color: "white"
    TextField {
        objectName: "field"
        x: 20
        y: 20
        width: 400
        focus: true
    }
}
)qml",
                      QUrl::fromLocalFile(QStringLiteral("/floor.qml")));
    if (!component.isReady()) {
        std::fprintf(stderr, "the trivial window was not built: %s\n",
                     qPrintable(component.errorString()));
        return std::nullopt;
    }
    std::unique_ptr<QObject> root(component.createWithInitialProperties(
        {{QStringLiteral("width"), size.width()}, {QStringLiteral("height"), size.height()}}));
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window) {
        std::fprintf(stderr, "the trivial window was not built: %s\n",
                     qPrintable(component.errorString()));
        return std::nullopt;
    }
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) {
        std::fputs("the trivial window was not shown\n", stderr);
        return std::nullopt;
    }
    window->requestActivate();
    QTest::qWait(300);
    auto* field = window->findChild<QQuickItem*>(QStringLiteral("field"));
    if (!field) {
        std::fputs("the trivial window's text field was not found\n", stderr);
        return std::nullopt;
    }
    field->forceActiveFocus();
    InputSamples floor{"floor: trivial window, text field keystroke", {}, {}, {}};
    for (int round = 0; round < rounds; ++round) {
        if (!floor.add(time_input_to_frame(*window, [&] { QTest::keyClick(window, Qt::Key_7); })))
            return std::nullopt;
        if (!floor.add(
                time_input_to_frame(*window, [&] { QTest::keyClick(window, Qt::Key_Backspace); })))
            return std::nullopt;
    }
    window->close();
    print_samples(floor);
    return floor;
}

} // namespace norva::bench
