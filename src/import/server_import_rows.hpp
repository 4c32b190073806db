#pragma once

// The server import's reading of one row, shared by its check, its plan and its write.

#include "base/app_error.hpp"
#include "db/sqlite.hpp"
#include "import/import_problems.hpp"
#include "import/import_table.hpp"
#include "import/import_targets.hpp"
#include "import/server_import.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace norva {

/// Checks of the mapping that need no database, in the order their messages take precedence.
[[nodiscard]] Status check_server_import_mapping(const ImportTable& table,
                                                 const std::vector<ServerImportTarget>& mapping,
                                                 const ServerImportDefaults& defaults);

/// A custom-column destination as the store has it before the import writes anything: a `New`
/// name no column has yet gets id 0 and the text type the import creates it with.
struct MappedColumn {
    std::size_t source = 0; ///< the source column
    std::int64_t column_id = 0;
    std::string name; ///< the trimmed `New` name, or the existing column's name
    std::string value_type = "text";
    bool hidden = false;
    bool created_by_name = false; ///< mapped as `New`
};

/// The mapping's custom destinations, read without writing. Refuses a mapped column that no
/// longer exists and a mapping that would take the table past its custom column limit.
[[nodiscard]] Result<std::vector<MappedColumn>>
read_mapped_columns(sql::Db& db, const std::vector<ServerImportTarget>& mapping);

/// A row as it would be stored: validated, with its tags text and one trimmed custom value
/// per destination.
struct PreparedServer {
    ServerInput server;
    std::string tags;
    std::vector<std::string> custom;
    bool default_name = false; ///< the name came from the defaults (or the address)
};

/// One row read and checked. `problems` names every refused cell in source column order;
/// `first_error` is the refusal an import that stops at the first bad row reports.
struct ServerRowCheck {
    std::optional<PreparedServer> row;
    std::vector<ImportProblem> problems;
    std::optional<AppError> first_error;
    std::vector<std::string> refused_custom; ///< a refused row's custom values, for their check
};

/// Reads row `index` under the mapping and defaults and checks it like a hand-entered server,
/// custom values by length only (see `check_custom_values`).
[[nodiscard]] ServerRowCheck check_server_row(const ImportTable& table, std::size_t index,
                                              const std::vector<ServerImportTarget>& mapping,
                                              const std::vector<MappedColumn>& columns,
                                              const ServerImportDefaults& defaults);

/// Checks a row's custom values against their columns' types and visibility, the check a row
/// meets only when it is written (a value already refused for its length is not checked
/// again). Adds to `check` and clears its row on a problem.
void check_custom_values(ServerRowCheck& check, const ImportTable& table, std::size_t index,
                         const std::vector<MappedColumn>& columns);

/// How addresses are compared: blanks removed at the ends, ASCII letters lower-cased.
[[nodiscard]] std::string server_address_key(std::string_view ip);

} // namespace norva
