#include "relationships/linkable_resources_sources.hpp"

#include "storage/text.hpp"

#include <algorithm>
#include <unordered_map>

namespace norva {

namespace {

constexpr std::string_view kInventoryTooLarge = "Inventory exceeds the 5000-record limit";

bool is_note_column(std::string_view name) {
    const std::string folded = text::unicode_lower(text::trim(name));
    return folded == "note" || folded == "notes" || folded == "备注" || folded == "说明";
}

Result<std::vector<LinkableServer>> read_servers(Store& store, bool hidden,
                                                 std::span<const CustomColumn> columns) {
    NORVA_TRY(std::vector<ServerRecord> records, list_servers(store, hidden));
    std::vector<LinkableServer> servers;
    servers.reserve(records.size());
    for (ServerRecord& record : records)
        servers.push_back(LinkableServer{record.id, host_server_display_name(record, columns),
                                         std::move(record.ip_address)});
    return servers;
}

Result<std::vector<LinkableBusiness>> read_active_businesses(Store& store) {
    NORVA_TRY(auto stmt, store.db().prepare("SELECT id, name, tags FROM businesses "
                                            "WHERE archived_at IS NULL ORDER BY lower(name), id"));
    std::vector<LinkableBusiness> businesses;
    for (;;) {
        NORVA_TRY(const bool row, stmt.step());
        if (!row)
            break;
        businesses.push_back(LinkableBusiness{stmt.int64(0), stmt.text(1), stmt.text(2)});
    }
    return businesses;
}

/// Every (entry id, server id) host pair, ascending.
Result<std::vector<std::pair<std::int64_t, std::int64_t>>> read_hosts(Store& store) {
    NORVA_TRY(auto stmt, store.db().prepare("SELECT inventory_id, server_id FROM operational_hosts "
                                            "ORDER BY inventory_id, server_id"));
    std::vector<std::pair<std::int64_t, std::int64_t>> hosts;
    for (;;) {
        NORVA_TRY(const bool row, stmt.step());
        if (!row)
            break;
        hosts.emplace_back(stmt.int64(0), stmt.int64(1));
    }
    return hosts;
}

} // namespace

std::string host_server_display_name(const ServerRecord& server,
                                     std::span<const CustomColumn> columns) {
    const bool usable = !text::is_blank(server.name) &&
                        !text::ascii_iequals(server.name, "imported") &&
                        server.name != server.ip_address;
    if (usable)
        return server.name;
    const std::size_t paired = std::min(columns.size(), server.custom_values.size());
    for (std::size_t i = 0; i < paired; ++i) {
        if (!is_note_column(columns[i].name))
            continue;
        std::string value = text::trim(server.custom_values[i]);
        if (!value.empty())
            return value;
    }
    std::string purpose = text::trim(server.purpose);
    if (!purpose.empty() && !text::ascii_iequals(purpose, "imported") &&
        purpose != server.ip_address)
        return purpose;
    return server.ip_address;
}

std::string display_inventory_name(std::int32_t kind, const Details& details,
                                   std::span<const std::int64_t> host_server_ids,
                                   std::span<const LinkableServer> servers) {
    if (kind != 0 || !details.pending_confirmation || host_server_ids.size() != 1)
        return details.name;
    const auto server = std::ranges::find(servers, host_server_ids.front(), &LinkableServer::id);
    if (server == servers.end())
        return details.name;
    std::string label = text::ascii_upper(text::trim(details.protocol));
    if (label.empty())
        label = "Port " + details.ports;
    if (text::ascii_iequals(details.name, "imported - " + label) ||
        details.name == server->ip_address + " - " + label)
        return server->display_name + " - " + label;
    return details.name;
}

Result<LinkableSources> read_linkable_sources(Store& store) {
    LinkableSources sources;
    {
        NORVA_TRY(auto stmt, store.db().prepare("SELECT id, kind, data, hidden "
                                                "FROM operational_inventory "
                                                "ORDER BY id DESC LIMIT ?1"));
        stmt.bind_all(static_cast<std::int64_t>(kInventoryListLimit + 1));
        for (;;) {
            NORVA_TRY(const bool row, stmt.step());
            if (!row)
                break;
            if (sources.inventory.size() == kInventoryListLimit)
                return fail(invalid(std::string(kInventoryTooLarge)));
            NORVA_TRY(Details details, parse_details(stmt.text(2)));
            sources.inventory.push_back(
                LinkableInventoryEntry{stmt.int64(0),
                                       static_cast<std::int32_t>(stmt.int64(1)),
                                       std::move(details),
                                       stmt.int64(3) != 0,
                                       {}});
        }
    }
    NORVA_TRY(sources.businesses, read_active_businesses(store));
    NORVA_TRY(const std::vector<CustomColumn> columns, list_custom_columns(store));
    NORVA_TRY(sources.active_servers, read_servers(store, false, columns));
    NORVA_TRY(std::vector<LinkableServer> hidden_servers, read_servers(store, true, columns));
    NORVA_TRY(const auto hosts, read_hosts(store));
    using HostPair = std::pair<std::int64_t, std::int64_t>;

    // The display names look servers up among the active ones first, then the hidden ones.
    std::vector<LinkableServer> all_servers = sources.active_servers;
    all_servers.insert(all_servers.end(), std::make_move_iterator(hidden_servers.begin()),
                       std::make_move_iterator(hidden_servers.end()));
    std::unordered_map<std::int64_t, std::size_t> server_index;
    for (std::size_t i = all_servers.size(); i-- > 0;)
        server_index[all_servers[i].id] = i;

    for (LinkableInventoryEntry& entry : sources.inventory) {
        auto first = std::ranges::lower_bound(hosts, entry.id, {}, &HostPair::first);
        for (; first != hosts.end() && first->first == entry.id; ++first)
            entry.host_server_ids.push_back(first->second);
        if (entry.host_server_ids.size() != 1)
            continue;
        const auto server = server_index.find(entry.host_server_ids.front());
        if (server == server_index.end())
            continue;
        entry.details.name = display_inventory_name(
            entry.kind, entry.details, entry.host_server_ids,
            std::span<const LinkableServer>(&all_servers[server->second], 1));
    }
    return sources;
}

} // namespace norva
