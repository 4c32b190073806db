#include "platform/limited_process.hpp"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace norva::platform {
namespace {

using Clock = std::chrono::steady_clock;

/// How long the output loop sleeps when the child has written nothing new. Anonymous pipes
/// cannot be waited on with a timeout, so the loop looks at the pipe and the clock in turn.
constexpr DWORD kIdleWaitMs = 2;

/// Exit statuses from this value up are the system's reports of an abnormal end (an access
/// violation is 0xC0000005, a fail-fast abort 0xC0000409): the counterpart of a signal.
constexpr DWORD kAbnormalEndStatus = 0xC0000000u;

class Handle {
  public:
    Handle() = default;
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&& other) noexcept : m_handle(other.m_handle) { other.m_handle = nullptr; }
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            reset();
            m_handle = other.m_handle;
            other.m_handle = nullptr;
        }
        return *this;
    }
    ~Handle() { reset(); }
    void reset() {
        if (m_handle && m_handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_handle);
        m_handle = nullptr;
    }
    [[nodiscard]] HANDLE get() const { return m_handle; }
    [[nodiscard]] bool valid() const { return m_handle && m_handle != INVALID_HANDLE_VALUE; }

  private:
    HANDLE m_handle = nullptr;
};

AppError start_failure(const std::filesystem::path& program, DWORD error) {
    char text[512] = {};
    DWORD length =
        ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                         0, text, static_cast<DWORD>(sizeof text), nullptr);
    std::string message(text, length);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    return {errors::FileOperation{"start", program,
                                  OsError{static_cast<int>(error), std::move(message)}}};
}

std::wstring widen(std::string_view utf8) {
    if (utf8.empty())
        return {};
    int length =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
    if (length > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                              length);
    return wide;
}

/// One argument as the C runtime's parser (CommandLineToArgvW's rules) reads it back whole:
/// quoted, inner quotes escaped, and backslashes doubled where they stand before a quote. A
/// file name with spaces or quotes stays one argument and cannot add others.
void append_argument(std::wstring& line, std::wstring_view argument) {
    if (!line.empty())
        line += L' ';
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring_view::npos) {
        line += argument;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"')
            line.append(backslashes * 2 + 1, L'\\');
        else
            line.append(backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

/// A copy of `handle` the child can inherit; the original stays private to this process.
Handle inheritable_copy(HANDLE handle) {
    HANDLE copy = nullptr;
    if (!handle || handle == INVALID_HANDLE_VALUE ||
        !::DuplicateHandle(::GetCurrentProcess(), handle, ::GetCurrentProcess(), &copy, 0, TRUE,
                           DUPLICATE_SAME_ACCESS))
        return {};
    return Handle(copy);
}

/// A job that holds the child to the limits and kills it when its handle closes, so that
/// neither the child nor anything it starts outlives the call.
Handle limiting_job(const ProcessLimits& limits) {
    Handle job(::CreateJobObjectW(nullptr, nullptr));
    if (!job.valid())
        return {};
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION info{};
    info.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE |
                                            JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION |
                                            JOB_OBJECT_LIMIT_PROCESS_TIME;
    // In units of 100 ns.
    auto cpu = std::max<std::chrono::seconds::rep>(limits.cpu_time.count(), 1);
    info.BasicLimitInformation.PerProcessUserTimeLimit.QuadPart =
        static_cast<LONGLONG>(cpu) * 10'000'000;
    if (limits.address_space_bytes != 0) {
        info.BasicLimitInformation.LimitFlags |= JOB_OBJECT_LIMIT_PROCESS_MEMORY;
        info.ProcessMemoryLimit = static_cast<SIZE_T>(limits.address_space_bytes);
    }
    if (!::SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &info,
                                   sizeof info))
        return {};
    return job;
}

/// Read the child's output until it closes it, the deadline passes or the limit is passed.
ProcessOutcome::End collect_output(HANDLE pipe, Clock::time_point deadline, std::size_t limit,
                                   std::string& out) {
    char buffer[65536];
    for (;;) {
        DWORD available = 0;
        if (!::PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr))
            return ProcessOutcome::End::Exited; // every writer has closed it
        if (available == 0) {
            if (Clock::now() >= deadline)
                return ProcessOutcome::End::TimedOut;
            ::Sleep(kIdleWaitMs);
            continue;
        }
        DWORD got = 0;
        DWORD wanted = std::min<DWORD>(available, static_cast<DWORD>(sizeof buffer));
        if (!::ReadFile(pipe, buffer, wanted, &got, nullptr) || got == 0)
            return ProcessOutcome::End::Exited;
        if (out.size() + got > limit)
            return ProcessOutcome::End::OutputTooLong;
        out.append(buffer, got);
    }
}

DWORD remaining_ms(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<DWORD>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, 60'000));
}

} // namespace

void ProcessStop::stop() {
    const Guard guard(*this);
    m_requested = true;
    // Only while the run waits on its output: the job's handle is still open then.
    if (m_child != 0)
        ::TerminateJobObject(reinterpret_cast<HANDLE>(m_child), 1);
}

