#include "platform/process_hardening.hpp"

#ifdef __linux__
#include <sys/prctl.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <string>
#endif

namespace norva::platform {

#ifdef __linux__

namespace {

AppError refused(const char* what) {
    return invalid(std::string("The system refused ") + what + ": " + std::strerror(errno));
}

} // namespace

Status harden_process() {
    const rlimit no_core{0, 0};
    if (setrlimit(RLIMIT_CORE, &no_core) != 0)
        return fail(refused("to switch off core dumps"));
    // Also what keeps a same-user ptrace attach and /proc/<pid>/mem out, and any core dump
    // a crash handler would still ask for.
    if (prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0)
        return fail(refused("to keep other processes out of the program's memory"));
    return {};
}

#else

Status harden_process() {
    return {};
}

#endif

} // namespace norva::platform
