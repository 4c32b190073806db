#pragma once

#include "base/app_error.hpp"
#include "db/store.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

/// The Inventory page's CSV export: the listed services or domains with their hosts,
/// verification and responsibility data, never their access accounts.
namespace norva {

/// The export's first line, without its line end.
inline constexpr std::string_view kInventoryCsvHeader =
    "Type,Name,Address,Version,Ports,Parent,Registrar,Registered,Expires,CDN,Servers,Tags,"
    "Notes,Last verified,Protocol,Transport,Confirmation,Technical contact,Backup contact,"
    "Environment,Documentation status,Documentation URL,Information source,Checked by";

/// Which entries the export lists: the page's tab, search, server filter and hidden switch.
struct InventoryExportFilter {
    /// 0 services, 1 domains.
    std::int32_t kind = 0;
    std::string search;
    /// Only entries this server hosts; 0 for all.
    std::int64_t server_id = 0;
    /// Hidden entries only when true, visible ones only when false.
    bool show_hidden = false;
};

/// Write the entries the filter lists, newest first, to `path` as UTF-8 CSV with CR LF line
/// ends (the header, then one 24-field line per entry) and return how many entries were
/// written. The whole text is built before anything is written, and the file is replaced in
/// one step: any failure leaves an existing file as it was. More than 5000 entries is
/// `InvalidImport` (from the listing); a file that cannot be written is `InvalidImport`
/// "Could not write CSV export: " and the system's reason; SQLite failures are `Database`.
[[nodiscard]] Result<std::int64_t> export_inventory_csv(Store& store,
                                                        const std::filesystem::path& path,
                                                        const InventoryExportFilter& filter);

} // namespace norva
