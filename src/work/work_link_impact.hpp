#pragma once

#include "base/app_error.hpp"
#include "db/store.hpp"

#include <compare>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The impact review over the estate's typed links: from the servers, services, domains and
/// businesses a change starts at, the resources the change reaches through the links (and the
/// hosting) whose meaning carries it. A server's change reaches the services hosted on it, the
/// services that depend on those, the domains that resolve to or are served from them and the
/// businesses that own them; a business's change reaches what it owns; a parent domain's change
/// reaches its subdomains; "related to" carries both ways. Archived servers and businesses and
/// hidden entries are never reached, and nothing is reached through them.
namespace norva {

/// One resource the typed links join: its type word (`business`, `domain`, `service`,
/// `server`) and id.
struct LinkedResource {
    std::string type;
    std::int64_t id = 0;

    auto operator<=>(const LinkedResource&) const = default;
};

/// The step by which a suggestion was reached, said from the suggested resource's side.
enum class LinkImpactStep : std::uint8_t {
    HostedOn,    ///< a service hosted on the resource reached from
    ServedFrom,  ///< a domain whose origin is the server reached from
    DependsOn,   ///< a service that depends on the service reached from
    ResolvesTo,  ///< a domain that resolves to the resource reached from
    Owns,        ///< the business that owns the resource reached from
    OwnedBy,     ///< a resource the business reached from owns
    SubdomainOf, ///< a domain the domain reached from contains
    RelatedTo,   ///< either end of a "related to" link
};

/// The words of a step as a reason starts: "hosted on", "served from", "depends on",
/// "resolves to", "owns", "owned by", "subdomain of", "related to".
[[nodiscard]] std::string_view link_impact_step_words(LinkImpactStep step);

struct LinkImpactSuggestion {
    LinkedResource resource;
    std::string name;       ///< the display name, as the rest of the window shows it
    std::string kind_label; ///< "Business", "Domain", "Server", "Service"
    LinkImpactStep step = LinkImpactStep::RelatedTo;
    std::string via;       ///< the display name of the resource it was reached from
    std::int64_t hops = 1; ///< 1 or 2

    bool operator==(const LinkImpactSuggestion&) const = default;
};

/// The one-line reason of a suggestion: the step's words, a blank, the other end's name
/// ("hosted on web-000", "depends on Orders DB").
[[nodiscard]] std::string link_impact_reason(const LinkImpactSuggestion& suggestion);

/// The display word of a resource type word: "Business", "Domain", "Server", "Service".
[[nodiscard]] std::string_view linked_resource_kind_label(std::string_view type);

/// The first 50 suggestions, in suggestion order (kind label, name without regard to case,
/// type, id), and how many there are without that limit.
struct LinkImpactSuggestions {
    std::vector<LinkImpactSuggestion> first;
    std::int64_t total = 0;
};

/// What a change at `starts` reaches within `depth` links (clamped to 1..2). Each resource is
/// listed once, at its smallest hop count, with the reason of the first step that reached it
/// (starts and their steps taken by type, name without regard to case, then id). A start that
/// is archived or hidden reaches nothing; the starts themselves and `left_out` are not listed
/// (though the walk goes on through `left_out`).
[[nodiscard]] Result<LinkImpactSuggestions>
find_link_impacts(Store& store, const std::vector<LinkedResource>& starts, std::int64_t depth,
                  const std::set<LinkedResource>& left_out = {});

/// The link suggestions of a work item: what a change at its scope's servers and linked
/// resources reaches, as `find_link_impacts` gives it, less what was ignored for the item.
[[nodiscard]] Result<LinkImpactSuggestions>
find_work_link_impacts(Store& store, std::int64_t work_item_id, std::int64_t depth);

/// The same from `starts` (the scope as the editor holds it, before it is saved), less what was
/// ignored for the item (a new item, id 0, has nothing stored) and `also_ignored` (what the
/// editor ignored before the first save).
[[nodiscard]] Result<LinkImpactSuggestions>
find_work_link_impacts(Store& store, std::int64_t work_item_id,
                       const std::vector<LinkedResource>& starts, std::int64_t depth,
                       std::span<const LinkedResource> also_ignored = {});

/// Put the resources of the project model `asset_ids` and the linked resources `linked` (a
/// server among the item's servers) into the item's scope as "manual", those already there
/// staying as they are, and clear their reviews; gives the number added and touches the item
/// when it is above 0. One transaction: a failure adds nothing.
[[nodiscard]] Result<std::int64_t> add_to_work_scope(Store& store, std::int64_t work_item_id,
                                                     std::span<const std::int64_t> asset_ids,
                                                     std::span<const LinkedResource> linked);

/// Put one linked resource into the item's scope (a server among its servers, any other as a
/// "manual" linked resource; one already there stays as it is) and clear its review; touches
/// the item. An archived, hidden or missing resource is a `Conflict` and nothing is written.
/// One transaction.
[[nodiscard]] Status add_link_impact_to_scope(Store& store, std::int64_t work_item_id,
                                              const LinkedResource& resource);

/// Record that the link suggestion was ignored (again, with a new time when it was before).
[[nodiscard]] Status ignore_link_impact(Store& store, std::int64_t work_item_id,
                                        const LinkedResource& resource);

} // namespace norva
