/*
 * Stores the links between resources and keeps the inventory in step with them. A save checks its
 * arguments first, then opens a transaction in which it checks that both ends are active, takes
 * back the stored link's effect if its ends or relation change, writes the row and applies the new
 * effect. A delete takes the effect back and removes the row in the same way. An error on either
 * path returns before the commit, so the link row and its inventory effect change together or not
 * at all.
 */
#include "relationships/resource_links.hpp"

#include "base/text.hpp"
#include "businesses/businesses.hpp"
#include "db/unique_violation.hpp"
#include "inventory/inventory_queries.hpp"
#include "relationships/link_effects.hpp"
#include "servers/servers.hpp"

#include <algorithm>

namespace norva {

namespace {

constexpr std::string_view kInputMessage =
    "Choose two different resources and a valid relationship";
constexpr std::string_view kCombinationMessage =
    "This relationship does not apply to the selected resource types";
constexpr std::string_view kInactiveMessage = "Both resources must be active before linking them";
constexpr std::string_view kGoneMessage = "Relationship no longer exists";
constexpr std::string_view kDuplicateMessage =
    "These resources are already linked with this relationship";
// The number is spelled out again in kNotesMessage, so the two must change together.
constexpr std::size_t kNotesMaxChars = 2048;
constexpr std::string_view kNotesMessage = "Link notes must be 2048 characters or fewer";

AppError refusal(std::string_view text) {
    return invalid(std::string(text));
}

// Any word other than the first three is looked up as a server, so the type must have passed
// is_resource_type before; save_resource_link checks that first.
Result<bool> resource_is_active(sql::Db& db, std::string_view type, std::int64_t id) {
    if (type == "business")
        return business_is_active(db, id);
    if (type == "service")
        return service_is_active(db, id);
    if (type == "domain")
        return domain_is_active(db, id);
    return server_is_active(db, id);
}

// Reads by position, so the statement must select exactly kLinkColumns in that order, from id at 0
// to notes at 6.
ResourceLink read_link(const sql::Stmt& stmt) {
    return ResourceLink{stmt.int64(0), stmt.text(1), stmt.int64(2), stmt.text(3),
                        stmt.int64(4), stmt.text(5), stmt.text(6)};
}

// Leaves out id and notes: an edit that only changes the notes counts as the same link, and its
// effect is not taken back.
bool same_ends_and_relation(const ResourceLink& a, const ResourceLink& b) {
    return a.source_type == b.source_type && a.source_id == b.source_id &&
           a.target_type == b.target_type && a.target_id == b.target_id &&
           a.relation_type == b.relation_type;
}

// The order is fixed by read_link; a column added or moved here needs the same change there.
constexpr std::string_view kLinkColumns =
    "id, source_type, source_id, target_type, target_id, relation_type, notes";

} // namespace

bool is_link_relation(std::string_view word) {
    return std::ranges::find(kLinkRelations, word) != kLinkRelations.end();
}

bool is_resource_type(std::string_view word) {
    return std::ranges::find(kResourceTypes, word) != kResourceTypes.end();
}

// Direction counts: a business owns a server, but a server cannot own a business. Only related_to
// accepts every pairing of the known types. An unknown relation reaches the last return and yields
// false.
bool check_link_combination(std::string_view source_type, std::string_view target_type,
                            std::string_view relation_type) {
    const auto is = [](std::string_view value, std::initializer_list<std::string_view> allowed) {
        return std::ranges::find(allowed, value) != allowed.end();
    };
    if (relation_type == "owns")
        return source_type == "business" && is(target_type, {"domain", "service", "server"});
    if (relation_type == "contains")
        return source_type == "domain" && target_type == "domain";
    if (relation_type == "resolves_to")
        return source_type == "domain" && is(target_type, {"service", "server"});
    if (relation_type == "hosted_on")
        return source_type == "service" && target_type == "server";
    if (relation_type == "origin_on")
        return source_type == "domain" && target_type == "server";
    if (is(relation_type, {"depends_on", "replicates_to", "fails_over_to", "balances_to"}))
        return source_type == "service" && target_type == "service";
    return relation_type == "related_to" && is_resource_type(source_type) &&
           is_resource_type(target_type);
}

Result<std::vector<ResourceLink>> list_resource_links(Store& store) {
    NORVA_TRY(auto stmt, store.db().prepare("SELECT " + std::string(kLinkColumns) +
                                            " FROM resource_links ORDER BY id"));
    std::vector<ResourceLink> links;
    for (;;) {
        NORVA_TRY(const bool row, stmt.step());
        if (!row)
            return links;
        links.push_back(read_link(stmt));
    }
}

Result<ResourceLink> load_resource_link(sql::Db& db, std::int64_t id) {
    NORVA_TRY(auto stmt, db.prepare("SELECT " + std::string(kLinkColumns) +
                                    " FROM resource_links WHERE id = ?1"));
    stmt.bind_all(id);
    NORVA_TRY(const bool row, stmt.step());
    // A failed step has already returned its own error, so this refusal means only that the id has
    // no row.
    if (!row)
        return fail(refusal(kGoneMessage));
    return read_link(stmt);
}

Result<ResourceLink> load_resource_link(Store& store, std::int64_t id) {
    return load_resource_link(store.db(), id);
}

// Compares the same five columns that the ON CONFLICT clause in save_resource_link relies on being
// unique together, so at most one row can match.
Result<std::int64_t> find_resource_link_id(sql::Db& db, std::string_view source_type,
                                           std::int64_t source_id, std::string_view target_type,
                                           std::int64_t target_id, std::string_view relation_type) {
    return db.query_int("SELECT id FROM resource_links WHERE source_type = ?1 AND source_id = ?2 "
                        "AND target_type = ?3 AND target_id = ?4 AND relation_type = ?5",
                        source_type, source_id, target_type, target_id, relation_type);
}

Result<std::int64_t> save_resource_link(Store& store, std::int64_t id, std::string_view source_type,
                                        std::int64_t source_id, std::string_view target_type,
                                        std::int64_t target_id, std::string_view relation_type,
                                        std::string_view notes) {
    // The ids are compared only within one type: business 5 to server 5 passes this check, server
    // 5 to server 5 is refused.
    if (!is_resource_type(source_type) || !is_resource_type(target_type) ||
        !is_link_relation(relation_type) || source_id <= 0 || target_id <= 0 ||
        (source_type == target_type && source_id == target_id))
        return fail(refusal(kInputMessage));
    // Counted as stored: blanks around the notes are trimmed away and do not count.
    std::string trimmed_notes = text::trim(notes);
    // Exactly 2048 characters still pass; 2049 are refused.
    if (text::char_count(trimmed_notes) > kNotesMaxChars)
        return fail(refusal(kNotesMessage));
    if (!check_link_combination(source_type, target_type, relation_type))
        return fail(refusal(kCombinationMessage));

    sql::Db& db = store.db();
    NORVA_TRY(auto tx, sql::Transaction::begin(db));
    // This applies to edits as well: once either end is inactive, even the link's notes can no
    // longer be changed.
    for (const auto& [type, resource_id] :
         {std::pair{source_type, source_id}, std::pair{target_type, target_id}}) {
        NORVA_TRY(const bool active, resource_is_active(db, type, resource_id));
        if (!active)
            return fail(refusal(kInactiveMessage));
    }

    ResourceLink link{id,
                      std::string(source_type),
                      source_id,
                      std::string(target_type),
                      target_id,
                      std::string(relation_type),
                      std::move(trimmed_notes)};
    if (id != 0) {
        // Loading the stored link also refuses an id that has no row, so the statement below never
        // creates a link under an id the caller chose.
        NORVA_TRY(const ResourceLink stored, load_resource_link(db, id));
        // The old link's effect goes first, so a changed end or relation leaves nothing of it
        // behind (an old host, owner, parent or service relation).
        if (!same_ends_and_relation(stored, link))
            NORVA_CHECK(sync_link_into_inventory(db, stored, false));
        // The row was just loaded in this transaction, so the id conflicts and the insert becomes
        // an update of that row. A clash with a different link's ends and relation is not covered
        // by this conflict target and comes back as an error.
        auto written = db.run("INSERT INTO resource_links (id, source_type, source_id, "
                              "target_type, target_id, relation_type, notes) "
                              "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT (id) DO UPDATE SET "
                              "source_type = excluded.source_type, source_id = excluded.source_id, "
                              "target_type = excluded.target_type, target_id = excluded.target_id, "
                              "relation_type = excluded.relation_type, notes = excluded.notes, "
                              "updated_at = CURRENT_TIMESTAMP",
                              id, link.source_type, source_id, link.target_type, target_id,
                              link.relation_type, link.notes);
        // Only a uniqueness failure is reported as a duplicate; any other error passes on
        // unchanged through the check below. The old effect may already be taken back here, which
        // is undone because the transaction is not committed.
        if (!written && is_unique_violation(written.error()))
            return fail(conflict(std::string(kDuplicateMessage)));
        NORVA_CHECK(written);
    } else {
        // With stored notes "primary", saving the same link with empty notes keeps "primary",
        // while "backup" replaces it. The update time moves in both cases.
        NORVA_CHECK(db.run("INSERT INTO resource_links (source_type, source_id, target_type, "
                           "target_id, relation_type, notes) VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
                           "ON CONFLICT (source_type, source_id, target_type, target_id, "
                           "relation_type) DO UPDATE SET notes = CASE WHEN excluded.notes = '' "
                           "THEN resource_links.notes ELSE excluded.notes END, "
                           "updated_at = CURRENT_TIMESTAMP",
                           link.source_type, source_id, link.target_type, target_id,
                           link.relation_type, link.notes));
        // When the insert turned into an update, no new row id was produced, so the id is looked
        // up by the link's ends and relation, which works for a new and an existing row alike.
        NORVA_TRY(link.id, find_resource_link_id(db, link.source_type, source_id, link.target_type,
                                                 target_id, link.relation_type));
    }
    // Runs after a notes-only edit and a repeated create too, so the same link can be applied
    // again without having been taken back in between.
    NORVA_CHECK(sync_link_into_inventory(db, link, true));
    NORVA_CHECK(tx.commit());
    return link.id;
}

Status delete_resource_link(Store& store, std::int64_t id) {
    sql::Db& db = store.db();
    NORVA_TRY(auto tx, sql::Transaction::begin(db));
    // Taking the effect back needs the link's ends and relation, not just its id, so the row is
    // read before it is deleted. An unknown id is refused here, before anything changes.
    NORVA_TRY(const ResourceLink link, load_resource_link(db, id));
    NORVA_CHECK(sync_link_into_inventory(db, link, false));
    NORVA_CHECK(db.run("DELETE FROM resource_links WHERE id = ?1", id));
    return tx.commit();
}

} // namespace norva
