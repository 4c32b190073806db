#pragma once

#include "base/app_error.hpp"
#include "db/settings.hpp"
#include "db/store.hpp"
#include "import/import_table.hpp"
#include "import/import_targets.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace norva {

/// Values for the cells a server import finds empty (or columns it does not map), and what
/// to do with a row whose address belongs to an active server.
struct ServerImportDefaults {
    std::string name;
    std::string tags;
    std::string ip_address;
    std::string ports;
    std::string environment;
    std::string status;
    std::string purpose;
    DuplicatePolicy import_duplicate_policy = DuplicatePolicy::CreateNew;
};

/// Import every row of the table as a server, following one target per column, in one
/// transaction: all rows are imported, or nothing is written. Creates the custom columns the
/// mapping asks for, validates each row like a hand-entered server ("Row <n>: ..." on the
/// first refusal), inserts, updates or skips it by the duplicate policy, writes its custom
/// values and a history entry. Returns the rows inserted or updated. A `New` column whose name
/// belongs to a hidden column is refused as a `Conflict` once it is given a value.
[[nodiscard]] Result<std::uint64_t> import_servers(Store& store, const ImportTable& table,
                                                   const std::vector<ServerImportTarget>& mapping,
                                                   const ServerImportDefaults& defaults);

} // namespace norva
