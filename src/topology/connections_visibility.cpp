#include "topology/connections_visibility.hpp"

#include <algorithm>
#include <utility>

namespace norva {

namespace {

/// Mark everything reachable from the marked nodes, entering only nodes that `admit` allows.
/// The result is the fixed point of "add every admitted neighbour of a member".
template <typename Admit>
void close_over(std::vector<char>& members, const ResourceAdjacency& adjacency, Admit admit) {
    std::vector<std::size_t> queue;
    for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i])
            queue.push_back(i);
    while (!queue.empty()) {
        const std::size_t node = queue.back();
        queue.pop_back();
        for (const std::size_t next : adjacency.neighbours(node)) {
            if (members[next] || !admit(next))
                continue;
            members[next] = 1;
            queue.push_back(next);
        }
    }
}

/// The structural parent and child of a link, when it has them.
struct Structure {
    std::size_t parent;
    std::size_t child;
};

/// Owner of what it owns, parent of its subdomain, host of its service, domain of its origin
/// server and of what it resolves to.
bool is_structural(LinkRelation relation) {
    return relation == LinkRelation::Owns || relation == LinkRelation::Contains ||
           relation == LinkRelation::HostedOn || relation == LinkRelation::OriginOn ||
           relation == LinkRelation::ResolvesTo;
}

Structure structure_of(const MapLink& link) {
    // A service hangs below the server it is hosted on; every other structural link points
    // from the parent to what it holds.
    if (link.relation == LinkRelation::HostedOn)
        return {link.target, link.source};
    return {link.source, link.target};
}

} // namespace

ResourceAdjacency::ResourceAdjacency(std::size_t nodes,
                                     const std::vector<std::pair<std::size_t, std::size_t>>& edges)
    : m_offsets(nodes + 1, 0) {
    for (const auto& [from, to] : edges)
        ++m_offsets[from + 1];
    for (std::size_t i = 0; i < nodes; ++i)
        m_offsets[i + 1] += m_offsets[i];
    m_targets.resize(edges.size());
    std::vector<std::size_t> next(m_offsets.begin(), m_offsets.end() - 1);
    for (const auto& [from, to] : edges)
        m_targets[next[from]++] = to;
}

ResourceAdjacency filter_reach(std::size_t resource_count, std::span<const MapLink> links) {
    std::vector<std::pair<std::size_t, std::size_t>> edges;
    edges.reserve(links.size() * 2);
    for (const MapLink& link : links) {
        edges.emplace_back(link.source, link.target);
        if (link.relation == LinkRelation::HostedOn)
            edges.emplace_back(link.target, link.source);
    }
    return ResourceAdjacency(resource_count, edges);
}

std::vector<char> filtered_resources(const ResourceAdjacency& reach,
                                     std::optional<std::size_t> business) {
    if (!business)
        return std::vector<char>(reach.size(), 1);
    std::vector<char> reached(reach.size(), 0);
    reached[*business] = 1;
    close_over(reached, reach, [](std::size_t) { return true; });
    return reached;
}

std::vector<char> visible_resources(std::span<const char> candidates,
                                    std::span<const MapLink> links, const MapChoices& choices) {
    const std::size_t n = candidates.size();
    auto is_candidate = [&](std::size_t i) { return candidates[i] != 0; };

    const bool any_collapsed = std::ranges::find(choices.collapsed, 1) != choices.collapsed.end();
    // Without a selection and with nothing hidden or collapsed, every candidate stays: the
    // common map, built again at each business filter, skips the passes below.
    if (choices.selection_listed && !choices.selected && !any_collapsed &&
        std::ranges::find(choices.hidden, 1) == choices.hidden.end())
        return {candidates.begin(), candidates.end()};

    std::vector<char> start(candidates.begin(), candidates.end());
    if (!choices.selection_listed || (choices.selected && !is_candidate(*choices.selected))) {
        start.assign(n, 0);
    } else if (choices.selected) {
        const std::size_t selected = *choices.selected;
        start.assign(n, 0);
        start[selected] = 1;
        std::vector<std::pair<std::size_t, std::size_t>> upward;
        for (const MapLink& link : links) {
            if (link.source == selected)
                start[link.target] = 1;
            if (link.target == selected)
                start[link.source] = 1;
            if (is_structural(link.relation)) {
                const Structure s = structure_of(link);
                upward.emplace_back(s.child, s.parent);
            }
        }
        close_over(start, ResourceAdjacency(n, upward), is_candidate);
    }

    std::vector<char> below_collapsed(choices.collapsed.begin(), choices.collapsed.end());
    std::vector<char> hosted_exempt(n, 0);
    if (any_collapsed) {
        std::vector<std::pair<std::size_t, std::size_t>> downward;
        for (const MapLink& link : links) {
            if (link.relation == LinkRelation::Owns || link.relation == LinkRelation::Contains ||
                link.relation == LinkRelation::HostedOn) {
                const Structure s = structure_of(link);
                downward.emplace_back(s.parent, s.child);
            }
        }
        close_over(below_collapsed, ResourceAdjacency(n, downward), is_candidate);
        // A service stays when it runs on a server that is itself still on the map.
        for (const MapLink& link : links)
            if (link.relation == LinkRelation::HostedOn && is_candidate(link.target) &&
                !below_collapsed[link.target])
                hosted_exempt[link.source] = 1;
    }

    std::vector<char> visible(n, 0);
    for (std::size_t i = 0; i < n; ++i)
        visible[i] = start[i] && candidates[i] && !choices.hidden[i] &&
                     (!below_collapsed[i] || choices.collapsed[i] || hosted_exempt[i]);
    return visible;
}

} // namespace norva
