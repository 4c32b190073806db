/*
 * Builds the lists a user picks a work item's scope from, and writes the chosen scope back. The
 * list functions join what can be offered with the item's stored rows, so a hidden or archived
 * resource still in the scope appears, marked. Saving replaces rows instead of comparing them: the
 * write helpers read the stored origins where there are any, delete the item's rows and insert the
 * selection. Those helpers open no transaction; the public save functions do, which lets one of
 * them combine item, ignored suggestions, scope and the Ready check in a single commit.
 */
#include "work/work_scope.hpp"

#include "base/text.hpp"
#include "inventory/inventory.hpp"
#include "relationships/linkable_resources_sources.hpp"
#include "work/work_impact.hpp"
#include "work/work_items.hpp"
#include "work/work_rows.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace norva {

namespace {

// Runs any query whose sole parameter is the work item id and whose columns are, in this order,
// id, label and a selected flag. The flag is an integer, so any non-zero value counts as selected.
Result<std::vector<ScopeChoice>> read_choices(sql::Db& db, std::string_view query,
                                              std::int64_t work_item_id) {
    NORVA_TRY(auto stmt, db.prepare(query));
    stmt.bind_all(work_item_id);
    std::vector<ScopeChoice> choices;
    for (;;) {
        NORVA_TRY(bool row, stmt.step());
        if (!row)
            return choices;
        choices.push_back(ScopeChoice{stmt.int64(0), stmt.text(1), stmt.int64(2) != 0});
    }
}

// `insert` must take the work item id as ?1 and the linked id as ?2. The first id that fails ends
// the loop, so the caller's transaction has to undo the rows already inserted.
Status insert_links(sql::Db& db, std::string_view insert, std::int64_t work_item_id,
                    const std::vector<std::int64_t>& ids) {
    // The set drops repeats and fixes the order: 7, 3, 7 is inserted as 3, then 7.
    for (std::int64_t id : std::set<std::int64_t>(ids.begin(), ids.end()))
        NORVA_CHECK(db.run(insert, work_item_id, id));
    return {};
}

// Maps asset id to stored origin for the item's scope; an item without scope rows gives an empty
// map. `write_assets` needs this before it deletes those rows.
Result<std::unordered_map<std::int64_t, std::string>>
read_scope_origins(sql::Db& db, std::int64_t work_item_id) {
    NORVA_TRY(auto stmt, db.prepare("SELECT asset_id, origin FROM work_item_assets "
                                    "WHERE work_item_id = ?1"));
    stmt.bind_all(work_item_id);
    std::unordered_map<std::int64_t, std::string> origins;
    for (;;) {
        NORVA_TRY(bool row, stmt.step());
        if (!row)
            return origins;
        origins.emplace(stmt.int64(0), stmt.text(1));
    }
}

} // namespace

