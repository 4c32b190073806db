/*
 * Stores, lists and changes work items in SQLite. Form text is trimmed and checked before it is
 * written, and kinds and statuses are stored as words from the tables below, then turned back into
 * values when the list is read. Saving an item as Done first asks its checklist, and saving it as
 * Ready asks for a reviewed scope, within the same transaction as the write. Updates match active
 * rows, so a save or status change that touches no row is reported as a conflict. The list query
 * and the in-memory move after a status change share one order, which has to be changed in both
 * places.
 */
#include "work/work_items.hpp"

#include "base/text.hpp"
#include "base/validation.hpp"
#include "work/work_rows.hpp"
#include "work/work_scope.hpp"

#include <algorithm>
#include <array>
#include <ctime>
#include <tuple>

namespace norva {

namespace {

// A word's index is its enumeration value: "renewal" at index 2 is WorkKind::Renewal. Reordering
// the table without the enumeration would give rows already stored another meaning.
constexpr std::array<std::string_view, 7> kKindWords = {
    "change", "task", "renewal", "incident", "migration", "launch", "maintenance"};
// The words "done" and "cancelled" are also spelled out in the ORDER BY of list_work_items, so a
// new spelling has to go there too.
constexpr std::array<std::string_view, 7> kStatusWords = {
    "inbox", "planned", "ready", "in_progress", "blocked", "done", "cancelled"};
// These words are not stored; the CASE in list_work_items produces them for each row, and
// parse_due_state reads them back.
constexpr std::array<std::string_view, 6> kDueWords = {"overdue",   "today",    "soon",
                                                       "scheduled", "flexible", "none"};

// The index of the match is cast straight to Enum, so the table must follow the enumeration's
// values from 0 without gaps.
template <typename Enum, std::size_t N>
std::optional<Enum> find_word(const std::array<std::string_view, N>& words, std::string_view word) {
    for (std::size_t i = 0; i < N; ++i)
        if (words[i] == word)
            return static_cast<Enum>(i);
    return std::nullopt;
}

/// The listing's groups: the open items, then the done, then the cancelled ones.
int status_group(WorkStatus status) {
    // The ORDER BY of list_work_items uses the same numbers. Planned and Blocked both give 0, so a
    // move between open statuses keeps an item's place.
    return status == WorkStatus::Done ? 1 : status == WorkStatus::Cancelled ? 2 : 0;
}

/// Whether `a` comes before `b` in the work list: by group, then position, then id.
bool listed_before(const WorkItem& a, const WorkItem& b) {
    // The id settles equal positions, so two different items are never equal in this order: (0, 4,
    // 9) comes before (0, 4, 12), and both come before (1, 0, 3).
    return std::tuple(status_group(a.status), a.position, a.id) <
           std::tuple(status_group(b.status), b.position, b.id);
}

constexpr const char* kOpenChecklist = "Complete every checklist item before marking Work Done";
constexpr const char* kNewDone = "Create the Work and complete its checklist before marking Done";

/// The three steps a new item starts with, by kind.
std::array<std::string_view, 3> starter_steps(WorkKind kind) {
    // The views point at string literals, so they stay valid after the call. Task, incident,
    // migration, launch and maintenance share the default steps.
    switch (kind) {
    case WorkKind::Change:
        return {"Confirm the work scope", "Apply the change", "Verify the result"};
    case WorkKind::Renewal:
        return {"Confirm domains and servers", "Deploy the renewed certificate",
                "Verify every affected domain"};
    default:
        return {"Define the done state", "Complete the work", "Record the result"};
    }
}

/// A one-line text of the form checked as a name is, its refusal naming `field`.
Result<std::string> validated_line(std::string_view text, std::size_t maximum,
                                   std::string_view field, std::string_view key) {
    // The refusal carries two names: `field` is put into the message for the reader, while `key`
    // goes along as the input's own name.
    auto checked = validate_name(text, maximum, field);
    if (!checked)
        return fail(
            invalid_field(field_validation_message(checked.error(), field), std::string(key)));
    return std::move(*checked);
}

/// The input with every text trimmed and checked, or the first refusal.
Result<WorkItemInput> validated(const WorkItemInput& input) {
    // Starting from a copy carries kind and status over unchanged; the text fields are then
    // replaced one by one.
    WorkItemInput out = input;
    NORVA_TRY(out.title, validated_line(input.title, kWorkTitleMax, "Title", "title"));
    NORVA_TRY(out.priority,
              validated_line(input.priority, kWorkPriorityMax, "Priority", "priority"));
    // These four may be empty, so they are trimmed here and their lengths are checked later by
    // check_detail_lengths. Surrounding blanks therefore don't count towards the limits.
    out.owner = text::trim(input.owner);
    out.start_at = text::trim(input.start_at);
    out.due_at = text::trim(input.due_at);
    out.notes = text::trim(input.notes);
    return out;
}

/// The first detail longer than its field takes, named: "Owner is too long (at most 160
/// characters)".
Status check_detail_lengths(const WorkItemInput& trimmed) {
    // The rows hold references into `trimmed`, so nothing is copied. Their order decides which
    // refusal is given: an owner and notes that are both too long report the owner.
    const struct {
        const std::string& text;
        std::size_t maximum;
        std::string_view field;
        std::string_view key;
    } details[] = {
        {trimmed.owner, kWorkOwnerMax, "Owner", "owner"},
        {trimmed.start_at, kWorkDateTextMax, "Start date", "start_at"},
        {trimmed.due_at, kWorkDateTextMax, "Due date", "due_at"},
        {trimmed.notes, kWorkNotesMax, "Notes", "notes"},
    };
    // A text of exactly the maximum passes: an owner of 160 characters is accepted, one of 161 is
    // refused.
    for (const auto& d : details)
        if (text::char_count(d.text) > d.maximum)
            return fail(invalid_field(
                field_validation_message(ValidationError{ValidationError::NameTooLong{d.maximum}},
                                         d.field),
                std::string(d.key)));
    return {};
}

Status require_complete_checklist(sql::Db& db, std::int64_t work_item_id) {
    // Five items with three completed leave two open, and Done is refused. An empty checklist
    // gives 0 and passes, as does an id that doesn't exist; the row count of the later update
    // catches that one.
    NORVA_TRY(const std::int64_t open, db.query_int("SELECT COUNT(*) FROM checklist_items "
                                                    "WHERE work_item_id = ?1 AND completed = 0",
                                                    work_item_id));
    if (open > 0)
        return fail(invalid(kOpenChecklist));
    return {};
}

Result<std::int64_t> insert_work_item(sql::Db& db, const WorkItemInput& w) {
    // The position is one past the highest of all items, archived ones included: a maximum of 7
    // gives 8. In an empty table MAX is NULL, and COALESCE turns it into 0.
    NORVA_CHECK(db.run("INSERT INTO work_items (title, kind, status, priority, owner, start_at, "
                       "due_at, notes, position) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, "
                       "(SELECT COALESCE(MAX(position) + 1, 0) FROM work_items))",
                       w.title, work_kind_word(w.kind), work_status_word(w.status), w.priority,
                       w.owner, w.start_at, w.due_at, w.notes));
    // This has to be read before the checklist inserts below, since each of them replaces the last
    // row id.
    const std::int64_t id = db.last_insert_rowid();
    std::int64_t position = 0;
    // The steps get positions 0, 1 and 2. The item and its steps are four separate statements, so
    // the caller must hold a transaction to keep them together.
    for (std::string_view step : starter_steps(w.kind)) {
        NORVA_CHECK(db.run("INSERT INTO checklist_items (work_item_id, title, position) "
                           "VALUES (?1, ?2, ?3)",
                           id, step, position));
        ++position;
    }
    return id;
}

Status update_work_item(sql::Db& db, std::int64_t id, const WorkItemInput& w) {
    // The checklist is asked before the lengths, so an item with open steps and notes that are too
    // long is refused for the open steps.
    if (w.status == WorkStatus::Done)
        NORVA_CHECK(require_complete_checklist(db, id));
    NORVA_CHECK(check_detail_lengths(w));
    // SQLite counts a matched row as changed even when its values stay the same, so saving without
    // an edit still gives one change and is no conflict.
    NORVA_CHECK(db.run("UPDATE work_items SET title = ?1, kind = ?2, status = ?3, priority = ?4, "
                       "owner = ?5, start_at = ?6, due_at = ?7, notes = ?8, "
                       "updated_at = CURRENT_TIMESTAMP WHERE id = ?9 AND archived_at IS NULL",
                       w.title, work_kind_word(w.kind), work_status_word(w.status), w.priority,
                       w.owner, w.start_at, w.due_at, w.notes, id));
    // An item archived meanwhile must not look saved.
    if (db.changes() != 1)
        return fail(conflict(work_detail::kWorkItemGone));
    return {};
}

} // namespace

std::string_view work_kind_word(WorkKind kind) {
    return text_at(kKindWords, static_cast<std::int64_t>(kind));
}

std::string_view work_status_word(WorkStatus status) {
    return text_at(kStatusWords, static_cast<std::int64_t>(status));
}

std::optional<WorkKind> parse_work_kind(std::string_view word) {
    return find_word<WorkKind>(kKindWords, word);
}

std::optional<WorkStatus> parse_work_status(std::string_view word) {
    return find_word<WorkStatus>(kStatusWords, word);
}

DueState parse_due_state(std::string_view word) {
    return find_word<DueState>(kDueWords, word).value_or(DueState::None);
}

std::string local_today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The _r form fills the caller's struct instead of a buffer shared by the whole process, so
    // calls on other threads can't overwrite it.
    localtime_r(&now, &local);
    // A date such as 2025-02-03 takes ten characters and the terminator, which fits.
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

Result<std::vector<WorkItem>> list_work_items(Store& store) {
    // The date is taken once for the whole read, so rows can't be judged against two different
    // days when midnight passes.
    return list_work_items(store, local_today());
}

// Counts come from subqueries rather than joins, so an item with three checklist rows and two
// servers stays one row. Padded dates sort as text in calendar order, which is what the
// comparisons rely on. With today 2025-02-03, a due text of 2025-02-02 is overdue, 2025-02-10 is
// soon, 2025-02-11 is scheduled and "next week" is flexible.
Result<std::vector<WorkItem>> list_work_items(Store& store, std::string_view today) {
    // The due state compares against the given calendar date. A due text counts as a date only
    // when it is ten characters long and SQLite's date() gives it back unchanged, which turns
    // away unpadded dates such as 2025-2-3. The '+0 days' makes date() carry an impossible day
    // such as 2025-02-30 over into March (without a modifier some SQLite versions hand it back
    // as it is).
    NORVA_TRY(auto stmt,
              store.db().prepare(
                  "SELECT w.id, w.title, w.kind, w.status, w.priority, w.owner, w.start_at, "
                  "w.due_at, w.notes, w.position, "
                  "(SELECT COUNT(*) FROM checklist_items c WHERE c.work_item_id = w.id), "
                  "(SELECT COUNT(*) FROM checklist_items c "
                  " WHERE c.work_item_id = w.id AND c.completed = 1), "
                  "(SELECT COUNT(*) FROM work_item_projects p WHERE p.work_item_id = w.id), "
                  "(SELECT COUNT(*) FROM work_item_servers s WHERE s.work_item_id = w.id), "
                  "(SELECT COUNT(*) FROM work_item_assets a WHERE a.work_item_id = w.id), "
                  "CASE WHEN trim(w.due_at) = '' THEN 'none' "
                  "     WHEN length(w.due_at) = 10 AND date(w.due_at, '+0 days') IS w.due_at THEN "
                  "       CASE WHEN w.due_at < date(?1) THEN 'overdue' "
                  "            WHEN w.due_at = date(?1) THEN 'today' "
                  "            WHEN w.due_at <= date(?1, '+7 days') THEN 'soon' "
                  "            ELSE 'scheduled' END "
                  "     ELSE 'flexible' END, "
                  // The scope rows of a resource that is gone are passed over, as the editor's
                  // lists pass them over.
                  "(SELECT COUNT(*) FROM work_item_resources r JOIN operational_inventory i "
                  " ON i.id = r.resource_id AND i.kind = 0 "
                  " WHERE r.work_item_id = w.id AND r.resource_type = 'service'), "
                  "(SELECT COUNT(*) FROM work_item_resources r JOIN operational_inventory i "
                  " ON i.id = r.resource_id AND i.kind = 1 "
                  " WHERE r.work_item_id = w.id AND r.resource_type = 'domain'), "
                  "(SELECT COUNT(*) FROM work_item_resources r JOIN businesses b "
                  " ON b.id = r.resource_id "
                  " WHERE r.work_item_id = w.id AND r.resource_type = 'business') "
                  "FROM work_items w WHERE w.archived_at IS NULL "
                  "ORDER BY CASE w.status WHEN 'done' THEN 1 WHEN 'cancelled' THEN 2 ELSE 0 END, "
                  "w.position, w.id"));
    // The order above is `listed_before`'s.
    stmt.bind_all(today);
    std::vector<WorkItem> items;
    for (;;) {
        // A failed step returns its error and drops the rows gathered so far, so the caller gets
        // the whole list or none of it.
        NORVA_TRY(bool row, stmt.step());
        if (!row)
            break;
        WorkItem& w = items.emplace_back();
        // Column numbers follow the SELECT above. The due state sits at 15, between the asset and
        // service counts, so a column added in the middle shifts the ones after it.
        w.id = stmt.int64(0);
        w.title = stmt.text(1);
        w.kind = parse_work_kind(stmt.text(2)).value_or(WorkKind::Task);
        // An unknown word is listed as Inbox instead of failing the read. The query's ORDER BY
        // puts such a row into group 0 as well, so the order still agrees with listed_before.
        w.status = parse_work_status(stmt.text(3)).value_or(WorkStatus::Inbox);
        w.priority = stmt.text(4);
        w.owner = stmt.text(5);
        w.start_at = stmt.text(6);
        w.due_at = stmt.text(7);
        w.notes = stmt.text(8);
        w.position = stmt.int64(9);
        w.checklist_total = stmt.int64(10);
        w.checklist_done = stmt.int64(11);
        w.project_count = stmt.int64(12);
        w.server_count = stmt.int64(13);
        w.asset_count = stmt.int64(14);
        w.due_state = parse_due_state(stmt.text(15));
        w.service_count = stmt.int64(16);
        w.domain_count = stmt.int64(17);
        w.business_count = stmt.int64(18);
    }
    return items;
}

bool apply_work_status(std::vector<WorkItem>& items, std::int64_t id, WorkStatus status) {
    const auto found = std::ranges::find(items, id, &WorkItem::id);
    if (found == items.end())
        return false;
    // The item is taken out before its status changes, because the binary search below needs the
    // remaining list to be sorted.
    WorkItem changed = std::move(*found);
    items.erase(found);
    changed.status = status;
    // For items keyed (0, 1, id 4), (0, 2, id 7) and (1, 0, id 2), setting id 4 to Done gives it
    // the key (1, 1, 4), and it lands after id 2. The position itself is kept.
    const auto place = std::ranges::upper_bound(items, changed, listed_before);
    items.insert(place, std::move(changed));
    return true;
}

Result<std::int64_t> work_detail::write_work_item(sql::Db& db, std::optional<std::int64_t> id,
                                                  const WorkItemInput& input) {
    // From here on only the trimmed copy is used, so what is measured is also what is stored.
    NORVA_TRY(const WorkItemInput w, validated(input));
    if (id) {
        NORVA_CHECK(update_work_item(db, *id, w));
        return *id;
    }
    // A new item always starts with open steps, so it cannot be done yet.
    if (w.status == WorkStatus::Done)
        return fail(invalid(kNewDone));
    NORVA_CHECK(check_detail_lengths(w));
    return insert_work_item(db, w);
}

Result<std::int64_t> save_work_item(Store& store, std::optional<std::int64_t> id,
                                    const WorkItemInput& input) {
    // The checklist guard and the write see the same rows; a new item and its starter steps
    // come together or not at all.
    sql::Db& db = store.db();
    NORVA_TRY(auto transaction, sql::Transaction::begin(db));
    // The write comes before the review check, so a missing or archived item is a conflict before
    // its scope is looked at. A refusal after it returns ahead of the commit.
    NORVA_TRY(const std::int64_t saved, work_detail::write_work_item(db, id, input));
    // A new item has no scope yet, so nothing to review.
    if (id && input.status == WorkStatus::Ready)
        NORVA_CHECK(work_detail::require_reviewed_impact(store, saved));
    NORVA_CHECK(transaction.commit());
    return saved;
}

Status set_work_status(Store& store, std::int64_t work_item_id, WorkStatus status) {
    sql::Db& db = store.db();
    NORVA_TRY(auto transaction, sql::Transaction::begin(db));
    // A missing item passes this check with an empty checklist; the row count after the update
    // then turns it into a conflict.
    if (status == WorkStatus::Done)
        NORVA_CHECK(require_complete_checklist(db, work_item_id));
    if (status == WorkStatus::Ready)
        NORVA_CHECK(work_detail::require_reviewed_impact(store, work_item_id));
    // The position stays as it was, so an item that is done and later reopened returns to its old
    // place among the open ones.
    NORVA_CHECK(db.run("UPDATE work_items SET status = ?1, updated_at = CURRENT_TIMESTAMP "
                       "WHERE id = ?2 AND archived_at IS NULL",
                       work_status_word(status), work_item_id));
    if (db.changes() != 1)
        return fail(conflict(work_detail::kWorkItemGone));
    return transaction.commit();
}

Result<bool> archive_work_item(Store& store, std::int64_t work_item_id) {
    // The condition on archived_at keeps the first archive time: a second call matches no row and
    // gives false. One statement needs no transaction of its own.
    NORVA_CHECK(
        store.db().run("UPDATE work_items SET archived_at = CURRENT_TIMESTAMP, "
                       "updated_at = CURRENT_TIMESTAMP WHERE id = ?1 AND archived_at IS NULL",
                       work_item_id));
    return store.db().changes() == 1;
}

} // namespace norva
