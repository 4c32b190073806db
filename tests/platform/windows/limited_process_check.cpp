// The Windows child runner, built with MinGW-w64 and run under Wine. The check is its own child:
// started with "--child MODE ..." it plays the part the case needs (exit, crash, flood its
// output, sleep, spin, hold a handle). Each check prints its name and the run ends with a
// count; the exit status is 1 on any failure. Limits the system enforces and Wine does not
// (processor time, process memory) are reported as skipped under Wine.

#include "platform/limited_process.hpp"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace norva::platform;
using End = ProcessOutcome::End;
using Clock = std::chrono::steady_clock;

int g_passed = 0;
int g_failed = 0;

void check(bool ok, const std::string& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    ++(ok ? g_passed : g_failed);
}

bool under_wine() {
    HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

std::string self_path() {
    return (executable_directory() / "limited_process_check.exe").string();
}

ProcessLimits quick_limits() {
    ProcessLimits limits;
    limits.cpu_time = std::chrono::seconds(2);
    limits.wall_time = std::chrono::milliseconds(8000);
    limits.max_output_bytes = 4096;
    return limits;
}

ProcessOutcome run_child(std::vector<std::string> arguments,
                         const ProcessLimits& limits = quick_limits()) {
    arguments.insert(arguments.begin(), "--child");
    auto outcome = run_limited_process(self_path(), arguments, limits);
    if (!outcome) {
        check(false, "the child starts");
        return {};
    }
    return *outcome;
}

// --- The child's parts -------------------------------------------------------------------

void write_out(const std::string& text) {
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()),
                &written, nullptr);
}

int child_main(int argc, char** argv) {
    const std::string mode = argc > 2 ? argv[2] : "";
    if (mode == "echo") {
        // Each argument as the system hands it over (in UTF-16, as a Windows program reads a
        // file name), back in UTF-8, NUL after each.
        int count = 0;
        LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
        std::string out;
        for (int i = 3; i < count; ++i) {
            int length =
                ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
            std::string argument(static_cast<std::size_t>(length), '\0');
            ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, argument.data(), length, nullptr,
                                  nullptr);
            out += argument; // ends in the converter's NUL
        }
        ::LocalFree(wide);
        write_out(out);
        return 0;
    }
    if (mode == "exit") {
        write_out("partial");
        return std::atoi(argv[3]);
    }
    if (mode == "crash") {
        // Ends as Windows ends a crashed member of the job (the job's unhandled-exception
        // limit): at once, with the exception's code. A real fault is not raised here, since
        // Wine answers one with its debugger, writing into the output.
        write_out("partial");
        ::TerminateProcess(::GetCurrentProcess(), EXCEPTION_ACCESS_VIOLATION);
        return 0;
    }
    if (mode == "flood") {
        write_out(std::string(100000, 'x'));
        return 0;
    }
    if (mode == "sleep") {
        ::Sleep(30000);
        return 0;
    }
    if (mode == "closed-sleep") {
        ::CloseHandle(::GetStdHandle(STD_OUTPUT_HANDLE));
        ::Sleep(30000);
        return 0;
    }
    if (mode == "stdin") {
        char buffer[256];
        DWORD got = 0;
        std::size_t total = 0;
        while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &got, nullptr) &&
               got > 0)
            total += got;
        write_out("read " + std::to_string(total));
        return 0;
    }
    if (mode == "linger") {
        ::Sleep(2000);
        return 0;
    }
    if (mode == "grandchild") {
        // Starts a sleeping child of its own that keeps the output open, then ends.
        std::wstring line =
            L"\"" + std::filesystem::path(self_path()).wstring() + L"\" --child sleep";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
        PROCESS_INFORMATION started{};
        if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                              &startup, &started))
            return 2;
        return 0;
    }
    if (mode == "spin") {
        volatile unsigned long long n = 0;
        for (;;)
            n = n + 1;
    }
    if (mode == "allocate") {
        // A gigabyte, touched page by page.
        const std::size_t size = std::size_t{1} << 30;
        auto* block = static_cast<char*>(std::malloc(size));
        if (!block)
            return 3;
        for (std::size_t i = 0; i < size; i += 4096)
            block[i] = 1;
        write_out("allocated");
        return 0;
    }
    return 9;
}

// --- The checks --------------------------------------------------------------------------

