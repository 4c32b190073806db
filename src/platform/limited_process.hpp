#pragma once

#include "base/app_error.hpp"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

// Running a helper program under hard limits and collecting what it writes to its standard
// output. The Linux form (fork, resource limits, exec, a deadline kept by the caller) is in
// limited_process_posix.cpp. The Windows form, limited_process_windows.cpp, starts the child
// suspended with CreateProcess, handing it only its three standard handles, puts it in a job
// object whose limits are the process memory and user time and which kills it (and whatever it
// started) when the handle closes, then resumes it; the output is read from an anonymous pipe
// until the deadline, TerminateJobObject after it. There an abnormal end (an exception status,
// 0xC0000000 and up) is reported as `Signalled` with the status as its code.
namespace norva::platform {

struct ProcessLimits {
    /// Most bytes of address space the child may map; 0 leaves it unlimited (an
    /// AddressSanitizer build needs terabytes of it and cannot run under a limit).
    std::uint64_t address_space_bytes = 0;
    /// Processor time after which the system ends the child.
    std::chrono::seconds cpu_time{10};
    /// Time from the start after which the caller kills the child, busy or not.
    std::chrono::milliseconds wall_time{10000};
    /// Most bytes the caller takes from the child's output; a child that writes more is killed.
    std::size_t max_output_bytes = 1024 * 1024;
};

/// How the child ended, and what it wrote.
struct ProcessOutcome {
    enum class End {
        Exited,        ///< ended by itself; `code` is its exit status
        Signalled,     ///< ended by a signal (a crash, an abort, a limit); `code` is the signal
        TimedOut,      ///< killed at the deadline
        OutputTooLong, ///< killed for writing more than the output limit
        Stopped,       ///< killed because its `ProcessStop` was stopped
    };
    End end = End::Exited;
    int code = 0;
    /// Everything read from the child's standard output, at most the output limit.
    std::string output;
    /// The child's peak resident memory, where the system reports it.
    std::uint64_t peak_memory_bytes = 0;
};

/// Ends a child from another thread while `run_limited_process` waits for it: `stop` kills the
/// child (and whatever it started) at once, and the run reaps it and reports `Stopped`. A stop
/// made before the child exists ends it as soon as it does. One stop serves one run.
class ProcessStop {
  public:
    /// Safe from any thread, any number of times.
    void stop();
    [[nodiscard]] bool requested() const;

    /// For the platform's run: the child is `child` (its process id, or its job's handle)
    /// until `detach`; false when a stop came first, and the run ends the child itself.
    [[nodiscard]] bool attach(std::intptr_t child);
    void detach();

    /// Held while the fields are read or written: a stop, an attach and a detach each take
    /// a few system calls at most. (A spin lock: the Windows toolchain has no std::mutex.)
    class Guard {
      public:
        explicit Guard(const ProcessStop& stop) : m_flag(stop.m_busy) {
            while (m_flag.test_and_set(std::memory_order_acquire)) {
            }
        }
        ~Guard() { m_flag.clear(std::memory_order_release); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

      private:
        std::atomic_flag& m_flag;
    };

  private:
    mutable std::atomic_flag m_busy;
    bool m_requested = false;
    std::intptr_t m_child = 0; // 0: no child attached
};

/// Run `program` with `arguments` (the program's own name is not among them) under `limits`.
/// The child's standard input is empty, its standard error the caller's, and it inherits no
/// other open file. Fails with `FileOperation` only when the child cannot be started; every
/// way the child itself can end is an outcome. `stop`, when given, can end the child early.
[[nodiscard]] Result<ProcessOutcome> run_limited_process(const std::filesystem::path& program,
                                                         std::span<const std::string> arguments,
                                                         const ProcessLimits& limits,
                                                         ProcessStop* stop = nullptr);

/// The folder of the running program's executable, or an empty path when it cannot be found.
[[nodiscard]] std::filesystem::path executable_directory();

} // namespace norva::platform
