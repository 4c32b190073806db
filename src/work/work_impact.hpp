#pragma once

#include "base/app_error.hpp"
#include "db/store.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

/// The impact review of a work item: resources connected to its resource scope through the
/// project model's relationships, but not in the scope themselves, are suggested as potential
/// impacts; the user adds each to the scope or ignores it.
namespace norva {

struct ImpactSuggestion {
    std::string label;      ///< project name, " · ", resource name, " (", kind word, ")"
    std::string kind_label; ///< "Domain", "Certificate", "Website", "Service", "Server", ...
    std::string reason; ///< "via <scope resource> · <relation>" or "within N relationship hops"
    std::int64_t asset_id = 0;

    bool operator==(const ImpactSuggestion&) const = default;
};

/// Longest suggestion list handed out (the count of the reach is not limited).
inline constexpr std::size_t kImpactListLimit = 50;

/// The display word of a resource kind word: "Domain", "Server", "Certificate", "Website",
/// "Service", and "Resource" for anything else.
[[nodiscard]] std::string_view resource_kind_label(std::string_view kind);

/// The kind display word an impact filter index stands for: 1 "Domain", 2 "Certificate",
/// 3 "Website", 4 "Service", 5 "Server", 6 "Business"; nothing (all kinds) for any other index.
[[nodiscard]] std::optional<std::string_view> impact_filter_kind(std::int64_t filter);

/// The hop limit a depth stands for: 1 below 2, else 2.
[[nodiscard]] std::int64_t clamp_impact_depth(std::int64_t depth);

/// The direct neighbours of the resource scope: for every active relationship (both resources
/// and their projects active) with exactly one end in the scope, the other end, with the
/// reason naming the scope resource and the relation. A resource reached several ways takes
/// the reason of the relationship first by source name, target name (both without regard to
/// case), then id. Ignored resources are left out. At most 50, in suggestion order (kind
/// label, label without regard to case, id).
[[nodiscard]] Result<std::vector<ImpactSuggestion>>
list_impact_suggestions(Store& store, std::int64_t work_item_id);

/// The reach suggestions, the active resources within `depth` hops (clamped to 1..2) of the
/// active scope resources, each with its smallest hop count, less the scope and the ignored
/// ones; and how many there are without the limit of 50, from one read.
struct ReachSuggestions {
    std::vector<ImpactSuggestion> first; ///< at most 50, in suggestion order
    std::int64_t total = 0;
};
[[nodiscard]] Result<ReachSuggestions>
find_reach_suggestions(Store& store, std::int64_t work_item_id, std::int64_t depth);
/// The same from the resources `scope_asset_ids` (the scope as the editor holds it, before it
/// is saved), less those, the item's ignored ones (a new item, id 0, has none stored) and
/// `also_ignored` (what the editor ignored before the first save).
[[nodiscard]] Result<ReachSuggestions>
find_reach_suggestions(Store& store, std::int64_t work_item_id,
                       std::span<const std::int64_t> scope_asset_ids, std::int64_t depth,
                       std::span<const std::int64_t> also_ignored = {});

/// Put one resource into the scope as "manual" (a resource already there keeps its row) and
/// clear its review; touches the item. An archived or missing resource is a `Conflict` and
/// nothing is written. One transaction.
[[nodiscard]] Status add_impact_to_scope(Store& store, std::int64_t work_item_id,
                                         std::int64_t asset_id);

/// Record that the suggestion was ignored (again, with a new time when it was before). An
/// unknown resource fails (`Database`).
[[nodiscard]] Status ignore_impact(Store& store, std::int64_t work_item_id, std::int64_t asset_id);

/// Forget every review of the work item, over projects and over links alike: ignored
/// resources become suggestions again. One transaction.
[[nodiscard]] Status restore_ignored_impacts(Store& store, std::int64_t work_item_id);

/// How many suggestions of the work item were ignored, over projects and over links.
[[nodiscard]] Result<std::int64_t> count_ignored_impacts(Store& store, std::int64_t work_item_id);

/// The resources whose suggestion was ignored for the work item.
[[nodiscard]] Result<std::unordered_set<std::int64_t>>
list_excluded_impact_assets(Store& store, std::int64_t work_item_id);

} // namespace norva
