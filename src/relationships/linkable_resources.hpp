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

    bool operator==(const LinkableResource&) const = default;
};

/// Every active business, visible domain, active server and visible service, in this order:
/// businesses by name; top-level domains, then subdomains; servers in list order; services
/// grouped after the first-listed server that hosts them (inventory order inside a group),
/// services without a listed host last. The texts move out of `sources`. Cannot fail.
[[nodiscard]] std::vector<LinkableResource> build_linkable_resources(LinkableSources&& sources);

} // namespace norva
