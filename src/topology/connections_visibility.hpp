#pragma once

#include "topology/resource_keys.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

/// Which resources the Connections map keeps: the business filter's reach, the neighbourhood
/// of a selected resource, and what hidden and collapsed resources take away. Resources are
/// indexes into the linkable list; links whose ends are not both listed play no part.
namespace norva {

/// One link between two listed resources.
struct MapLink {
    std::size_t source = 0;
    std::size_t target = 0;
    LinkRelation relation = LinkRelation::RelatedTo;
};

/// Directed edges between resources as compressed rows: the neighbours of resource i are
/// targets[offsets[i] .. offsets[i + 1]).
class ResourceAdjacency {
  public:
    ResourceAdjacency(std::size_t nodes,
                      const std::vector<std::pair<std::size_t, std::size_t>>& edges);

    [[nodiscard]] std::size_t size() const { return m_offsets.size() - 1; }
    [[nodiscard]] std::span<const std::size_t> neighbours(std::size_t node) const {
        return std::span(m_targets).subspan(m_offsets[node], m_offsets[node + 1] - m_offsets[node]);
    }

  private:
    std::vector<std::size_t> m_offsets;
    std::vector<std::size_t> m_targets;
};

/// What a business filter follows from a resource: each of its links from source to target,
/// and a hosted_on link also from the server back to its service. It depends on the links
/// alone, so a map built again for another business reuses it.
[[nodiscard]] ResourceAdjacency filter_reach(std::size_t resource_count,
                                             std::span<const MapLink> links);

/// The resources a business filter keeps, over `reach` (made by `filter_reach`): all of them
/// without a business (nothing), else the business, everything its links reach from source to
/// target, and the services hosted on any server so reached, repeated until nothing is added.
[[nodiscard]] std::vector<char> filtered_resources(const ResourceAdjacency& reach,
                                                   std::optional<std::size_t> business);

struct MapChoices {
    /// The selected resource; nothing for no selection. `selection_listed` false means a
    /// selection that names no listed resource, which leaves the map empty.
    std::optional<std::size_t> selected;
    bool selection_listed = true;
    /// One flag per resource.
    std::vector<char> hidden;
    std::vector<char> collapsed;
};

/// The candidates (one flag per resource) that stay on the map. With a selection, only the
/// selected resource, its direct link partners and, repeatedly, their structural parents
/// (owner, parent domain, host server, origin domain, resolving domain) that are candidates.
/// A hidden resource goes; what hangs below a collapsed one (owned, contained, hosted,
/// repeatedly) goes, except the collapsed resources themselves and services hosted on a
/// candidate server that is not below a collapsed one.
[[nodiscard]] std::vector<char> visible_resources(std::span<const char> candidates,
                                                  std::span<const MapLink> links,
                                                  const MapChoices& choices);

} // namespace norva
