#pragma once

#include "base/app_error.hpp"
#include "db/store.hpp"

#include <chrono>

namespace norva {

/// Fill the demo workspace's dated work as of `today`, after the estate (`seed_demo_topology`):
/// the replica was last checked 100 days ago, and two work items are scoped to a server each, one
/// due in 3 days (patching the API server, whose review follows the links to the services and
/// domains on it) and one 2 days overdue. One transaction; a demo server or entry that cannot be
/// found by name is `InvalidImport` "Demo record missing".
[[nodiscard]] Status seed_demo_work(Store& store, std::chrono::sys_days today);

} // namespace norva
