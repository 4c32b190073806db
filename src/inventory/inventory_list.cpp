// Reading the inventory: the entries with their hosts and the names they are shown under.

#include "inventory/inventory.hpp"

#include "base/text.hpp"
#include "inventory/details_validation.hpp"
#include "inventory/inventory_queries.hpp"
#include "servers/servers.hpp"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace norva {

namespace {

constexpr std::string_view kListingLimitMessage = "Inventory exceeds the 5000-record limit";

// Custom columns whose value names a server better than an imported placeholder does.
constexpr std::array<std::string_view, 4> kNoteColumnNames = {
    "note", "notes", "\xE5\xA4\x87\xE6\xB3\xA8", "\xE8\xAF\xB4\xE6\x98\x8E"};

bool is_imported_placeholder(std::string_view text) {
    return text::ascii_iequals(text, "imported");
}

bool name_is_unusable(std::string_view name, std::string_view ip_address) {
    return text::is_blank(name) || is_imported_placeholder(name) || name == ip_address;
}

/// The name of a server whose stored one says nothing and whose note-like columns hold no
/// value: a usable purpose, else the address.
std::string fallback_name(std::string_view purpose, const std::string& ip_address) {
    std::string trimmed = text::trim(purpose);
    if (!trimmed.empty() && !is_imported_placeholder(trimmed) && trimmed != ip_address)
        return trimmed;
    return ip_address;
}

/// The ids of the visible custom columns whose values name a server, in list order.
Result<std::vector<std::int64_t>> note_column_ids(Store& store) {
    NORVA_TRY(const std::vector<CustomColumn> columns, list_custom_columns(store));
    std::vector<std::int64_t> ids;
    for (const CustomColumn& column : columns) {
        const std::string name = text::unicode_lower(text::trim(column.name));
        if (std::ranges::find(kNoteColumnNames, name) != kNoteColumnNames.end())
            ids.push_back(column.id);
    }
    return ids;
}

/// A listed server still waiting for its display name.
struct Unnamed {
    std::size_t place = 0;
    std::string purpose;
};

/// Names each server of `unnamed` (by id) after the first non-blank value of the note-like
/// columns, in column order, else after its purpose or address.
Status name_unnamed_servers(Store& store, std::vector<HostServer>& servers,
                            std::unordered_map<std::int64_t, Unnamed>& unnamed) {
    if (unnamed.empty())
        return {};
    NORVA_TRY(const std::vector<std::int64_t> note_columns, note_column_ids(store));
    for (const std::int64_t column : note_columns) {
        if (unnamed.empty())
            break;
        NORVA_TRY(auto stmt, store.db().prepare("SELECT server_id, value FROM "
                                                "server_custom_values WHERE column_id = ?1"));
        stmt.bind_all(column);
        for (;;) {
            NORVA_TRY(const bool row, stmt.step());
            if (!row)
                break;
            // Only the listed servers count: the column holds values of the other state too.
            const auto found = unnamed.find(stmt.int64(0));
            if (found == unnamed.end())
                continue;
            std::string value = text::trim(stmt.text(1));
            if (value.empty())
                continue;
            servers[found->second.place].name = std::move(value);
            unnamed.erase(found);
        }
    }
    for (auto& [id, server] : unnamed) {
        HostServer& named = servers[server.place];
        named.name = fallback_name(server.purpose, named.ip_address);
    }
    return {};
}

/// Every host pair of the inventory, grouped by entry with the server ids ascending.
Result<std::unordered_map<std::int64_t, std::vector<std::int64_t>>> read_all_hosts(sql::Db& db) {
    NORVA_TRY(auto stmt, db.prepare("SELECT inventory_id, server_id FROM operational_hosts "
                                    "ORDER BY inventory_id, server_id"));
    std::unordered_map<std::int64_t, std::vector<std::int64_t>> hosts;
    for (;;) {
        NORVA_TRY(const bool row, stmt.step());
        if (!row)
            return hosts;
        hosts[stmt.int64(0)].push_back(stmt.int64(1));
    }
}

/// The columns `read_entries` reads, in its order, ending in a blank before the FROM clause.
constexpr std::string_view kEntryColumns =
    "SELECT id, kind, data, credentials IS NOT NULL, hidden, verified_at, "
    "verified_at IS NULL OR coalesce(date(verified_at) < date('now', '-90 days'), 1), "
    "updated_at ";

/// The entries of a statement that selects `kEntryColumns`, without their hosts. More than
/// `limit` rows fail with the listing limit's text; the limit is checked over every row read,
/// so a bad record does not hide it, and then the first unreadable `Details` text fails.
/// `expected` rows are made room for at once: an entry is large, and growing the list row by
/// row moves every entry read so far several times.
Result<std::vector<InventoryEntry>> read_entries(sql::Stmt& stmt, std::int64_t limit,
                                                 std::int64_t expected = 0) {
    std::vector<InventoryEntry> entries;
    entries.reserve(static_cast<std::size_t>(std::clamp<std::int64_t>(expected, 0, limit)));
    std::optional<AppError> unreadable;
    for (;;) {
        NORVA_TRY(const bool row, stmt.step());
        if (!row)
            break;
        if (entries.size() == static_cast<std::size_t>(limit))
            return fail(invalid(std::string(kListingLimitMessage)));
        InventoryEntry& entry = entries.emplace_back();
        entry.id = stmt.int64(0);
        entry.kind = static_cast<std::int32_t>(stmt.int64(1));
        auto details = parse_details(stmt.text(2));
        if (details)
            entry.details = std::move(*details);
        else if (!unreadable)
            unreadable = std::move(details).error();
        entry.has_credentials = stmt.int64(3) != 0;
        entry.hidden = stmt.int64(4) != 0;
        entry.verified_at = stmt.optional_text(5);
        entry.review_due = stmt.int64(6) != 0;
        entry.updated_at = stmt.text(7);
    }
    if (unreadable)
        return fail(std::move(*unreadable));
    return entries;
}

/// The entry's display name, from its stored name, its hosts and `servers` (active and hidden).
void name_entry(InventoryEntry& entry, std::span<const HostServer> servers) {
    entry.details.name =
        display_inventory_name(entry.details, entry.kind, entry.host_server_ids, servers);
}

} // namespace

