#include "db/settings.hpp"

#include "base/json_records.hpp"
#include "base/text.hpp"

#include <algorithm>
#include <cmath>

namespace norva {

namespace {

constexpr std::string_view kSelectValue = "SELECT value FROM app_settings WHERE key = ?1";
constexpr std::string_view kUpsert =
    "INSERT INTO app_settings (key, value, updated_at) VALUES (?1, ?2, CURRENT_TIMESTAMP) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value, updated_at = CURRENT_TIMESTAMP";

// Reads never fail: any failure of the statement counts as a missing row.
std::optional<std::string> read_text(sql::Db& db, std::string_view key) {
    auto stmt = db.prepare(kSelectValue);
    if (!stmt)
        return std::nullopt;
    auto value = stmt->bind_all(key).optional_single_text();
    if (!value)
        return std::nullopt;
    return *value;
}

std::optional<std::int64_t> parse_integer(const std::optional<std::string>& value) {
    long long parsed = 0;
    if (!value || !text::parse_int64(*value, parsed))
        return std::nullopt;
    return static_cast<std::int64_t>(parsed);
}

std::optional<std::int64_t> read_integer(sql::Db& db, std::string_view key) {
    return parse_integer(read_text(db, key));
}

Status upsert(sql::Db& db, std::string_view key, std::string_view value) {
    return db.run(kUpsert, key, value);
}

std::string flag_text(bool on) {
    return on ? "1" : "0";
}

std::string impact_key(std::int64_t work_item_id, std::string_view suffix) {
    return "work_" + std::to_string(work_item_id) + std::string(suffix);
}

// The widths row is read with a fixed-key statement of its own.
std::optional<std::string> read_column_widths_text(sql::Db& db) {
    auto stmt = db.prepare("SELECT value FROM app_settings WHERE key = 'column_widths'");
    if (!stmt)
        return std::nullopt;
    auto value = stmt->optional_single_text();
    if (!value)
        return std::nullopt;
    return *value;
}

std::int64_t clamp_depth(std::int64_t depth) {
    return std::clamp<std::int64_t>(depth, 1, 2);
}
// The impact review's kind filters: all kinds, then domains, certificates, websites, services,
// servers and businesses.
std::int64_t clamp_filter(std::int64_t filter) {
    return std::clamp<std::int64_t>(filter, 0, 6);
}

} // namespace

std::vector<float> default_column_widths() {
    return {160, 140, 110, 130, 110, 220, 170};
}

Preferences load_settings(Store& store) {
    sql::Db& db = store.db();
    Preferences p;

    if (auto stored = read_text(db, "server_visible_columns")) {
        auto columns = parse_bool_list(*stored);
        if (columns && columns->size() == kServerStandardColumns)
            p.server_visible_columns = std::move(*columns);
    }

    p.theme_index = std::clamp<std::int64_t>(read_integer(db, "theme_index").value_or(0), 0, 4);
    p.font_size_step =
        std::clamp<std::int64_t>(read_integer(db, "font_size_step").value_or(2), 1, 3);
    p.table_density = std::clamp<std::int64_t>(read_integer(db, "table_density").value_or(1), 0, 2);

    // Tooltips are on unless explicitly 0; the fit flags are off unless explicitly non-zero.
    p.show_cell_tooltips = read_integer(db, "show_cell_tooltips").value_or(1) != 0;
    const std::int64_t fit_servers = read_integer(db, "fit_columns_on_open").value_or(0);
    p.fit_columns_on_open = fit_servers != 0;
    // Until the sites table has its own value it follows the servers table.
    p.site_fit_columns_on_open =
        read_integer(db, "site_fit_columns_on_open").value_or(fit_servers) != 0;

    p.server_default_sort =
        std::max<std::int64_t>(read_integer(db, "server_default_sort").value_or(0), 0);
    p.site_default_sort =
        std::clamp<std::int64_t>(read_integer(db, "site_default_sort").value_or(0), 0, 11);

    p.server_default_ports = read_text(db, "server_default_ports").value_or("22, 443");
    p.server_default_tags = read_text(db, "server_default_tags").value_or("");
    p.site_default_tags = read_text(db, "site_default_tags").value_or("");

    switch (read_integer(db, "import_duplicate_policy").value_or(0)) {
    case 1:
        p.import_duplicate_policy = DuplicatePolicy::SkipExisting;
        break;
    case 2:
        p.import_duplicate_policy = DuplicatePolicy::UpdateExisting;
        break;
    default:
        p.import_duplicate_policy = DuplicatePolicy::CreateNew;
        break;
    }

    p.backup_retention = static_cast<std::uint64_t>(
        std::clamp<std::int64_t>(read_integer(db, "backup_retention").value_or(7), 1, 30));
    return p;
}

Status save_settings(Store& store, const Preferences& p) {
    // Everything is turned into its stored text before the transaction begins.
    const std::vector<bool> columns = p.server_visible_columns.size() == kServerStandardColumns
                                          ? p.server_visible_columns
                                          : std::vector<bool>(kServerStandardColumns, true);
    std::int64_t policy = 0;
    switch (p.import_duplicate_policy) {
    case DuplicatePolicy::SkipExisting:
        policy = 1;
        break;
    case DuplicatePolicy::UpdateExisting:
        policy = 2;
        break;
    default:
        policy = 0;
        break;
    }
    const std::uint64_t retention = std::clamp<std::uint64_t>(p.backup_retention, 1, 30);

    const std::pair<std::string_view, std::string> rows[] = {
        {"theme_index", std::to_string(std::clamp<std::int64_t>(p.theme_index, 0, 4))},
        {"font_size_step", std::to_string(std::clamp<std::int64_t>(p.font_size_step, 1, 3))},
        {"table_density", std::to_string(std::clamp<std::int64_t>(p.table_density, 0, 2))},
        {"show_cell_tooltips", flag_text(p.show_cell_tooltips)},
        {"fit_columns_on_open", flag_text(p.fit_columns_on_open)},
        {"site_fit_columns_on_open", flag_text(p.site_fit_columns_on_open)},
        {"server_default_sort", std::to_string(std::max<std::int64_t>(p.server_default_sort, 0))},
        {"site_default_sort", std::to_string(std::clamp<std::int64_t>(p.site_default_sort, 0, 11))},
        {"server_visible_columns", serialize_bool_list(columns)},
        {"server_default_ports", text::trim(p.server_default_ports)},
        {"server_default_tags", text::trim(p.server_default_tags)},
        {"site_default_tags", text::trim(p.site_default_tags)},
        {"import_duplicate_policy", std::to_string(policy)},
        {"backup_retention", std::to_string(retention)},
    };

    NORVA_TRY(auto transaction, sql::Transaction::begin(store.db()));
    for (const auto& [key, value] : rows)
        NORVA_CHECK(upsert(store.db(), key, value));
    return transaction.commit();
}

Status save_font_size_step(Store& store, std::int64_t step) {
    return upsert(store.db(), "font_size_step",
                  std::to_string(std::clamp<std::int64_t>(step, 1, 3)));
}

std::optional<std::string> read_setting_text(Store& store, std::string_view key) {
    return read_text(store.db(), key);
}

Status save_setting_text(Store& store, std::string_view key, std::string_view text) {
    return upsert(store.db(), key, text);
}

std::int64_t read_setting_int(Store& store, std::string_view key) {
    return read_integer(store.db(), key).value_or(0);
}

std::pair<std::int64_t, std::int64_t> load_impact_view_settings(Store& store,
                                                                std::int64_t work_item_id) {
    // A missing value reads as 0, which the clamps turn into depth 1 and filter 0.
    const std::int64_t depth = read_setting_int(store, impact_key(work_item_id, "_impact_depth"));
    const std::int64_t filter = read_setting_int(store, impact_key(work_item_id, "_impact_filter"));
    return {clamp_depth(depth), clamp_filter(filter)};
}

Status save_impact_view_settings(Store& store, std::int64_t work_item_id, std::int64_t depth,
                                 std::int64_t filter) {
    // Both or neither: a depth stored without its filter would pair with a stale one.
    NORVA_TRY(auto transaction, sql::Transaction::begin(store.db()));
    NORVA_CHECK(upsert(store.db(), impact_key(work_item_id, "_impact_depth"),
                       std::to_string(clamp_depth(depth))));
    NORVA_CHECK(upsert(store.db(), impact_key(work_item_id, "_impact_filter"),
                       std::to_string(clamp_filter(filter))));
    return transaction.commit();
}

std::vector<float> load_column_widths(Store& store) {
    std::vector<float> defaults = default_column_widths();
    auto stored = read_column_widths_text(store.db());
    if (!stored)
        return defaults;
    auto widths = parse_number_list(*stored);
    if (!widths)
        return defaults;
    for (float& width : *widths)
        width = std::clamp(width, kMinColumnWidth, kMaxColumnWidth);
    for (std::size_t i = widths->size(); i < defaults.size(); ++i)
        widths->push_back(defaults[i]);
    return std::move(*widths);
}

Status save_column_widths(Store& store, const std::vector<float>& widths) {
    std::vector<float> clamped;
    clamped.reserve(widths.size());
    for (float width : widths) {
        // std::clamp passes NaN through, and JSON has no spelling for it.
        if (std::isnan(width))
            return fail(invalid("Column width is not a number"));
        clamped.push_back(std::clamp(width, kMinColumnWidth, kMaxColumnWidth));
    }
    return upsert(store.db(), "column_widths", serialize_number_list(clamped));
}

Status migrate_column_widths(sql::Db& db) {
    // Anything unreadable is left for the loader, which falls back to the defaults.
    auto stored = read_column_widths_text(db);
    if (!stored)
        return {};
    auto old = parse_number_list(*stored);
    if (!old || old->size() < 3)
        return {};
    // A value too large for a float cannot be written back as JSON; failing here would keep
    // the schema step from ever completing, so such a list stays as it is.
    if (!std::ranges::all_of(*old, [](float w) { return std::isfinite(w); }))
        return {};

    // The table gained name, environment and status as leading columns: the old first column
    // moves behind them, and the new columns get their default widths.
    const std::vector<float>& o = *old;
    std::vector<float> rearranged = {160, o[1], o[2], 130, 110, 220, o[0]};
    rearranged.insert(rearranged.end(), o.begin() + 3, o.end());
    return db.run("UPDATE app_settings SET value = ?1, updated_at = CURRENT_TIMESTAMP "
                  "WHERE key = 'column_widths'",
                  serialize_number_list(rearranged));
}

} // namespace norva
