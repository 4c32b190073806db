#pragma once

#include "base/app_error.hpp"
#include "db/store.hpp"

#include <chrono>

#include <chrono>

namespace norva {

/// Name of the demo business; its domains and services carry it as their `business`.
inline constexpr const char* kDemoBusinessName = "Juniper Lane Outfitters";

/// Fill the demo workspace's estate: empty the links, service relations, inventory and
/// businesses (in one transaction, so a failure there deletes nothing), replace the servers,
/// columns and sites (`seed_demo_servers`), then save the demo business, its three domains,
/// four services and eight links through the ordinary saves, and the responsibility data of
/// every demo resource in one transaction, and last the dated work (`seed_demo_work`) as of
/// today on the local calendar. Each save commits on its own: a failure stops
/// the seeding there and is returned, and what was saved before it stays. A demo server that
/// cannot be found by name is `InvalidImport` "Demo host missing". Meant for the in-memory demo
/// store only.
[[nodiscard]] Status seed_demo_topology(Store& store);

/// `seed_demo_topology` as of `today`: the demo domain's registration ends 45 days after it,
/// so the Due page lists it.
[[nodiscard]] Status seed_demo_topology_on(Store& store, std::chrono::sys_days today);

} // namespace norva