const char* inventory_resource_type(std::int32_t kind) {
    return kind == 0 ? "service" : "domain";
}

Result<std::vector<HostServer>> list_host_servers(Store& store, bool hidden) {
    // Two texts rather than a bound flag, so each can use server_records_active_idx.
    NORVA_TRY(auto stmt, store.db().prepare(hidden ? "SELECT id, name, ip_address, purpose "
                                                     "FROM server_records "
                                                     "WHERE archived_at IS NOT NULL "
                                                     "ORDER BY position, id"
                                                   : "SELECT id, name, ip_address, purpose "
                                                     "FROM server_records "
                                                     "WHERE archived_at IS NULL "
                                                     "ORDER BY position, id"));
    std::vector<HostServer> servers;
    std::unordered_map<std::int64_t, Unnamed> unnamed;
    for (;;) {
        NORVA_TRY(const bool row, stmt.step());
        if (!row)
            break;
        HostServer& server = servers.emplace_back();
        server.id = stmt.int64(0);
        server.name = stmt.text(1);
        server.ip_address = stmt.text(2);
        if (name_is_unusable(server.name, server.ip_address))
            unnamed.try_emplace(server.id, Unnamed{servers.size() - 1, stmt.text(3)});
    }
    NORVA_CHECK(name_unnamed_servers(store, servers, unnamed));
    return servers;
}

std::string display_inventory_name(const Details& details, std::int32_t kind,
                                   std::span<const std::int64_t> host_server_ids,
                                   std::span<const HostServer> servers) {
    if (kind != 0 || !details.pending_confirmation || host_server_ids.size() != 1)
        return details.name;
    const auto server = std::ranges::find(servers, host_server_ids.front(), &HostServer::id);
    if (server == servers.end())
        return details.name;

    const std::string protocol = text::ascii_upper(text::trim(details.protocol));
    const std::string label = protocol.empty() ? "Port " + details.ports : protocol;
    if (text::ascii_iequals(details.name, "imported - " + label) ||
        details.name == server->ip_address + " - " + label)
        return server->name + " - " + label;
    return details.name;
}

