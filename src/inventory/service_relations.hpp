#pragma once

#include "base/app_error.hpp"
#include "db/store.hpp"
#include "inventory/inventory.hpp"
#include "inventory/inventory_detail_row.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Service relations: how one service depends on or stands in for another.
namespace norva {

/// Most relations the store holds.
inline constexpr std::int64_t kRelationLimit = 20000;

/// One stored relation.
struct ServiceRelation {
    std::int64_t id = 0;
    std::int64_t source_id = 0;
    std::int64_t target_id = 0;
    /// 0 depends on, 1 replicates to, 2 fails over to, 3 balances to.
    std::uint32_t kind = 0;
    std::string notes;

    bool operator==(const ServiceRelation&) const = default;
};

/// The words a relation kind is shown with, for kinds 0 to 3.
using RelationKindWords = std::array<std::string_view, 4>;
inline constexpr RelationKindWords kRelationKindWords = {"depends on", "replicates to",
                                                         "fails over to", "balances to"};

/// The link relation of a relation kind (`depends_on`, ...); nothing above 3.
[[nodiscard]] std::optional<std::string_view> relation_link_word(std::uint32_t kind);

/// Add a relation between two visible services, or give an existing one of the same source,
/// target and kind the new notes, in one transaction together with its mirrored link. The
/// notes are trimmed; more than 2048 characters (counted before trimming) are refused.
[[nodiscard]] Status add_service_relation(Store& store, std::int64_t source_id,
                                          std::int64_t target_id, std::int32_t kind,
                                          std::string_view notes);

/// The relations in which the entry takes part, in id order; none for entry id 0.
[[nodiscard]] Result<std::vector<ServiceRelation>> list_service_relations(Store& store,
                                                                          std::int64_t entry_id);

/// Remove the relation if it involves the entry; a relation that is gone or belongs to other
/// entries is left alone without error.
[[nodiscard]] Status delete_service_relation(Store& store, std::int64_t relation_id,
                                             std::int64_t entry_id);

/// The relation's row: "<source>[ [hidden]] → <kind words> → <target>[ [hidden]]" with the
/// notes as detail; nothing when either end is not among the entries.
[[nodiscard]] std::optional<InventoryDetailRow>
service_relation_row(const ServiceRelation& relation, std::span<const InventoryEntry> entries,
                     const RelationKindWords& words = kRelationKindWords);

/// `service_relation_row` of each relation that has both ends, in relation order.
[[nodiscard]] std::vector<InventoryDetailRow>
service_relation_rows(std::span<const ServiceRelation> relations,
                      std::span<const InventoryEntry> entries,
                      const RelationKindWords& words = kRelationKindWords);

} // namespace norva
