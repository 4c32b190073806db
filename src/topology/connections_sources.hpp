#pragma once

#include "asset_context/asset_context.hpp"
#include "base/app_error.hpp"
#include "db/store.hpp"
#include "relationships/linkable_resources.hpp"
#include "topology/resource_keys.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// Everything one refresh of the Relationships page reads from the store, read before any of
/// it is turned into rows, so that a failed read leaves no half-built page.
namespace norva {

/// One row of the business table before its responsibility text is built.
struct BusinessTableEntry {
    std::int64_t id = 0;
    std::string name;
    std::string tags;
    std::string notes;
};

/// One stored link, its ends as resources.
struct ConnectionLink {
    std::int64_t id = 0;
    ResourceRef source;
    ResourceRef target;
    LinkRelation relation = LinkRelation::RelatedTo;
};

struct ConnectionsSources {
    /// The businesses' responsibility data.
    AssetContextMap contexts;
    /// Up to 1000 businesses of the list shown (active or hidden), by lower-cased name, id.
    std::vector<BusinessTableEntry> table_businesses;
    /// Every linkable resource, in list order.
    std::vector<LinkableResource> resources;
    /// The active businesses, by lower-cased name, then id: the business filter's choices.
    std::vector<LinkableBusiness> businesses;
    /// Every link, by id.
    std::vector<ConnectionLink> links;
};

/// Most businesses the table lists.
inline constexpr std::int64_t kBusinessTableLimit = 1000;

/// Read the businesses' responsibility data, the business table, the linkable resources, the active
/// businesses and the links, in this order; the first failure is returned and nothing else.
[[nodiscard]] Result<ConnectionsSources> read_connections_sources(Store& store,
                                                                  bool show_hidden_businesses);

} // namespace norva
