/*
 * Turns one read of the store and the page's choices into plain data for the window: choice lists,
 * restore entries, nodes, edges and a message. ConnectionsMapBasis first gives each listed
 * resource a position, and that position indexes the resource list, the basis's refs and the flag
 * vectors alike. build_connections_map then narrows the resources to the business filter, applies
 * the focus, hidden and collapsed choices, and hands the visible ones to build_map for layout.
 * build_connections_page adds the business table, which has its own search and sort.
 */
#include "topology/connections_page.hpp"

#include "topology/business_table.hpp"
#include "topology/connections_layout.hpp"
#include "topology/connections_visibility.hpp"
#include "topology/resource_keys.hpp"

#include "base/shown_text.hpp"

#include <algorithm>
#include <ranges>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace norva {

namespace {

constexpr std::string_view kCollapsedSuffix = " | Branch collapsed";

// One flag per listed resource, 1 where its key is in the set. A key that does not parse or names
// no listed resource sets nothing, so keys of deleted resources may stay in the page's text.
std::vector<char> flags_of(const ConnectionsMapBasis& index, const std::set<std::string>& keys) {
    std::vector<char> flags(index.refs.size(), 0);
    for (const std::string& key : keys)
        if (const auto i = index.find_key(key))
            flags[*i] = 1;
    return flags;
}

std::string resource_label(const LinkableResource& r) {
    return r.type + ": " + text::isolated(r.label);
}

std::string relation_label(LinkRelation relation) {
    std::string label(link_relation_word(relation));
    std::ranges::replace(label, '_', ' ');
    return label;
}

// Fills the business filter's choices and finds the chosen one by id. An id that is no longer
// listed leaves the index at 0, which the map builder takes as no filter.
void build_choice_lists(const ConnectionsSources& sources, const ConnectionsPageInput& input,
                        ConnectionsPage& page) {
    page.business_filter_choices.reserve(sources.businesses.size() + 1);
    page.business_filter_choices.emplace_back("All businesses");
    for (const LinkableBusiness& b : sources.businesses)
        page.business_filter_choices.push_back(b.name);
    if (input.business_filter_id == 0)
        return;
    const auto chosen =
        std::ranges::find(sources.businesses, input.business_filter_id, &LinkableBusiness::id);
    if (chosen == sources.businesses.end()) {
        page.business_filter_lost = true;
        return;
    }
    // Entry 0 is "All businesses", so the third business, at offset 2, gets index 3.
    page.business_filter_index = static_cast<std::int32_t>(chosen - sources.businesses.begin()) + 1;
}

// Lists each hidden or collapsed resource once, whatever the business filter leaves out. One that
// is both gets only a "Show" entry, because the Restore action takes its key out of both sets.
void build_restore_list(const ConnectionsSources& sources, const ConnectionsMapBasis& index,
                        const std::vector<char>& hidden, const std::vector<char>& collapsed,
                        ConnectionsPage& page) {
    for (std::size_t i = 0; i < sources.resources.size(); ++i) {
        if (!hidden[i] && !collapsed[i])
            continue;
        const std::string action = hidden[i] ? "Show " : "Expand ";
        page.restore_labels.push_back(action + resource_label(sources.resources[i]));
        page.restore_keys.push_back(format_resource_key(index.refs[i]));
    }
}

// Works with three numberings: a resource's position in the list, a node's index among the drawn,
// and a link's position in the links read. `drawn` leads from node to resource, `node_of` back
// again, and `edge_links` from edge to link.
void build_map(const ConnectionsSources& sources, const ConnectionsMapBasis& index,
               const std::vector<char>& visible, const std::vector<char>& collapsed,
               ConnectionsPage& page) {
    const std::vector<MapLink>& map_links = index.map_links;
    std::vector<std::size_t> drawn;
    std::size_t shown = 0;
    for (std::size_t i = 0; i < visible.size(); ++i) {
        if (!visible[i])
            continue;
        // Counting goes on past the drawing limit, so the message can give the full number: with
        // 250 visible, the first 200 in list order are drawn and `shown` ends at 250.
        ++shown;
        if (drawn.size() < kMaxDrawnResources)
            drawn.push_back(i);
    }

    // The number of resources stands for "not drawn". No node index can equal it, since at most
    // that many nodes are drawn and they count from 0.
    std::vector<std::size_t> node_of(index.refs.size(), index.refs.size());
    std::vector<ResourceRef> drawn_refs;
    drawn_refs.reserve(drawn.size());
    for (std::size_t n = 0; n < drawn.size(); ++n) {
        node_of[drawn[n]] = n;
        drawn_refs.push_back(index.refs[drawn[n]]);
    }

    // Links come in id order; those with an end that is not drawn make no edge.
    std::vector<LayoutLink> layout_links;
    // Grows in step with `layout_links`, so entry e of both describes the same edge.
    std::vector<std::size_t> edge_links;
    for (std::size_t m = 0; m < map_links.size(); ++m) {
        const MapLink& link = map_links[m];
        const std::size_t source = node_of[link.source];
        const std::size_t target = node_of[link.target];
        if (source == index.refs.size() || target == index.refs.size())
            continue;
        layout_links.push_back({source, target, link.relation == LinkRelation::HostedOn});
        edge_links.push_back(index.link_of_map_link[m]);
    }
    // Nodes come back in drawn order and edges in link order, which lets the loops below pair them
    // by index alone.
    const ConnectionsLayout layout = layout_connections(drawn_refs, layout_links);

    page.nodes.reserve(drawn.size());
    page.node_labels.reserve(drawn.size());
    for (std::size_t n = 0; n < drawn.size(); ++n) {
        const LinkableResource& r = sources.resources[drawn[n]];
        std::string subtitle = r.subtitle;
        if (collapsed[drawn[n]])
            subtitle += kCollapsedSuffix;
        page.nodes.push_back(ConnectionNodeData{r.type, r.title, std::move(subtitle), r.id,
                                                layout.nodes[n].x, layout.nodes[n].y});
        page.node_labels.push_back(resource_label(r));
    }

    page.edges.reserve(edge_links.size());
    for (std::size_t e = 0; e < edge_links.size(); ++e) {
        const ConnectionLink& link = sources.links[edge_links[e]];
        // The layout link holds a node index; `drawn` turns it into the resource's position.
        const LinkableResource& source = sources.resources[drawn[layout_links[e].source]];
        const LinkableResource& target = sources.resources[drawn[layout_links[e].target]];
        ConnectionEdgeData edge;
        edge.label = relation_label(link.relation);
        // Each name isolated, so a right-to-left one never reorders the arrows beside it.
        edge.description = text::isolated(source.label) + " -> " + edge.label + " -> " +
                           text::isolated(target.label);
        edge.source_key = format_resource_key(link.source);
        edge.target_key = format_resource_key(link.target);
        edge.link_id = link.id;
        edge.route = layout.edges[e];
        edge.shown = true;
        // An owns link to a domain is structural only while no contains link points at that
        // domain. If domain 7 is both owned and contained, its contains link is structural and its
        // owns link is not.
        edge.structural =
            link.relation == LinkRelation::Contains || link.relation == LinkRelation::HostedOn ||
            link.relation == LinkRelation::OriginOn ||
            (link.relation == LinkRelation::Owns && link.target.type == ResourceType::Domain &&
             !index.contained_domains.contains(link.target.id));
        page.edges.push_back(std::move(edge));
    }
    page.canvas_height = layout.canvas_height;

    if (shown <= kMaxDrawnResources)
        page.message = std::to_string(shown) +
                       " resources. Services sit beside their host. Select a resource to "
                       "highlight its links; All links shows dependencies.";
    else
        page.message = "Showing 200 of " + std::to_string(shown) +
                       " resources. Filter by business to narrow the map.";
}

} // namespace

