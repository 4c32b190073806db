#include "platform/limited_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace norva::platform {
namespace {

using End = ProcessOutcome::End;
using Clock = std::chrono::steady_clock;

ProcessLimits quick_limits() {
    ProcessLimits limits;
    limits.cpu_time = std::chrono::seconds(2);
    limits.wall_time = std::chrono::milliseconds(3000);
    limits.max_output_bytes = 4096;
    return limits;
}

ProcessOutcome run_shell(const std::string& script, const ProcessLimits& limits = quick_limits()) {
    const std::vector<std::string> arguments{"-c", script};
    auto outcome = run_limited_process("/bin/sh", arguments, limits);
    EXPECT_TRUE(outcome) << "cannot start /bin/sh";
    return outcome ? *outcome : ProcessOutcome{};
}

TEST(LimitedProcess, ReportsHowTheChildEnded) {
    struct Case {
        const char* name;
        const char* script;
        End end;
        int code;
        std::string output;
    };
    const std::vector<Case> cases{
        {"Exit", "printf 'a\\0b'; exit 3", End::Exited, 3, std::string("a\0b", 3)},
        {"Crash", "kill -SEGV $$", End::Signalled, SIGSEGV, ""},
        {"Abort", "printf partial; kill -ABRT $$", End::Signalled, SIGABRT, "partial"},
        // Standard input is empty, not the caller's.
        {"EmptyInput", "cat; echo done", End::Exited, 0, "done\n"},
        {"OutputTooLong", "head -c 100000 /dev/zero", End::OutputTooLong, 0, ""},
    };
    for (const auto& c : cases) {
        auto outcome = run_shell(c.script);
        EXPECT_EQ(outcome.end, c.end) << c.name;
        if (c.end != End::OutputTooLong) {
            EXPECT_EQ(outcome.code, c.code) << c.name;
            EXPECT_EQ(outcome.output, c.output) << c.name;
        }
    }
}

TEST(LimitedProcess, KillsAChildPastItsDeadline) {
    // Neither a sleeping child nor one that closed its output and sleeps on outlives it.
    for (const char* script : {"sleep 30", "exec >&-; sleep 30"}) {
        ProcessLimits limits = quick_limits();
        limits.wall_time = std::chrono::milliseconds(300);
        auto start = Clock::now();
        auto outcome = run_shell(script, limits);
        EXPECT_EQ(outcome.end, End::TimedOut) << script;
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(3)) << script;
    }
}

// True once the process is gone or only a zombie waiting for its new parent to reap it.
bool has_ended(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    // The state follows the command name, which is in parentheses and may hold blanks.
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

TEST(LimitedProcess, KillsWhatTheChildStartedAtTheDeadline) {
    // The grandchild prints its process id and sleeps on: once while the child waits for it,
    // once after the child has ended and left it holding the output open.
    for (const char* script : {"sleep 30 >/dev/null & echo $!; wait", "sleep 30 & echo $!"}) {
        ProcessLimits limits = quick_limits();
        // Long enough for a shell on a loaded machine to start the grandchild and say its id
        // before the deadline; the kill is what is tested, not how soon it comes.
        limits.wall_time = std::chrono::milliseconds(1500);
        auto outcome = run_shell(script, limits);
        EXPECT_EQ(outcome.end, End::TimedOut) << script;
        const pid_t grandchild = static_cast<pid_t>(std::atol(outcome.output.c_str()));
        ASSERT_GT(grandchild, 0) << script;
        const auto give_up = Clock::now() + std::chrono::seconds(10);
        while (!has_ended(grandchild) && Clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(has_ended(grandchild)) << script;
        if (!has_ended(grandchild))
            ::kill(grandchild, SIGKILL);
    }
}

TEST(LimitedProcess, StopsAChildAtItsProcessorTime) {
    ProcessLimits limits = quick_limits();
    limits.cpu_time = std::chrono::seconds(1);
    limits.wall_time = std::chrono::milliseconds(20000);
    auto start = Clock::now();
    auto outcome = run_shell("while :; do :; done", limits);
    EXPECT_EQ(outcome.end, End::Signalled);
    EXPECT_TRUE(outcome.code == SIGXCPU || outcome.code == SIGKILL) << outcome.code;
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(15));
}

TEST(LimitedProcess, BoundsTheChildsAddressSpace) {
    ProcessLimits limits = quick_limits();
    limits.cpu_time = std::chrono::seconds(10);
    limits.wall_time = std::chrono::milliseconds(20000);
    // perl (part of every Debian system) holds a 120 MB text: within a gigabyte, not within
    // 64 MiB.
    const char* script = "perl -e '$x = \"a\" x 120000000; print length($x), \"\\n\"'";
    limits.address_space_bytes = 1024ull * 1024 * 1024;
    auto roomy = run_shell(script, limits);
    EXPECT_EQ(roomy.end, End::Exited);
    EXPECT_EQ(roomy.output, "120000000\n");
    EXPECT_GT(roomy.peak_memory_bytes, 100'000'000u);
    limits.address_space_bytes = 64ull * 1024 * 1024;
    auto tight = run_shell(script, limits);
    EXPECT_FALSE(tight.end == End::Exited && tight.code == 0 && tight.output == roomy.output);
}

TEST(LimitedProcess, InheritsNoOpenFile) {
    // Opened without close-on-exec, as libraries sometimes do.
    int opened = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(opened, 0);
    // Numbered past whatever ls itself opens.
    int leaked = ::fcntl(opened, F_DUPFD, 100);
    ::close(opened);
    ASSERT_GE(leaked, 100);
    auto outcome = run_shell("ls /proc/self/fd");
    ::close(leaked);
    EXPECT_EQ(outcome.end, End::Exited);
    EXPECT_EQ(outcome.output.find(std::to_string(leaked) + "\n"), std::string::npos)
        << outcome.output;
}

TEST(LimitedProcess, AMissingProgramIsAStartFailure) {
    auto outcome = run_limited_process("/nonexistent/norva-helper", {}, quick_limits());
    ASSERT_FALSE(outcome);
    ASSERT_TRUE(outcome.error().is<errors::FileOperation>());
    EXPECT_EQ(outcome.error().as<errors::FileOperation>().source.code, ENOENT);
}

// A stop ends the child (and what it started) at once, whether it comes before the child
// exists or while it runs; the run reaps it and says it was stopped, with nothing of its output.
TEST(LimitedProcess, AStopEndsTheChildAndWhatItStarted) {
    ProcessLimits patient = quick_limits();
    patient.wall_time = std::chrono::seconds(60); // far longer than the test may take
    for (const bool before_start : {true, false}) {
        ProcessStop stop;
        if (before_start)
            stop.stop();
        std::thread stopper;
        if (!before_start)
            stopper = std::thread([&] {
                // Most likely while the child sleeps; a stop before it starts ends it too.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                stop.stop();
            });
        const std::vector<std::string> arguments{"-c", "echo started; sleep 60 & sleep 60"};
        auto outcome = run_limited_process("/bin/sh", arguments, patient, &stop);
        if (stopper.joinable())
            stopper.join();
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->end, End::Stopped) << (before_start ? "before" : "while running");
        EXPECT_EQ(outcome->output, "");
    }
}

} // namespace
} // namespace norva::platform