Result<std::vector<InventoryEntry>> list_inventory(Store& store) {
    NORVA_TRY(std::vector<HostServer> servers, list_host_servers(store, false));
    NORVA_TRY(std::vector<HostServer> hidden_servers, list_host_servers(store, true));
    servers.insert(servers.end(), std::make_move_iterator(hidden_servers.begin()),
                   std::make_move_iterator(hidden_servers.end()));
    return list_inventory(store, servers);
}

Result<std::vector<InventoryEntry>> list_inventory(Store& store,
                                                   std::span<const HostServer> servers) {
    NORVA_TRY(auto stmt,
              store.db().prepare(std::string(kEntryColumns) +
                                 "FROM operational_inventory ORDER BY id DESC LIMIT ?1"));
    stmt.bind_all(kInventoryLimit + 1);
    NORVA_TRY(const std::int64_t count,
              store.db().query_int("SELECT count(*) FROM operational_inventory"));
    NORVA_TRY(std::vector<InventoryEntry> entries, read_entries(stmt, kInventoryLimit, count));
    NORVA_TRY(auto hosts, read_all_hosts(store.db()));

    for (InventoryEntry& entry : entries) {
        if (auto found = hosts.find(entry.id); found != hosts.end())
            entry.host_server_ids = std::move(found->second);
        name_entry(entry, servers);
    }
    return entries;
}

Result<std::vector<InventoryEntry>>
list_entries_changed_by_save(Store& store, std::int64_t id, std::span<const HostServer> servers) {
    sql::Db& db = store.db();
    NORVA_TRY(auto saved,
              db.prepare(std::string(kEntryColumns) + "FROM operational_inventory WHERE id = ?1"));
    saved.bind_all(id);
    NORVA_TRY(std::vector<InventoryEntry> entries, read_entries(saved, 1));
    // Only a domain is anyone's parent; the children are found by a scan, which a service's
    // save is spared.
    if (!entries.empty() && entries.front().kind == kDomainKind) {
        NORVA_TRY(auto children, db.prepare(std::string(kEntryColumns) +
                                            "FROM operational_inventory "
                                            "WHERE parent_domain_id = ?1 ORDER BY id DESC"));
        children.bind_all(id);
        NORVA_TRY(std::vector<InventoryEntry> contained, read_entries(children, kInventoryLimit));
        entries.insert(entries.end(), std::make_move_iterator(contained.begin()),
                       std::make_move_iterator(contained.end()));
        std::ranges::sort(entries, std::ranges::greater{}, &InventoryEntry::id);
        const auto repeated = std::ranges::unique(entries, {}, &InventoryEntry::id);
        entries.erase(repeated.begin(), repeated.end());
    }
    for (InventoryEntry& entry : entries) {
        NORVA_TRY(entry.host_server_ids, query_entry_hosts(db, entry.id));
        name_entry(entry, servers);
    }
    return entries;
}

std::string_view inventory_service_status(const InventoryEntry& entry) {
    if (entry.details.pending_confirmation)
        return "Pending confirmation";
    return entry.review_due ? "Needs verification" : "Checked";
}

std::string inventory_search_text(const InventoryEntry& entry, std::string_view hosts,
                                  const AssetContext& context) {
    const Details& d = entry.details;
    const std::array<std::string_view, 14> values = {
        d.name,    d.address, d.version,  d.ports, d.parent, d.registrar, d.registered,
        d.expires, d.cdn,     d.business, d.tags,  d.notes,  d.protocol,  d.transport};
    std::string haystack;
    for (const std::string_view value : values)
        haystack.append(value).append("\n");
    if (entry.kind != kDomainKind)
        haystack.append(inventory_service_status(entry)).append("\n");
    haystack.append(hosts).append("\n");
    haystack += build_context_search_text(context);
    return text::lower_for_search(haystack);
}

} // namespace norva
