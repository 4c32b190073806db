#include "export/inventory_export.hpp"

#include "asset_context/asset_context.hpp"
#include "base/atomic_file.hpp"
#include "base/record_names.hpp"
#include "base/text.hpp"
#include "inventory/inventory.hpp"
#include "servers/servers.hpp"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace norva {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kWriteFailure = "Could not write CSV export: ";

std::string_view documentation_status(std::int32_t state) {
    switch (state) {
    case 1:
        return "Unknown";
    case 2:
        return "Not applicable";
    case 3:
        return "Link available";
    default:
        return "Not recorded";
    }
}

bool starts_like_formula(std::string_view value) {
    const auto first = value.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return false;
    const char c = value[first];
    return c == '=' || c == '+' || c == '-' || c == '@';
}

/// One CSV field: the value in double quotes with its double quotes doubled. A value whose
/// first character after leading blanks, tabs, CRs and LFs is "=", "+", "-" or "@" gets an
/// apostrophe in front of it (inside the quotes), so a spreadsheet shows it as text instead of
/// running it as a formula.
void append_field(std::string& out, std::string_view value) {
    out += '"';
    if (starts_like_formula(value))
        out += '\'';
    for (const char c : value) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

/// The names (or labels) of the entry's active hosts, in host id order; others are left out.
std::string active_host_names(const InventoryEntry& entry,
                              const std::unordered_map<std::int64_t, std::string>& names) {
    std::string joined;
    for (const std::int64_t id : entry.host_server_ids) {
        const auto found = names.find(id);
        if (found == names.end())
            continue;
        if (!joined.empty())
            joined += ", ";
        joined += found->second;
    }
    return joined;
}

bool matches_search(const InventoryEntry& entry, const std::string& servers,
                    const AssetContext& context, const std::string& search) {
    // The page's search, so the export holds the rows the page lists.
    return inventory_search_text(entry, servers, context).find(search) != std::string::npos;
}

void append_row(std::string& out, const InventoryEntry& entry, const std::string& servers,
                const AssetContextRecord* record) {
    static const AssetContextRecord kNoRecord;
    const AssetContextRecord& r = record ? *record : kNoRecord;
    const Details& d = entry.details;
    const std::array<std::string_view, 24> fields = {
        entry.kind == 0 ? "Service" : "Domain",
        d.name,
        d.address,
        d.version,
        d.ports,
        d.parent,
        d.registrar,
        d.registered,
        d.expires,
        d.cdn,
        servers,
        d.tags,
        d.notes,
        entry.verified_at ? std::string_view(*entry.verified_at) : std::string_view(),
        d.protocol,
        d.transport,
        d.pending_confirmation ? "Pending" : "Confirmed",
        r.context.owner,
        r.context.backup_contact,
        r.context.environment,
        documentation_status(r.context.documentation_state),
        r.context.documentation,
        r.context.source,
        r.verified_by,
    };
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i != 0)
            out += ',';
        append_field(out, fields[i]);
    }
    out += kLineEnd;
}

} // namespace

Result<std::int64_t> export_inventory_csv(Store& store, const std::filesystem::path& path,
                                          const InventoryExportFilter& filter) {
    NORVA_TRY(const std::vector<InventoryEntry> entries, list_inventory(store));
    NORVA_TRY(const std::vector<ServerRecord> servers, list_servers(store, false));
    NORVA_TRY(const AssetContextMap contexts, list_asset_contexts(store));

    // Twin servers (an import can bring two "web-01") are told apart by their address, as the
    // window's lists tell them; the search still runs over the names the page searches.
    std::unordered_map<std::int64_t, std::string> server_names;
    std::unordered_map<std::int64_t, std::string> server_labels;
    server_names.reserve(servers.size());
    server_labels.reserve(servers.size());
    std::vector<NamedRecord> named;
    named.reserve(servers.size());
    for (const ServerRecord& server : servers) {
        server_names.emplace(server.id, server.name);
        named.push_back(NamedRecord{server.name, server.ip_address});
    }
    std::vector<std::string> labels = distinct_record_labels(named);
    for (std::size_t i = 0; i < servers.size(); ++i)
        server_labels.emplace(servers[i].id, std::move(labels[i]));

    const std::string search = text::lower_for_search(text::trim(filter.search));

    std::string out;
    out.reserve(kInventoryCsvHeader.size() + 2 + entries.size() * 256);
    out += kInventoryCsvHeader;
    out += kLineEnd;

    std::int64_t rows = 0;
    for (const InventoryEntry& entry : entries) {
        if (entry.hidden != filter.show_hidden || entry.kind != filter.kind)
            continue;
        if (filter.server_id != 0 && std::ranges::find(entry.host_server_ids, filter.server_id) ==
                                         entry.host_server_ids.end())
            continue;

        const std::string hosts = active_host_names(entry, server_names);
        const auto found = contexts.find({inventory_resource_type(entry.kind), entry.id});
        const AssetContextRecord* record = found == contexts.end() ? nullptr : &found->second;
        if (!search.empty() &&
            !matches_search(entry, hosts, record ? record->context : AssetContext{}, search))
            continue;

        append_row(out, entry, active_host_names(entry, server_labels), record);
        ++rows;
    }

    if (auto written = write_file_atomically(path, out); !written)
        return fail(invalid(std::string(kWriteFailure) + written.error().message()));
    return rows;
}

} // namespace norva