void reports_how_the_child_ended() {
    auto exited = run_child({"exit", "3"});
    check(exited.end == End::Exited && exited.code == 3 && exited.output == "partial",
          "an exit status and the output before it are reported");
    auto crashed = run_child({"crash"});
    check(crashed.end == End::Signalled &&
              static_cast<DWORD>(crashed.code) == EXCEPTION_ACCESS_VIOLATION,
          "a crash is an abnormal end with the system's status");
    auto flooded = run_child({"flood"});
    check(flooded.end == End::OutputTooLong && flooded.output.size() <= 4096,
          "a child writing past the output limit is stopped and its output cut");
    auto input = run_child({"stdin"});
    check(input.end == End::Exited && input.output == "read 0", "standard input is empty");
}

void arguments_arrive_whole() {
    const std::vector<std::string> awkward{"plain",
                                           "two words",
                                           "",
                                           "quote\"inside",
                                           "ends in backslash\\",
                                           "back\\\\\"slashes and quote",
                                           "C:\\Data files\\sheet.xlsx",
                                           "tab\there",
                                           "caf\xc3\xa9 \xe2\x82\xac"};
    std::vector<std::string> arguments{"echo"};
    arguments.insert(arguments.end(), awkward.begin(), awkward.end());
    auto echoed = run_child(arguments);
    std::string expected;
    for (const auto& argument : awkward) {
        expected += argument;
        expected += '\0';
    }
    check(echoed.end == End::Exited && echoed.output == expected,
          "arguments with spaces, quotes, backslashes and non-ASCII text arrive whole");
}

void ends_children_past_their_deadline() {
    for (const char* mode : {"sleep", "closed-sleep", "grandchild"}) {
        ProcessLimits limits = quick_limits();
        limits.wall_time = std::chrono::milliseconds(1500);
        auto start = Clock::now();
        auto outcome = run_child({mode}, limits);
        check(outcome.end == End::TimedOut && Clock::now() - start < std::chrono::seconds(6),
              std::string("a child that does not end in time is stopped (") + mode + ")");
    }
}

DWORD WINAPI run_lingering_child(void*) {
    run_child({"linger"});
    return 0;
}

void passes_no_other_handle() {
    // An inheritable pipe of the caller's, open while the child runs: once the caller closes
    // its own writer, the pipe is broken unless the child was handed a copy.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    ::CreatePipe(&read_end, &write_end, &inheritable, 0);
    HANDLE runner = ::CreateThread(nullptr, 0, run_lingering_child, nullptr, 0, nullptr);
    ::Sleep(700);
    ::CloseHandle(write_end);
    DWORD available = 0;
    const bool broken = !::PeekNamedPipe(read_end, nullptr, 0, nullptr, &available, nullptr) &&
                        ::GetLastError() == ERROR_BROKEN_PIPE;
    ::WaitForSingleObject(runner, INFINITE);
    ::CloseHandle(runner);
    ::CloseHandle(read_end);
    check(broken, "an inheritable handle of the caller does not reach the child");
}

void refuses_a_missing_program() {
    const std::vector<std::string> none;
    auto outcome =
        run_limited_process(executable_directory() / "no-such-program.exe", none, quick_limits());
    check(!outcome.has_value(), "a program that cannot be started is an error, not an outcome");
}

void holds_the_child_to_its_limits() {
    if (under_wine()) {
        std::printf("skipped: processor time and memory limits (Wine does not enforce them)\n");
        return;
    }
    ProcessLimits cpu = quick_limits();
    cpu.cpu_time = std::chrono::seconds(1);
    cpu.wall_time = std::chrono::milliseconds(20000);
    auto spun = run_child({"spin"}, cpu);
    check(spun.end != End::TimedOut, "a child past its processor time is ended by the system");
    ProcessLimits memory = quick_limits();
    memory.address_space_bytes = 256ull << 20;
    auto allocated = run_child({"allocate"}, memory);
    check(allocated.output != "allocated" && allocated.peak_memory_bytes <= (300ull << 20),
          "a child cannot take more memory than its limit");
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0)
        return child_main(argc, argv);
    reports_how_the_child_ended();
    arguments_arrive_whole();
    ends_children_past_their_deadline();
    passes_no_other_handle();
    refuses_a_missing_program();
    holds_the_child_to_its_limits();
    std::printf("%d passed, %d failed\n", g_passed, g_failed);
    return g_failed == 0 ? 0 : 1;
}
