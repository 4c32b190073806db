#pragma once

#include "base/app_error.hpp"
#include "db/store.hpp"
#include "tables/table_rows.hpp"
#include "topology/connections_layout.hpp"
#include "topology/connections_sources.hpp"
#include "topology/connections_visibility.hpp"
#include "topology/resource_keys.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

/// Everything the Relationships page shows, built from the store and the page's own choices:
/// the Businesses table, the choice lists and the Connections map. The window binding copies
/// the fields into its properties (and empties the page's further list, which no refresh
/// fills); nothing here touches the window.
namespace norva {

/// What the page reads from the window.
struct ConnectionsPageInput {
    bool show_hidden_businesses = false;
    std::string business_search;
    std::int32_t business_sort_key = -1;
    /// Id of the business the map is narrowed to; 0 for all businesses. Kept by id, so hiding
    /// a business listed before it never moves the filter onto another one.
    std::int64_t business_filter_id = 0;
    /// Key of the resource the map is narrowed to ("Only this and related"), or empty.
    std::string focus_key;
    /// Newline-separated keys of the resources hidden from the map and collapsed in it.
    std::string hidden_keys;
    std::string collapsed_keys;
};

/// Most resources the map draws.
inline constexpr std::size_t kMaxDrawnResources = 200;

struct ConnectionNodeData {
    std::string kind; ///< type word
    std::string title;
    /// The resource's subtitle, with " | Branch collapsed" when its branch is collapsed.
    std::string subtitle;
    std::int64_t id = 0;
    float x = 0;
    float y = 0;

    bool operator==(const ConnectionNodeData&) const = default;
};

struct ConnectionEdgeData {
    std::string label;       ///< the relation word with blanks for underscores
    std::string description; ///< "<source title> -> <label> -> <target title>"
    std::string source_key;
    std::string target_key;
    std::int64_t link_id = 0;
    /// Attachment points, lanes, corridor and the side the edge enters its target.
    EdgeRoute route;
    bool shown = true;
    /// Drawn as part of the map's structure: contains, hosted_on and origin_on links, and
    /// owns links to a domain that no domain contains.
    bool structural = false;

    bool operator==(const ConnectionEdgeData&) const = default;
};

struct ConnectionsPage {
    std::vector<GridRowData> business_rows;
    /// "<type>: <title>" per linkable resource; the link editor's choices index this list.
    std::vector<std::string> linkable_resource_labels;
    /// "All businesses", then the active business names.
    std::vector<std::string> business_filter_choices;
    /// Position of the chosen business in `business_filter_choices` (0: all businesses).
    std::int32_t business_filter_index = 0;
    /// The chosen business is no longer active: the map shows all businesses instead.
    bool business_filter_lost = false;
    /// Resources of the filtered set that the map leaves out.
    std::size_t hidden_count = 0;
    /// "Show <type>: <title>" / "Expand <type>: <title>" and the keys they bring back.
    std::vector<std::string> restore_labels;
    std::vector<std::string> restore_keys;
    float canvas_height = 80.0f;
    /// "<type>: <title>" per node.
    std::vector<std::string> node_labels;
    std::vector<ConnectionNodeData> nodes;
    std::vector<ConnectionEdgeData> edges;
    /// The page's message line: how many resources the map holds.
    std::string message;
};

/// What the map takes from the reads alone, whatever the page's choices: the linkable
/// resources as indexes, the links between two of them, and the link editor's labels. An estate
/// of 16,000 resources and 20,000 links takes longer to index than to lay out a map, so a
/// change of the map's choices builds on the basis of the reads it last built from.
struct ConnectionsMapBasis {
    explicit ConnectionsMapBasis(const ConnectionsSources& sources);

    /// The position of `ref` in the linkable list.
    [[nodiscard]] std::optional<std::size_t> find(const ResourceRef& ref) const;
    /// The position of the resource under `key` in canonical form.
    [[nodiscard]] std::optional<std::size_t> find_key(std::string_view key) const;

    /// The linkable list's resources, in its order.
    std::vector<ResourceRef> refs;
    std::unordered_map<ResourceRef, std::size_t, ResourceRefHash> position;
    /// The links between two listed resources, in link order, and the position of each in
    /// the links read.
    std::vector<MapLink> map_links;
    std::vector<std::size_t> link_of_map_link;
    /// What a business filter follows from each resource (see `filter_reach`).
    ResourceAdjacency filter_reach{0, {}};
    /// The domains some domain contains.
    std::unordered_set<std::int64_t> contained_domains;
    /// "<type>: <title>" per linkable resource; the link editor's choices index this list.
    std::vector<std::string> linkable_resource_labels;
};

/// Build the page from what a refresh read. Cannot fail.
[[nodiscard]] ConnectionsPage build_connections_page(const ConnectionsSources& sources,
                                                     const ConnectionsPageInput& input);

/// The same page without its business table (`business_rows` stays empty): what a change of
/// the map's own choices rebuilds. Cannot fail.
[[nodiscard]] ConnectionsPage build_connections_map(const ConnectionsSources& sources,
                                                    const ConnectionsPageInput& input);

/// The map over `basis`, which must have been built from `sources`; the page's
/// `linkable_resource_labels` stay empty (the basis holds them). Cannot fail.
[[nodiscard]] ConnectionsPage build_connections_map(const ConnectionsSources& sources,
                                                    const ConnectionsMapBasis& basis,
                                                    const ConnectionsPageInput& input);

} // namespace norva
