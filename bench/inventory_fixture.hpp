#pragma once

#include "storage/store.hpp"

#include <memory>

/// The inventory at the store's limits, shared by the benchmarks: 300 servers, 5,000 entries
/// (every fifth a domain) with three hosts each, and 20,000 service relations.
namespace norva::bench {

inline constexpr int kInventoryServers = 300;
inline constexpr int kInventoryEntries = 5000;
inline constexpr int kInventoryHostsPerEntry = 3;
inline constexpr int kInventoryRelations = 20000;

/// Write the fixture into an empty store, in one transaction; false when any write failed.
[[nodiscard]] bool fill_inventory_fixture(Store& store);

/// A fresh in-memory store holding the fixture; null when it could not be built.
[[nodiscard]] std::unique_ptr<Store> make_inventory_fixture();

/// Resident memory of the process in bytes, from /proc (0 where it cannot be read).
[[nodiscard]] double resident_bytes();

} // namespace norva::bench
