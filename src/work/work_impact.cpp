/*
 * Finds the resources connected to a work item's scope and records what the user decides about
 * them. One path reads the relationships touching the stored scope and gives the relation as the
 * reason; the other runs the recursive `kReach` query from a stored or passed scope and gives the
 * hop count. Both build their rows through `suggestion` and end in `first_in_order`, so they share
 * wording, order and limit. The rows of `work_item_impact_reviews` link the reads to the
 * decisions: once a resource is ignored, both paths drop it before the list is cut, until the
 * reviews are restored.
 */
#include "work/work_impact.hpp"

#include "base/json_records.hpp"
#include "base/shown_text.hpp"
#include "base/text.hpp"
#include "work/work_rows.hpp"

#include <algorithm>
#include <numeric>
#include <string>

namespace norva {

namespace {

constexpr const char* kResourceGone = "This resource is archived or no longer exists";

// The reach of the active scope resources over active relationships to active resources of
// active projects, as (resource, hops) pairs. Pairs are combined as a set, so cycles end at the
// hop limit. Each direction of a relationship is its own step, so both can use an index. Then
// each resource reached with at least one hop, with its smallest hop count, less the scope and
// the ignored ones. ?1 is the work item, ?2 the hop limit, ?3 the scope's resource ids as a JSON
// array (the scope as the editor holds it, saved or not).
constexpr const char* kReach =
    "WITH RECURSIVE scope(asset_id) AS (SELECT DISTINCT value FROM json_each(?3)),"
    " reach(asset_id, hops) AS ("
    " SELECT s.asset_id, 0 FROM scope s"
    " JOIN assets a ON a.id = s.asset_id JOIN projects p ON p.id = a.project_id"
    " WHERE a.archived_at IS NULL AND p.archived_at IS NULL"
    " UNION"
    " SELECT r.target_asset_id, reach.hops + 1 FROM reach"
    " JOIN relationships r ON r.source_asset_id = reach.asset_id"
    " JOIN assets n ON n.id = r.target_asset_id JOIN projects np ON np.id = n.project_id"
    " WHERE reach.hops < ?2 AND r.archived_at IS NULL AND n.archived_at IS NULL"
    " AND np.archived_at IS NULL"
    " UNION"
    " SELECT r.source_asset_id, reach.hops + 1 FROM reach"
    " JOIN relationships r ON r.target_asset_id = reach.asset_id"
    " JOIN assets n ON n.id = r.source_asset_id JOIN projects np ON np.id = n.project_id"
    " WHERE reach.hops < ?2 AND r.archived_at IS NULL AND n.archived_at IS NULL"
    " AND np.archived_at IS NULL"
    "), found AS ("
    " SELECT asset_id, MIN(hops) AS hops FROM reach WHERE hops >= 1"
    " AND asset_id NOT IN (SELECT asset_id FROM scope)"
    " AND asset_id NOT IN (SELECT asset_id FROM work_item_impact_reviews"
    "  WHERE work_item_id = ?1 AND decision = 'excluded')"
    " GROUP BY asset_id)"
    " SELECT f.asset_id, f.hops, p.name, a.name, a.kind FROM found f"
    " JOIN assets a ON a.id = f.asset_id JOIN projects p ON p.id = a.project_id"
    " ORDER BY f.asset_id";

/// One resource at an end of a relationship, with its project's name.
struct RelationshipEnd {
    std::int64_t id;
    std::string name;
    // The stored kind word, not the display word; `suggestion` does the conversion.
    std::string kind;
    std::string project;
};

// Any kind without a case of its own reads as "Depends on", so a new relationship kind needs a
// case here to be told apart.
std::string_view relation_label(std::string_view kind) {
    if (kind == "deploys_to")
        return "Deploys to";
    if (kind == "uses_domain")
        return "Uses domain";
    if (kind == "protected_by")
        return "Protected by";
    if (kind == "serves")
        return "Serves";
    return "Depends on";
}

// `kind` is the stored word. It goes unchanged into the label, and through `resource_kind_label`
// into the field that the list is sorted by first.
ImpactSuggestion suggestion(std::int64_t asset_id, std::string_view project, std::string_view name,
                            std::string_view kind, std::string reason) {
    return ImpactSuggestion{work_detail::resource_label(project, name, kind),
                            std::string(resource_kind_label(kind)), std::move(reason), asset_id};
}

/// Sort in suggestion order (kind label as bytes, label after lower-casing, id) and keep the
/// first 50.
std::vector<ImpactSuggestion> first_in_order(std::vector<ImpactSuggestion> all) {
    // Each label is lowered once here rather than in every comparison. `lowered[i]` belongs to
    // `all[i]`, so `all` must keep its order until the result is built.
    std::vector<std::string> lowered;
    lowered.reserve(all.size());
    for (const ImpactSuggestion& s : all)
        lowered.push_back(text::unicode_lower(s.label));
    // Positions are sorted instead of the suggestions, which keeps `all` and `lowered` aligned.
    std::vector<std::size_t> order(all.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto before = [&](std::size_t a, std::size_t b) {
        if (int c = all[a].kind_label.compare(all[b].kind_label); c != 0)
            return c < 0;
        if (int c = lowered[a].compare(lowered[b]); c != 0)
            return c < 0;
        // Both callers pass each resource at most once, so the id settles every tie. That makes
        // the order the same on every call, although `partial_sort` is not stable.
        return all[a].asset_id < all[b].asset_id;
    };
    const std::size_t kept = std::min(order.size(), kImpactListLimit);
    // Only the kept front is put in order: of 120 suggestions the first 50 places are sorted and
    // the other 70 stay unordered. With 50 or fewer this is a full sort.
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(kept), order.end(),
                      before);
    std::vector<ImpactSuggestion> result;
    result.reserve(kept);
    // Each position occurs once in `order`, so no suggestion is moved from twice.
    for (std::size_t i = 0; i < kept; ++i)
        result.push_back(std::move(all[order[i]]));
    return result;
}

// Runs a query that takes the work item as its only parameter and yields an id in its first
// column. Duplicates collapse, no rows give an empty set, and a failing step returns the error
// instead of the ids read so far.
Result<std::unordered_set<std::int64_t>> read_id_set(sql::Db& db, std::string_view query,
                                                     std::int64_t work_item_id) {
    NORVA_TRY(auto stmt, db.prepare(query));
    stmt.bind_all(work_item_id);
    std::unordered_set<std::int64_t> ids;
    for (;;) {
        NORVA_TRY(bool row, stmt.step());
        if (!row)
            return ids;
        ids.insert(stmt.int64(0));
    }
}

} // namespace

std::string_view resource_kind_label(std::string_view kind) {
    if (kind == "domain")
        return "Domain";
    if (kind == "server")
        return "Server";
    if (kind == "certificate")
        return "Certificate";
    if (kind == "website")
        return "Website";
    if (kind == "service")
        return "Service";
    return "Resource";
}

// Cases 1 to 5 spell their words exactly as `resource_kind_label` does, so a change to one belongs
// in the other too.
std::optional<std::string_view> impact_filter_kind(std::int64_t filter) {
    switch (filter) {
    case 1:
        return "Domain";
    case 2:
        return "Certificate";
    case 3:
        return "Website";
    case 4:
        return "Service";
    case 5:
        return "Server";
    // `resource_kind_label` never returns this word, so no suggestion built in this file carries
    // it.
    case 6:
        return "Business";
    default:
        return std::nullopt;
    }
}

// The result bounds the recursion in `kReach`: -3, 0 and 1 give 1, while 2 and 7 give 2.
std::int64_t clamp_impact_depth(std::int64_t depth) {
    return depth < 2 ? 1 : 2;
}

Result<std::vector<ImpactSuggestion>> list_impact_suggestions(Store& store,
                                                              std::int64_t work_item_id) {
    sql::Db& db = store.db();
    NORVA_TRY(const auto scope,
              read_id_set(db, "SELECT asset_id FROM work_item_assets WHERE work_item_id = ?1",
                          work_item_id));
    if (scope.empty())
        return std::vector<ImpactSuggestion>();

    // Only relationships that touch the scope can suggest anything, so the others are not read.
    NORVA_TRY(auto stmt,
              db.prepare("SELECT r.source_asset_id, r.target_asset_id, r.kind, sa.name, ta.name, "
                         "sa.kind, ta.kind, sp.name, tp.name FROM relationships r "
                         "JOIN assets sa ON sa.id = r.source_asset_id "
                         "JOIN projects sp ON sp.id = sa.project_id "
                         "JOIN assets ta ON ta.id = r.target_asset_id "
                         "JOIN projects tp ON tp.id = ta.project_id "
                         "WHERE r.archived_at IS NULL AND sa.archived_at IS NULL "
                         "AND sp.archived_at IS NULL AND ta.archived_at IS NULL "
                         "AND tp.archived_at IS NULL AND (r.source_asset_id IN "
                         "(SELECT asset_id FROM work_item_assets WHERE work_item_id = ?1) OR "
                         "r.target_asset_id IN "
                         "(SELECT asset_id FROM work_item_assets WHERE work_item_id = ?1)) "
                         "ORDER BY lower(sa.name), lower(ta.name), r.id"));
    stmt.bind_all(work_item_id);
    std::vector<ImpactSuggestion> found;
    // Resources already suggested. Rows arrive in the query's order, so the first insert wins and
    // later relationships to the same resource are skipped.
    std::unordered_set<std::int64_t> taken;
    for (;;) {
        NORVA_TRY(bool row, stmt.step());
        if (!row)
            break;
        const RelationshipEnd source{stmt.int64(0), stmt.text(3), stmt.text(5), stmt.text(7)};
        const RelationshipEnd target{stmt.int64(1), stmt.text(4), stmt.text(6), stmt.text(8)};
        const bool source_in = scope.contains(source.id);
        // Equal answers mean that both ends are in the scope, which also covers a resource related
        // to itself. With scope {5}, both 5→9 and 9→5 suggest 9; with scope {5, 9} neither
        // suggests anything.
        if (source_in == scope.contains(target.id))
            continue;
        // From here on the direction is dropped: the reason names the scope end and the relation,
        // whichever end was the source.
        const RelationshipEnd& near = source_in ? source : target;
        const RelationshipEnd& far = source_in ? target : source;
        // The first relationship in the listed order decides a candidate's reason.
        if (!taken.insert(far.id).second)
            continue;
        std::string reason = "via " + text::isolated(near.name) + " · ";
        reason += relation_label(stmt.text(2));
        found.push_back(suggestion(far.id, far.project, far.name, far.kind, std::move(reason)));
    }

    // Ignored resources go before the list is cut, so they do not use up any of the 50 places.
    NORVA_TRY(const auto excluded, list_excluded_impact_assets(store, work_item_id));
    std::erase_if(found, [&](const ImpactSuggestion& s) { return excluded.contains(s.asset_id); });
    return first_in_order(std::move(found));
}

Result<ReachSuggestions> find_reach_suggestions(Store& store, std::int64_t work_item_id,
                                                std::int64_t depth) {
    NORVA_TRY(const auto stored,
              read_id_set(store.db(),
                          "SELECT asset_id FROM work_item_assets WHERE work_item_id = ?1",
                          work_item_id));
    // The set has no fixed order, which does no harm: the query treats the ids as a set and the
    // results are sorted afterwards.
    const std::vector<std::int64_t> scope(stored.begin(), stored.end());
    return find_reach_suggestions(store, work_item_id, scope, depth);
}

// Takes the scope from the caller and does not read the stored one. Example: scope {1},
// relationships 1→2 and 3→2, depth 2. The reach holds (1,0), (2,1), (1,2) and (3,2); 1 is dropped
// as scope, leaving 2 at one hop and 3 at two. At depth 1 only 2 is left.
Result<ReachSuggestions> find_reach_suggestions(Store& store, std::int64_t work_item_id,
                                                std::span<const std::int64_t> scope_asset_ids,
                                                std::int64_t depth,
                                                std::span<const std::int64_t> also_ignored) {
    const std::string scope = serialize_id_list(scope_asset_ids);
    NORVA_TRY(auto stmt, store.db().prepare(kReach));
    // The depth is clamped here, so both overloads accept any value.
    stmt.bind_all(work_item_id, clamp_impact_depth(depth), scope);
    std::vector<ImpactSuggestion> found;
    for (;;) {
        NORVA_TRY(bool row, stmt.step());
        if (!row)
            break;
        const std::int64_t hops = stmt.int64(1);
        // Gives "within 1 relationship hop" or "within 2 relationship hops"; the query returns no
        // row with zero hops.
        std::string reason = "within " + std::to_string(hops) + " relationship hop";
        if (hops != 1)
            reason += 's';
        found.push_back(
            suggestion(stmt.int64(0), stmt.text(2), stmt.text(3), stmt.text(4), std::move(reason)));
    }
    // These ids are not stored as reviews, so the query cannot leave them out. Removing them
    // before the count keeps them out of the total as well.
    std::erase_if(found, [also_ignored](const ImpactSuggestion& s) {
        return std::ranges::find(also_ignored, s.asset_id) != also_ignored.end();
    });
    // Counted before the list is moved away and cut: 63 found give a total of 63 and a list of 50.
    const auto total = static_cast<std::int64_t>(found.size());
    return ReachSuggestions{first_in_order(std::move(found)), total};
}

Status add_impact_to_scope(Store& store, std::int64_t work_item_id, std::int64_t asset_id) {
    sql::Db& db = store.db();
    NORVA_TRY(auto transaction, sql::Transaction::begin(db));
    // A single count covers a missing and an archived resource alike; both give 0 and end in the
    // same conflict, before anything is written.
    NORVA_TRY(const std::int64_t active,
              db.query_int("SELECT COUNT(*) FROM assets WHERE id = ?1 AND archived_at IS NULL",
                           asset_id));
    if (active != 1)
        return fail(conflict(kResourceGone));
    // The scope change and the touch of the item belong together, so the commit is reached only
    // when both succeeded.
    NORVA_CHECK(work_detail::scope_asset_manually(db, work_item_id, asset_id));
    NORVA_CHECK(work_detail::touch_work_item(db, work_item_id));
    return transaction.commit();
}

// The table holds one row per item and resource, so ignoring again rewrites that row and its time
// instead of adding a second. A single statement needs no transaction of its own. Unlike adding to
// the scope, this does not touch the item.
Status ignore_impact(Store& store, std::int64_t work_item_id, std::int64_t asset_id) {
    return store.db().run("INSERT INTO work_item_impact_reviews (work_item_id, asset_id, decision) "
                          "VALUES (?1, ?2, 'excluded') ON CONFLICT (work_item_id, asset_id) "
                          "DO UPDATE SET decision = 'excluded', created_at = CURRENT_TIMESTAMP",
                          work_item_id, asset_id);
}

// Deletes the reviews whatever their decision, not just the excluded ones. The transaction spans
// both tables, so resources and links are restored together or not at all.
Status restore_ignored_impacts(Store& store, std::int64_t work_item_id) {
    sql::Db& db = store.db();
    NORVA_TRY(auto transaction, sql::Transaction::begin(db));
    NORVA_CHECK(
        db.run("DELETE FROM work_item_impact_reviews WHERE work_item_id = ?1", work_item_id));
    NORVA_CHECK(db.run("DELETE FROM work_item_link_reviews WHERE work_item_id = ?1", work_item_id));
    return transaction.commit();
}

// Counts stored decisions, not current suggestions: an ignored resource that is no longer
// connected to the scope still counts.
Result<std::int64_t> count_ignored_impacts(Store& store, std::int64_t work_item_id) {
    return store.db().query_int("SELECT (SELECT COUNT(*) FROM work_item_impact_reviews "
                                "WHERE work_item_id = ?1 AND decision = 'excluded') + "
                                "(SELECT COUNT(*) FROM work_item_link_reviews "
                                "WHERE work_item_id = ?1 AND decision = 'excluded')",
                                work_item_id);
}

// `kReach` repeats this condition in its own subquery; the two must stay alike, or the two
// suggestion lists would disagree on what is ignored.
Result<std::unordered_set<std::int64_t>> list_excluded_impact_assets(Store& store,
                                                                     std::int64_t work_item_id) {
    return read_id_set(store.db(),
                       "SELECT asset_id FROM work_item_impact_reviews "
                       "WHERE work_item_id = ?1 AND decision = 'excluded'",
                       work_item_id);
}

} // namespace norva
