#pragma once

#include "base/app_error.hpp"
#include "db/settings.hpp"
#include "db/store.hpp"
#include "import/import_problems.hpp"
#include "import/import_progress.hpp"
#include "import/import_table.hpp"
#include "import/import_targets.hpp"

#include <cstdint>
#include <optional>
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
/// belongs to a hidden column is refused as a `Conflict` once it is given a value. Refusals
/// carry the import's prefix. `progress`, when given, hears how many rows are written; the
/// import may run on another thread than the store's usual one (see `BackgroundImport`).
[[nodiscard]] Result<std::uint64_t> import_servers(Store& store, const ImportTable& table,
                                                   const std::vector<ServerImportTarget>& mapping,
                                                   const ServerImportDefaults& defaults,
                                                   const ImportProgress& progress = {});

/// Checks the whole table first, then imports it in one transaction. With `RefuseAll`, any
/// refused row refuses the import ("5 of 300 rows cannot be imported") and nothing is written;
/// with `Skip` the valid rows are written and the refused ones counted. Otherwise the import
/// does what the other `import_servers` does, and says what it made of every row.
[[nodiscard]] Result<ImportCounts> import_servers(Store& store, const ImportTable& table,
                                                  const std::vector<ServerImportTarget>& mapping,
                                                  const ServerImportDefaults& defaults,
                                                  InvalidRows invalid_rows,
                                                  const ImportProgress& progress = {});

/// An active server as the preview names it.
struct ServerLabel {
    std::string name;
    std::string ip_address;

    bool operator==(const ServerLabel&) const = default;
};

/// One row of the preview: as it will be stored once mapped and given its defaults.
struct PlannedServer {
    std::size_t row = 0; ///< the file's row number
    RowFate fate = RowFate::Add;
    bool default_name = false;              ///< the name comes from the defaults or address
    ServerInput server;                     ///< empty for a refused row
    std::vector<std::string> custom_values; ///< one per mapped custom column, trimmed
    /// The active server that holds the row's address before the import, when one does (the
    /// oldest of them, as the duplicate policy picks it).
    std::optional<ServerLabel> existing;
    /// The file row of the first earlier valid row with the same address; 0 when there is
    /// none or the address is an active server's (`existing` says so then).
    std::size_t same_address_row = 0;
    /// The file row of the first earlier valid row with the same name (letter case aside); 0
    /// when there is none.
    std::size_t same_name_row = 0;
};

/// What importing the table would do, found without writing.
struct ServerImportPlan {
    std::size_t rows = 0;
    /// Every refused cell, row by row, in source column order within a row.
    std::vector<ImportProblem> problems;
    std::vector<bool> refused; ///< per data row
    /// What `import_servers` with `InvalidRows::Skip` would write and skip.
    ImportCounts expected;
    std::vector<std::string> custom_columns; ///< the mapped custom columns' names
    std::vector<PlannedServer> preview;      ///< the first rows, at most as many as asked
};

/// Rows a preview shows unless asked for another number.
inline constexpr std::size_t kImportPreviewRows = 20;

/// Checks every row of the table under the mapping and defaults, as the import will: every
/// problem of every row, and each row's fate under the duplicate policy (a later row of the
/// file with the address of an earlier added one is a duplicate of it). The preview's rows also
/// name the active server holding their address and the earlier rows of the file they repeat,
/// whatever the policy. Mapping refusals are the import's own; nothing is written.
[[nodiscard]] Result<ServerImportPlan> plan_server_import(
    Store& store, const ImportTable& table, const std::vector<ServerImportTarget>& mapping,
    const ServerImportDefaults& defaults, std::size_t preview_rows = kImportPreviewRows);

/// How much of a server import the inventory has room for. Every new server makes a pending
/// service per port (and one for SSH when it lists no port 22), and the inventory holds at
/// most `kPendingServiceInventoryLimit` entries, hidden ones included.
struct ServerImportRoom {
    std::size_t rows = 0;             ///< the table's data rows
    std::size_t rows_that_fit = 0;    ///< the leading rows whose services all fit
    std::int64_t free_entries = 0;    ///< entries the inventory can still take
    std::int64_t services_needed = 0; ///< pending services the whole table would make

    [[nodiscard]] bool fits() const { return rows_that_fit == rows; }
    bool operator==(const ServerImportRoom&) const = default;
};

/// What the import dialog says of a table that does not fit, once it is loaded: "Only 1,666
/// of 4,000 rows fit in the inventory: ..."; empty when every row fits.
[[nodiscard]] std::string server_import_room_text(const ServerImportRoom& room);

/// Measures, without writing, the room the import of `table` under `mapping` and `defaults`
/// would need (rows skipped or used for an update by the duplicate policy make no service; a
/// row the import would refuse counts as making none). Cheap enough to run when a file is
/// loaded and again whenever the mapping changes. A mapping of another width is refused.
[[nodiscard]] Result<ServerImportRoom>
measure_server_import_room(Store& store, const ImportTable& table,
                           const std::vector<ServerImportTarget>& mapping,
                           const ServerImportDefaults& defaults);

} // namespace norva
