#pragma once

#include <cstdlib>
#include <string_view>

namespace norva::test {

/// True when the suite runs as CI runs it (`CI=true`): there a missing tool is a failure of
/// the machine's setup, never a reason to skip a check.
[[nodiscard]] inline bool on_ci() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

} // namespace norva::test
