#include "relationships/linkable_resources.hpp"

#include "base/record_names.hpp"
#include "base/text.hpp"

#include <algorithm>
#include <limits>
#include <tuple>
#include <unordered_map>

namespace norva {

namespace {

struct Ordered {
    std::tuple<int, std::size_t, std::size_t> key; ///< group, secondary, position
    LinkableResource resource;
    std::string detail; ///< what tells the resource from a namesake of its type
};

std::string domain_subtitle(const Details& details) {
    if (!details.parent.empty())
        return "Subdomain of " + details.parent;
    return details.cdn;
}

std::string service_subtitle(const Details& details) {
    return details.protocol + " / " + details.ports;
}

/// Each entry's label: namesakes are only of one type (a server and a service may share a name,
/// the type word beside it tells them apart). The entries are still appended type by type, so
/// each type is one run.
void label_namesakes(std::vector<Ordered>& entries) {
    std::vector<NamedRecord> named;
    for (auto run = entries.begin(); run != entries.end();) {
        const auto end = std::find_if(run, entries.end(), [&](const Ordered& e) {
            return e.resource.type != run->resource.type;
        });
        named.clear();
        for (auto it = run; it != end; ++it)
            named.push_back({it->resource.title, it->detail});
        std::vector<std::string> labels = distinct_record_labels(named);
        for (std::size_t k = 0; run != end; ++run, ++k)
            run->resource.label = std::move(labels[k]);
    }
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
    auto append = [&](int group, std::size_t secondary, LinkableResource resource,
                      std::string detail) {
        entries.push_back(
            Ordered{{group, secondary, entries.size()}, std::move(resource), std::move(detail)});
    };

    for (LinkableBusiness& business : sources.businesses) {
        std::string tags = business.tags;
        append(0, 0,
               {"business", std::move(business.name), std::move(business.tags), business.id, {}},
               std::move(tags));
    }
    for (LinkableInventoryEntry& entry : sources.inventory)
        if (entry.kind == 1 && !entry.hidden) {
            std::string subtitle = domain_subtitle(entry.details);
            append(1, entry.details.parent.empty() ? 0 : 1,
                   {"domain", std::move(entry.details.name), subtitle, entry.id, {}},
                   std::string(subtitle));
        }
    for (LinkableServer& server : sources.active_servers)
        append(2, 0, {"server", std::move(server.display_name), server.ip_address, server.id, {}},
               server.ip_address);
    for (LinkableInventoryEntry& entry : sources.inventory) {
        if (entry.kind != 0 || entry.hidden)
            continue;
        std::size_t first_host = std::numeric_limits<std::size_t>::max();
        for (const std::int64_t server_id : entry.host_server_ids)
            if (auto found = server_position.find(server_id); found != server_position.end())
                first_host = std::min(first_host, found->second);
        // An imported service is named after its host ("web-01 - SSH") and has no address of
        // its own, so twin hosts make twin services: the host's address tells them apart.
        std::string detail = std::move(entry.details.address);
        if (text::is_blank(detail) && first_host < sources.active_servers.size())
            detail = sources.active_servers[first_host].ip_address;
        append(3, first_host,
               {"service",
                std::move(entry.details.name),
                service_subtitle(entry.details),
                entry.id,
                {}},
               std::move(detail));
    }
    label_namesakes(entries);

    // Positions are unique, so the order is total and a plain sort is stable enough.
    std::ranges::sort(entries, {}, &Ordered::key);
    std::vector<LinkableResource> resources;
    resources.reserve(entries.size());
    for (Ordered& entry : entries)
        resources.push_back(std::move(entry.resource));
    return resources;
}

} // namespace norva
