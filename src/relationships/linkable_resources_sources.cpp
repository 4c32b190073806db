/*
 * Gathers servers, inventory entries and businesses from the store into one LinkableSources,
 * moving the texts out of each listing instead of copying them. The order of steps matters:
 * list_inventory needs the complete servers with their names, so the list is cut down and emptied
 * only after that call. Any failing read ends the function with its error.
 */
#include "relationships/linkable_resources_sources.hpp"

#include "businesses/businesses.hpp"
#include "inventory/inventory.hpp"

#include <iterator>

namespace norva {

Result<LinkableSources> read_linkable_sources(Store& store) {
    LinkableSources sources;
    // The servers are read once: the entries' display names need the hidden ones too, the
    // linkable list only the active ones, which come first.
    NORVA_TRY(std::vector<HostServer> servers, list_host_servers(store, false));
    // Taken before the hidden servers are appended: with 3 active and 2 hidden servers it stays 3
    // while the list grows to 5.
    const std::size_t active_count = servers.size();
    NORVA_TRY(std::vector<HostServer> hidden_servers, list_host_servers(store, true));
    servers.insert(servers.end(), std::make_move_iterator(hidden_servers.begin()),
                   std::make_move_iterator(hidden_servers.end()));
    NORVA_TRY(std::vector<InventoryEntry> entries, list_inventory(store, servers));
    sources.inventory.reserve(entries.size());
    for (InventoryEntry& entry : entries)
        sources.inventory.push_back(LinkableInventoryEntry{entry.id, entry.kind,
                                                           std::move(entry.details), entry.hidden,
                                                           std::move(entry.host_server_ids)});

    NORVA_TRY(std::vector<BusinessRecord> businesses, list_businesses(store));
    sources.businesses.reserve(businesses.size());
    for (BusinessRecord& business : businesses)
        sources.businesses.push_back(
            LinkableBusiness{business.id, std::move(business.name), std::move(business.tags)});

    // Drops the hidden tail, leaving the first active_count servers in their order.
    servers.resize(active_count);
    sources.active_servers.reserve(servers.size());
    for (HostServer& server : servers)
        sources.active_servers.push_back(
            LinkableServer{server.id, std::move(server.name), std::move(server.ip_address)});
    return sources;
}

} // namespace norva
