/*
 * Finds the resources a change may reach by following links outward from a set of starts, and
 * records in a work item's scope which of them were taken in or ignored. A search reads the active
 * resources and their links into a fresh graph whose steps point the way a change travels, then
 * walks it level by level up to a limited depth. Ignored resources are left out of the
 * suggestions, but the walk still passes through them. Putting a resource into the scope deletes
 * its stored review, and ignoring it stores one, so the next search follows the latest decision.
 */
#include "work/work_link_impact.hpp"

#include "base/text.hpp"
#include "relationships/linkable_resources_sources.hpp"
#include "relationships/resource_links.hpp"
#include "work/work_impact.hpp"
#include "work/work_rows.hpp"

#include <algorithm>
#include <map>
#include <numeric>
#include <tuple>

namespace norva {

namespace {

/// An active resource as the walk knows it.
struct Node {
    std::string name;
    std::string lowered; ///< the name lower-cased, for the order of steps and suggestions
};

struct Edge {
    LinkedResource to;
    LinkImpactStep step;

    // The order lets std::set drop repeats: a hosting known from both a link and the inventory
    // becomes one edge. Two different steps to the same resource stay two edges.
    auto operator<=>(const Edge&) const = default;
};

/// The active resources and, for each, the steps a change at it takes. Archived and hidden
/// resources are not nodes, and steps to or from them are dropped, so no walk enters them.
struct ImpactGraph {
    std::map<LinkedResource, Node> nodes;
    // Both ends of a stored step are in `nodes`, so looking up an edge's end there with at() finds
    // it. A resource without outgoing steps has no entry here.
    std::map<LinkedResource, std::set<Edge>> steps;

