/*
 * Stores, lists and deletes relations between two services and turns them into display rows.
 * Adding writes the relation and a matching row in resource_links within one transaction, with the
 * numeric kind translated to a link word. Listing returns bare ids and kinds; the row functions
 * then join them with entries the caller has already loaded, without touching the database.
 */
#include "inventory/service_relations.hpp"

#include "base/text.hpp"

#include <algorithm>

namespace norva {

namespace {

constexpr std::string_view kInputMessage =
    "Choose another service and keep relation notes to at most 2048 characters";
constexpr std::string_view kActiveMessage = "Relations require two active service records";
constexpr std::string_view kLimitMessage = "Relations are limited to 20000 records";
constexpr std::size_t kNotesMaxChars = 2048;

// The position is the stored kind, so 0 is depends_on and 3 is balances_to. Reordering the words
// would change the link written for a given kind.
constexpr std::array<std::string_view, 4> kLinkWords = {"depends_on", "replicates_to",
                                                        "fails_over_to", "balances_to"};

std::string end_label(const InventoryEntry& entry) {
    return entry.hidden ? entry.details.name + " [hidden]" : entry.details.name;
}

} // namespace

std::optional<std::string_view> relation_link_word(std::uint32_t kind) {
    if (kind >= kLinkWords.size())
        return std::nullopt;
    return kLinkWords[kind];
}

// Adding the same source, target and kind again replaces the notes instead of failing. The
// direction counts: 4 to 9 and 9 to 4 are two relations.
Status add_service_relation(Store& store, std::int64_t source_id, std::int64_t target_id,
                            std::int32_t kind, std::string_view notes) {
    // The cast lets one upper bound reject negative kinds as well: -1 becomes 4294967295, far past
    // the last word.
    const auto link_word = relation_link_word(static_cast<std::uint32_t>(kind));
    // Notes are measured before trimming, so surrounding blanks count towards the limit.
    if (source_id == target_id || !link_word || text::char_count(notes) > kNotesMaxChars)
        return fail(invalid(std::string(kInputMessage)));
    const std::string trimmed = text::trim(notes);

    sql::Db& db = store.db();
    // One transaction: the relation and its link stand or fall together.
    NORVA_TRY(auto tx, sql::Transaction::begin(db));
    NORVA_TRY(const std::int64_t active,
              db.query_int("SELECT count(*) FROM operational_inventory "
                           "WHERE id IN (?1, ?2) AND kind = 0 AND hidden = 0",
                           source_id, target_id));
    // Two matches mean both ends are visible services. This relies on the ids being different, as
    // checked above; one id given twice would match a single row.
    if (active != 2)
        return fail(invalid(std::string(kActiveMessage)));
    NORVA_TRY(const std::int64_t stored,
              db.query_int("SELECT count(*) FROM operational_relations"));
    if (stored >= kRelationLimit)
        return fail(invalid(std::string(kLimitMessage)));

    // The conflict target is the whole triple, so two services can be related once for each kind.
    NORVA_CHECK(db.run("INSERT INTO operational_relations (source_id, target_id, kind, notes) "
                       "VALUES (?1, ?2, ?3, ?4) ON CONFLICT (source_id, target_id, kind) "
                       "DO UPDATE SET notes = excluded.notes",
                       source_id, target_id, kind, trimmed));
    // Takes the same trimmed notes as the relation, so both rows agree after an add and after a
    // repeat.
    NORVA_CHECK(db.run("INSERT INTO resource_links "
                       "(source_type, source_id, target_type, target_id, relation_type, notes) "
                       "VALUES ('service', ?1, 'service', ?2, ?3, ?4) "
                       "ON CONFLICT (source_type, source_id, target_type, target_id, "
                       "relation_type) DO UPDATE SET notes = excluded.notes, "
                       "updated_at = CURRENT_TIMESTAMP",
                       source_id, target_id, *link_word, trimmed));
    return tx.commit();
}

Result<std::vector<ServiceRelation>> list_service_relations(Store& store, std::int64_t entry_id) {
    std::vector<ServiceRelation> relations;
    // Id 0 stands for an entry not saved yet, which cannot have relations, so the database is not
    // asked.
    if (entry_id == 0)
        return relations;
    // The entry may be at either end, so incoming and outgoing relations come back together, in id
    // order.
    NORVA_TRY(auto stmt, store.db().prepare("SELECT id, source_id, target_id, kind, notes "
                                            "FROM operational_relations "
                                            "WHERE source_id = ?1 OR target_id = ?1 "
                                            "ORDER BY id LIMIT ?2"));
    stmt.bind_all(entry_id, kRelationLimit);
    for (;;) {
        NORVA_TRY(const bool row, stmt.step());
        if (!row)
            return relations;
        relations.push_back(ServiceRelation{stmt.int64(0), stmt.int64(1), stmt.int64(2),
                                            static_cast<std::uint32_t>(stmt.int64(3)),
                                            stmt.text(4)});
    }
}

// The entry must be one end of the relation, so an id belonging to other services deletes nothing.
// That case still returns success, as the number of deleted rows is not checked.
Status delete_service_relation(Store& store, std::int64_t relation_id, std::int64_t entry_id) {
    return store.db().run("DELETE FROM operational_relations WHERE id = ?1 "
                          "AND (source_id = ?2 OR target_id = ?2)",
                          relation_id, entry_id);
}

// Both ends are looked up by id in the given entries. If either is absent there is no name to
// show, and the result is empty.
std::optional<InventoryDetailRow> service_relation_row(const ServiceRelation& relation,
                                                       std::span<const InventoryEntry> entries,
                                                       const RelationKindWords& words) {
    const auto source = std::ranges::find(entries, relation.source_id, &InventoryEntry::id);
    const auto target = std::ranges::find(entries, relation.target_id, &InventoryEntry::id);
    if (source == entries.end() || target == entries.end())
        return std::nullopt;
    // A stored kind beyond the given words still gets a row, with a general wording.
    const std::string_view kind_words =
        relation.kind < words.size() ? words[relation.kind] : std::string_view("related to");
    InventoryDetailRow row;
    // Reads from source to target: a hidden api and a visible db, with the kind worded as "needs",
    // give "api [hidden] → needs → db".
    row.title =
        end_label(*source) + " \u2192 " + std::string(kind_words) + " \u2192 " + end_label(*target);
    row.detail = relation.notes;
    row.id = relation.id;
    return row;
}

// Keeps the order of the relations but leaves out those with an unknown end, so there may be fewer
// rows than relations. Match them by row id, not by position.
std::vector<InventoryDetailRow> service_relation_rows(std::span<const ServiceRelation> relations,
                                                      std::span<const InventoryEntry> entries,
                                                      const RelationKindWords& words) {
    std::vector<InventoryDetailRow> rows;
    rows.reserve(relations.size());
    for (const ServiceRelation& relation : relations)
        if (auto row = service_relation_row(relation, entries, words))
            rows.push_back(std::move(*row));
    return rows;
}

} // namespace norva