// The search and sort key reach only the business rows, so the map part is the same as
// build_connections_map gives by itself.
ConnectionsPage build_connections_page(const ConnectionsSources& sources,
                                       const ConnectionsPageInput& input) {
    ConnectionsPage page = build_connections_map(sources, input);
    page.business_rows = build_business_rows(sources.table_businesses, sources.contexts,
                                             input.business_search, input.business_sort_key);
    return page;
}

// Positions are handed out in list order, and each resource adds exactly one entry to `refs`, even
// if its reference repeats. That keeps `refs` parallel to the resources, which the builders above
// rely on.
ConnectionsMapBasis::ConnectionsMapBasis(const ConnectionsSources& sources) {
    refs.reserve(sources.resources.size());
    position.reserve(sources.resources.size());
    linkable_resource_labels.reserve(sources.resources.size());
    for (const LinkableResource& r : sources.resources) {
        // The list only holds the four kinds, so every type word reads.
        const ResourceRef ref{resource_type_from_word(r.type).value_or(ResourceType::Service),
                              r.id};
        // The size before the push is the position the reference is about to take. Should a
        // reference repeat, the first position stays.
        position.try_emplace(ref, refs.size());
        refs.push_back(ref);
        linkable_resource_labels.push_back(resource_label(r));
    }
    // Only links between two listed resources can keep, reach or hide anything on the map.
    map_links.reserve(sources.links.size());
    link_of_map_link.reserve(sources.links.size());
    for (std::size_t l = 0; l < sources.links.size(); ++l) {
        const ConnectionLink& link = sources.links[l];
        // Noted before the ends are looked up, so a containing link counts even when one of its
        // ends is not listed.
        if (link.relation == LinkRelation::Contains && link.target.type == ResourceType::Domain)
            contained_domains.insert(link.target.id);
        const auto source = find(link.source);
        const auto target = find(link.target);
        if (!source || !target)
            continue;
        map_links.push_back(MapLink{*source, *target, link.relation});
        // Skipped links make the two numberings drift apart: if link 0 is dropped and link 1 kept,
        // map link 0 records 1 here.
        link_of_map_link.push_back(l);
    }
    // Needs the finished `map_links`. The qualified name is required because the member of the
    // same name hides the function here.
    filter_reach = norva::filter_reach(refs.size(), map_links);
}

