#pragma once

#include "base/app_error.hpp"
#include "db/store.hpp"
#include "work/work_items.hpp"
#include "work/work_link_impact.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// What a work item touches: projects, servers, single resources of the project model, and the
/// services, domains and businesses of the estate. The resource scope is where the impact
/// review over the projects (work_impact.hpp) starts; the servers and the estate's resources
/// are where the review over the links (work_link_impact.hpp) starts.
namespace norva {

/// A project or server offered for a work item's scope.
struct ScopeChoice {
    std::int64_t id = 0;
    std::string label;
    bool selected = false; ///< linked to the work item

    bool operator==(const ScopeChoice&) const = default;
};

/// A resource offered for a work item's scope.
struct AssetScopeChoice {
    std::int64_t id = 0;
    std::string label; ///< project name, " · ", resource name, " (", kind word, ")"
    bool selected = false;
    std::string origin; ///< "direct" (chosen in the list), "manual" (added from a suggestion), ""

    bool operator==(const AssetScopeChoice&) const = default;
};

/// A service, domain or business offered for a work item's scope.
struct LinkedScopeChoice {
    LinkedResource resource;
    std::string label; ///< the kind word, " · ", the display name ("Service · Orders DB")
    std::string name;  ///< the display name alone, " [hidden]" after a hidden entry's
    bool selected = false;
    std::string origin; ///< "direct" (chosen in the list), "manual" (added from a suggestion), ""

    bool operator==(const LinkedScopeChoice&) const = default;
};

struct WorkScopeChoices {
    std::vector<ScopeChoice> projects; ///< the active projects, by position, then id
    /// The active servers in list order, labelled by display name " · " address (the address
    /// alone when it is the display name).
    std::vector<ScopeChoice> servers;
};

/// The active projects and servers, each marked when linked to the work item, and those of
/// its scope that are archived or hidden, their labels ending in " [hidden]", so the scope
/// shows whole and a save keeps what the user did not take out.
[[nodiscard]] Result<WorkScopeChoices> list_work_scope_choices(Store& store,
                                                               std::int64_t work_item_id);

/// The active resources of active projects, and those of the item's scope that are archived
/// or belong to an archived project (" [hidden]" after their labels), in project order, then
/// resource order, each with its scope state for the work item.
[[nodiscard]] Result<std::vector<AssetScopeChoice>>
list_work_asset_choices(Store& store, std::int64_t work_item_id);

/// The visible services, then the visible domains, then the active businesses, each by name
/// without regard to case, then id, each marked when in the item's scope. A hidden entry or an
/// archived business in the scope is offered too (its label ends in " [hidden]"), so a save
/// keeps it and it can be taken out.
[[nodiscard]] Result<std::vector<LinkedScopeChoice>>
list_work_linked_choices(Store& store, std::int64_t work_item_id);

/// Replace the item's project and server links (an id listed twice counts once) and touch the
/// item. One transaction: an id that names nothing fails (`Database`) and nothing changes.
[[nodiscard]] Status save_work_item_links(Store& store, std::int64_t work_item_id,
                                          const std::vector<std::int64_t>& project_ids,
                                          const std::vector<std::int64_t>& server_ids);

/// Replace the item's resource scope: a resource that stays keeps its origin, a new one is
/// "direct" and loses any ignored review, a removed one loses only its scope row. Touches the
/// item. One transaction: an unknown id fails (`Database`) and nothing changes.
[[nodiscard]] Status save_work_item_assets(Store& store, std::int64_t work_item_id,
                                           const std::vector<std::int64_t>& asset_ids);

/// The scope a save hands over: the ids of the chosen projects, servers and resources.
struct WorkScopeSelection {
    std::vector<std::int64_t> project_ids = {};
    std::vector<std::int64_t> server_ids = {};
    std::vector<std::int64_t> asset_ids = {};
    /// Services, domains and businesses; a resource that stays keeps its origin, a new one is
    /// "direct", and any ignored review of a resource in the scope is cleared.
    std::vector<LinkedResource> linked = {};
    /// The resources of `asset_ids` and `linked` the editor took in from the impact review: one
    /// not yet stored for the item is stored as "manual" rather than "direct".
    std::vector<std::int64_t> manual_asset_ids = {};
    std::vector<LinkedResource> manual_linked = {};
    /// Suggestions the editor ignored before the item's first save (a saved item stores each
    /// at once): left out of the review of the scope as edited, and stored as ignored by the
    /// save, unless the resource is in the scope by then.
    std::vector<std::int64_t> ignored_asset_ids = {};
    std::vector<LinkedResource> ignored_linked = {};
};

/// The refusal of work marked Ready while its scope has impact nobody reviewed.
inline constexpr std::string_view kReadyWithImpact =
    "This work still has potential impact. Review it and use Add or Add all before marking Ready.";

/// Save the work item (as `save_work_item`) together with its scope (as `save_work_item_links`
/// and `save_work_item_assets`, and its linked resources), all in one transaction: when any part
/// fails nothing is written, so a new item is never left behind without its scope. `Ready` is
/// refused (`kReadyWithImpact`) while the scope as written has direct impact that was neither
/// added nor ignored, over the projects or over the links. Gives the item's id.
[[nodiscard]] Result<std::int64_t> save_work_item_with_scope(Store& store,
                                                             std::optional<std::int64_t> id,
                                                             const WorkItemInput& input,
                                                             const WorkScopeSelection& scope);

namespace work_detail {
/// Every direct impact of the item's stored scope not reviewed yet, over the projects and over
/// the links, however many.
[[nodiscard]] Result<std::int64_t> count_direct_impacts(Store& store, std::int64_t work_item_id);
/// `kReadyWithImpact` while `count_direct_impacts` is above 0.
[[nodiscard]] Status require_reviewed_impact(Store& store, std::int64_t work_item_id);
} // namespace work_detail

} // namespace norva
