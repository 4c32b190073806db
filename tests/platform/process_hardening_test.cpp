#include "platform/process_hardening.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#ifdef __linux__
#include <sys/prctl.h>
#include <sys/resource.h>
#endif

namespace norva::platform {
namespace {

#ifdef __linux__
// Run in a child of its own: the test runner itself stays as it was.
TEST(ProcessHardening, LeavesNoCoreDumpAndNoAttachByOtherProcesses) {
    EXPECT_EXIT(
        {
            const bool hardened = harden_process().has_value();
            rlimit core{};
            const bool read = getrlimit(RLIMIT_CORE, &core) == 0;
            std::_Exit(hardened && read && core.rlim_cur == 0 && core.rlim_max == 0 &&
                               prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0
                           ? 0
                           : 1);
        },
        testing::ExitedWithCode(0), "");
}

// A second call (a restarted shell in one process) is no refusal: the hard limit is 0 by then.
TEST(ProcessHardening, CanBeAskedAgain) {
    EXPECT_EXIT(
        {
            const bool twice = harden_process().has_value() && harden_process().has_value();
            std::_Exit(twice ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
#endif

} // namespace
} // namespace norva::platform