Result<WorkScopeChoices> list_work_scope_choices(Store& store, std::int64_t work_item_id) {
    sql::Db& db = store.db();
    WorkScopeChoices choices;
    // The item id is tested in the ON clause, so a project without a link still comes back, with a
    // null `l.project_id` that reads as not selected. An archived project passes the WHERE only
    // through its link, and keeps its place by position instead of moving to the end.
    NORVA_TRY(choices.projects,
              read_choices(db,
                           "SELECT p.id, p.name || CASE WHEN p.archived_at IS NULL THEN '' "
                           "ELSE ' [hidden]' END, l.project_id IS NOT NULL FROM projects p "
                           "LEFT JOIN work_item_projects l ON l.work_item_id = ?1 "
                           "AND l.project_id = p.id "
                           "WHERE p.archived_at IS NULL OR l.project_id IS NOT NULL "
                           "ORDER BY p.position, p.id",
                           work_item_id));
    // Servers are named as everywhere else in the window: display name, then address.
    NORVA_TRY(const std::vector<HostServer> servers, list_host_servers(store, false));
    // Only the ids matter here; the empty label and the constant 1 fill the columns `read_choices`
    // expects.
    NORVA_TRY(const std::vector<ScopeChoice> linked,
              read_choices(db,
                           "SELECT server_id, '', 1 FROM work_item_servers "
                           "WHERE work_item_id = ?1",
                           work_item_id));
    std::unordered_set<std::int64_t> selected;
    for (const ScopeChoice& link : linked)
        selected.insert(link.id);
    // Appends one server to the choices. The address is added only when it differs from the name,
    // so a server named by its address doesn't show it twice.
    const auto offer = [&choices](const HostServer& server, bool chosen, bool hidden) {
        std::string label = server.name;
        if (server.name != server.ip_address)
            label.append(" · ").append(server.ip_address);
        if (hidden)
            label.append(" [hidden]");
        choices.servers.push_back(ScopeChoice{server.id, std::move(label), chosen});
    };
    choices.servers.reserve(servers.size());
    for (const HostServer& server : servers)
        offer(server, selected.contains(server.id), false);
    // A hidden server stays in the scope (a restore brings it back): it is offered, marked, so
    // a save keeps it and the user can take it out.
    if (!selected.empty()) {
        // Read only when the item has linked servers, since a hidden server is offered solely for
        // being in the scope. These entries follow all the active ones.
        NORVA_TRY(const std::vector<HostServer> hidden, list_host_servers(store, true));
        for (const HostServer& server : hidden)
            if (selected.contains(server.id))
                offer(server, true, true);
    }
    return choices;
}

Result<std::vector<AssetScopeChoice>> list_work_asset_choices(Store& store,
                                                              std::int64_t work_item_id) {
    // Scope columns come from a LEFT JOIN limited to this item: a resource outside the scope has a
    // null `s.asset_id`, giving selected false and, through COALESCE, an empty origin. Column 6 is
    // 1 when either the resource or its project is archived, and the WHERE lets such a row through
    // only if it is in the scope.
    NORVA_TRY(auto stmt,
              store.db().prepare(
                  "SELECT a.id, p.name, a.name, a.kind, s.asset_id IS NOT NULL, "
                  "COALESCE(s.origin, ''), "
                  "a.archived_at IS NOT NULL OR p.archived_at IS NOT NULL "
                  "FROM assets a JOIN projects p ON p.id = a.project_id "
                  "LEFT JOIN work_item_assets s ON s.work_item_id = ?1 AND s.asset_id = a.id "
                  "WHERE (a.archived_at IS NULL AND p.archived_at IS NULL) "
                  "OR s.asset_id IS NOT NULL "
                  "ORDER BY p.position, p.id, a.position, a.id"));
    stmt.bind_all(work_item_id);
    std::vector<AssetScopeChoice> choices;
    for (;;) {
        NORVA_TRY(bool row, stmt.step());
        if (!row)
            return choices;
        std::string label = work_detail::resource_label(stmt.text(1), stmt.text(2), stmt.text(3));
        if (stmt.int64(6) != 0)
            label += " [hidden]";
        choices.push_back(
            AssetScopeChoice{stmt.int64(0), std::move(label), stmt.int64(4) != 0, stmt.text(5)});
    }
}

namespace {

/// The item's linked resources with their origins.
Result<std::map<LinkedResource, std::string>> read_linked_origins(sql::Db& db,
                                                                  std::int64_t work_item_id) {
    // The type is part of the key because an id alone is ambiguous here: service 5 and domain 5
    // are different resources.
    NORVA_TRY(auto stmt, db.prepare("SELECT resource_type, resource_id, origin "
                                    "FROM work_item_resources WHERE work_item_id = ?1"));
    stmt.bind_all(work_item_id);
    std::map<LinkedResource, std::string> origins;
    for (;;) {
        NORVA_TRY(bool row, stmt.step());
        if (!row)
            return origins;
        origins.emplace(LinkedResource{stmt.text(0), stmt.int64(1)}, stmt.text(2));
    }
}

/// The linked choices of one kind, by name without regard to case, then id.
void append_sorted(std::vector<LinkedScopeChoice>& out, std::vector<LinkedScopeChoice> kind) {
    // Lowered labels are computed once per entry and sorted with their indexes, so comparisons
    // neither lower text again nor move whole choices. All labels of one call start with the same
    // kind word, so the order is that of the names.
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(kind.size());
    for (std::size_t i = 0; i < kind.size(); ++i)
        keys.emplace_back(text::unicode_lower(kind[i].label), i);
    // Equal lowered labels fall back to the id: "Service · beta" with id 7 comes after "Service ·
    // Beta" with id 3.
    std::ranges::sort(keys, [&kind](const auto& a, const auto& b) {
        return std::tie(a.first, kind[a.second].resource.id) <
               std::tie(b.first, kind[b.second].resource.id);
    });
    for (const auto& [lowered, at] : keys)
        out.push_back(std::move(kind[at]));
}

} // namespace

