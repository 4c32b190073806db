#pragma once

#include "base/app_error.hpp"
#include "db/sqlite.hpp"
#include "db/store.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// Typed, directed links between businesses, domains, services and servers.
namespace norva {

/// One stored link.
struct ResourceLink {
    std::int64_t id = 0;
    std::string source_type;
    std::int64_t source_id = 0;
    std::string target_type;
    std::int64_t target_id = 0;
    std::string relation_type;
    std::string notes;

    bool operator==(const ResourceLink&) const = default;
};

/// The resource types a link joins.
inline constexpr std::array<std::string_view, 4> kResourceTypes = {"business", "domain", "service",
                                                                   "server"};
/// The relation words in the link editor's order.
inline constexpr std::array<std::string_view, 10> kLinkRelations = {
    "owns",       "contains",      "resolves_to",   "hosted_on",   "origin_on",
    "depends_on", "replicates_to", "fails_over_to", "balances_to", "related_to"};

/// One of the ten relation words, exactly.
[[nodiscard]] bool is_link_relation(std::string_view word);
/// One of the four resource type words, exactly.
[[nodiscard]] bool is_resource_type(std::string_view word);

/// Whether the relation applies from a resource of `source_type` to one of `target_type`.
[[nodiscard]] bool check_link_combination(std::string_view source_type,
                                          std::string_view target_type,
                                          std::string_view relation_type);

/// Every link, in id order.
[[nodiscard]] Result<std::vector<ResourceLink>> list_resource_links(Store& store);

/// The link with the id; "Relationship no longer exists" when there is none.
[[nodiscard]] Result<ResourceLink> load_resource_link(Store& store, std::int64_t id);
[[nodiscard]] Result<ResourceLink> load_resource_link(sql::Db& db, std::int64_t id);

/// Add (`id` 0) or change a link between two active resources and carry its effect into the
/// inventory, in one transaction; returns the link's id. A change of ends or relation first
/// takes the old link's effect back. A new link that exists already only takes the new notes, and
/// only when they are not empty: a second "Create link" that did not touch the notes never erases
/// them. Changing a link into one that exists already is `Conflict`; every failure leaves the store
/// as it was.
[[nodiscard]] Result<std::int64_t>
save_resource_link(Store& store, std::int64_t id, std::string_view source_type,
                   std::int64_t source_id, std::string_view target_type, std::int64_t target_id,
                   std::string_view relation_type, std::string_view notes);

/// Take the link's effect out of the inventory and delete it, in one transaction.
[[nodiscard]] Status delete_resource_link(Store& store, std::int64_t id);

/// The id of the link with these ends and relation; none is `Database`.
[[nodiscard]] Result<std::int64_t> find_resource_link_id(sql::Db& db, std::string_view source_type,
                                                         std::int64_t source_id,
                                                         std::string_view target_type,
                                                         std::int64_t target_id,
                                                         std::string_view relation_type);

} // namespace norva
