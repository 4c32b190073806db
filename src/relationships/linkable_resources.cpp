#include "relationships/linkable_resources.hpp"

#include <algorithm>
#include <limits>
#include <tuple>
#include <unordered_map>

namespace norva {

namespace {

struct Ordered {
    std::tuple<int, std::size_t, std::size_t> key; ///< group, secondary, position
    LinkableResource resource;
};

std::string domain_subtitle(const Details& details) {
    if (!details.parent.empty())
        return "Subdomain of " + details.parent;
    return details.cdn;
}

std::string service_subtitle(const Details& details) {
    return details.protocol + " / " + details.ports;
}

} // namespace

std::vector<LinkableResource> build_linkable_resources(LinkableSources&& sources) {
    std::unordered_map<std::int64_t, std::size_t> server_position;
    server_position.reserve(sources.active_servers.size());
    for (std::size_t i = 0; i < sources.active_servers.size(); ++i)
        server_position.try_emplace(sources.active_servers[i].id, i);

    std::vector<Ordered> entries;
    entries.reserve(sources.businesses.size() + sources.inventory.size() +
                    sources.active_servers.size());
    auto append = [&](int group, std::size_t secondary, LinkableResource resource) {
        entries.push_back(Ordered{{group, secondary, entries.size()}, std::move(resource)});
    };

    for (LinkableBusiness& business : sources.businesses)
        append(0, 0, {"business", std::move(business.name), std::move(business.tags), business.id});
    for (LinkableInventoryEntry& entry : sources.inventory)
        if (entry.kind == 1 && !entry.hidden)
            append(1, entry.details.parent.empty() ? 0 : 1,
                   {"domain", std::move(entry.details.name), domain_subtitle(entry.details),
                    entry.id});
    for (LinkableServer& server : sources.active_servers)
        append(2, 0,
               {"server", std::move(server.display_name), std::move(server.ip_address), server.id});
    for (LinkableInventoryEntry& entry : sources.inventory) {
        if (entry.kind != 0 || entry.hidden)
            continue;
        std::size_t first_host = std::numeric_limits<std::size_t>::max();
        for (const std::int64_t server_id : entry.host_server_ids)
            if (auto found = server_position.find(server_id); found != server_position.end())
                first_host = std::min(first_host, found->second);
        append(
            3, first_host,
            {"service", std::move(entry.details.name), service_subtitle(entry.details), entry.id});
    }

    // Positions are unique, so the order is total and a plain sort is stable enough.
    std::ranges::sort(entries, {}, &Ordered::key);
    std::vector<LinkableResource> resources;
    resources.reserve(entries.size());
    for (Ordered& entry : entries)
        resources.push_back(std::move(entry.resource));
    return resources;
}

} // namespace norva
