// Time from process start to the window's first rendered frame, with an empty store.
//
// Each iteration starts this same program as a child in probe mode, which runs the real
// start-up against a fresh data directory, reports its first frame on stdout and closes the
// window. The clock runs from just before the child is spawned until that report arrives, so
// it includes loading the libraries, creating and migrating the store and building the window.
// Target: under 300 ms (the first start on an empty folder); `norva_window_frames_bench
// --startup` times it beside a start over a full estate, whose target is under 500 ms.
#include "start_probe.hpp"
#include "ui/app/startup.hpp"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

Q_IMPORT_QML_PLUGIN(NorvaPlugin)

namespace {

constexpr const char* kProbeFlag = "--probe";
std::string g_self;

int run_probe(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    norva::ui::StartupOptions options;
    options.after_first_frame = [](norva::ui::AppWindowState&, QQuickWindow& window) {
        std::fputs(norva::bench::kProbeFrameWord, stdout);
        std::fflush(stdout);
        window.close();
    };
    return norva::ui::run_application(options);
}

// The seconds from spawning the probe on `data_dir` to its first frame, or a negative value
// when it failed.
double time_to_first_frame(const std::filesystem::path& data_dir) {
    const double ms = norva::bench::time_probe_to_first_frame(g_self, kProbeFlag, data_dir);
    return ms < 0 ? -1 : ms / 1000.0;
}

void BM_ProcessStartToFirstFrame(benchmark::State& state) {
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                          ("norva-startup-bench-" + std::to_string(getpid()));
    int run = 0;
    for (auto _ : state) {
        const std::filesystem::path data_dir = scratch / std::to_string(run++);
        const double seconds = time_to_first_frame(data_dir);
        if (seconds < 0) {
            state.SkipWithError("the probe did not start or did not render a frame");
            break;
        }
        state.SetIterationTime(seconds);
    }
    std::filesystem::remove_all(scratch);
}
BENCHMARK(BM_ProcessStartToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && std::strcmp(argv[1], kProbeFlag) == 0)
        return run_probe(argc, argv);
    g_self = std::filesystem::canonical("/proc/self/exe").string();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
