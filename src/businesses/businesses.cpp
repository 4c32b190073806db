/*
 * Stores, lists, hides and looks up businesses in the SQLite table `businesses`, where a null
 * archived_at marks an active one. Saving checks the trimmed texts first, then writes the row, the
 * copies of its name in the inventory and its context in one transaction. The list, the lookup by
 * name and the activity check see active rows only, while the two reads by id also find hidden
 * ones. Statements that must hit one row are followed at once by a look at the change count.
 */
#include "businesses/businesses.hpp"

#include "base/limits.hpp"
#include "base/shown_text.hpp"
#include "base/text.hpp"
#include "base/validation_error.hpp"
#include "db/unique_violation.hpp"

#include <sqlite3.h>

namespace norva {

namespace {

// Serves both an empty and an overlong name. The 160 is literal text, while the check uses
// limits::kNameMax, so they change together.
constexpr std::string_view kNameMessage = "Business name must contain 1 to 160 characters";
constexpr std::string_view kNameControlMessage =
    "Business name must not contain control characters";
constexpr std::string_view kTextsMessage = "Business tags and notes are limited to 2048 characters";
constexpr std::string_view kGoneMessage = "Business is hidden or no longer exists";
constexpr std::string_view kSelectMessage = "Select an existing business";
// Applies to the tags and to the notes separately, not to their sum.
constexpr std::size_t kBusinessTextMax = 2048;

/// The unique name index refused the row: another business has the name already.
Status name_taken_as_conflict(Status status) {
    // The error may be read only when the status has failed, hence the order of the two tests.
    // Other database errors pass through unchanged.
    if (!status && is_unique_violation(status.error()))
        return fail(conflict());
    return status;
}

} // namespace

Result<std::vector<BusinessRecord>> list_businesses(Store& store) {
    // The id breaks ties between names that differ only in case, so the order stays the same from
    // one call to the next.
    NORVA_TRY(auto stmt, store.db().prepare("SELECT id, name, tags, notes FROM businesses "
                                            "WHERE archived_at IS NULL ORDER BY lower(name), id"));
    std::vector<BusinessRecord> businesses;
    for (;;) {
        NORVA_TRY(const bool row, stmt.step());
        if (!row)
            return businesses;
        businesses.push_back(
            BusinessRecord{stmt.int64(0), stmt.text(1), stmt.text(2), stmt.text(3)});
    }
}

// An id of 0 inserts a new business; any other id updates that one. The id of the saved row is
// returned in both cases.
Result<std::int64_t> save_business(Store& store, std::int64_t id, std::string_view name,
                                   std::string_view tags, std::string_view notes,
                                   const std::optional<ResponsibilityRecord>& context) {
    // Trimming comes before counting, so a name of blanks only has 0 characters and is refused,
    // and the text that was checked is the text that is stored.
    const std::string trimmed_name = text::trim(name);
    const std::string trimmed_tags = text::trim(tags);
    const std::string trimmed_notes = text::trim(notes);
    const std::size_t name_chars = text::char_count(trimmed_name);
    if (name_chars == 0 || name_chars > limits::kNameMax)
        return fail(invalid(std::string(kNameMessage)));
    // A name is one line: a NUL, tab or line break inside it shows as a box in one list and
    // is dropped by another.
    if (text::has_control(trimmed_name))
        return fail(invalid(std::string(kNameControlMessage)));
    // One that changes the text direction makes it show as another name.
    if (text::has_direction_control(trimmed_name))
        return fail(invalid(direction_control_message("Business name")));
    // An invisible one makes two names that look the same.
    if (const auto hidden = text::find_hidden_character(trimmed_name))
        return fail(invalid(text::hidden_character_message("Business name", *hidden)));
    // Tags and notes may be empty, and the character checks made on the name are not made on them.
    if (text::char_count(trimmed_tags) > kBusinessTextMax ||
        text::char_count(trimmed_notes) > kBusinessTextMax)
        return fail(invalid(std::string(kTextsMessage)));

    sql::Db& db = store.db();
    // Starts after the checks, so refused input opens no transaction. The returns below that
    // report a failure happen before the commit.
    NORVA_TRY(auto tx, sql::Transaction::begin(db));
    if (id != 0) {
        NORVA_CHECK(name_taken_as_conflict(
            db.run("UPDATE businesses SET name = ?1, tags = ?2, notes = ?3, "
                   "updated_at = CURRENT_TIMESTAMP WHERE id = ?4 AND archived_at IS NULL",
                   trimmed_name, trimmed_tags, trimmed_notes, id)));
        // SQLite counts rows matched by the WHERE clause even if their values stay the same, so
        // saving without edits still gives 1. A hidden or unknown id gives 0.
        if (db.changes() != 1)
            return fail(invalid(std::string(kGoneMessage)));
    } else {
        NORVA_CHECK(name_taken_as_conflict(
            db.run("INSERT INTO businesses (name, tags, notes) VALUES (?1, ?2, ?3)", trimmed_name,
                   trimmed_tags, trimmed_notes)));
        // Read before any other statement can insert a row and replace the value. From here on,
        // both branches share a valid `id`.
        id = db.last_insert_rowid();
    }
    // The entries carry their owner's name as text too; a rename must reach them.
    NORVA_CHECK(db.run("UPDATE operational_inventory SET data = json_set(data, '$.business', ?1) "
                       "WHERE business_id = ?2",
                       trimmed_name, id));
    // Comes after the insert because it needs the new id, and before the commit so that it belongs
    // to the same transaction as the row.
    NORVA_CHECK(save_asset_context(db, "business", id, context));
    NORVA_CHECK(tx.commit());
    return id;
}

// The update does not look at the present state: hiding a business already hidden succeeds and
// renews its timestamp.
Status set_business_hidden(Store& store, bool restore, std::int64_t id) {
    sql::Db& db = store.db();
    NORVA_CHECK(restore ? db.run("UPDATE businesses SET archived_at = NULL WHERE id = ?1", id)
                        : db.run("UPDATE businesses SET archived_at = CURRENT_TIMESTAMP "
                                 "WHERE id = ?1",
                                 id));
    if (db.changes() != 1)
        return fail(invalid(std::string(kSelectMessage)));
    return {};
}

// Has no archived_at filter, so a hidden business can be read too. A missing row is reported as a
// database error rather than as empty texts.
Result<BusinessTexts> query_business(Store& store, std::int64_t id) {
    NORVA_TRY(auto stmt,
              store.db().prepare("SELECT name, tags, notes FROM businesses WHERE id = ?1"));
    stmt.bind_all(id);
    NORVA_TRY(const bool row, stmt.step());
    if (!row)
        return fail(database_error(SqliteError{SQLITE_DONE, SQLITE_DONE, "no such business"}));
    return BusinessTexts{stmt.text(0), stmt.text(1), stmt.text(2)};
}

Result<std::string> query_business_name(sql::Db& db, std::int64_t id) {
    return db.query_text("SELECT name FROM businesses WHERE id = ?1", id);
}

// Both sides are trimmed and lower-cased in the SQL, so " shop " finds "Shop" without the caller
// preparing the name.
Result<std::optional<std::int64_t>> find_active_business_id(sql::Db& db, std::string_view name) {
    // The same expression as the unique index, so the lookup uses it.
    NORVA_TRY(auto stmt, db.prepare("SELECT id FROM businesses WHERE archived_at IS NULL "
                                    "AND lower(trim(name)) = lower(trim(?1))"));
    return stmt.bind_all(name).optional_single_int();
}

// EXISTS yields a row either way, so an unknown id gives false, just as a hidden business does,
// and not an error.
Result<bool> business_is_active(sql::Db& db, std::int64_t id) {
    return db.query_bool(
        "SELECT EXISTS (SELECT 1 FROM businesses WHERE id = ?1 AND archived_at IS NULL)", id);
}

} // namespace norva
