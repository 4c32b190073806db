/*
 * Translates between the columns of an imported table and places in the dialog's choice lists,
 * where place 0 skips the column. For servers, headers propose places first and cell values fill
 * in a missing address or ports column; two further functions turn a place into an import target
 * and back. Both rely on one order: fixed kinds, existing custom columns, suggested fields, the
 * column's own header. A place is only a position, so they need the same custom columns the list
 * was built from. For sites, headers alone decide. The remaining functions produce sample texts
 * and the template contents.
 */
#include "ui/import/import_mapping.hpp"

#include "base/text.hpp"
#include "base/validation.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace norva::ui {
namespace {

using Kind = ServerImportTarget::Kind;

// Index of IpAddress in kFixedKinds; this constant and the next must change together with that
// array.
constexpr std::size_t kIpAddressPlace = 2;
constexpr std::size_t kPortsPlace = 3;
// Rows looked at when a column is recognised by its values.
constexpr std::size_t kSampledRows = 10;
constexpr std::size_t kShownSampleRows = 3;

// The fixed entries of the server choice list, in list order.
constexpr std::array<Kind, kServerChoiceFixedCount> kFixedKinds{
    Kind::Skip,        Kind::Name,        Kind::IpAddress, Kind::Ports,
    Kind::Environment, Kind::StatusField, Kind::Purpose,   Kind::Tags};

// Accepts one to five digits after an optional plus sign, for a value from 1 to 65535: "+443" and
// "00080" pass, while "0", "65536" and "000080" do not.
bool is_port_number(std::string_view piece) {
    if (!piece.empty() && piece.front() == '+')
        piece.remove_prefix(1);
    // At most five digits keep the value at 99999 or below, so the sum cannot overflow.
    if (piece.empty() || piece.size() > 5)
        return false;
    unsigned value = 0;
    for (char c : piece) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value >= 1 && value <= 65535;
}

// One bad piece rejects the whole cell: "22, 80" passes because pieces are trimmed, "22,ssh" does
// not.
bool is_ports_list(std::string_view sample) {
    for (const std::string& piece : text::split(sample, ','))
        if (!is_port_number(text::trim(piece)))
            return false;
    return true;
}

/// The trimmed, non-empty cells of `column` in the first rows of the table.
std::vector<std::string> column_samples(const ImportTable& table, std::size_t column) {
    std::vector<std::string> out;
    // The limit counts rows, not values found, so blank cells among the first ten leave fewer
    // samples.
    const std::size_t rows = std::min(table.rows.size(), kSampledRows);
    for (std::size_t row = 0; row < rows; ++row) {
        std::string cell = text::trim(table.rows.cell(row, column));
        if (!cell.empty())
            out.push_back(std::move(cell));
    }
    return out;
}

/// Keep each of the places 1 to `last_unique` on its first column only.
void keep_first_of_each(std::vector<std::size_t>& targets, std::size_t last_unique) {
    std::vector<bool> taken(last_unique + 1, false);
    for (std::size_t& target : targets) {
        // Skip may repeat, and so may places above the limit, such as custom columns. With
        // `last_unique` 7, places 2, 9, 2, 9 become 2, 9, 0, 9.
        if (target == 0 || target > last_unique)
            continue;
        if (taken[target])
            target = 0;
        else
            taken[target] = true;
    }
}

} // namespace

namespace {

/// A column with no header cell (its name is the one given for a blank header) and no value
/// in any row: nothing of it is worth a custom column.
bool is_empty_unnamed_column(const ImportTable& table, std::size_t column) {
    // Testing the name first spares columns with a real header the scan of the rows. Column index
    // 2 is compared with "Column 3".
    if (table.headers[column] != "Column " + std::to_string(column + 1))
        return false;
    for (std::size_t row = 0; row < table.rows.size(); ++row)
        if (!text::is_blank(table.rows.cell(row, column)))
            return false;
    return true;
}

} // namespace

std::vector<std::size_t> guess_server_import_targets(const ImportTable& table,
                                                     const std::vector<CustomColumn>& columns) {
    std::vector<std::size_t> targets;
    targets.reserve(table.headers.size());
    for (std::size_t column = 0; column < table.headers.size(); ++column)
        targets.push_back(is_empty_unnamed_column(table, column)
                              ? 0
                              : match_import_header(table.headers[column], columns));
    // Searches the targets afresh on each call, so a place assigned earlier in the loop below
    // counts as taken.
    auto has = [&targets](std::size_t place) {
        return std::ranges::find(targets, place) != targets.end();
    };

    for (std::size_t column = 0; column < targets.size(); ++column) {
        const bool need_address = !has(kIpAddressPlace);
        const bool need_ports = !has(kPortsPlace);
        if (!need_address && !need_ports)
            break;
        const std::vector<std::string> samples = column_samples(table, column);
        if (need_address &&
            std::ranges::any_of(samples, [](const std::string& s) { return is_ip_address(s); })) {
            // This replaces whatever the header proposed, even a field such as Name. Going
            // straight to the next column keeps the ports test from overwriting the choice.
            targets[column] = kIpAddressPlace;
            continue;
        }
        // A single matching sample decides: one "8080" among other texts is enough.
        if (need_ports && std::ranges::any_of(samples, is_ports_list))
            targets[column] = kPortsPlace;
    }
    // The value step only fills a place that is missing, so the repeats removed here come from
    // headers, such as two that both match Ports.
    keep_first_of_each(targets, kServerChoiceFixedCount - 1);
    return targets;
}

