// Time from process start to the window's first rendered frame, with an empty store.
//
// Each iteration starts this same program as a child in probe mode, which runs the real
// start-up against a fresh data directory, reports its first frame on stdout and closes the
// window. The clock runs from just before the child is spawned until that report arrives, so
// it includes loading the libraries, creating and migrating the store and building the window.
// Target: well under one second.
#include "ui/app/startup.hpp"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

Q_IMPORT_QML_PLUGIN(NorvaPlugin)

extern char** environ;

namespace {

constexpr const char* kProbeFlag = "--probe";
std::string g_self;

int run_probe(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    norva::ui::StartupOptions options;
    options.after_first_frame = [](norva::ui::AppWindowState&, QQuickWindow& window) {
        std::fputs("frame\n", stdout);
        std::fflush(stdout);
        window.close();
    };
    return norva::ui::run_application(options);
}

// Spawns the probe on `data_dir`; returns the seconds until it reported its first frame, or a
// negative value when it failed.
double time_to_first_frame(const std::filesystem::path& data_dir) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);

    std::vector<std::string> environment_texts;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "NORVA_DATA_DIR=", 15) != 0)
            environment_texts.emplace_back(*entry);
    environment_texts.push_back("NORVA_DATA_DIR=" + data_dir.string());
    std::vector<char*> environment;
    for (std::string& text : environment_texts)
        environment.push_back(text.data());
    environment.push_back(nullptr);
    std::string self = g_self;
    std::string flag = kProbeFlag;
    char* arguments[] = {self.data(), flag.data(), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, self.c_str(), &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fds[1]);
    double seconds = -1;
    if (spawned == 0) {
        char buffer[64];
        std::string seen;
        ssize_t n = 0;
        while (seen.find("frame\n") == std::string::npos &&
               (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0)
            seen.append(buffer, static_cast<std::size_t>(n));
        if (seen.find("frame\n") != std::string::npos)
            seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            seconds = -1;
    }
    close(pipe_fds[0]);
    return seconds;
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
