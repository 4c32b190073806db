#include "export/inventory_export.hpp"

#include "asset_context/asset_context.hpp"
#include "base/atomic_file.hpp"
#include "base/record_names.hpp"
#include "inventory/inventory.hpp"
#include "inventory/inventory_labels.hpp"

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

/// The labels of the entry's active hosts, in host id order; others are left out.
std::string active_host_labels(const InventoryEntry& entry,
                               const std::unordered_map<std::int64_t, std::string>& labels) {
    std::string joined;
    for (const std::int64_t id : entry.host_server_ids) {
        const auto found = labels.find(id);
        if (found == labels.end())
            continue;
        if (!joined.empty())
            joined += ", ";
        joined += found->second;
    }
    return joined;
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
    NORVA_TRY(const std::vector<HostServer> active, list_host_servers(store, false));
    NORVA_TRY(const std::vector<HostServer> hidden, list_host_servers(store, true));
    std::vector<HostServer> servers = active;
    servers.insert(servers.end(), hidden.begin(), hidden.end());
    NORVA_TRY(const std::vector<InventoryEntry> entries, list_inventory(store, servers));
    NORVA_TRY(const AssetContextMap contexts, list_asset_contexts(store));
    // The page's servers, names and search: the export holds exactly the rows the page lists.
    const HostServerIndex index(active, hidden);
    const InventorySearch search(filter.search);

    // Twin servers (an import can bring two "web-01") are told apart by their address, as the
    // window's lists tell them.
    std::unordered_map<std::int64_t, std::string> server_labels;
    server_labels.reserve(active.size());
    std::vector<NamedRecord> named;
    named.reserve(active.size());
    for (const HostServer& server : active)
        named.push_back(NamedRecord{server.name, server.ip_address});
    std::vector<std::string> labels = distinct_record_labels(named);
    for (std::size_t i = 0; i < active.size(); ++i)
        server_labels.emplace(active[i].id, std::move(labels[i]));

    std::string out;
    out.reserve(kInventoryCsvHeader.size() + 2 + entries.size() * 256);
    out += kInventoryCsvHeader;
    out += kLineEnd;

    std::int64_t rows = 0;
    for (const InventoryEntry& entry : entries) {
        if (!inventory_entry_in_view(entry, filter.kind, filter.show_hidden, filter.server_id))
            continue;
        const auto found = contexts.find({inventory_resource_type(entry.kind), entry.id});
        const AssetContextRecord* record = found == contexts.end() ? nullptr : &found->second;
        if (!search.matches(inventory_entry_search_text(entry, index,
                                                        record ? record->context : AssetContext{})))
            continue;

        append_row(out, entry, active_host_labels(entry, server_labels), record);
        ++rows;
    }

    if (auto written = write_file_atomically(path, out); !written)
        return fail(invalid(std::string(kWriteFailure) + written.error().message()));
    return rows;
}

} // namespace norva
