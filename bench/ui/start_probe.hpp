#pragma once

// Timing the program's start as a child: the child runs the real start-up in probe mode over
// a data folder, says "frame" on its standard output at its first frame and closes; the clock
// runs from just before the child is spawned until that word arrives, so it includes loading
// the libraries, opening (or creating and migrating) the store and building the window.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace norva::bench {

/// What the probe writes at its first frame.
inline constexpr const char* kProbeFrameWord = "frame\n";

/// Starts `program` with `flag` over `data_dir` (as NORVA_DATA_DIR); the milliseconds until it
/// reported its first frame, or a negative value when it failed or did not report one.
inline double time_probe_to_first_frame(const std::string& program, const std::string& flag,
                                        const std::filesystem::path& data_dir) {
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
    std::string self = program;
    std::string probe_flag = flag;
    char* arguments[] = {self.data(), probe_flag.data(), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, self.c_str(), &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fds[1]);
    double ms = -1;
    if (spawned == 0) {
        char buffer[64];
        std::string seen;
        ssize_t n = 0;
        while (seen.find(kProbeFrameWord) == std::string::npos &&
               (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0)
            seen.append(buffer, static_cast<std::size_t>(n));
        if (seen.find(kProbeFrameWord) != std::string::npos)
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            ms = -1;
    }
    close(pipe_fds[0]);
    return ms;
}

} // namespace norva::bench
