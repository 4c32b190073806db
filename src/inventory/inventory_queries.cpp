/*
 * Runs small reads over operational_inventory, operational_hosts and server_records on a
 * connection the caller passes in, so a save sees its own uncommitted changes. Values are bound as
 * parameters rather than joined into the SQL, and a failure travels back in the Result. The save
 * looks up a parent domain here, walks its ancestors, and compares stored data and hosts with the
 * new ones before it writes.
 */
#include "inventory/inventory_queries.hpp"

namespace norva {

Result<std::string> query_inventory_data(sql::Db& db, std::int64_t id, std::int32_t kind) {
    return db.query_text(
        "SELECT data FROM operational_inventory WHERE id = ?1 AND kind = ?2 AND hidden = 0", id,
        kind);
}

// A domain that names itself as parent does not find itself, and a shared name resolves to the
// lowest id: with domains 3 and 7 both called a.com, own_id 3 gets 7 and own_id 9 gets 3.
Result<std::optional<std::int64_t>> find_parent_domain_id(sql::Db& db, std::string_view parent,
                                                          std::int64_t own_id) {
    NORVA_TRY(auto stmt, db.prepare("SELECT min(id) FROM operational_inventory "
                                    "WHERE kind = 1 AND hidden = 0 AND id <> ?2 "
                                    "AND lower(json_extract(data, '$.name')) = lower(?1)"));
    stmt.bind_all(parent, own_id);
    NORVA_TRY(const bool row, stmt.step());
    // min() without GROUP BY gives one row even when nothing matches, with NULL in it, so the NULL
    // test is what detects a missing parent.
    if (!row || stmt.is_null(0))
        return std::optional<std::int64_t>{};
    return std::optional<std::int64_t>{stmt.int64(0)};
}

Result<bool> domain_has_ancestor(sql::Db& db, std::int64_t start_id, std::int64_t sought_id) {
    // UNION (not UNION ALL) collects each id once, so a stored cycle cannot loop forever.
    return db.query_bool("WITH RECURSIVE chain(id) AS (SELECT ?1 UNION "
                         "SELECT i.parent_domain_id FROM operational_inventory AS i "
                         "JOIN chain ON i.id = chain.id WHERE i.parent_domain_id IS NOT NULL) "
                         "SELECT EXISTS (SELECT 1 FROM chain WHERE id = ?2)",
                         start_id, sought_id);
}

// The ascending order matters to the save, which compares this list with a sorted copy of the new
// ids.
Result<std::vector<std::int64_t>> query_entry_hosts(sql::Db& db, std::int64_t entry_id) {
    NORVA_TRY(auto stmt, db.prepare("SELECT server_id FROM operational_hosts "
                                    "WHERE inventory_id = ?1 ORDER BY server_id"));
    stmt.bind_all(entry_id);
    std::vector<std::int64_t> ids;
    for (;;) {
        NORVA_TRY(const bool row, stmt.step());
        if (!row)
            return ids;
        ids.push_back(stmt.int64(0));
    }
}

Result<std::int64_t> count_inventory(sql::Db& db) {
    return db.query_int("SELECT count(*) FROM operational_inventory");
}

Result<bool> service_is_active(sql::Db& db, std::int64_t id) {
    return db.query_bool("SELECT EXISTS (SELECT 1 FROM operational_inventory "
                         "WHERE id = ?1 AND kind = 0 AND hidden = 0)",
                         id);
}

Result<bool> domain_is_active(sql::Db& db, std::int64_t id) {
    return db.query_bool("SELECT EXISTS (SELECT 1 FROM operational_inventory "
                         "WHERE id = ?1 AND kind = 1 AND hidden = 0)",
                         id);
}

Result<std::string> query_inventory_name(sql::Db& db, std::int64_t id) {
    return db.query_text("SELECT json_extract(data, '$.name') FROM operational_inventory "
                         "WHERE id = ?1",
                         id);
}

Result<std::string> query_server_ip(sql::Db& db, std::int64_t server_id) {
    return db.query_text("SELECT ip_address FROM server_records WHERE id = ?1", server_id);
}

} // namespace norva
