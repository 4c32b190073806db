#pragma once

#include "base/app_error.hpp"
#include "db/sqlite.hpp"
#include "db/store.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace norva {

/// What an import does with a row that matches an existing record.
enum class DuplicatePolicy : std::int64_t {
    CreateNew = 0,
    SkipExisting = 1,
    UpdateExisting = 2,
};

/// The user's preferences, one field per `app_settings` key, in the order `save_settings`
/// writes them.
struct Preferences {
    std::int64_t theme_index = 0;
    std::int64_t font_size_step = 2;
    std::int64_t table_density = 1;
    bool show_cell_tooltips = true;
    bool fit_columns_on_open = false;
    bool site_fit_columns_on_open = false;
    std::int64_t server_default_sort = 0;
    std::int64_t site_default_sort = 0;
    std::vector<bool> server_visible_columns = std::vector<bool>(7, true);
    std::string server_default_ports = "22, 443";
    std::string server_default_tags;
    std::string site_default_tags;
    DuplicatePolicy import_duplicate_policy = DuplicatePolicy::CreateNew;
    std::uint64_t backup_retention = 7;

    bool operator==(const Preferences&) const = default;
};

/// Number of standard columns of the servers table.
inline constexpr std::size_t kServerStandardColumns = 7;
/// Narrowest and widest saved server column width.
inline constexpr float kMinColumnWidth = 96.0f;
inline constexpr float kMaxColumnWidth = 420.0f;
/// Widths of the servers table's standard columns when nothing (usable) is stored.
[[nodiscard]] std::vector<float> default_column_widths();

/// Every preference, each clamped into its range; a missing, unreadable or failing key takes
/// its default. Never fails.
[[nodiscard]] Preferences load_settings(Store& store);

/// Clamp every field and write all fourteen keys in one transaction: on failure nothing of
/// this save is stored and the `Database` error is returned.
[[nodiscard]] Status save_settings(Store& store, const Preferences& preferences);

/// Store the text size step, clamped to 1..3.
[[nodiscard]] Status save_font_size_step(Store& store, std::int64_t step);

/// The stored text of `key`; nothing when it has no row or the read fails.
[[nodiscard]] std::optional<std::string> read_setting_text(Store& store, std::string_view key);

/// Store `text` under `key`, replacing what the key held.
[[nodiscard]] Status save_setting_text(Store& store, std::string_view key, std::string_view text);

/// The stored value of `key` as a signed integer; 0 when missing, unreadable or not an integer
/// of the form [+-]digits.
[[nodiscard]] std::int64_t read_setting_int(Store& store, std::string_view key);

/// Depth (1..2) and filter (0..6) of a work item's impact suggestions. Never fails.
[[nodiscard]] std::pair<std::int64_t, std::int64_t>
load_impact_view_settings(Store& store, std::int64_t work_item_id);

/// Clamp and store a work item's impact view options, both in one transaction: when either
/// write fails neither is kept, so the stored depth never pairs with a filter it was not shown
/// with.
[[nodiscard]] Status save_impact_view_settings(Store& store, std::int64_t work_item_id,
                                               std::int64_t depth, std::int64_t filter);

/// The saved server column widths, each clamped to 96..420; a list shorter than seven is
/// completed with the default widths of the missing positions. Never fails.
[[nodiscard]] std::vector<float> load_column_widths(Store& store);

/// Clamp every width to 96..420 and store the list, keeping its length and order.
/// A width that is not a number cannot be written and is refused with `InvalidImport`.
[[nodiscard]] Status save_column_widths(Store& store, const std::vector<float>& widths);

/// Rearrange the saved server column widths for the three leading columns that the schema
/// gained (name, environment, status). Runs inside the migration step's transaction; a missing
/// or unreadable value is left alone.
[[nodiscard]] Status migrate_column_widths(sql::Db& db);

} // namespace norva
