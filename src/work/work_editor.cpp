/*
 * Assembles what the work editor shows about the scope of a work item: choice lists, impact
 * review, counted facts and the readiness line. For a stored item, the marked choices become a
 * scope selection that goes through review_edited_scope, which also accepts a selection passed in
 * by a caller. The facts counted there, with the stored status, owner and due date, feed
 * work_readiness, and readiness_view turns its result into display text. Database failures travel
 * up as results until refresh_work_impact places them in the view.
 */
#include "work/work_editor.hpp"

#include "base/json_records.hpp"
#include "base/text.hpp"
#include "db/settings.hpp"
#include "work/work_rows.hpp"

#include <algorithm>

namespace norva {

namespace {

/// What the readiness rules read of the stored item itself, beside its scope.
struct StoredFacts {
    WorkStatus status = WorkStatus::Inbox;
    std::string owner;
    std::string due_at;
};

Result<StoredFacts> read_stored_facts(sql::Db& db, std::int64_t work_item_id) {
    // An archived item finds no row and so fails like a missing one.
    NORVA_TRY(auto stmt, db.prepare("SELECT status, owner, due_at FROM work_items "
                                    "WHERE id = ?1 AND archived_at IS NULL"));
    stmt.bind_all(work_item_id);
    NORVA_TRY(bool row, stmt.step());
    if (!row)
        return fail(work_detail::missing_row("no active work item"));
    // An unknown status word reads as Inbox, which sets off none of the hints kept for Ready work.
    return StoredFacts{parse_work_status(stmt.text(0)).value_or(WorkStatus::Inbox), stmt.text(1),
                       stmt.text(2)};
}

/// How many of the resources of the project model `asset_ids` names have their project outside
/// `project_ids`.
Result<std::int64_t> count_outside(sql::Db& db, const std::vector<std::int64_t>& asset_ids,
                                   const std::vector<std::int64_t>& project_ids) {
    // Without a chosen project nothing counts as outside. The query alone would say the opposite,
    // since NOT IN over an empty list is true for every row.
    if (asset_ids.empty() || project_ids.empty())
        return 0;
    // The ids travel as two JSON texts, so the statement stays the same for lists of any length.
    // An id listed twice still counts its row once.
    return db.query_int("SELECT COUNT(*) FROM assets WHERE id IN (SELECT value FROM "
                        "json_each(?1)) AND project_id NOT IN (SELECT value FROM json_each(?2))",
                        serialize_id_list(asset_ids), serialize_id_list(project_ids));
}

// Takes a copy because it reorders the ids. Sorting comes first, as unique merges only equal
// neighbours: 7, 3, 7 becomes 3, 7, 7 and counts 2.
template <typename Id> std::int64_t distinct_count(std::vector<Id> ids) {
    std::ranges::sort(ids);
    return std::ranges::distance(ids.begin(), std::ranges::unique(ids).begin());
}

template <typename Choice> std::int64_t selected_count(const std::vector<Choice>& choices) {
    return std::ranges::count_if(choices, [](const Choice& c) { return c.selected; });
}

/// The scope the choice lists mark as chosen.
WorkScopeSelection chosen_scope(const WorkScopeChoices& choices,
                                const std::vector<AssetScopeChoice>& assets,
                                const std::vector<LinkedScopeChoice>& linked) {
    // The ignored lists of the selection stay empty, so review_edited_scope adds nothing to the
    // ignored count it reads from the store.
    WorkScopeSelection scope;
    for (const ScopeChoice& c : choices.projects)
        if (c.selected)
            scope.project_ids.push_back(c.id);
    for (const ScopeChoice& c : choices.servers)
        if (c.selected)
            scope.server_ids.push_back(c.id);
    for (const AssetScopeChoice& c : assets)
        if (c.selected)
            scope.asset_ids.push_back(c.id);
    for (const LinkedScopeChoice& c : linked)
        if (c.selected)
            scope.linked.push_back(c.resource);
    return scope;
}

/// Fill the view part by part; the first failing read ends it, keeping what was filled.
Status build_work_impact(Store& store, std::int64_t work_item_id, WorkImpactView& view) {
    NORVA_TRY(WorkScopeChoices choices, list_work_scope_choices(store, work_item_id));
    const auto [depth, filter] = load_impact_view_settings(store, work_item_id);
    view.options = ImpactViewOptions{depth, filter};

    NORVA_TRY(std::vector<AssetScopeChoice> assets, list_work_asset_choices(store, work_item_id));
    NORVA_TRY(std::vector<LinkedScopeChoice> linked, list_work_linked_choices(store, work_item_id));
    // Built while the lists are still filled; they are moved into the view further down.
    const WorkScopeSelection chosen = chosen_scope(choices, assets, linked);

    // Created in the view before the review runs, so a failure in a later read still leaves the
    // choice lists to show.
    WorkScopeView& scope = view.scope.emplace();
    // The counts must be taken before the moves below empty the lists.
    scope.selected_project_count = selected_count(choices.projects);
    scope.selected_server_count = selected_count(choices.servers);
    scope.selected_asset_count = selected_count(assets);
    scope.projects = std::move(choices.projects);
    scope.servers = std::move(choices.servers);
    scope.assets = std::move(assets);
    scope.linked = std::move(linked);

    // The lists hold every record of the scope (hidden ones marked), so the review of what
    // they mark is the review of the stored scope, which the editor goes on to edit.
    NORVA_TRY(ScopeReview reviewed, review_edited_scope(store, work_item_id, chosen, depth));
    // Moves only the review part; the facts beside it are still read below. It is stored before
    // the next read, so a failure there keeps the review but leaves facts and readiness unset.
    view.review = std::move(reviewed.review);
    NORVA_TRY(const StoredFacts stored, read_stored_facts(store.db(), work_item_id));
    view.facts = reviewed.facts;
    view.readiness =
        readiness_view(work_readiness(reviewed.facts, stored.status, stored.owner, stored.due_at));
    return {};
}

} // namespace

// Gathers every hint that applies but proposes a single action, that of the first rule to ask for
// one, so the order of the blocks is their priority. With 1 project, 2 resources of which 1 is
// outside, 3 direct impacts, status Ready and no owner, it gives the outside, impact and owner
// hints and proposes ReviewScope.
WorkReadiness work_readiness(const ScopeFacts& f, WorkStatus status, std::string_view owner,
                             std::string_view due_at) {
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
    // At this point the list holds scope hints only. Placed after the impact rule, this test would
    // propose ReviewScope for an impact hint as well.
    if (!r.hints.empty())
        propose(ReadinessAction::ReviewScope);
    if (f.direct_impacts > 0) {
        r.hints.push_back(std::to_string(f.direct_impacts) + " potential impact(s) need review");
        propose(ReadinessAction::ReviewImpact);
    }
    // Owner and due date are asked for only once the work is Ready. When both are blank both hints
    // appear, but AddOwner comes first.
    if (status == WorkStatus::Ready) {
        if (text::is_blank(owner)) {
            r.hints.emplace_back("Ready work has no owner");
            propose(ReadinessAction::AddOwner);
        }
        if (text::is_blank(due_at)) {
            r.hints.emplace_back("Ready work has no due date");
            propose(ReadinessAction::AddDueDate);
        }
    }
    return r;
}

ReadinessView readiness_view(const WorkReadiness& r) {
    // The text is filled even without hints, so the flag after it is what tells real hints from
    // the sentence for a ready scope.
    return ReadinessView{join_readiness_hints(r.hints), !r.hints.empty(), r.action,
                         std::string(readiness_action_label(r.action))};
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
    // None ends here and gets an empty label.
    default:
        return "";
    }
}

