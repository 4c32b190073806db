#pragma once

#include "base/app_error.hpp"
#include "db/store.hpp"
#include "relationships/linkable_resources_sources.hpp"

#include <cstdint>
#include <string>
#include <vector>

/// The one list of resources the Relationships page offers: link editor choices, Connections
/// labels and the order in which the map draws resources.
namespace norva {

struct LinkableResource {
    std::string type; ///< `business`, `domain`, `server` or `service`
    std::string title;
    std::string subtitle;
    std::int64_t id = 0;
    /// What a list of choices calls it: the title, with the server's address (a service's
    /// access address, else its first listed host's; a domain's or business's subtitle) beside
    /// it when another listed resource of its type has the same title.
    std::string label;

    bool operator==(const LinkableResource&) const = default;
};

/// Every active business, visible domain, active server and visible service, in this order:
/// businesses by name; top-level domains, then subdomains; servers in list order; services
/// grouped after the first-listed server that hosts them (inventory order inside a group),
/// services without a listed host last. The texts move out of `sources`. Only listed resources
/// count as namesakes in the labels: a hidden server leaves its twin its plain name. Cannot fail.
[[nodiscard]] std::vector<LinkableResource> build_linkable_resources(LinkableSources&& sources);

} // namespace norva