std::optional<std::size_t> ConnectionsMapBasis::find(const ResourceRef& ref) const {
    const auto found = position.find(ref);
    if (found == position.end())
        return std::nullopt;
    return found->second;
}

// Text that is no key and a key of an unlisted resource give the same empty result.
std::optional<std::size_t> ConnectionsMapBasis::find_key(std::string_view key) const {
    const auto ref = parse_resource_key(key);
    return ref ? find(*ref) : std::nullopt;
}

// The basis lives only for this call, so its labels are moved into the page once the map is built
// from it.
ConnectionsPage build_connections_map(const ConnectionsSources& sources,
                                      const ConnectionsPageInput& input) {
    ConnectionsMapBasis basis(sources);
    ConnectionsPage page = build_connections_map(sources, basis, input);
    page.linkable_resource_labels = std::move(basis.linkable_resource_labels);
    return page;
}

ConnectionsPage build_connections_map(const ConnectionsSources& sources,
                                      const ConnectionsMapBasis& basis,
                                      const ConnectionsPageInput& input) {
    ConnectionsPage page;
    build_choice_lists(sources, input, page);

    // Stays empty for no filter and for a lost one, so both give the same candidates.
    std::optional<std::size_t> business;
    if (page.business_filter_index > 0)
        business = basis.find({ResourceType::Business, input.business_filter_id});
    const std::vector<char> candidates = filtered_resources(basis.filter_reach, business);

    MapChoices choices;
    if (!input.focus_key.empty()) {
        // A focus key that finds nothing leaves the selection empty and marks it as not listed.
        choices.selected = basis.find_key(input.focus_key);
        choices.selection_listed = choices.selected.has_value();
    }
    choices.hidden = flags_of(basis, key_list_from_text(input.hidden_keys));
    choices.collapsed = flags_of(basis, key_list_from_text(input.collapsed_keys));
    const std::vector<char> visible = visible_resources(candidates, basis.map_links, choices);

    // With 50 candidates and 42 visible this gives 8. The subtraction is unsigned, so the visible
    // set must never outnumber the candidates. Resources left undrawn by the 200 limit are not
    // counted here.
    page.hidden_count = static_cast<std::size_t>(std::ranges::count(candidates, 1)) -
                        static_cast<std::size_t>(std::ranges::count(visible, 1));
    build_restore_list(sources, basis, choices.hidden, choices.collapsed, page);
    build_map(sources, basis, visible, choices.collapsed, page);
    return page;
}

} // namespace norva