namespace {

// Compares the display label exactly and counts an unlisted label nowhere, so the sum of the
// counts can be lower than the number of rows. Renaming a label where suggestions are made needs
// the same change here.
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
    // Counts and sizes are taken before the rows are moved out below. The kinds cover only the
    // rows handed over, while the total covers all that were found: 20 of 35 reach rows and 5 of 5
    // link rows give 25 shown, 40 in total and more available.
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
    // Both searches get only the item's id and the depth, whereas review_edited_scope hands them
    // the scope to start from.
    NORVA_TRY(ReachSuggestions reach, find_reach_suggestions(store, work_item_id, depth));
    NORVA_TRY(LinkImpactSuggestions links, find_work_link_impacts(store, work_item_id, depth));
    return review_of(store, work_item_id, std::move(reach), std::move(links));
}

Result<ScopeReview> review_edited_scope(Store& store, std::int64_t work_item_id,
                                        const WorkScopeSelection& scope, std::int64_t depth) {
    // Clamped once up front, so that both searches and the later test for depth 1 work with the
    // same value.
    const std::int64_t hops = clamp_impact_depth(depth);
    // The link search starts from linked resources, so chosen servers are added to them in that
    // form, while asset ids go to the reach search. Projects start neither search; they matter
    // only for the facts.
    std::vector<LinkedResource> starts = scope.linked;
    for (const std::int64_t server : scope.server_ids)
        starts.push_back(LinkedResource{"server", server});
    NORVA_TRY(ReachSuggestions reach, find_reach_suggestions(store, work_item_id, scope.asset_ids,
                                                             hops, scope.ignored_asset_ids));
    NORVA_TRY(LinkImpactSuggestions links,
              find_work_link_impacts(store, work_item_id, starts, hops, scope.ignored_linked));
    ScopeReview out;
    // Repeated ids in the selection count once, so the facts do not grow when a caller lists the
    // same record twice.
    out.facts.projects = distinct_count(scope.project_ids);
    out.facts.servers = distinct_count(scope.server_ids);
    out.facts.resources = distinct_count(scope.asset_ids) + distinct_count(scope.linked);
    NORVA_TRY(out.facts.outside, count_outside(store.db(), scope.asset_ids, scope.project_ids));
    // The readiness line counts the direct impacts; at depth 1 they are the ones shown.
    out.facts.direct_impacts = reach.total + links.total;
    // A deeper search also totals indirect impacts, so the direct ones need a second pass with the
    // same starts and ignored lists. If depth 3 finds 12 and depth 1 finds 4, the readiness hint
    // says 4 while the review totals 12.
    if (hops != 1) {
        NORVA_TRY(const ReachSuggestions direct,
                  find_reach_suggestions(store, work_item_id, scope.asset_ids, 1,
                                         scope.ignored_asset_ids));
        NORVA_TRY(const LinkImpactSuggestions direct_links,
                  find_work_link_impacts(store, work_item_id, starts, 1, scope.ignored_linked));
        out.facts.direct_impacts = direct.total + direct_links.total;
    }
    // The suggestions are moved away here, so their totals had to be read before this call.
    NORVA_TRY(out.review, review_of(store, work_item_id, std::move(reach), std::move(links)));
    // review_of counts what the store holds as ignored, and the entries ignored in this selection
    // come on top: 2 stored, 1 asset and 1 linked resource make 4.
    out.review.ignored_count +=
        static_cast<std::int64_t>(scope.ignored_asset_ids.size() + scope.ignored_linked.size());
    return out;
}

WorkImpactView refresh_work_impact(Store& store, std::int64_t work_item_id) {
    WorkImpactView view;
    // The view is filled by reference, so on failure the caller gets the error together with the
    // parts completed before it.
    if (auto built = build_work_impact(store, work_item_id, view); !built)
        view.error = std::move(built).error();
    return view;
}

Result<std::vector<ChecklistItem>> refresh_checklist(Store& store, std::int64_t work_item_id) {
    return list_checklist_items(store, work_item_id);
}

} // namespace norva
