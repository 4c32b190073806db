#pragma once

#include "base/app_error.hpp"
#include "db/store.hpp"

namespace norva {

/// Names of the demo servers, in their list order (edge, API, worker, database primary,
/// backup, staging API, sandbox, legacy reports). The demo topology finds its hosts by them.
inline constexpr const char* kDemoServerNames[8] = {
    "edge-sg-01.demo.example",     "api-sg-01.demo.example",     "worker-sg-01.demo.example",
    "db-primary-01.demo.example",  "backup-hel-01.demo.example", "api-staging-01.demo.example",
    "sandbox-dev-01.demo.example", "reports-tyo-01.demo.example"};

/// Replace the servers, custom columns and sites with the demo workspace's: four text columns
/// (Provider, Region, Project, Owner), eight servers with their values and five sites. One
/// transaction; any failure leaves the store as it was. Meant for the in-memory demo store
/// only: it deletes the whole inventory first (its hosts reference servers).
[[nodiscard]] Status seed_demo_servers(Store& store);

} // namespace norva
