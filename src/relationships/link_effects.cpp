/*
 * Carries a resource link over into the inventory tables, so that owner, parent domain, hosts and
 * relations there follow the links. The entry point picks a helper by the link's relation type,
 * and `apply` tells it whether to write the link's effect or take it back. Owner and parent are
 * single-valued, so applying such a link also deletes rival rows from `resource_links`; hosts and
 * relations may be many and get a row each. No transaction is opened here, so undoing earlier
 * statements after a later one fails is up to the caller.
 */
#include "relationships/link_effects.hpp"

#include "base/text.hpp"
#include "businesses/businesses.hpp"
#include "inventory/details_validation.hpp"
#include "inventory/inventory_queries.hpp"
#include "inventory/service_relations.hpp"

#include <algorithm>

namespace norva {

namespace {

constexpr std::string_view kAncestorMessage = "A domain cannot contain its own ancestor";

// Keeps the owner twice, as an id in `business_id` and as a name inside the JSON `data`; both must
// change together. Targets other than domains and services are accepted without any change.
Status sync_owner(sql::Db& db, const ResourceLink& link, bool apply) {
    if (link.target_type != "domain" && link.target_type != "service")
        return {};
    // The match on `business_id` protects a newer owner: if B has taken the entry over from A,
    // removing A's link matches no row and B stays.
    if (!apply)
        return db.run("UPDATE operational_inventory SET business_id = NULL, "
                      "data = json_set(data, '$.business', '') "
                      "WHERE id = ?1 AND business_id = ?2",
                      link.target_id, link.source_id);
    NORVA_TRY(const std::string name, query_business_name(db, link.source_id));
    // An entry has one owner: this link replaces every other owner's link to it.
    NORVA_CHECK(db.run("DELETE FROM resource_links WHERE source_type = 'business' "
                       "AND source_id <> ?1 AND target_type = ?2 AND target_id = ?3 "
                       "AND relation_type = 'owns'",
                       link.source_id, link.target_type, link.target_id));
    return db.run("UPDATE operational_inventory SET business_id = ?1, "
                  "data = json_set(data, '$.business', ?2) WHERE id = ?3",
                  link.source_id, name, link.target_id);
}

Status sync_parent(sql::Db& db, const ResourceLink& link, bool apply) {
    if (!apply)
        return db.run("UPDATE operational_inventory SET parent_domain_id = NULL, "
                      "data = json_set(data, '$.parent', '') "
                      "WHERE id = ?1 AND parent_domain_id = ?2",
                      link.target_id, link.source_id);
    // Asks whether the target already stands above the source. With a containing b, a link from b
    // to a is refused, since a is an ancestor of b.
    NORVA_TRY(const bool cycle, domain_has_ancestor(db, link.source_id, link.target_id));
    if (cycle)
        return fail(invalid(std::string(kAncestorMessage)));
    NORVA_TRY(const std::string parent, query_inventory_name(db, link.source_id));
    NORVA_TRY(const std::string child, query_inventory_name(db, link.target_id));
    // The editor refuses a domain whose name does not end with its parent's; a link that broke
    // the rule would leave the child impossible to save again.
    if (!has_domain_suffix(text::ascii_lower(child), text::ascii_lower(parent)))
        return fail(invalid(std::string(kHostNameMessage)));
    // Runs only after both checks have passed, so a refused link leaves the former parent in
    // place. The `source_id <> ?1` test spares this link's own row.
    NORVA_CHECK(db.run("DELETE FROM resource_links WHERE source_type = 'domain' "
                       "AND source_id <> ?1 AND target_type = 'domain' AND target_id = ?2 "
                       "AND relation_type = 'contains'",
                       link.source_id, link.target_id));
    return db.run("UPDATE operational_inventory SET parent_domain_id = ?1, "
                  "data = json_set(data, '$.parent', ?2) WHERE id = ?3",
                  link.source_id, parent, link.target_id);
}

Status sync_host(sql::Db& db, const ResourceLink& link, bool apply) {
    if (!apply)
        return db.run("DELETE FROM operational_hosts WHERE inventory_id = ?1 AND server_id = ?2",
                      link.source_id, link.target_id);
    // Applying the same pair again keeps the existing row instead of failing on it.
    return db.run("INSERT OR IGNORE INTO operational_hosts (inventory_id, server_id) "
                  "VALUES (?1, ?2)",
                  link.source_id, link.target_id);
}

Status sync_relation(sql::Db& db, const ResourceLink& link, std::uint32_t kind, bool apply) {
    if (!apply)
        return db.run("DELETE FROM operational_relations "
                      "WHERE source_id = ?1 AND target_id = ?2 AND kind = ?3",
                      link.source_id, link.target_id, static_cast<std::int64_t>(kind));
    // A repeated link with the same ends and kind updates the notes of the existing row.
    return db.run("INSERT INTO operational_relations (source_id, target_id, kind, notes) "
                  "VALUES (?1, ?2, ?3, ?4) ON CONFLICT (source_id, target_id, kind) "
                  "DO UPDATE SET notes = excluded.notes",
                  link.source_id, link.target_id, static_cast<std::int64_t>(kind), link.notes);
}

} // namespace

Status sync_link_into_inventory(sql::Db& db, const ResourceLink& link, bool apply) {
    const std::string_view relation = link.relation_type;
    if (relation == "owns")
        return sync_owner(db, link, apply);
    if (relation == "contains")
        return sync_parent(db, link, apply);
    if (relation == "hosted_on" || relation == "origin_on")
        return sync_host(db, link, apply);
    // The index of the matching word is itself the `kind` number stored in the table, so
    // reordering the words would change the meaning of saved rows.
    for (std::uint32_t kind = 0; kind < kRelationKindWords.size(); ++kind)
        if (relation_link_word(kind) == relation)
            return sync_relation(db, link, kind, apply);
    // A relation type with no counterpart in the inventory is no error: nothing is written.
    return {};
}

} // namespace norva
