#pragma once

// Timed steps of a running window: each step's shell work and the time from its start to the
// next frame swapped, taken in rounds with a pause between steps, then printed as the median
// and the worst of each ("<step>_shell_ms median 1.2 max 3.4 (of 7)").
#include <QObject>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace norva::bench {

using FrameClock = std::chrono::steady_clock;

inline double elapsed_ms(FrameClock::time_point since) {
    return std::chrono::duration<double, std::milli>(FrameClock::now() - since).count();
}

/// Runs `step`, then calls `done` with the milliseconds until the window's next frame.
inline void time_to_frame(QQuickWindow& native, const std::function<void()>& step,
                          std::function<void(double)> done) {
    auto connection = std::make_shared<QMetaObject::Connection>();
    const auto start = FrameClock::now();
    *connection = QObject::connect(&native, &QQuickWindow::frameSwapped, &native,
                                   [connection, start, done = std::move(done)] {
                                       QObject::disconnect(*connection);
                                       done(elapsed_ms(start));
                                   });
    step();
    native.update();
}

/// One timed step of a frame run: what it does, and its timings in milliseconds.
struct FrameStep {
    const char* name;
    std::function<void()> run;
    std::vector<double> shell_ms;
    std::vector<double> frame_ms;
};

inline void print_timings(const char* name, const char* what, std::vector<double> ms) {
    if (ms.empty())
        return;
    std::ranges::sort(ms);
    std::printf("%s_%s median %.1f max %.1f (of %zu)\n", name, what, ms[ms.size() / 2], ms.back(),
                ms.size());
}

/// Runs the steps in turn, `rounds` times, each after a pause that lets the window settle,
/// then prints the median and the worst of each and calls `finished`.
inline void run_steps(QQuickWindow& native, std::shared_ptr<std::vector<FrameStep>> steps,
                      int rounds, std::function<void()> finished, std::size_t next = 0) {
    if (next == steps->size() * static_cast<std::size_t>(rounds)) {
        for (const FrameStep& step : *steps) {
            print_timings(step.name, "shell_ms", step.shell_ms);
            print_timings(step.name, "next_frame_ms", step.frame_ms);
        }
        std::fflush(stdout);
        finished();
        return;
    }
    QTimer::singleShot(150, &native, [&native, steps, rounds, next, finished] {
        FrameStep& step = (*steps)[next % steps->size()];
        time_to_frame(
            native,
            [&step] {
                const auto start = FrameClock::now();
                step.run();
                step.shell_ms.push_back(elapsed_ms(start));
            },
            [&native, &step, steps, rounds, next, finished](double frame_ms) {
                step.frame_ms.push_back(frame_ms);
                run_steps(native, steps, rounds, finished, next + 1);
            });
    });
}

} // namespace norva::bench
