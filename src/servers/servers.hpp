#pragma once

#include "asset_context/asset_context.hpp"
#include "base/app_error.hpp"
#include "base/validation.hpp"
#include "db/sqlite.hpp"
#include "db/store.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norva {

/// One server as the Servers page lists it.
struct ServerRecord {
    std::int64_t id = 0;
    std::string name;
    /// The stored tags text split at commas, pieces trimmed, empty ones dropped.
    std::vector<std::string> tags;
    std::string ip_address;
    std::string ports;
    std::string environment;
    std::string status;
    std::string purpose;
    /// One value per visible custom column, in `list_custom_columns` order ("" when unset).
    std::vector<std::string> custom_values;

    bool operator==(const ServerRecord&) const = default;
};

/// One visible user-defined column of the servers table.
struct CustomColumn {
    std::int64_t id = 0;
    std::string name;
    std::string value_type;
    std::string default_value;

    bool operator==(const CustomColumn&) const = default;
};

/// Most custom columns the servers table may have, hidden ones included.
inline constexpr std::int64_t kMaxCustomColumns = 32;
/// Longest custom column name, in characters.
inline constexpr std::size_t kCustomColumnNameMax = 64;
/// Longest custom value (after trimming) and longest grid cell value (before), in characters.
inline constexpr std::size_t kCustomValueMaxChars = 2048;
/// Field index of the first custom column in a servers grid row; 0..6 are the built-in fields
/// name, ip_address, ports, environment, status, purpose, tags.
inline constexpr std::size_t kFirstCustomField = 7;

// ---------------------------------------------------------------- servers

/// Active (`hidden` false) or hidden servers in `position, id` order, each with its values of
/// the visible custom columns. Runs three queries whatever the number of servers.
[[nodiscard]] Result<std::vector<ServerRecord>> list_servers(Store& store, bool hidden);

/// Validate and save a server in one transaction and return its id. Without an id the server
/// is appended with the visible columns' non-blank defaults and its pending services; with an
/// id only an active server is updated ("Server is hidden or no longer exists" otherwise).
/// The responsibility record, when given, is saved in the same transaction. Any failure leaves
/// the database as it was.
[[nodiscard]] Result<std::int64_t>
save_server(Store& store, std::optional<std::int64_t> id, const ServerInput& input,
            const std::optional<ResponsibilityRecord>& responsibility);

/// Hide an active server / show a hidden one again. Succeeds (changing nothing) when the
/// server is not in the state the operation expects.
[[nodiscard]] Status hide_server(Store& store, std::int64_t server_id);
[[nodiscard]] Status restore_server(Store& store, std::int64_t server_id);

/// True when the server exists and is not hidden.
[[nodiscard]] Result<bool> server_is_active(Store& store, std::int64_t server_id);
[[nodiscard]] Result<bool> server_is_active(sql::Db& db, std::int64_t server_id);

/// Save one edited cell of the servers grid. Indexes 0..6 re-validate and save the whole
/// server through `save_server`; 7 and above write the value of the visible custom column at
/// place index - 7 after checking it against the column's type. Either way a hidden or missing
/// server is refused with "Server is hidden or no longer exists"; a custom place beyond the
/// last visible column is a `Database` failure.
[[nodiscard]] Status save_server_cell(Store& store, std::int64_t server_id, std::size_t field_index,
                                      std::string_view value);

// ---------------------------------------------------------------- custom columns

/// The visible custom columns in `position, id` order.
[[nodiscard]] Result<std::vector<CustomColumn>> list_custom_columns(Store& store);
[[nodiscard]] Result<std::vector<CustomColumn>> list_custom_columns(sql::Db& db);

/// Add a column (no id) or change one (id; also shows a hidden column again) and return its
/// id. The name is trimmed and must hold 1 to 64 characters; the default must suit the type;
/// on a change every stored non-blank value must suit the new type, else nothing is written.
/// A new column is refused once 32 exist, hidden ones included. A duplicate name or an unknown
/// type word comes back from the table's own checks as a `Database` failure.
[[nodiscard]] Result<std::int64_t> save_custom_column(Store& store, std::optional<std::int64_t> id,
                                                      std::string_view name,
                                                      std::string_view value_type,
                                                      std::string_view default_value);

/// Check one custom value against a value type (`text`, `number`, `date`, `url`, `boolean`).
/// The value is trimmed first; an empty value suits every type. Fails with `InvalidImport`.
[[nodiscard]] Status validate_custom_value(std::string_view value_type, std::string_view value);

// ---------------------------------------------------------------- import helpers
// These run inside the importer's transaction, so they take the connection.

/// The id of the custom column named `name` without regard to ASCII case, hidden columns
/// included; nothing when there is none.
[[nodiscard]] Result<std::optional<std::int64_t>> find_custom_column_by_name(sql::Db& db,
                                                                             std::string_view name);

/// Number of custom columns, hidden ones included.
[[nodiscard]] Result<std::int64_t> count_custom_columns(sql::Db& db);

/// "Row <index + 2>: <message>" for a refused import row (the header is row 1).
[[nodiscard]] AppError server_import_row_error(std::size_t row_index, ServerValidationError error);

} // namespace norva
