#include "platform/limited_process.hpp"

#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace norva::platform {
namespace {

using Clock = std::chrono::steady_clock;

/// Highest descriptor closed one by one where the system cannot close a range.
constexpr int kMaxInheritedDescriptor = 65536;

class Descriptor {
  public:
    Descriptor() = default;
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            reset();
            m_fd = other.m_fd;
            other.m_fd = -1;
        }
        return *this;
    }
    ~Descriptor() { reset(); }
    void reset() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    [[nodiscard]] int get() const { return m_fd; }

  private:
    int m_fd = -1;
};

struct Pipe {
    Descriptor read_end;
    Descriptor write_end;
};

/// A descriptor numbered above the standard ones, so that setting up the child's standard
/// input and output cannot overwrite it (a parent started with one of them closed would get
/// it back from the next `pipe`).
int above_standard(int fd) {
    if (fd < 0 || fd > STDERR_FILENO)
        return fd;
    int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(fd);
    return moved;
}

bool open_pipe(Pipe& pipe) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    pipe.read_end = Descriptor(above_standard(fds[0]));
    pipe.write_end = Descriptor(above_standard(fds[1]));
    return pipe.read_end.get() >= 0 && pipe.write_end.get() >= 0;
}

AppError start_failure(const std::filesystem::path& program, int error) {
    return {errors::FileOperation{"start", program, OsError{error, std::strerror(error)}}};
}

void set_limit(int resource, rlim_t soft, rlim_t hard) {
    rlimit limit{soft, hard};
    (void)::setrlimit(resource, &limit);
}

/// The child's side between fork and exec. The parent may have other threads, so only calls
/// that are safe after fork in a threaded process are made here (system calls, no allocation).
[[noreturn]] void exec_child(const char* program, char* const* argv, int output, int exec_error,
                             const ProcessLimits& limits) {
    // A group of its own, so that whatever it starts is killed with it; and it ends with the
    // program.
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    int empty_input = ::open("/dev/null", O_RDONLY);
    if (empty_input < 0 || ::dup2(empty_input, STDIN_FILENO) < 0 ||
        ::dup2(output, STDOUT_FILENO) < 0)
        ::_exit(127);
    // Nothing the parent holds open (its store, its sockets) reaches the program: every
    // other descriptor closes at exec, the error pipe among them.
    if (::syscall(SYS_close_range, STDERR_FILENO + 1u, ~0u, CLOSE_RANGE_CLOEXEC) != 0) {
        // Kernels before 5.11 know no such flag.
        for (int fd = STDERR_FILENO + 1; fd < kMaxInheritedDescriptor; ++fd)
            if (fd != exec_error)
                ::close(fd);
    }

    if (limits.address_space_bytes != 0)
        set_limit(RLIMIT_AS, limits.address_space_bytes, limits.address_space_bytes);
    // At the soft limit the system sends SIGXCPU, a second later SIGKILL.
    auto cpu = static_cast<rlim_t>(std::max<std::chrono::seconds::rep>(limits.cpu_time.count(), 1));
    set_limit(RLIMIT_CPU, cpu, cpu + 1);
    // A crash ends the child at once instead of writing a core file.
    set_limit(RLIMIT_CORE, 0, 0);

    // The caller's signal setup (a blocked or ignored signal) is not the child's.
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    for (int sig : {SIGPIPE, SIGXCPU, SIGSEGV, SIGABRT, SIGBUS, SIGTERM, SIGINT, SIGCHLD})
        ::sigaction(sig, &default_action, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);

    ::execv(program, argv);
    int error = errno;
    (void)!::write(exec_error, &error, sizeof error);
    ::_exit(127);
}

int remaining_ms(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, 60'000));
}

