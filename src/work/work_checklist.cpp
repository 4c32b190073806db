/*
 * Reads and edits the ordered steps of a work item in the checklist_items table. The order is
 * position, then id, and the list query and the neighbour lookup must agree on it, or a move would
 * swap with a row other than the one shown beside the step. Additions go one past the highest
 * position, moves trade the positions of two steps inside a transaction, and deletions leave a
 * gap. The functions keep no state of their own.
 */
#include "work/work_checklist.hpp"

#include "base/validation.hpp"
#include "work/work_rows.hpp"

#include <optional>
#include <utility>

namespace norva {

namespace {

constexpr const char* kChecklistItemGone = "This checklist item no longer exists";

// The two values that fix where a step stands in the list: position first, id to break a tie.
struct Placed {
    std::int64_t id = 0;
    std::int64_t position = 0;
};

/// The step next to `item` in list order. Ties of position are broken by id, as the list
/// itself does, so the neighbour is exactly the row shown beside it.
Result<std::optional<Placed>> neighbour_of(sql::Db& db, std::int64_t work_item_id,
                                           const Placed& item, bool up) {
    // Both queries take the same three parameters, and their strict comparison leaves out the step
    // itself. The upward one sorts backwards so that LIMIT 1 gives the nearest row: from position
    // 4 in 0, 1, 4 it finds 1, not 0.
    NORVA_TRY(auto stmt,
              db.prepare(up ? "SELECT id, position FROM checklist_items WHERE work_item_id = ?1 "
                              "AND (position < ?2 OR (position = ?2 AND id < ?3)) "
                              "ORDER BY position DESC, id DESC LIMIT 1"
                            : "SELECT id, position FROM checklist_items WHERE work_item_id = ?1 "
                              "AND (position > ?2 OR (position = ?2 AND id > ?3)) "
                              "ORDER BY position, id LIMIT 1"));
    stmt.bind_all(work_item_id, item.position, item.id);
    NORVA_TRY(bool row, stmt.step());
    // No row means the step is already at that end of the list, which is a success with no
    // neighbour, not an error.
    if (!row)
        return std::optional<Placed>();
    return std::optional<Placed>(Placed{stmt.int64(0), stmt.int64(1)});
}

/// The step's work item and place; a missing step is the missing-row failure.
Result<std::pair<std::int64_t, Placed>> read_placement(sql::Db& db, std::int64_t id) {
    NORVA_TRY(auto stmt, db.prepare("SELECT work_item_id, position FROM checklist_items "
                                    "WHERE id = ?1"));
    stmt.bind_all(id);
    NORVA_TRY(bool found, stmt.step());
    if (!found)
        return fail(work_detail::missing_row("no such checklist item"));
    return std::pair{stmt.int64(0), Placed{id, stmt.int64(1)}};
}

Status set_position(sql::Db& db, std::int64_t id, std::int64_t position) {
    // The number of changed rows is not looked at here; move_checklist_item passes only ids it has
    // just read in the same transaction.
    return db.run("UPDATE checklist_items SET position = ?1, updated_at = CURRENT_TIMESTAMP "
                  "WHERE id = ?2",
                  position, id);
}

} // namespace

Result<std::vector<ChecklistItem>> list_checklist_items(Store& store, std::int64_t work_item_id) {
    NORVA_TRY(auto stmt, store.db().prepare("SELECT id, title, completed FROM checklist_items "
                                            "WHERE work_item_id = ?1 ORDER BY position, id"));
    stmt.bind_all(work_item_id);
    std::vector<ChecklistItem> items;
    for (;;) {
        NORVA_TRY(bool row, stmt.step());
        if (!row)
            break;
        items.push_back(ChecklistItem{stmt.int64(0), stmt.text(1), stmt.int64(2) != 0});
    }
    return items;
}

Result<std::int64_t> add_checklist_item(Store& store, std::int64_t work_item_id,
                                        std::string_view title) {
    auto trimmed = validate_name(title, kChecklistTitleMax, "Checklist item");
    if (!trimmed)
        return fail(
            invalid_field(field_validation_message(trimmed.error(), "Checklist item"), "title"));
    sql::Db& db = store.db();
    // MAX without GROUP BY yields one row even for an empty checklist, so COALESCE gives the first
    // step position 0. After positions 0, 1 and 4 the next is 5; gaps are not filled.
    NORVA_CHECK(db.run("INSERT INTO checklist_items (work_item_id, title, position) "
                       "SELECT ?1, ?2, COALESCE(MAX(position) + 1, 0) FROM checklist_items "
                       "WHERE work_item_id = ?1",
                       work_item_id, *trimmed));
    // Belongs to the latest insert on this connection, so no other insert may come in between.
    return db.last_insert_rowid();
}

Status move_checklist_item(Store& store, std::int64_t checklist_item_id, std::int64_t direction) {
    sql::Db& db = store.db();
    // Begun before the reads, so that the positions being traded and the writes belong to one
    // unit. A failure on the way returns before the commit.
    NORVA_TRY(auto transaction, sql::Transaction::begin(db));
    NORVA_TRY(const auto placement, read_placement(db, checklist_item_id));
    const auto& [work_item_id, item] = placement;
    NORVA_TRY(const std::optional<Placed> other,
              neighbour_of(db, work_item_id, item, direction < 0));
    if (other) {
        // Both values come from the structs read earlier, so the first update cannot disturb the
        // second: steps at 2 and 5 end at 5 and 2, and the other steps keep their positions.
        NORVA_CHECK(set_position(db, item.id, other->position));
        NORVA_CHECK(set_position(db, other->id, item.position));
    }
    return transaction.commit();
}

Status delete_checklist_item(Store& store, std::int64_t checklist_item_id) {
    sql::Db& db = store.db();
    NORVA_CHECK(db.run("DELETE FROM checklist_items WHERE id = ?1", checklist_item_id));
    // A DELETE that matches nothing is no SQL error, so the change count is what reveals a missing
    // step. It must be read before another statement writes on this connection.
    if (db.changes() != 1)
        return fail(conflict(kChecklistItemGone));
    return {};
}

Status set_checklist_item_completed(Store& store, std::int64_t checklist_item_id, bool completed) {
    sql::Db& db = store.db();
    NORVA_CHECK(db.run("UPDATE checklist_items SET completed = ?1, updated_at = CURRENT_TIMESTAMP "
                       "WHERE id = ?2",
                       completed, checklist_item_id));
    // An UPDATE counts the row it matches even when the value stays the same, so ticking a step
    // that is already ticked succeeds.
    if (db.changes() != 1)
        return fail(conflict(kChecklistItemGone));
    return {};
}

} // namespace norva