    void add_step(const LinkedResource& from, const LinkedResource& to, LinkImpactStep step) {
        // A step whose end isn't a node yet is dropped silently, so all nodes have to be added
        // before the first step.
        if (nodes.contains(from) && nodes.contains(to))
            steps[from].insert(Edge{to, step});
    }
};

// For "service 3 hosted_on server 1" the step runs from server 1 to service 3, against the link's
// own direction, because a change at the server reaches the service. A relation not named below
// adds no step.
void add_link_steps(ImpactGraph& graph, const ResourceLink& link) {
    const LinkedResource source{link.source_type, link.source_id};
    const LinkedResource target{link.target_type, link.target_id};
    const std::string_view relation = link.relation_type;
    // A change at the target reaches what rests on it; "owns" carries both ways (the owner is
    // told, and the owner's change reaches what it owns); "contains" reaches down to the child.
    if (relation == "hosted_on")
        graph.add_step(target, source, LinkImpactStep::HostedOn);
    else if (relation == "origin_on")
        graph.add_step(target, source, LinkImpactStep::ServedFrom);
    else if (relation == "depends_on")
        graph.add_step(target, source, LinkImpactStep::DependsOn);
    else if (relation == "resolves_to")
        graph.add_step(target, source, LinkImpactStep::ResolvesTo);
    else if (relation == "owns") {
        // A step is worded from the side of the resource it reaches. When a business owns a
        // domain, a change at the domain reaches the business as "owns", and a change at the
        // business reaches the domain as "owned by".
        graph.add_step(target, source, LinkImpactStep::Owns);
        graph.add_step(source, target, LinkImpactStep::OwnedBy);
    } else if (relation == "contains")
        graph.add_step(source, target, LinkImpactStep::SubdomainOf);
    else if (relation == "related_to") {
        // This relation has no direction, so either end reaches the other with the same words.
        graph.add_step(source, target, LinkImpactStep::RelatedTo);
        graph.add_step(target, source, LinkImpactStep::RelatedTo);
    }
}

Result<ImpactGraph> read_impact_graph(Store& store) {
    NORVA_TRY(LinkableSources sources, read_linkable_sources(store));
    ImpactGraph graph;
    const auto add_node = [&graph](std::string type, std::int64_t id, std::string name) {
        // The lower-cased copy is made first, since the name is moved into the node on the next
        // statement.
        std::string lowered = text::unicode_lower(name);
        graph.nodes.insert_or_assign(LinkedResource{std::move(type), id},
                                     Node{std::move(name), std::move(lowered)});
    };
    for (LinkableBusiness& business : sources.businesses)
        add_node("business", business.id, std::move(business.name));
    for (LinkableServer& server : sources.active_servers)
        add_node("server", server.id, std::move(server.display_name));
    // Only the name is moved out of an entry here; its kind, id and host servers are read again in
    // the hosting pass below.
    for (LinkableInventoryEntry& entry : sources.inventory)
        if (!entry.hidden)
            add_node(entry.kind == 0 ? "service" : "domain", entry.id,
                     std::move(entry.details.name));

    NORVA_TRY(const std::vector<ResourceLink> links, list_resource_links(store));
    for (const ResourceLink& link : links)
        add_link_steps(graph, link);
    // The hosting is kept beside the links; an entry hosted without its link still counts.
    for (const LinkableInventoryEntry& entry : sources.inventory) {
        // Hidden entries are visited here too, but they are not nodes, so add_step drops their
        // steps, as it does for a server that isn't active.
        const bool service = entry.kind == 0;
        for (const std::int64_t server_id : entry.host_server_ids)
            graph.add_step(LinkedResource{"server", server_id},
                           LinkedResource{service ? "service" : "domain", entry.id},
                           service ? LinkImpactStep::HostedOn : LinkImpactStep::ServedFrom);
    }
    return graph;
}

/// The order resources are walked in: type, name without regard to case, id.
auto walk_key(const ImpactGraph& graph, const LinkedResource& resource) {
    // The tuple holds references, so `resource` and the graph must outlive the key. at() throws
    // for a resource that isn't a node; the walk passes in nodes alone. The id separates resources
    // of one type with the same name.
    return std::tie(resource.type, graph.nodes.at(resource).lowered, resource.id);
}

/// Suggestion order (kind label, name without regard to case, type, id), the first 50 kept.
std::vector<LinkImpactSuggestion> first_in_order(std::vector<LinkImpactSuggestion> all) {
    // Lower-casing once for each suggestion spares doing it again in every comparison of the sort.
    std::vector<std::string> lowered;
    lowered.reserve(all.size());
    for (const LinkImpactSuggestion& s : all)
        lowered.push_back(text::unicode_lower(s.name));
    // Indices are sorted instead of the suggestions, so `all` and `lowered` stay lined up while
    // the comparison reads both.
    std::vector<std::size_t> order(all.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto before = [&](std::size_t a, std::size_t b) {
        return std::tie(all[a].kind_label, lowered[a], all[a].resource) <
               std::tie(all[b].kind_label, lowered[b], all[b].resource);
    };
    const std::size_t kept = std::min(order.size(), kImpactListLimit);
    // Only the part that is kept gets sorted: 120 suggestions with a limit of 50 put the first 50
    // in order and leave the other 70 unsorted, while 8 are all sorted.
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(kept), order.end(),
                      before);
    std::vector<LinkImpactSuggestion> result;
    result.reserve(kept);
    // Each index occurs once in `order`, so no suggestion is moved from twice.
    for (std::size_t i = 0; i < kept; ++i)
        result.push_back(std::move(all[order[i]]));
    return result;
}

LinkImpactSuggestions walk(const ImpactGraph& graph, const std::vector<LinkedResource>& starts,
                           std::int64_t depth, const std::set<LinkedResource>& left_out) {
    const auto in_walk_order = [&graph](std::vector<LinkedResource>& resources) {
        std::ranges::sort(resources, [&graph](const LinkedResource& a, const LinkedResource& b) {
            return walk_key(graph, a) < walk_key(graph, b);
        });
    };
    // Starts are put in here as well, so a start is not suggested to itself, a repeated start
    // counts once, and links that form a circle come to an end. Starts that aren't nodes are
    // skipped.
    std::set<LinkedResource> reached;
    std::vector<LinkedResource> level;
    for (const LinkedResource& start : starts)
        if (graph.nodes.contains(start) && reached.insert(start).second)
            level.push_back(start);
    // Sorting makes the result independent of the order the starts came in: when two of them reach
    // the same resource, the first in walk order is the one named as its `via`.
    in_walk_order(level);

    std::vector<LinkImpactSuggestion> found;
    // An owner is told of a change to what it owns, but the change goes no further through it:
    // the owner's other resources are not touched by it.
    std::set<LinkedResource> ends_here;
    const std::int64_t limit = clamp_impact_depth(depth);
    // Each round handles the resources one hop further out. If a server hosts a service and a
    // domain depends on that service, the service is found at hop 1 and the domain at hop 2; a
    // limit of 1 leaves the domain out.
    for (std::int64_t hops = 1; hops <= limit && !level.empty(); ++hops) {
        std::vector<LinkedResource> next;
        for (const LinkedResource& from : level) {
            // A start is not put into ends_here, so a change at an owner itself does go on to what
            // it owns.
            const auto out = graph.steps.find(from);
            if (out == graph.steps.end() || ends_here.contains(from))
                continue;
            // The set orders edges by resource and step, without the name, so they are copied and
            // sorted by walk order. With two steps to one resource, the lower step value comes
            // first and gives the reason.
            std::vector<Edge> edges(out->second.begin(), out->second.end());
            std::ranges::sort(edges, [&graph](const Edge& a, const Edge& b) {
                return std::tuple_cat(walk_key(graph, a.to), std::tie(a.step)) <
                       std::tuple_cat(walk_key(graph, b.to), std::tie(b.step));
            });
            for (const Edge& edge : edges) {
                // The first arrival wins. As levels go outward, that is the one with the fewest
                // hops, and later ways to the same resource are passed over.
                if (!reached.insert(edge.to).second)
                    continue;
                next.push_back(edge.to);
                // Only the step of the first arrival counts here. An owner first reached through
                // another relation is walked on from as usual.
                if (edge.step == LinkImpactStep::Owns)
                    ends_here.insert(edge.to);
                // This check comes after the resource has joined the next level, so what lies
                // behind an ignored resource can still be suggested.
                if (left_out.contains(edge.to))
                    continue;
                // `via` is the resource one step before, not the start, so the reason names a
                // direct neighbour even several hops out.
                found.push_back(
                    LinkImpactSuggestion{edge.to, graph.nodes.at(edge.to).name,
                                         std::string(linked_resource_kind_label(edge.to.type)),
                                         edge.step, graph.nodes.at(from).name, hops});
            }
        }
        in_walk_order(next);
        level = std::move(next);
    }
    // The total is taken before the list is moved away and cut, so 77 finds give 50 suggestions
    // and a total of 77.
    const auto total = static_cast<std::int64_t>(found.size());
    return LinkImpactSuggestions{first_in_order(std::move(found)), total};
}

constexpr const char* kResourceGone = "This resource is archived or no longer exists";

// The query must give the resource type in column 0 and its id in column 1, and take the work item
// as its single parameter.
Result<std::vector<LinkedResource>> read_resources(sql::Db& db, std::string_view query,
                                                   std::int64_t work_item_id) {
    NORVA_TRY(auto stmt, db.prepare(query));
    stmt.bind_all(work_item_id);
    std::vector<LinkedResource> resources;
    for (;;) {
        NORVA_TRY(const bool row, stmt.step());
        if (!row)
            return resources;
        resources.push_back(LinkedResource{stmt.text(0), stmt.int64(1)});
    }
}

/// Put the resource into the scope unless it is there already, and clear its review; gives the
/// number of rows inserted (0 or 1).
Result<std::int64_t> scope_linked(sql::Db& db, std::int64_t work_item_id,
                                  const LinkedResource& resource) {
    // Servers have a scope table of their own; other types share one table that stores the type
    // beside the id.
    if (resource.type == "server")
        NORVA_CHECK(db.run("INSERT INTO work_item_servers (work_item_id, server_id) "
                           "VALUES (?1, ?2) ON CONFLICT DO NOTHING",
                           work_item_id, resource.id));
    else
        NORVA_CHECK(db.run("INSERT INTO work_item_resources (work_item_id, resource_type, "
                           "resource_id, origin) VALUES (?1, ?2, ?3, 'manual') "
                           "ON CONFLICT DO NOTHING",
                           work_item_id, resource.type, resource.id));
    // The count has to be read before the DELETE below, which would replace it. It is 0 when the
    // resource was in the scope already.
    const std::int64_t inserted = db.changes();
    // This runs even when nothing was inserted, so an old decision to ignore the resource doesn't
    // outlast its being added.
    NORVA_CHECK(db.run("DELETE FROM work_item_link_reviews WHERE work_item_id = ?1 "
                       "AND resource_type = ?2 AND resource_id = ?3",
                       work_item_id, resource.type, resource.id));
    return inserted;
}

} // namespace

std::string_view link_impact_step_words(LinkImpactStep step) {
    // The switch has no default, so compilers can warn when a new step lacks its words. The return
    // after it serves RelatedTo and also a value outside the enumeration.
    switch (step) {
    case LinkImpactStep::HostedOn:
        return "hosted on";
    case LinkImpactStep::ServedFrom:
        return "served from";
    case LinkImpactStep::DependsOn:
        return "depends on";
    case LinkImpactStep::ResolvesTo:
        return "resolves to";
    case LinkImpactStep::Owns:
        return "owns";
    case LinkImpactStep::OwnedBy:
        return "owned by";
    case LinkImpactStep::SubdomainOf:
        return "subdomain of";
    case LinkImpactStep::RelatedTo:
        break;
    }
    return "related to";
}

std::string link_impact_reason(const LinkImpactSuggestion& suggestion) {
    // A HostedOn step via "web-1" reads "hosted on web-1".
    std::string reason(link_impact_step_words(suggestion.step));
    reason.append(" ").append(suggestion.via);
    return reason;
}

std::string_view linked_resource_kind_label(std::string_view type) {
    if (type == "business")
        return "Business";
    if (type == "domain")
        return "Domain";
    if (type == "server")
        return "Server";
    // Any other type gets this label too, an unknown one included.
    return "Service";
}

Result<LinkImpactSuggestions> find_link_impacts(Store& store,
                                                const std::vector<LinkedResource>& starts,
                                                std::int64_t depth,
                                                const std::set<LinkedResource>& left_out) {
    // Without starts nothing can be reached, so the graph is not read at all.
    if (starts.empty())
        return LinkImpactSuggestions{};
    NORVA_TRY(const ImpactGraph graph, read_impact_graph(store));
    return walk(graph, starts, depth, left_out);
}

Result<LinkImpactSuggestions> find_work_link_impacts(Store& store, std::int64_t work_item_id,
                                                     std::int64_t depth) {
    sql::Db& db = store.db();
    // The starts are the servers and linked resources of the stored scope. Assets in the scope are
    // not read here, so they start no walk.
    NORVA_TRY(std::vector<LinkedResource> starts,
              read_resources(db,
                             "SELECT 'server', server_id FROM work_item_servers "
                             "WHERE work_item_id = ?1 UNION ALL "
                             "SELECT resource_type, resource_id FROM work_item_resources "
                             "WHERE work_item_id = ?1",
                             work_item_id));
    return find_work_link_impacts(store, work_item_id, starts, depth);
}

Result<LinkImpactSuggestions> find_work_link_impacts(Store& store, std::int64_t work_item_id,
                                                     const std::vector<LinkedResource>& starts,
                                                     std::int64_t depth,
                                                     std::span<const LinkedResource> also_ignored) {
    if (starts.empty())
        return LinkImpactSuggestions{};
    NORVA_TRY(const std::vector<LinkedResource> ignored,
              read_resources(store.db(),
                             "SELECT resource_type, resource_id FROM work_item_link_reviews "
                             "WHERE work_item_id = ?1 AND decision = 'excluded'",
                             work_item_id));
    // The stored exclusions and the caller's extra ones are joined for this search; the extra ones
    // are not written to the database.
    std::set<LinkedResource> left_out(ignored.begin(), ignored.end());
    left_out.insert(also_ignored.begin(), also_ignored.end());
    return find_link_impacts(store, starts, depth, left_out);
}

Result<std::int64_t> add_to_work_scope(Store& store, std::int64_t work_item_id,
                                       std::span<const std::int64_t> asset_ids,
                                       std::span<const LinkedResource> linked) {
    sql::Db& db = store.db();
    NORVA_TRY(auto transaction, sql::Transaction::begin(db));
    // Counts only rows that are new: three linked resources with one already in the scope add 2.
    std::int64_t added = 0;
    for (const std::int64_t asset_id : asset_ids) {
        NORVA_TRY(const std::int64_t inserted,
                  work_detail::scope_asset_manually(db, work_item_id, asset_id));
        added += inserted;
    }
    for (const LinkedResource& resource : linked) {
        NORVA_TRY(const std::int64_t inserted, scope_linked(db, work_item_id, resource));
        added += inserted;
    }
    // Adding what was there already leaves the item untouched. The commit below still runs,
    // because scope_linked may have deleted reviews even so.
    if (added > 0)
        NORVA_CHECK(work_detail::touch_work_item(db, work_item_id));
    NORVA_CHECK(transaction.commit());
    return added;
}

Status add_link_impact_to_scope(Store& store, std::int64_t work_item_id,
                                const LinkedResource& resource) {
    NORVA_TRY(const ImpactGraph graph, read_impact_graph(store));
    sql::Db& db = store.db();
    NORVA_TRY(auto transaction, sql::Transaction::begin(db));
    // Hidden and archived resources are not nodes, so one that disappeared after it was suggested
    // ends here as a conflict, before anything is written.
    if (!graph.nodes.contains(resource))
        return fail(conflict(kResourceGone));
    NORVA_CHECK(scope_linked(db, work_item_id, resource));
    // Unlike add_to_work_scope, this touches the item even when the resource was in the scope
    // already.
    NORVA_CHECK(work_detail::touch_work_item(db, work_item_id));
    return transaction.commit();
}

Status ignore_link_impact(Store& store, std::int64_t work_item_id, const LinkedResource& resource) {
    // Ignoring a resource twice keeps one row and renews its time. The upsert needs a unique key
    // over the three columns it names, and being a single statement it needs no transaction around
    // it.
    return store.db().run("INSERT INTO work_item_link_reviews (work_item_id, resource_type, "
                          "resource_id, decision) VALUES (?1, ?2, ?3, 'excluded') "
                          "ON CONFLICT (work_item_id, resource_type, resource_id) "
                          "DO UPDATE SET decision = 'excluded', created_at = CURRENT_TIMESTAMP",
                          work_item_id, resource.type, resource.id);
}

} // namespace norva
