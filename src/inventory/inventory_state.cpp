// Confirming, hiding and restoring inventory entries.

#include "inventory/inventory.hpp"

namespace norva {

namespace {

constexpr std::string_view kCheckGoneMessage = "Inventory record is hidden or no longer exists";
constexpr std::string_view kHideGoneMessage = "Inventory record no longer exists";

// Visible services still waiting for confirmation. Pending services are services (kind 0).
constexpr std::string_view kPendingServices =
    "SELECT id FROM operational_inventory WHERE kind = 0 AND hidden = 0 "
    "AND json_extract(data, '$.pending_confirmation') IS 1 ORDER BY id";

} // namespace

Result<std::uint64_t> confirm_pending_services(Store& store) {
    sql::Db& db = store.db();
    NORVA_TRY(auto tx, sql::Transaction::begin(db));
    // The ids are read once and handed to every statement as one JSON array: after the first
    // update they are no longer pending, so the condition could not find them again.
    std::string ids = "[";
    std::uint64_t count = 0;
    {
        NORVA_TRY(auto stmt, db.prepare(kPendingServices));
        for (;;) {
            NORVA_TRY(const bool row, stmt.step());
            if (!row)
                break;
            ids += (count++ == 0 ? "" : ",") + std::to_string(stmt.int64(0));
        }
    }
    ids += "]";
    if (count == 0)
        return count;
    constexpr std::string_view kChosen = "id IN (SELECT value FROM json_each(?1))";
    NORVA_CHECK(db.run("UPDATE operational_inventory SET verified_at = date('now'), "
                       "data = json_set(data, '$.pending_confirmation', json('false')) WHERE " +
                           std::string(kChosen),
                       ids));
    // As for one entry: the schema clears the verification of changed data, so stamp it again.
    NORVA_CHECK(db.run("UPDATE operational_inventory SET verified_at = date('now') WHERE " +
                           std::string(kChosen),
                       ids));
    const char* type = inventory_resource_type(0);
    NORVA_CHECK(db.run("INSERT INTO asset_context (resource_type, resource_id, verified_at) "
                       "SELECT ?2, value, datetime('now') FROM json_each(?1) WHERE true "
                       "ON CONFLICT (resource_type, resource_id) "
                       "DO UPDATE SET verified_at = excluded.verified_at, verified_by = ''",
                       ids, type));
    NORVA_CHECK(db.run("INSERT INTO resource_history (resource_type, resource_id, action, summary) "
                       "SELECT ?2, value, 'updated', 'Information checked' FROM json_each(?1)",
                       ids, type));
    NORVA_CHECK(tx.commit());
    return count;
}

Status mark_inventory_checked(Store& store, std::int64_t id) {
    sql::Db& db = store.db();
    NORVA_TRY(auto tx, sql::Transaction::begin(db));
    NORVA_CHECK(db.run("UPDATE operational_inventory SET verified_at = date('now'), "
                       "data = json_set(data, '$.pending_confirmation', json('false')) "
                       "WHERE id = ?1 AND hidden = 0",
                       id));
    if (db.changes() != 1)
        return fail(invalid(std::string(kCheckGoneMessage)));
    // Confirming a pending service changes its data, and the schema clears the verification of
    // changed data; stamp it again now that the change is made.
    NORVA_CHECK(
        db.run("UPDATE operational_inventory SET verified_at = date('now') WHERE id = ?1", id));
    NORVA_TRY(const std::int64_t kind,
              db.query_int("SELECT kind FROM operational_inventory WHERE id = ?1", id));
    const char* type = inventory_resource_type(static_cast<std::int32_t>(kind));
    NORVA_CHECK(db.run("INSERT INTO asset_context (resource_type, resource_id, verified_at) "
                       "VALUES (?1, ?2, datetime('now')) "
                       "ON CONFLICT (resource_type, resource_id) "
                       "DO UPDATE SET verified_at = excluded.verified_at, verified_by = ''",
                       type, id));
    NORVA_CHECK(db.run("INSERT INTO resource_history (resource_type, resource_id, action, summary) "
                       "VALUES (?1, ?2, 'updated', 'Information checked')",
                       type, id));
    return tx.commit();
}

Status set_inventory_hidden(Store& store, std::int64_t id, bool hidden) {
    sql::Db& db = store.db();
    NORVA_CHECK(db.run("UPDATE operational_inventory SET hidden = ?1 WHERE id = ?2", hidden, id));
    if (db.changes() != 1)
        return fail(invalid(std::string(kHideGoneMessage)));
    return {};
}

} // namespace norva
