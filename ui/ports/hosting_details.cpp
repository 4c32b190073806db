/*
 * Builds the hosting-server text of one inventory entry by reading the inventory, the server
 * records and the host names from the store, joining them by id in memory and formatting a block
 * for each match. Servers and names are each read in both states, so a hidden server still gets
 * its block. The first failed read ends the work with its error, so a partial text is never
 * returned.
 */
#include "ui/ports/hosting_details.hpp"

#include "base/text.hpp"
#include "inventory/inventory.hpp"
#include "relationships/resource_history.hpp"
#include "servers/servers.hpp"

#include <algorithm>
#include <iterator>
#include <vector>

namespace norva::ui {
namespace {

constexpr std::string_view kBlockSeparator = "\n\n--------------------\n\n";

/// The servers of both states, active ones first, so an id is found among them first.
template <typename Server>
Result<std::vector<Server>> both_states(Result<std::vector<Server>> active,
                                        Result<std::vector<Server>> hidden) {
    // Both lists are already read when this runs; if both reads failed, the active one's error is
    // returned.
    if (!active)
        return active;
    if (!hidden)
        return hidden;
    active->insert(active->end(), std::make_move_iterator(hidden->begin()),
                   std::make_move_iterator(hidden->end()));
    return active;
}

Result<std::string> server_block(Store& store, const ServerRecord& server,
                                 const std::string& display_name) {
    // The history is read once per server, before its block is started.
    NORVA_TRY(const std::vector<HistoryEntry> history,
              list_resource_history(store, "server", server.id));
    std::string block = display_name + " (" + server.ip_address + ")\n";
    block += "Environment: " + server.environment + " | Status: " + server.status + "\n";
    block += "Tags: " + text::join(server.tags, ", ") + "\n";
    block += "Notes: " + server.purpose + "\n\n";
    block += "Recent history (up to 100 events):";
    if (history.empty())
        block += "\nNo recorded events.";
    for (const HistoryEntry& entry : history)
        block += "\n" + entry.occurred_at + " | " + entry.action + " | " + entry.summary;
    return block;
}

} // namespace

Result<std::string> hosting_details_text(Store& store, std::int64_t entry_id) {
    NORVA_TRY(const std::vector<InventoryEntry> entries, list_inventory(store));
    const auto entry = std::ranges::find(entries, entry_id, &InventoryEntry::id);
    if (entry == entries.end())
        return fail(invalid("Record no longer exists"));

    NORVA_TRY(const std::vector<ServerRecord> servers,
              both_states(list_servers(store, false), list_servers(store, true)));
    // The records hold the stored names; a host is shown under its display name.
    NORVA_TRY(const std::vector<HostServer> names,
              both_states(list_host_servers(store, false), list_host_servers(store, true)));

    // Sorted in a copy, since the entries are const here.
    std::vector<std::int64_t> host_ids = entry->host_server_ids;
    std::ranges::sort(host_ids);
    std::string text;
    for (std::int64_t id : host_ids) {
        const auto server = std::ranges::find(servers, id, &ServerRecord::id);
        const auto named = std::ranges::find(names, id, &HostServer::id);
        // A block needs both the record and the display name; an id missing from either list is
        // skipped without an error.
        if (server == servers.end() || named == names.end())
            continue;
        NORVA_TRY(std::string block, server_block(store, *server, named->name));
        // A block is never empty, so empty text means none has been added yet: three blocks get
        // two separators, with none leading or trailing.
        if (!text.empty())
            text += kBlockSeparator;
        text += block;
    }
    // Reached with no ids assigned, or with every id skipped above.
    if (text.empty())
        return std::string("No hosting servers assigned.");
    return text;
}

} // namespace norva::ui
