#include "operational/inventory_page.hpp"

#include "operational/details_validation.hpp"
#include "storage/json_records.hpp"
#include "storage/text.hpp"
#include "tables/compare.hpp"

#include <algorithm>

namespace norva {

namespace {

constexpr std::string_view kSeparator = "  \u00B7  ";
constexpr std::string_view kBar = "  |  ";

std::string service_status(const InventoryEntry& entry) {
    if (entry.details.pending_confirmation)
        return "Pending confirmation";
    return entry.review_due ? "Needs verification" : "Checked";
}

std::vector<std::string> table_cells(const InventoryEntry& entry, const std::string& hosts) {
    const Details& d = entry.details;
    if (entry.kind == kDomainKind)
        return {d.name, hosts, d.parent, d.registrar, d.expires, d.cdn, d.tags};
    return {d.name, hosts, d.ports, d.protocol, d.version, service_status(entry), d.tags};
}

std::string subtitle(const InventoryEntry& entry) {
    const Details& d = entry.details;
    std::string line;
    if (entry.kind == kDomainKind) {
        line.reserve(d.parent.size() + d.registrar.size() + d.expires.size() +
                     2 * kSeparator.size());
        line.append(d.parent).append(kSeparator).append(d.registrar).append(kSeparator);
        return line.append(d.expires);
    }
    line.reserve(5 + d.ports.size() + d.protocol.size() + d.version.size() + d.address.size() +
                 3 * kBar.size());
    line.append("Port ").append(d.ports).append(kBar).append(d.protocol).append(kBar);
    return line.append(d.version).append(kBar).append(d.address);
}

std::string context_verification(const AssetContextRecord* record) {
    if (!record || !record->verified_at)
        return "Not checked";
    std::string line = record->review_due ? "Review due; last checked" : "Checked";
    line += " " + *record->verified_at;
    if (!record->verified_by.empty())
        line += " by " + record->verified_by;
    return line;
}

std::string entry_verification(const InventoryEntry& entry) {
    if (entry.details.pending_confirmation)
        return "Pending confirmation - review service settings";
    if (entry.review_due)
        return verification_due_label(entry.verified_at);
    return "Last checked " + entry.verified_at.value_or("");
}

const AssetContextRecord* find_context(const AssetContextMap& contexts,
                                       const InventoryEntry& entry) {
    const auto it = contexts.find(AssetContextKey{inventory_resource_type(entry.kind), entry.id});
    return it == contexts.end() ? nullptr : &it->second;
}

bool passes_filters(const InventoryEntry& entry, const InventoryPageInput& input) {
    if (entry.kind != input.tab_kind || entry.hidden != input.show_hidden)
        return false;
    return input.server_filter == 0 ||
           std::ranges::find(entry.host_server_ids, input.server_filter) !=
               entry.host_server_ids.end();
}

bool matches_search(const InventoryEntry& entry, const std::string& hosts,
                    const AssetContext& context, const std::string& search) {
    if (search.empty())
        return true;
    // The record's JSON text holds its field names too, so a search for "name" finds every
    // entry; that is how the page has always searched.
    std::string haystack = serialize_details(entry.details);
    haystack += ' ';
    haystack += hosts;
    haystack += ' ';
    haystack += build_context_search_text(context);
    return contains_lowered(haystack, search);
}

InventoryDetailRow detail_row(const InventoryEntry& entry, const HostServerIndex& servers,
                              const AssetContextRecord* record) {
    static const AssetContext kNoContext;
    InventoryDetailRow row;
    row.servers = host_server_list(entry.host_server_ids, servers);
    row.title = entry.details.name;
    row.detail = format_context_contacts(record ? record->context : kNoContext) + " | " +
                 context_verification(record) + " | " + entry.details.notes;
    row.subtitle = subtitle(entry);
    row.tags = entry.details.tags;
    row.updated = entry.updated_at;
    row.verification = entry_verification(entry);
    row.id = entry.id;
    row.pending = entry.details.pending_confirmation;
    row.checked = !entry.review_due;
    return row;
}

std::string filter_label(const InventoryPageInput& input, const HostServerIndex& servers) {
    if (input.server_filter == 0)
        return "All servers";
    const ServerRecord* server = servers.active(input.server_filter);
    return server ? server->name : "Selected server";
}

} // namespace

Result<InventoryPageData> load_inventory_page(Store& store, const InventoryPageInput& input) {
    InventoryPageData data;
    NORVA_TRY(data.entries, list_inventory(store));
    NORVA_TRY(data.active_servers, list_host_servers(store, false));
    NORVA_TRY(data.hidden_servers, list_host_servers(store, true));
    NORVA_TRY(data.contexts, list_asset_contexts(store));
    NORVA_TRY(data.relations, list_service_relations(store, input.open_id));
    return data;
}

InventoryPageView build_inventory_page(const InventoryPageData& data,
                                       const InventoryPageInput& input) {
    const HostServerIndex servers(data.active_servers, data.hidden_servers);
    const std::string search = text::unicode_lower(text::trim(input.search));
    static const AssetContext kNoContext;

    InventoryPageView view;
    std::vector<GridRowData> rows;
    rows.reserve(data.entries.size());
    view.details.reserve(data.entries.size());
    for (const InventoryEntry& entry : data.entries) {
        if (!passes_filters(entry, input))
            continue;
        const std::string hosts =
            text::join(host_server_labels(entry.host_server_ids, servers), ", ");
        const AssetContextRecord* record = find_context(data.contexts, entry);
        if (!matches_search(entry, hosts, record ? record->context : kNoContext, search))
            continue;
        rows.push_back(grid_row_from_cells(table_cells(entry, hosts), entry.id));
        view.details.push_back(detail_row(entry, servers, record));
    }

    const bool domains = input.tab_kind == kDomainKind;
    view.widths = inventory_column_widths(rows, domains);
    view.rows =
        sort_rows(std::move(rows), domains ? input.domain_sort_key : input.service_sort_key);

    if (!input.server_choices_filled)
        view.server_choices = server_choices(data.active_servers, data.hidden_servers,
                                             find_open_inventory_entry(data.entries, input.open_id),
                                             input.server_filter);
    view.service_choices = inventory_choices_except_open(data.entries, input.open_id);
    view.service_labels = choice_labels(view.service_choices);
    view.relations = service_relation_rows(data.relations, data.entries);
    view.server_filter_label = filter_label(input, servers);
    return view;
}

Result<InventoryPageView> refresh_inventory(Store& store, const InventoryPageInput& input) {
    NORVA_TRY(const InventoryPageData data, load_inventory_page(store, input));
    return build_inventory_page(data, input);
}

} // namespace norva