Result<std::vector<LinkedScopeChoice>> list_work_linked_choices(Store& store,
                                                                std::int64_t work_item_id) {
    NORVA_TRY(LinkableSources sources, read_linkable_sources(store));
    NORVA_TRY(const auto origins, read_linked_origins(store.db(), work_item_id));
    // Makes a choice and looks its resource up in the stored origins; a hit is what marks it
    // selected. Type and id must match the stored row exactly, so the type words here have to be
    // the ones `write_linked` stores.
    const auto choice = [&origins](std::string type, std::int64_t id, std::string_view word,
                                   std::string_view name) {
        LinkedScopeChoice made{
            LinkedResource{std::move(type), id}, {}, std::string(name), false, {}};
        made.label.append(word).append(" · ").append(name);
        if (const auto found = origins.find(made.resource); found != origins.end()) {
            made.selected = true;
            made.origin = found->second;
        }
        return made;
    };
    std::vector<LinkedScopeChoice> services, domains, businesses;
    for (const LinkableInventoryEntry& entry : sources.inventory) {
        // Kind 0 is a service; every other kind is handled as a domain.
        const bool service = entry.kind == 0;
        LinkedScopeChoice made = choice(service ? "service" : "domain", entry.id,
                                        service ? "Service" : "Domain", entry.details.name);
        // This test needs `made.selected`, so the choice is built first and dropped if the entry
        // is hidden and outside the scope.
        if (entry.hidden && !made.selected)
            continue;
        if (entry.hidden) {
            made.label += " [hidden]";
            made.name += " [hidden]";
        }
        (service ? services : domains).push_back(std::move(made));
    }
    for (const LinkableBusiness& business : sources.businesses)
        businesses.push_back(choice("business", business.id, "Business", business.name));
    // An archived business in the scope stays there, marked, as a hidden entry does.
    NORVA_TRY(auto archived,
              store.db().prepare("SELECT b.id, b.name FROM work_item_resources r "
                                 "JOIN businesses b ON b.id = r.resource_id "
                                 "WHERE r.work_item_id = ?1 AND r.resource_type = 'business' "
                                 "AND b.archived_at IS NOT NULL"));
    archived.bind_all(work_item_id);
    for (;;) {
        NORVA_TRY(bool row, archived.step());
        if (!row)
            break;
        // The row comes from the item's own scope, so the lookup in `choice` finds it and sets its
        // selection and origin.
        LinkedScopeChoice made =
            choice("business", archived.int64(0), "Business", archived.text(1));
        made.label += " [hidden]";
        made.name += " [hidden]";
        businesses.push_back(std::move(made));
    }
    // Each kind is sorted on its own and appended in turn, which keeps services before domains
    // before businesses whatever their names.
    std::vector<LinkedScopeChoice> all;
    all.reserve(services.size() + domains.size() + businesses.size());
    append_sorted(all, std::move(services));
    append_sorted(all, std::move(domains));
    append_sorted(all, std::move(businesses));
    return all;
}

