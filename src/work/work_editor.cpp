#include "work/work_editor.hpp"

#include "base/text.hpp"
#include "db/settings.hpp"
#include "work/work_rows.hpp"

#include <algorithm>

namespace norva {

namespace {

/// What the readiness rules read of the work item itself.
struct ReadinessFacts {
    std::string status;
    std::string owner;
    std::string due_at;
    std::int64_t projects = 0;
    std::int64_t servers = 0;
    /// Resources of the project model and of the estate (services, domains, businesses).
    std::int64_t resources = 0;
    /// Scope resources whose project is not among the item's projects.
    std::int64_t outside = 0;
};

Result<ReadinessFacts> read_readiness_facts(sql::Db& db, std::int64_t work_item_id) {
    NORVA_TRY(
        auto stmt,
        db.prepare("SELECT w.status, w.owner, w.due_at, "
                   "(SELECT COUNT(*) FROM work_item_projects p WHERE p.work_item_id = w.id), "
                   "(SELECT COUNT(*) FROM work_item_servers s WHERE s.work_item_id = w.id), "
                   "(SELECT COUNT(*) FROM work_item_assets a WHERE a.work_item_id = w.id) + "
                   "(SELECT COUNT(*) FROM work_item_resources r WHERE r.work_item_id = w.id), "
                   "(SELECT COUNT(*) FROM work_item_assets s "
                   " JOIN assets a ON a.id = s.asset_id WHERE s.work_item_id = w.id "
                   " AND a.project_id NOT IN (SELECT project_id FROM work_item_projects "
                   " WHERE work_item_id = w.id)) "
                   "FROM work_items w WHERE w.id = ?1 AND w.archived_at IS NULL"));
    stmt.bind_all(work_item_id);
    NORVA_TRY(bool row, stmt.step());
    if (!row)
        return fail(work_detail::missing_row("no active work item"));
    return ReadinessFacts{stmt.text(0),  stmt.text(1),  stmt.text(2), stmt.int64(3),
                          stmt.int64(4), stmt.int64(5), stmt.int64(6)};
}

WorkReadiness readiness_from(const ReadinessFacts& f, std::size_t direct_suggestions) {
    WorkReadiness r;
    const auto propose = [&](ReadinessAction action) {
        if (r.action == ReadinessAction::None)
            r.action = action;
    };
    if (f.projects + f.servers + f.resources == 0)
        r.hints.emplace_back("Add a project or resource scope");
    else if (f.projects > 0 && f.servers + f.resources == 0)
        r.hints.emplace_back("Projects selected without concrete resources");
    if (f.projects > 0 && f.outside > 0)
        r.hints.push_back(std::to_string(f.outside) + " resource(s) sit outside selected projects");
    if (!r.hints.empty())
        propose(ReadinessAction::ReviewScope);
    if (direct_suggestions > 0) {
        r.hints.push_back(std::to_string(direct_suggestions) + " potential impact(s) need review");
        propose(ReadinessAction::ReviewImpact);
    }
    if (f.status == "ready") {
        if (text::is_blank(f.owner)) {
            r.hints.emplace_back("Ready work has no owner");
            propose(ReadinessAction::AddOwner);
        }
        if (text::is_blank(f.due_at)) {
            r.hints.emplace_back("Ready work has no due date");
            propose(ReadinessAction::AddDueDate);
        }
    }
    return r;
}

ReadinessView readiness_view(const WorkReadiness& r) {
    return ReadinessView{join_readiness_hints(r.hints), !r.hints.empty(), r.action,
                         std::string(readiness_action_label(r.action))};
}

template <typename Choice> std::int64_t selected_count(const std::vector<Choice>& choices) {
    return std::ranges::count_if(choices, [](const Choice& c) { return c.selected; });
}

/// Fill the view part by part; the first failing read ends it, keeping what was filled.
Status build_work_impact(Store& store, std::int64_t work_item_id, WorkImpactView& view) {
    NORVA_TRY(WorkScopeChoices choices, list_work_scope_choices(store, work_item_id));
    const auto [depth, filter] = load_impact_view_settings(store, work_item_id);
    view.options = ImpactViewOptions{depth, filter};

    NORVA_TRY(std::vector<AssetScopeChoice> assets, list_work_asset_choices(store, work_item_id));
    NORVA_TRY(std::vector<LinkedScopeChoice> linked, list_work_linked_choices(store, work_item_id));
    // The direct suggestions feed only the readiness line: read once, used there.
    NORVA_TRY(const std::vector<ImpactSuggestion> direct,
              list_impact_suggestions(store, work_item_id));

    WorkScopeView& scope = view.scope.emplace();
    scope.selected_project_count = selected_count(choices.projects);
    scope.selected_server_count = selected_count(choices.servers);
    scope.selected_asset_count = selected_count(assets);
    scope.projects = std::move(choices.projects);
    scope.servers = std::move(choices.servers);
    scope.assets = std::move(assets);
    scope.linked = std::move(linked);

    NORVA_TRY(view.review, refresh_reach_impact(store, work_item_id, depth));
    NORVA_TRY(const ReadinessFacts facts, read_readiness_facts(store.db(), work_item_id));
    view.readiness = readiness_view(readiness_from(facts, direct.size()));
    return {};
}

} // namespace

Result<WorkReadiness> check_work_readiness(Store& store, std::int64_t work_item_id) {
    NORVA_TRY(const ReadinessFacts facts, read_readiness_facts(store.db(), work_item_id));
    NORVA_TRY(const auto direct, list_impact_suggestions(store, work_item_id));
    return readiness_from(facts, direct.size());
}

WorkReadiness check_new_work_readiness(std::int64_t projects, std::int64_t concrete) {
    ReadinessFacts facts;
    facts.projects = projects;
    facts.resources = concrete;
    return readiness_from(facts, 0);
}

std::string join_readiness_hints(const std::vector<std::string>& hints) {
    if (hints.empty())
        return "Scope looks ready for review";
    return text::join(hints, " · ");
}

std::string_view readiness_action_label(ReadinessAction action) {
    switch (action) {
    case ReadinessAction::ReviewScope:
        return "Review scope";
    case ReadinessAction::ReviewImpact:
        return "Review impact";
    case ReadinessAction::AddOwner:
        return "Add owner";
    case ReadinessAction::AddDueDate:
        return "Add due date";
    default:
        return "";
    }
}

namespace {

void count_kind(ImpactKindCounts& counts, std::string_view kind) {
    if (kind == "Domain")
        ++counts.domain;
    else if (kind == "Certificate")
        ++counts.certificate;
    else if (kind == "Website")
        ++counts.website;
    else if (kind == "Service")
        ++counts.service;
    else if (kind == "Server")
        ++counts.server;
    else if (kind == "Business")
        ++counts.business;
}

} // namespace

ImpactKindCounts count_impact_kinds(const std::vector<ImpactSuggestion>& list) {
    ImpactKindCounts counts;
    for (const ImpactSuggestion& s : list)
        count_kind(counts, s.kind_label);
    return counts;
}

ImpactKindCounts count_impact_kinds(const std::vector<ImpactSuggestion>& list,
                                    const std::vector<LinkImpactSuggestion>& links) {
    ImpactKindCounts counts = count_impact_kinds(list);
    for (const LinkImpactSuggestion& s : links)
        count_kind(counts, s.kind_label);
    return counts;
}

namespace {

Result<ImpactReviewView> review_of(Store& store, std::int64_t work_item_id, ReachSuggestions reach,
                                   LinkImpactSuggestions links) {
    NORVA_TRY(const std::int64_t ignored, count_ignored_impacts(store, work_item_id));
    ImpactReviewView view;
    view.ignored_count = ignored;
    view.kinds = count_impact_kinds(reach.first, links.first);
    view.total_count = reach.total + links.total;
    view.shown_count = static_cast<std::int64_t>(reach.first.size() + links.first.size());
    view.more_available = view.shown_count < view.total_count;
    view.rows = std::move(reach.first);
    view.link_rows = std::move(links.first);
    return view;
}

} // namespace

Result<ImpactReviewView> refresh_reach_impact(Store& store, std::int64_t work_item_id,
                                              std::int64_t depth) {
    NORVA_TRY(ReachSuggestions reach, find_reach_suggestions(store, work_item_id, depth));
    NORVA_TRY(LinkImpactSuggestions links, find_work_link_impacts(store, work_item_id, depth));
    return review_of(store, work_item_id, std::move(reach), std::move(links));
}

Result<ImpactReviewView> review_edited_scope(Store& store, std::int64_t work_item_id,
                                             const WorkScopeSelection& scope, std::int64_t depth) {
    NORVA_TRY(ReachSuggestions reach, find_reach_suggestions(store, work_item_id, scope.asset_ids,
                                                             depth, scope.ignored_asset_ids));
    std::vector<LinkedResource> starts = scope.linked;
    for (const std::int64_t server : scope.server_ids)
        starts.push_back(LinkedResource{"server", server});
    NORVA_TRY(LinkImpactSuggestions links,
              find_work_link_impacts(store, work_item_id, starts, depth, scope.ignored_linked));
    NORVA_TRY(ImpactReviewView view,
              review_of(store, work_item_id, std::move(reach), std::move(links)));
    view.ignored_count +=
        static_cast<std::int64_t>(scope.ignored_asset_ids.size() + scope.ignored_linked.size());
    return view;
}

WorkImpactView refresh_work_impact(Store& store, std::int64_t work_item_id) {
    WorkImpactView view;
    if (auto built = build_work_impact(store, work_item_id, view); !built)
        view.error = std::move(built).error();
    return view;
}

Result<std::vector<ChecklistItem>> refresh_checklist(Store& store, std::int64_t work_item_id) {
    return list_checklist_items(store, work_item_id);
}

} // namespace norva
