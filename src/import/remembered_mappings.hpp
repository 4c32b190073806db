#pragma once

#include "base/app_error.hpp"
#include "db/store.hpp"
#include "import/import_targets.hpp"
#include "servers/servers.hpp"

#include <optional>
#include <string>
#include <vector>

namespace norva {

// The last mapping the user imported a header row with, kept in the store's settings so that
// loading a file with the same headers again offers it. Headers match when they are equal
// once trimmed and lower-cased (Unicode), column for column.

/// The settings key of a server or site mapping for this header row.
[[nodiscard]] std::string server_mapping_key(const std::vector<std::string>& headers);
[[nodiscard]] std::string site_mapping_key(const std::vector<std::string>& headers);

/// Keep the mapping as the one for its header row. A mapping of another width is refused.
[[nodiscard]] Status remember_server_mapping(Store& store, const std::vector<std::string>& headers,
                                             const std::vector<ServerImportTarget>& mapping);
[[nodiscard]] Status remember_site_mapping(Store& store, const std::vector<std::string>& headers,
                                           const std::vector<SiteImportTarget>& mapping);

/// The mapping last kept for the header row; nothing when none was, or what was kept cannot
/// be read or no longer fits the row. A custom column that is no longer among `columns` (the
/// visible ones) becomes Skip, so the offer never names a column the user cannot see.
[[nodiscard]] std::optional<std::vector<ServerImportTarget>>
recall_server_mapping(Store& store, const std::vector<std::string>& headers,
                      const std::vector<CustomColumn>& columns);
[[nodiscard]] std::optional<std::vector<SiteImportTarget>>
recall_site_mapping(Store& store, const std::vector<std::string>& headers);

} // namespace norva