namespace {

// Replaces the item's linked resources with `linked`. `manual` only influences origins: a resource
// listed there but not in `linked` is not stored. The item is not touched here; in the combined
// save the other write helpers do that.
Status write_linked(sql::Db& db, std::int64_t work_item_id,
                    const std::vector<LinkedResource>& linked,
                    const std::vector<LinkedResource>& manual) {
    // Has to run before the DELETE below, which removes the rows these origins come from.
    NORVA_TRY(auto origins, read_linked_origins(db, work_item_id));
    // `emplace` leaves an existing key alone, so a stored origin wins over "manual". With service
    // 4 stored as "direct", `manual` holding service 4 and domain 9, and both in `linked`, service
    // 4 stays "direct" and domain 9 becomes "manual".
    for (const LinkedResource& resource : manual)
        origins.emplace(resource, "manual");
    NORVA_CHECK(db.run("DELETE FROM work_item_resources WHERE work_item_id = ?1", work_item_id));
    for (const LinkedResource& resource : std::set<LinkedResource>(linked.begin(), linked.end())) {
        std::string_view origin = "direct";
        if (const auto before = origins.find(resource); before != origins.end())
            origin = before->second;
        NORVA_CHECK(db.run("INSERT INTO work_item_resources (work_item_id, resource_type, "
                           "resource_id, origin) VALUES (?1, ?2, ?3, ?4)",
                           work_item_id, resource.type, resource.id, origin));
        // A resource in the scope is no longer a suggestion to review.
        NORVA_CHECK(db.run("DELETE FROM work_item_link_reviews WHERE work_item_id = ?1 "
                           "AND resource_type = ?2 AND resource_id = ?3",
                           work_item_id, resource.type, resource.id));
    }
    return {};
}

// Project and server links carry no origin, so they can be deleted and inserted again without
// reading them first. Empty lists clear the links.
Status write_links(sql::Db& db, std::int64_t work_item_id,
                   const std::vector<std::int64_t>& project_ids,
                   const std::vector<std::int64_t>& server_ids) {
    NORVA_CHECK(db.run("DELETE FROM work_item_projects WHERE work_item_id = ?1", work_item_id));
    NORVA_CHECK(db.run("DELETE FROM work_item_servers WHERE work_item_id = ?1", work_item_id));
    NORVA_CHECK(insert_links(db,
                             "INSERT INTO work_item_projects (work_item_id, project_id) "
                             "VALUES (?1, ?2)",
                             work_item_id, project_ids));
    NORVA_CHECK(insert_links(db,
                             "INSERT INTO work_item_servers (work_item_id, server_id) "
                             "VALUES (?1, ?2)",
                             work_item_id, server_ids));
    return work_detail::touch_work_item(db, work_item_id);
}

// The counterpart of `write_linked` for project model resources. Without `manual`, as
// `save_work_item_assets` calls it, an asset not stored before is written as "direct".
Status write_assets(sql::Db& db, std::int64_t work_item_id,
                    const std::vector<std::int64_t>& asset_ids,
                    const std::vector<std::int64_t>& manual = {}) {
    NORVA_TRY(auto origins, read_scope_origins(db, work_item_id));
    for (const std::int64_t asset_id : manual)
        origins.emplace(asset_id, "manual");
    NORVA_CHECK(db.run("DELETE FROM work_item_assets WHERE work_item_id = ?1", work_item_id));
    // The table holds one row per item and asset, and this INSERT has no conflict clause, so
    // repeated ids must be collapsed first.
    for (std::int64_t asset_id : std::set<std::int64_t>(asset_ids.begin(), asset_ids.end())) {
        std::string_view origin = "direct";
        // `origin` is a view into `origins`, which must stay alive and unchanged until the INSERT
        // has run.
        if (auto before = origins.find(asset_id); before != origins.end())
            origin = before->second;
        NORVA_CHECK(db.run("INSERT INTO work_item_assets (work_item_id, asset_id, origin) "
                           "VALUES (?1, ?2, ?3)",
                           work_item_id, asset_id, origin));
        // A resource in the scope is no longer a suggestion to review.
        NORVA_CHECK(db.run("DELETE FROM work_item_impact_reviews "
                           "WHERE work_item_id = ?1 AND asset_id = ?2",
                           work_item_id, asset_id));
    }
    return work_detail::touch_work_item(db, work_item_id);
}

} // namespace