Result<ProcessOutcome> run_limited_process(const std::filesystem::path& program,
                                           std::span<const std::string> arguments,
                                           const ProcessLimits& limits, ProcessStop* stop) {
    const std::wstring program_name = program.wstring();
    std::wstring command_line;
    append_argument(command_line, program_name);
    for (const auto& argument : arguments)
        append_argument(command_line, widen(argument));

    SECURITY_ATTRIBUTES private_handles{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    if (!::CreatePipe(&read_end, &write_end, &private_handles, 0))
        return std::unexpected(start_failure(program, ::GetLastError()));
    Handle output_read(read_end);
    Handle output_write_private(write_end);
    Handle output_write = inheritable_copy(output_write_private.get());
    output_write_private.reset();

    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle empty_input(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     &inherited, OPEN_EXISTING, 0, nullptr));
    Handle error_output = inheritable_copy(::GetStdHandle(STD_ERROR_HANDLE));
    if (!output_write.valid() || !empty_input.valid())
        return std::unexpected(start_failure(program, ::GetLastError()));

    // Only these handles reach the child, whatever else this process holds inheritable.
    std::vector<HANDLE> passed{empty_input.get(), output_write.get()};
    if (error_output.valid())
        passed.push_back(error_output.get());
    SIZE_T attribute_size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &attribute_size);
    std::vector<unsigned char> attribute_storage(attribute_size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attribute_storage.data());
    if (!::InitializeProcThreadAttributeList(attributes, 1, 0, &attribute_size))
        return std::unexpected(start_failure(program, ::GetLastError()));
    struct AttributeListEnd {
        LPPROC_THREAD_ATTRIBUTE_LIST list;
        ~AttributeListEnd() { ::DeleteProcThreadAttributeList(list); }
    } attribute_list_end{attributes};
    if (!::UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                     passed.data(), passed.size() * sizeof(HANDLE), nullptr,
                                     nullptr))
        return std::unexpected(start_failure(program, ::GetLastError()));

    Handle job = limiting_job(limits);
    if (!job.valid())
        return std::unexpected(start_failure(program, ::GetLastError()));

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = empty_input.get();
    startup.StartupInfo.hStdOutput = output_write.get();
    startup.StartupInfo.hStdError = error_output.valid() ? error_output.get() : nullptr;
    startup.lpAttributeList = attributes;
    PROCESS_INFORMATION started{};
    // Started suspended so that it runs no instruction outside the job's limits.
    if (!::CreateProcessW(program_name.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                          CREATE_SUSPENDED | CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT,
                          nullptr, nullptr, &startup.StartupInfo, &started))
        return std::unexpected(start_failure(program, ::GetLastError()));
    Handle process(started.hProcess);
    Handle thread(started.hThread);
    const auto deadline = Clock::now() + limits.wall_time;
    if (!::AssignProcessToJobObject(job.get(), process.get())) {
        DWORD error = ::GetLastError();
        ::TerminateProcess(process.get(), 1);
        return std::unexpected(start_failure(program, error));
    }
    ::ResumeThread(thread.get());
    thread.reset();
    // The child holds the only writers now; the pipe breaks when it (and what it started)
    // closes them.
    output_write.reset();
    empty_input.reset();
    error_output.reset();

    // A stop ends the job, which closes the child's output: the wait below ends at once.
    if (stop && !stop->attach(reinterpret_cast<std::intptr_t>(job.get())))
        ::TerminateJobObject(job.get(), 1);
    ProcessOutcome outcome;
    outcome.end =
        collect_output(output_read.get(), deadline, limits.max_output_bytes, outcome.output);
    output_read.reset();
    if (stop)
        stop->detach();
    if (outcome.end != ProcessOutcome::End::Exited) {
        ::TerminateJobObject(job.get(), 1);
    } else if (::WaitForSingleObject(process.get(), remaining_ms(deadline)) != WAIT_OBJECT_0) {
        // Closed its output but kept running.
        ::TerminateJobObject(job.get(), 1);
        outcome.end = ProcessOutcome::End::TimedOut;
    }
    ::WaitForSingleObject(process.get(), INFINITE);

    if (stop && stop->requested()) {
        outcome.end = ProcessOutcome::End::Stopped;
        outcome.output.clear();
    }
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION used{};
    if (::QueryInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &used,
                                    sizeof used, nullptr))
        outcome.peak_memory_bytes = used.PeakProcessMemoryUsed;
    if (outcome.end != ProcessOutcome::End::Exited)
        return outcome;
    DWORD status = 0;
    ::GetExitCodeProcess(process.get(), &status);
    if (status >= kAbnormalEndStatus) {
        outcome.end = ProcessOutcome::End::Signalled;
        outcome.code = static_cast<int>(status);
    } else {
        outcome.code = static_cast<int>(status);
    }
    return outcome;
}

std::filesystem::path executable_directory() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0)
            return {};
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path(name).parent_path();
        }
        name.resize(name.size() * 2);
    }
}

} // namespace norva::platform
