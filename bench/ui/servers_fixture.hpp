#pragma once

// The store both Servers page benchmarks measure: 10,000 servers with 8 custom columns.
#include "storage/app_error.hpp"
#include "storage/store.hpp"

namespace norva::bench {

inline constexpr int kServers = 10000;
inline constexpr int kColumns = 8;

/// Servers shaped like a real inventory: a few environments, statuses and tags, a value in
/// every custom column (numbers and texts), some IPv6 hosts, and responsibility data on every
/// fourth server. Written with plain SQL in one transaction so that no pending services are
/// created.
[[nodiscard]] Status fill_servers(Store& store);

} // namespace norva::bench