Status save_work_item_links(Store& store, std::int64_t work_item_id,
                            const std::vector<std::int64_t>& project_ids,
                            const std::vector<std::int64_t>& server_ids) {
    sql::Db& db = store.db();
    // An early return from a failed step skips the commit, so the deletes in `write_links` don't
    // outlive a failed insert.
    NORVA_TRY(auto transaction, sql::Transaction::begin(db));
    NORVA_CHECK(write_links(db, work_item_id, project_ids, server_ids));
    return transaction.commit();
}

Status save_work_item_assets(Store& store, std::int64_t work_item_id,
                             const std::vector<std::int64_t>& asset_ids) {
    sql::Db& db = store.db();
    NORVA_TRY(auto transaction, sql::Transaction::begin(db));
    NORVA_CHECK(write_assets(db, work_item_id, asset_ids));
    return transaction.commit();
}

Result<std::int64_t> save_work_item_with_scope(Store& store, std::optional<std::int64_t> id,
                                               const WorkItemInput& input,
                                               const WorkScopeSelection& scope) {
    sql::Db& db = store.db();
    NORVA_TRY(auto transaction, sql::Transaction::begin(db));
    // Comes first because the rows below need the item's id, which a new item doesn't have until
    // it is written.
    NORVA_TRY(const std::int64_t saved, work_detail::write_work_item(db, id, input));
    // Before the scope: a resource in the scope loses its ignored review as the scope is
    // written, so an ignore the user took back by adding the resource is not kept.
    for (const std::int64_t asset_id : scope.ignored_asset_ids)
        NORVA_CHECK(ignore_impact(store, saved, asset_id));
    // Ignores must also be stored before the Ready check, which would otherwise count them as
    // pending. If asset 12 is both ignored and in `asset_ids`, its review is written here and
    // deleted by `write_assets`; if it is only ignored, the review stays.
    for (const LinkedResource& resource : scope.ignored_linked)
        NORVA_CHECK(ignore_link_impact(store, saved, resource));
    NORVA_CHECK(write_links(db, saved, scope.project_ids, scope.server_ids));
    NORVA_CHECK(write_assets(db, saved, scope.asset_ids, scope.manual_asset_ids));
    NORVA_CHECK(write_linked(db, saved, scope.linked, scope.manual_linked));
    // Checked on what was just written, inside the write: no caller can mark Ready a scope
    // other than the one stored with it.
    if (input.status == WorkStatus::Ready)
        NORVA_CHECK(work_detail::require_reviewed_impact(store, saved));
    // Reached only when every write and the Ready check passed; the id is handed out after the
    // commit succeeds.
    NORVA_CHECK(transaction.commit());
    return saved;
}

// Depth 1 limits both reviews to direct impact, so resources two steps away don't block Ready. The
// totals are added, not the list sizes: with 60 link suggestions `first` holds 50, while `total`
// is 60.
Result<std::int64_t> work_detail::count_direct_impacts(Store& store, std::int64_t work_item_id) {
    NORVA_TRY(const ReachSuggestions reach, find_reach_suggestions(store, work_item_id, 1));
    NORVA_TRY(const LinkImpactSuggestions links, find_work_link_impacts(store, work_item_id, 1));
    return reach.total + links.total;
}

// Reads the stored scope, so it must run after the scope is written. A count of 0 passes; 1 or
// more fails, and in `save_work_item_with_scope` that failure abandons the whole save.
Status work_detail::require_reviewed_impact(Store& store, std::int64_t work_item_id) {
    NORVA_TRY(const std::int64_t pending, count_direct_impacts(store, work_item_id));
    if (pending > 0)
        return fail(invalid(std::string(kReadyWithImpact)));
    return {};
}

} // namespace norva
