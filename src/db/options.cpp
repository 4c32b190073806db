/*
 * Reads and edits the lists of values a user picks from (environments, statuses, tags, priorities,
 * media) and reads the active projects and operations. Writers check their words and trim the
 * label before touching the database, then store through one statement; saving an environment or
 * status is the exception, since it touches several rows and tables and so runs in a transaction.
 * Readers step a prepared statement until it gives no row, and a step that fails returns its error
 * instead of a partial list. Nothing is cached here: each call goes to the tables through the
 * `Store`.
 */
#include "db/options.hpp"

#include "base/text.hpp"
#include "base/validation.hpp"
#include "db/unique_violation.hpp"

#include <algorithm>
#include <array>

namespace norva {

namespace {

// Compared byte for byte by `is_one_of`, so "Healthy" or " healthy" is refused; callers must pass
// the exact lower-case word.
constexpr std::array<std::string_view, 5> kSemantics = {"healthy", "attention", "inactive",
                                                        "planned", "neutral"};
constexpr std::array<std::string_view, 7> kColors = {"green",  "amber", "red",  "blue",
                                                     "purple", "cyan",  "slate"};

// `N` is deduced from the array, so the same search serves lists of different lengths.
template <std::size_t N>
bool is_one_of(const std::array<std::string_view, N>& words, std::string_view word) {
    return std::ranges::find(words, word) != words.end();
}

bool is_known_kind(std::string_view kind) {
    return kind == "environment" || kind == "status";
}

// Runs before a kind is used in a query or a choice between two branches. The code after it tests
// only for "environment" and takes everything else as "status", which holds only because other
// words were turned away here.
Status check_kind(std::string_view kind) {
    if (!is_known_kind(kind))
        return fail(invalid("Unknown option kind"));
    return {};
}

// Shared by environment, status and tag saves, which accept the same colour words.
Status check_color(std::string_view color) {
    if (!is_one_of(kColors, color))
        return fail(invalid("Unknown color token"));
    return {};
}

/// `field` names the value in a refusal ("Environment").
Result<std::string> checked_label(std::string_view label, std::size_t maximum,
                                  std::string_view field) {
    // The trimmed text is what the caller goes on to store and compare, so " Prod " and "Prod"
    // count as one label. `maximum` is the caller's, as the lists differ in how long a label may
    // be.
    auto trimmed = validate_name(label, maximum, field);
    if (!trimmed)
        return fail(validation_failure(trimmed.error()));
    return std::move(*trimmed);
}

// A uniqueness (or check) refusal of a value list is the user's duplicate, not a fault.
Status as_conflict(Status status) {
    // Success and every other error pass through unchanged, so a disk or lock failure is not
    // reported as a duplicate. The `Conflict` made here carries no label, unlike the refusals that
    // go through `naming_duplicate`.
    if (!status && is_constraint_violation(status.error()))
        return fail(AppError{errors::Conflict{}});
    return status;
}

// Collects the first column of each row, in the order the query gives. An empty result is an empty
// list, not an error.
Result<std::vector<std::string>> read_texts(sql::Db& db, std::string_view query) {
    NORVA_TRY(auto stmt, db.prepare(query));
    std::vector<std::string> texts;
    while (true) {
        NORVA_TRY(bool row, stmt.step());
        if (!row)
            break;
        texts.push_back(stmt.text(0));
    }
    return texts;
}

// Carry a renamed choice over to the servers and sites that use the old label. The column is
// fixed per kind, so each kind has its own statements.
Status rename_in_records(sql::Db& db, std::string_view kind, const std::string& old_label,
                         const std::string& new_label) {
    // Both updates must run inside the caller's transaction: if the second fails, the first has to
    // be undone with it, or servers and sites would disagree on the label. NOCASE also catches
    // records that spell the old label in another ASCII case, such as "prod" for "Prod".
    if (kind == "environment") {
        NORVA_CHECK(db.run("UPDATE server_records SET environment = ?1, "
                           "updated_at = CURRENT_TIMESTAMP WHERE environment = ?2 COLLATE NOCASE",
                           new_label, old_label));
        return db.run("UPDATE sites SET environment = ?1, updated_at = CURRENT_TIMESTAMP "
                      "WHERE environment = ?2 COLLATE NOCASE",
                      new_label, old_label);
    }
    // Reached for "status" alone, since the caller has already checked the kind.
    NORVA_CHECK(db.run("UPDATE server_records SET status = ?1, updated_at = CURRENT_TIMESTAMP "
                       "WHERE status = ?2 COLLATE NOCASE",
                       new_label, old_label));
    return db.run("UPDATE sites SET status = ?1, updated_at = CURRENT_TIMESTAMP "
                  "WHERE status = ?2 COLLATE NOCASE",
                  new_label, old_label);
}

} // namespace

Result<std::vector<ResourceOption>> list_resource_options(Store& store, std::string_view kind,
                                                          bool include_hidden) {
    // Without this check an unknown kind would match no row and look like a list that is merely
    // empty.
    NORVA_CHECK(check_kind(kind));
    // Without hidden options the filter leaves only rows whose first sort key is 0.
    NORVA_TRY(auto stmt, store.db().prepare("SELECT id, kind, label, semantic, color, is_default, "
                                            "hidden_at IS NOT NULL AS hidden FROM resource_options "
                                            "WHERE kind = ?1 AND (?2 OR hidden_at IS NULL) "
                                            "ORDER BY hidden, position, id"));
    // A true `include_hidden` makes the OR hold for each row of the kind, so one statement serves
    // both lists.
    stmt.bind_all(kind, include_hidden);
    std::vector<ResourceOption> options;
    while (true) {
        NORVA_TRY(bool row, stmt.step());
        if (!row)
            break;
        // The fields are filled by position, so the SELECT's column order and the order of the
        // struct's members must change together.
        options.push_back(ResourceOption{stmt.int64(0), stmt.text(1), stmt.text(2), stmt.text(3),
                                         stmt.text(4), stmt.int64(5) != 0, stmt.int64(6) != 0});
    }
    return options;
}

Result<std::int64_t> save_resource_option(Store& store, std::optional<std::int64_t> id,
                                          std::string_view kind, std::string_view label,
                                          std::string_view semantic, std::string_view color,
                                          bool make_default) {
    NORVA_CHECK(check_kind(kind));
    // The same kind test picks the field name for a bad label here and the noun for a duplicate
    // further down.
    NORVA_TRY(
        const std::string new_label,
        checked_label(label, kOptionLabelMax, kind == "environment" ? "Environment" : "Status"));
    if (!is_one_of(kSemantics, semantic))
        return fail(invalid("Unknown option semantic type"));
    NORVA_CHECK(check_color(color));

    const std::string_view what = kind == "environment" ? "An environment" : "A status";
    sql::Db& db = store.db();
    // The checks above need no rollback; from here on an early return leaves the transaction
    // uncommitted, so the cleared defaults and carried-over labels go back too. In the clearing
    // statement `IS NOT` matters when ?2 is NULL, as for a new option: `id IS NOT NULL` holds for
    // every row, while `id <> NULL` would match none and leave the old default standing.
    NORVA_TRY(auto transaction, sql::Transaction::begin(db));

    // The one-default index is checked row by row, so the other defaults are cleared before
    // this option is written or marked: otherwise unhiding a default, or moving the default
    // in a single statement, can see two visible defaults for a moment and fail.
    if (make_default)
        NORVA_CHECK(db.run("UPDATE resource_options SET is_default = 0 "
                           "WHERE kind = ?1 AND is_default <> 0 AND id IS NOT ?2",
                           kind, id));

    std::int64_t option_id = 0;
    if (id) {
        // Read before the update overwrites it, because the records are found by the old label. It
        // also catches an id that does not exist or belongs to the other kind: an UPDATE matching
        // no row would succeed silently.
        NORVA_TRY(const std::string old_label,
                  db.query_text("SELECT label FROM resource_options WHERE id = ?1 AND kind = ?2",
                                *id, kind));
        // Saving an existing option also unhides it. Renaming "Prod" to "Live" rewrites the
        // records holding "Prod"; renaming "prod" to "Prod" changes only this row.
        NORVA_CHECK(naming_duplicate(
            db.run("UPDATE resource_options SET label = ?1, semantic = ?2, color = ?3, "
                   "hidden_at = NULL, updated_at = CURRENT_TIMESTAMP WHERE id = ?4 AND kind = ?5",
                   new_label, semantic, color, *id, kind),
            "resource_options.label", what, new_label));
        // A change of letter case alone keeps the records as they are: they still match.
        if (!text::ascii_iequals(old_label, new_label))
            NORVA_CHECK(rename_in_records(db, kind, old_label, new_label));
        option_id = *id;
    } else {
        // An aggregate without GROUP BY gives one row even when nothing matches, so the insert
        // happens for an empty kind too: MAX is NULL and the position becomes 0. With positions 0,
        // 1 and 4 the new one gets 5; gaps are not filled, and hidden options count.
        NORVA_CHECK(naming_duplicate(
            db.run("INSERT INTO resource_options (kind, label, semantic, color, position) "
                   "SELECT ?1, ?2, ?3, ?4, COALESCE(MAX(position) + 1, 0) "
                   "FROM resource_options WHERE kind = ?1",
                   kind, new_label, semantic, color),
            "resource_options.label", what, new_label));
        // Taken straight after the insert, since a later insert on this connection would replace
        // it.
        option_id = db.last_insert_rowid();
    }

    // Comes last because a new option has no id until it is inserted. When `make_default` is false
    // nothing here clears the flag, so saving the current default that way leaves it the default.
    if (make_default)
        NORVA_CHECK(db.run("UPDATE resource_options SET is_default = 1, hidden_at = NULL "
                           "WHERE id = ?1 AND kind = ?2",
                           option_id, kind));

    // The id is handed out only once the commit has succeeded.
    NORVA_CHECK(transaction.commit());
    return option_id;
}

// Each path is a single statement, which is atomic by itself, so no transaction is opened. Unlike
// an environment or status, a renamed tag is not carried over to other tables here.
Result<std::int64_t> save_managed_tag(Store& store, std::optional<std::int64_t> id,
                                      std::string_view label, std::string_view color) {
    NORVA_TRY(const std::string new_label, checked_label(label, kOptionLabelMax, "Tag"));
    NORVA_CHECK(check_color(color));
    sql::Db& db = store.db();
    if (id) {
        NORVA_CHECK(naming_duplicate(db.run("UPDATE managed_tags SET label = ?1, color = ?2, "
                                            "hidden_at = NULL, updated_at = CURRENT_TIMESTAMP "
                                            "WHERE id = ?3",
                                            new_label, color, *id),
                                     "managed_tags.label", "A tag", new_label));
        return *id;
    }
    // Positions run over the whole table, as tags have no kind; the first tag gets 0.
    NORVA_CHECK(
        naming_duplicate(db.run("INSERT INTO managed_tags (label, color, position) "
                                "SELECT ?1, ?2, COALESCE(MAX(position) + 1, 0) FROM managed_tags",
                                new_label, color),
                         "managed_tags.label", "A tag", new_label));
    return db.last_insert_rowid();
}

Result<std::vector<std::pair<std::string, std::string>>> list_priority_options(Store& store) {
    NORVA_TRY(auto stmt, store.db().prepare(
                             "SELECT label, color FROM priority_options ORDER BY position, id"));
    std::vector<std::pair<std::string, std::string>> options;
    while (true) {
        NORVA_TRY(bool row, stmt.step());
        if (!row)
            break;
        options.emplace_back(stmt.text(0), stmt.text(1));
    }
    return options;
}

// The next position is worked out inside the insert, so no separate read can go stale between the
// two.
Status add_priority_option(Store& store, std::string_view label, std::string_view color) {
    NORVA_TRY(const std::string new_label, checked_label(label, kValueLabelMax, "Priority"));
    return as_conflict(
        store.db().run("INSERT INTO priority_options (label, color, position) "
                       "SELECT ?1, ?2, COALESCE(MAX(position) + 1, 0) FROM priority_options",
                       new_label, text::trim(color)));
}

// With two values left the count is 2 and the delete goes ahead; with one left it is refused by
// matching no row. That, like an unknown label, still returns success, so a caller that must know
// has to list the values again.
Status delete_priority_option(Store& store, std::string_view label) {
    // The count sits in the statement itself, so the last option can never go.
    return store.db().run("DELETE FROM priority_options WHERE label = ?1 "
                          "AND (SELECT COUNT(*) FROM priority_options) > 1",
                          label);
}

Result<std::vector<std::string>> list_media_options(Store& store) {
    return read_texts(store.db(), "SELECT label FROM media_options ORDER BY position, id");
}

Status add_media_option(Store& store, std::string_view label) {
    NORVA_TRY(const std::string new_label, checked_label(label, kValueLabelMax, "Media"));
    return as_conflict(
        store.db().run("INSERT INTO media_options (label, position) "
                       "SELECT ?1, COALESCE(MAX(position) + 1, 0) FROM media_options",
                       new_label));
}

// Keeps the last value by the same count as `delete_priority_option`, with the same silent success
// when nothing is deleted.
Status delete_media_option(Store& store, std::string_view label) {
    return store.db().run("DELETE FROM media_options WHERE label = ?1 "
                          "AND (SELECT COUNT(*) FROM media_options) > 1",
                          label);
}

// The LEFT JOIN keeps projects that have no plan row; their plan columns come back NULL and
// COALESCE turns them into "", "P2" and "". "P2" is also the default in `ProjectPlan`, so the two
// should change together.
Result<std::vector<ProjectPlan>> list_project_plans(Store& store) {
    NORVA_TRY(auto stmt,
              store.db().prepare(
                  "SELECT p.id, p.name, p.description, COALESCE(pp.start_at, ''), "
                  "COALESCE(pp.priority, 'P2'), COALESCE(pp.launch_at, '') FROM projects p "
                  "LEFT JOIN project_plans pp ON pp.project_id = p.id "
                  "WHERE p.archived_at IS NULL ORDER BY p.position, p.id"));
    std::vector<ProjectPlan> plans;
    while (true) {
        NORVA_TRY(bool row, stmt.step());
        if (!row)
            break;
        plans.push_back(ProjectPlan{stmt.int64(0), stmt.text(1), stmt.text(2), stmt.text(3),
                                    stmt.text(4), stmt.text(5)});
    }
    return plans;
}

// Archived operations are left out by the query itself. The id breaks ties between equal
// positions, so the order is the same on each call.
Result<std::vector<OperationRecord>> list_operations(Store& store) {
    NORVA_TRY(auto stmt, store.db().prepare("SELECT id, name, publish_at, media, channel "
                                            "FROM operations WHERE archived_at IS NULL "
                                            "ORDER BY position, id"));
    std::vector<OperationRecord> operations;
    while (true) {
        NORVA_TRY(bool row, stmt.step());
        if (!row)
            break;
        operations.push_back(
            OperationRecord{stmt.int64(0), stmt.text(1), stmt.text(2), stmt.text(3), stmt.text(4)});
    }
    return operations;
}

} // namespace norva
