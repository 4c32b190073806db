#pragma once

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <functional>

namespace norva::bench {

/// What benchmark_main does, with the Qt application the window state and the shell need:
/// runs the benchmarks the command line selects; `before` and `after` run around them. 1 when
/// the command line holds an argument the library does not know.
inline int run_benchmarks_in_qt(int argc, char** argv, const std::function<void()>& before = {},
                                const std::function<void()>& after = {}) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (before)
        before();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (after)
        after();
    return 0;
}

} // namespace norva::bench