std::size_t site_header_target(std::string_view header) {
    struct Names {
        std::size_t place;
        std::array<std::string_view, 4> names;
    };
    // The comparison is exact, so names must be spelled as normalize_import_header returns them.
    // Each place must equal its SiteImportTarget value, because site_import_target casts the place
    // straight to that enum.
    static constexpr std::array<Names, 6> kNames{{
        {1, {"name", "sitename", "website", "title"}},
        {2, {"url", "websiteurl", "siteurl", "address"}},
        {3, {"environment", "env", "stage", {}}},
        {4, {"status", "state", {}, {}}},
        {5, {"purpose", "description", "desc", "notes"}},
        {6, {"tags", "tag", "labels", {}}},
    }};
    const std::string normalized = normalize_import_header(header);
    // An empty name would equal the empty fillers in kNames and be taken for place 3, Environment.
    if (normalized.empty())
        return 0;
    for (const Names& entry : kNames)
        if (std::ranges::find(entry.names, std::string_view(normalized)) != entry.names.end())
            return entry.place;
    return 0;
}

std::vector<std::size_t> guess_site_import_targets(const std::vector<std::string>& headers) {
    std::vector<std::size_t> targets;
    targets.reserve(headers.size());
    for (const std::string& header : headers)
        targets.push_back(site_header_target(header));
    keep_first_of_each(targets, 2); // Name and URL
    return targets;
}

std::optional<ServerImportTarget> server_import_target(std::size_t column, std::size_t index,
                                                       const std::vector<CustomColumn>& columns,
                                                       const ImportTable& table) {
    if (index < kServerChoiceFixedCount)
        return ServerImportTarget{kFixedKinds[index], 0, {}};
    // Smaller indexes have already returned, so the unsigned subtractions cannot wrap. With two
    // custom columns, index 9 becomes 1 and picks the second one; index 10 becomes 2, then 0, the
    // first suggested field.
    index -= kServerChoiceFixedCount;
    if (index < columns.size())
        return ServerImportTarget::existing(columns[index].id);
    index -= columns.size();
    if (index < kSuggestedFieldCount)
        return ServerImportTarget::new_column(suggested_import_fields()[index]);
    if (index == kSuggestedFieldCount && column < table.headers.size())
        return ServerImportTarget::new_column(table.headers[column]);
    return std::nullopt;
}

std::optional<std::size_t> server_import_place(std::size_t column, const ServerImportTarget& target,
                                               const std::vector<CustomColumn>& columns,
                                               const ImportTable& table) {
    if (target.kind != Kind::Existing && target.kind != Kind::New) {
        // The position in kFixedKinds is itself the place, so Ports gives 3.
        const auto fixed = std::ranges::find(kFixedKinds, target.kind);
        return static_cast<std::size_t>(fixed - kFixedKinds.begin());
    }
    const auto existing = std::ranges::find_if(columns, [&](const CustomColumn& c) {
        return target.kind == Kind::Existing ? c.id == target.column_id
                                             : c.name == target.column_name;
    });
    if (existing != columns.end())
        return kServerChoiceFixedCount + static_cast<std::size_t>(existing - columns.begin());
    // An id that is not in `columns` has no fallback; only a new column goes on to be matched by
    // name.
    if (target.kind == Kind::Existing)
        return std::nullopt;
    // Checked before the column's own header, so a header equal to a suggested field gets that
    // field's place, not the last one.
    const std::vector<std::string>& suggested = suggested_import_fields();
    if (const auto found = std::ranges::find(suggested, target.column_name);
        found != suggested.end())
        return kServerChoiceFixedCount + columns.size() +
               static_cast<std::size_t>(found - suggested.begin());
    if (column < table.headers.size() && table.headers[column] == target.column_name)
        return kServerChoiceFixedCount + columns.size() + kSuggestedFieldCount;
    return std::nullopt;
}

std::optional<SiteImportTarget> site_import_target(std::size_t index) {
    // Tags has to stay the last enumerator, or those after it would be refused here.
    if (index > static_cast<std::size_t>(SiteImportTarget::Tags))
        return std::nullopt;
    return static_cast<SiteImportTarget>(index);
}

std::string shown_cell(std::string_view text) {
    std::string shown = text::first_chars(text, kShownCellChars);
    // Sizes are in bytes while the cut counts characters, but a shorter result still tells that
    // something was dropped.
    if (shown.size() < text.size())
        shown += "…";
    return shown;
}

std::string import_column_samples(const ImportTable& table, std::size_t column) {
    std::string out;
    // Blank cells use up rows too: "a", "" and "b" give "a | b", and a fourth row is never read.
    const std::size_t rows = std::min(table.rows.size(), kShownSampleRows);
    for (std::size_t row = 0; row < rows; ++row) {
        const std::string_view cell = table.rows.cell(row, column);
        if (cell.empty())
            continue;
        if (!out.empty())
            out += " | ";
        out += shown_cell(cell);
    }
    return out;
}

std::string_view server_import_template() {
    // Quotes keep a value with commas, such as the ports 22,80,443, in one field, so each row has
    // the header's eight fields.
    return "Name,IP Address,Ports,Environment,Status,Purpose,Tags,Notes\n"
           "api-gateway-01,192.0.2.10,\"22,80,443\",production,active,\"Public gateway server\","
           "\"api,customer-facing\",\"Primary ingress\"\n"
           "postgres-01,198.51.100.20,5432,production,active,\"Primary PostgreSQL server\","
           "database,\"Daily backups\"\n";
}

std::string_view site_import_template() {
    return "Name,URL,Environment,Status,Purpose,Tags\n"
           "Customer portal,https://portal.example.com,production,active,Customer application,"
           "customer-facing\n"
           "Status page,https://status.example.com,production,active,Public service status,"
           "operations\n";
}

} // namespace norva::ui
