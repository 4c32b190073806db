#pragma once

#include "base/app_error.hpp"
#include "db/settings.hpp"
#include "db/store.hpp"
#include "import/import_progress.hpp"
#include "import/import_table.hpp"
#include "import/import_targets.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace norva {

/// Values for the cells a site import finds empty, and what to do with a row whose URL
/// belongs to an active site. Name and URL have no default.
struct SiteImportDefaults {
    std::string environment;
    std::string status;
    std::string purpose;
    std::string tags;
    DuplicatePolicy import_duplicate_policy = DuplicatePolicy::CreateNew;
};

/// Import every row of the table as a site, following one target per column, in one
/// transaction: all rows are imported, or nothing is written. Each row is validated like a
/// hand-entered site ("Row <n>: ..." on the first refusal) and inserted, used to update the
/// active site with its URL, or skipped, by the duplicate policy. Returns the rows inserted or
/// updated. Refusals carry the import's prefix. `progress`, when given, hears how many rows
/// are written; the import may run on another thread (see `BackgroundImport`).
[[nodiscard]] Result<std::uint64_t> import_sites(Store& store, const ImportTable& table,
                                                 const std::vector<SiteImportTarget>& mapping,
                                                 const SiteImportDefaults& defaults,
                                                 const ImportProgress& progress = {});

} // namespace norva
