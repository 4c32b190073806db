#pragma once

#include "base/app_error.hpp"

/// Keeping the window process's memory, where an unlocked account lives for a while, to the
/// process itself.
namespace norva::platform {

/// Called first thing in the window process: no core dump is written (the core size limit is
/// 0, hard and soft) and the process is not dumpable, so another process of the same user can
/// neither attach a debugger nor read its memory through /proc; only root (CAP_SYS_PTRACE) can.
/// A limit or flag the system refuses is an `InvalidImport` naming it; whatever succeeded
/// before stays in force. Elsewhere than Linux it changes nothing: Windows writes no dump of
/// the program unless the user set one up.
[[nodiscard]] Status harden_process();

} // namespace norva::platform
