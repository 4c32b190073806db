#pragma once

#include "base/app_error.hpp"
#include "db/store.hpp"
#include "work/work_checklist.hpp"
#include "work/work_impact.hpp"
#include "work/work_link_impact.hpp"
#include "work/work_scope.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// What the work item editor shows beside the item's own fields: its checklist, its scope
/// choices, the impact review with counters per kind, and a readiness line saying what to do
/// next. Computed from the store on every call; the window binding copies the fields into the
/// window's properties and models.
namespace norva {

/// The one next step the readiness line offers. The value is the window's action index.
enum class ReadinessAction : std::int32_t {
    None = 0,
    ReviewScope = 1,
    ReviewImpact = 2,
    AddOwner = 3,
    AddDueDate = 4,
};

struct WorkReadiness {
    std::vector<std::string> hints; ///< every rule that applies, in rule order
    ReadinessAction action = ReadinessAction::None;

    bool operator==(const WorkReadiness&) const = default;
};

/// What the readiness rules read of a scope, saved or as the editor holds it.
struct ScopeFacts {
    std::int64_t projects = 0;
    std::int64_t servers = 0;
    /// Resources of the project model and of the estate (services, domains, businesses).
    std::int64_t resources = 0;
    /// Scope resources of the project model whose project is not among the scope's projects.
    std::int64_t outside = 0;
    /// Every direct impact nobody reviewed yet, over the projects and over the links alike,
    /// however many there are.
    std::int64_t direct_impacts = 0;

    bool operator==(const ScopeFacts&) const = default;
};

/// The readiness of work with `status`, `owner` and `due_at` over a scope of `facts`. Rules,
/// in order: no scope at all ("Add a project or resource scope") or projects without servers
/// or resources ("Projects selected without concrete resources"); scope resources outside the
/// selected projects; direct impacts waiting for review; and, for ready work only, a missing
/// owner and a missing due date. The first rule that fires decides the action.
[[nodiscard]] WorkReadiness work_readiness(const ScopeFacts& facts, WorkStatus status,
                                           std::string_view owner, std::string_view due_at);

/// The hints joined with " · "; without hints "Scope looks ready for review".
[[nodiscard]] std::string join_readiness_hints(const std::vector<std::string>& hints);

/// "Review scope", "Review impact", "Add owner", "Add due date", or empty for `None`.
[[nodiscard]] std::string_view readiness_action_label(ReadinessAction action);

/// The number of suggestions whose kind label is exactly each of the six kind words.
struct ImpactKindCounts {
    std::int64_t domain = 0;
    std::int64_t certificate = 0;
    std::int64_t website = 0;
    std::int64_t service = 0;
    std::int64_t server = 0;
    std::int64_t business = 0;

    bool operator==(const ImpactKindCounts&) const = default;
};
[[nodiscard]] ImpactKindCounts count_impact_kinds(const std::vector<ImpactSuggestion>& list);
/// `count_impact_kinds` over both lists of the review.
[[nodiscard]] ImpactKindCounts count_impact_kinds(const std::vector<ImpactSuggestion>& list,
                                                  const std::vector<LinkImpactSuggestion>& links);

/// The impact review of the editor: over the projects and over the estate's links.
struct ImpactReviewView {
    std::vector<ImpactSuggestion> rows;          ///< the first 50 reach suggestions
    std::vector<LinkImpactSuggestion> link_rows; ///< the first 50 suggestions over the links
    std::int64_t ignored_count = 0;
    std::int64_t total_count = 0; ///< every suggestion of both, beyond the ones shown
    std::int64_t shown_count = 0;
    bool more_available = false; ///< fewer shown than there are
    ImpactKindCounts kinds;      ///< of the shown rows of both

    bool operator==(const ImpactReviewView&) const = default;
};

/// The impact review at `depth` (clamped to 1..2). Nothing is built when a read fails.
[[nodiscard]] Result<ImpactReviewView> refresh_reach_impact(Store& store, std::int64_t work_item_id,
                                                            std::int64_t depth);

/// The one review of a scope that everything speaking of its impact reads: the suggestions
/// and counts at the depth shown, and the facts of the readiness line (whose impacts are the
/// direct ones).
struct ScopeReview {
    ImpactReviewView review;
    ScopeFacts facts;

    bool operator==(const ScopeReview&) const = default;
};

/// The review of the scope as the editor holds it (`scope`, saved or not) at `depth`, less
/// what was ignored for the item (nothing for a new item, id 0). At depth 1 the suggestions
/// shown are the direct impacts, read once. Nothing is built when a read fails.
[[nodiscard]] Result<ScopeReview> review_edited_scope(Store& store, std::int64_t work_item_id,
                                                      const WorkScopeSelection& scope,
                                                      std::int64_t depth);

/// The work item's impact view options as kept in the settings: depth 1..2, filter 0..6.
struct ImpactViewOptions {
    std::int64_t depth = 1;
    std::int64_t filter = 0;

    bool operator==(const ImpactViewOptions&) const = default;
};

struct WorkScopeView {
    std::vector<ScopeChoice> projects;
    std::vector<ScopeChoice> servers;
    std::vector<AssetScopeChoice> assets;
    /// The services, domains and businesses, as `list_work_linked_choices` gives them.
    std::vector<LinkedScopeChoice> linked;
    std::int64_t selected_project_count = 0;
    std::int64_t selected_server_count = 0;
    std::int64_t selected_asset_count = 0;

    bool operator==(const WorkScopeView&) const = default;
};

struct ReadinessView {
    std::string text; ///< `join_readiness_hints` of the hints
    bool has_hints = false;
    ReadinessAction action = ReadinessAction::None;
    std::string action_label;

    bool operator==(const ReadinessView&) const = default;
};

/// Scope, impact and readiness of the editor, built in this order. A failing read stops the
/// build and is kept in `error`; the parts built before it stay, and the editor shows them as
/// they are.
struct WorkImpactView {
    std::optional<ImpactViewOptions> options;
    std::optional<WorkScopeView> scope;
    std::optional<ImpactReviewView> review;
    /// What the readiness was reckoned from, for the editor to reckon it again as the item's
    /// own fields are edited.
    std::optional<ScopeFacts> facts;
    std::optional<ReadinessView> readiness;
    std::optional<AppError> error;
};

/// The readiness line of `readiness`.
[[nodiscard]] ReadinessView readiness_view(const WorkReadiness& readiness);

/// Build scope, impact (at the item's saved depth) and readiness of the work item. An archived
/// or missing item fails at the readiness, after scope and impact are built.
[[nodiscard]] WorkImpactView refresh_work_impact(Store& store, std::int64_t work_item_id);

/// The checklist rows of the editor, in checklist order.
[[nodiscard]] Result<std::vector<ChecklistItem>> refresh_checklist(Store& store,
                                                                   std::int64_t work_item_id);

} // namespace norva
