#pragma once

#include "import/import_table.hpp"
#include "import/import_targets.hpp"
#include "servers/servers.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norva::ui {

/// Proposed places in the server choice list (built from `columns`), one per header: the
/// header's own match (Skip for a column without header and values), then a column whose
/// first ten values hold an IP address or a ports list takes IP Address or Ports when no
/// column has it yet. Each of the seven fields stays only
/// on the first column proposed for it; later ones become Skip (0).
[[nodiscard]] std::vector<std::size_t>
guess_server_import_targets(const ImportTable& table, const std::vector<CustomColumn>& columns);

/// The place in the site choice list that a header proposes (0 = Skip).
[[nodiscard]] std::size_t site_header_target(std::string_view header);

/// Proposed places in the site choice list, one per header; Name and URL stay only on their
/// first column.
[[nodiscard]] std::vector<std::size_t>
guess_site_import_targets(const std::vector<std::string>& headers);

/// What place `index` of the server choice list means for source column `column`; nothing
/// when the index lies beyond the list, or names "New custom column" for a column the table
/// does not have.
[[nodiscard]] std::optional<ServerImportTarget>
server_import_target(std::size_t column, std::size_t index,
                     const std::vector<CustomColumn>& columns, const ImportTable& table);

/// The place in the server choice list (built from `columns`) that shows `target` for source
/// column `column`: the inverse of `server_import_target`. A new column named like an existing
/// one shows as that one (the import would write into it); nothing for a new column the list
/// cannot name (neither a suggested field nor the column's own header).
[[nodiscard]] std::optional<std::size_t>
server_import_place(std::size_t column, const ServerImportTarget& target,
                    const std::vector<CustomColumn>& columns, const ImportTable& table);

/// What place `index` of the site choice list means; nothing beyond the list.
[[nodiscard]] std::optional<SiteImportTarget> site_import_target(std::size_t index);

/// Characters of one cell the dialog shows at most: more than any of its places can show, few
/// enough that laying a cell out never holds up the window, however long the cell is.
inline constexpr std::size_t kShownCellChars = 300;

/// `text` as the dialog shows it: its first `kShownCellChars` characters, then "…" when there
/// are more. Reads no further into `text` than it keeps. The import itself takes the whole cell.
[[nodiscard]] std::string shown_cell(std::string_view text);

/// The non-empty texts of `column` in the first three data rows, each as `shown_cell` cuts it,
/// joined by " | ".
[[nodiscard]] std::string import_column_samples(const ImportTable& table, std::size_t column);

/// The example files the import dialog saves, byte for byte.
[[nodiscard]] std::string_view server_import_template();
[[nodiscard]] std::string_view site_import_template();

} // namespace norva::ui