/// Read the child's output until it closes it, the deadline passes or the limit is passed.
ProcessOutcome::End collect_output(int fd, Clock::time_point deadline, std::size_t limit,
                                   std::string& out) {
    char buffer[65536];
    for (;;) {
        pollfd wait_for{fd, POLLIN, 0};
        int ready = ::poll(&wait_for, 1, remaining_ms(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return ProcessOutcome::End::TimedOut;
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return ProcessOutcome::End::Exited;
        if (out.size() + static_cast<std::size_t>(n) > limit)
            return ProcessOutcome::End::OutputTooLong;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

void kill_group(pid_t pid) {
    ::kill(-pid, SIGKILL);
    // The child may not have made its group yet.
    ::kill(pid, SIGKILL);
}

/// Reap the child; one still running at the deadline, or when `stop` is stopped, is killed
/// first.
void reap(pid_t pid, Clock::time_point deadline, bool kill_now, ProcessOutcome& outcome,
          const ProcessStop* stop = nullptr) {
    int status = 0;
    rusage usage{};
    bool killed = kill_now;
    if (kill_now)
        kill_group(pid);
    for (;;) {
        pid_t done = ::wait4(pid, &status, killed ? 0 : WNOHANG, &usage);
        if (done < 0 && errno == EINTR)
            continue;
        if (done != 0)
            break;
        if (stop && stop->requested()) {
            kill_group(pid);
            killed = true;
            continue;
        }
        if (Clock::now() >= deadline) {
            kill_group(pid);
            killed = true;
            outcome.end = ProcessOutcome::End::TimedOut;
            continue;
        }
        // The child has closed its output and is ending; this wait is short.
        ::poll(nullptr, 0, 2);
    }
    outcome.peak_memory_bytes = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
    if (outcome.end != ProcessOutcome::End::Exited)
        return;
    if (WIFEXITED(status)) {
        outcome.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        outcome.end = ProcessOutcome::End::Signalled;
        outcome.code = WTERMSIG(status);
    }
}

} // namespace

void ProcessStop::stop() {
    const Guard guard(*this);
    m_requested = true;
    // Only while the run waits on its output: it detaches before it reaps, so the process id
    // is never one the system has given to another process since.
    if (m_child != 0)
        kill_group(static_cast<pid_t>(m_child));
}

Result<ProcessOutcome> run_limited_process(const std::filesystem::path& program,
                                           std::span<const std::string> arguments,
                                           const ProcessLimits& limits, ProcessStop* stop) {
    // Everything the child needs is built before the fork.
    const std::string program_name = program.string();
    std::vector<std::string> argument_storage;
    argument_storage.reserve(arguments.size() + 1);
    argument_storage.push_back(program_name);
    argument_storage.insert(argument_storage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& argument : argument_storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    Pipe output;
    Pipe exec_error;
    if (!open_pipe(output) || !open_pipe(exec_error))
        return std::unexpected(start_failure(program, errno));

    const auto deadline = Clock::now() + limits.wall_time;
    pid_t pid = ::fork();
    if (pid < 0)
        return std::unexpected(start_failure(program, errno));
    if (pid == 0)
        exec_child(program_name.c_str(), argv.data(), output.write_end.get(),
                   exec_error.write_end.get(), limits);
    // Made here as well as in the child, so that the group exists whichever side runs first:
    // a kill at the deadline then reaches whatever the child has started.
    ::setpgid(pid, pid);
    output.write_end.reset();
    exec_error.write_end.reset();

    // A failed exec reports its error number; a successful one closes the pipe empty.
    int exec_errno = 0;
    ssize_t got = 0;
    do
        got = ::read(exec_error.read_end.get(), &exec_errno, sizeof exec_errno);
    while (got < 0 && errno == EINTR);
    if (got == static_cast<ssize_t>(sizeof exec_errno)) {
        ProcessOutcome ignored;
        reap(pid, deadline, false, ignored);
        return std::unexpected(start_failure(program, exec_errno));
    }

    // A stop kills the child, which closes its output: the wait below ends at once.
    if (stop && !stop->attach(pid))
        kill_group(pid);
    ProcessOutcome outcome;
    outcome.end =
        collect_output(output.read_end.get(), deadline, limits.max_output_bytes, outcome.output);
    output.read_end.reset();
    if (stop)
        stop->detach();
    reap(pid, deadline, outcome.end != ProcessOutcome::End::Exited, outcome, stop);
    if (stop && stop->requested()) {
        outcome.end = ProcessOutcome::End::Stopped;
        outcome.code = 0;
        outcome.output.clear();
    }
    return outcome;
}

std::filesystem::path executable_directory() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path();
}

} // namespace norva::platform
