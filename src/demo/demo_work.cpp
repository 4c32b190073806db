/*
 * Adds the dated part of the demo in one transaction: it clears the work items, backdates the
 * replica's last check, then inserts new items, giving each a server and a checklist line. The
 * servers and the replica are looked up by name, so they must have been saved first, and dates are
 * offsets from the `today` passed in.
 */
#include "demo/demo_work.hpp"

#include "demo/demo_servers.hpp"
#include "due/due_list.hpp"

#include <array>
#include <string>
#include <string_view>

namespace norva {

namespace {

constexpr std::string_view kRecordMissing = "Demo record missing";

// Expects a query that yields 0 for no match, as the `coalesce` in both callers does; SQLite
// numbers new rows from 1, so 0 is not mistaken for one.
Result<std::int64_t> find_id(sql::Db& db, std::string_view query, std::string_view name) {
    NORVA_TRY(const std::int64_t id, db.query_int(query, name));
    if (id == 0)
        return fail(invalid(std::string(kRecordMissing)));
    return id;
}

Result<std::int64_t> find_server(sql::Db& db, std::string_view name) {
    return find_id(db,
                   "SELECT coalesce((SELECT id FROM server_records WHERE name = ?1 "
                   "AND archived_at IS NULL), 0)",
                   name);
}

// The name sits inside the JSON of `data`, and the match is on the name alone, whatever the
// entry's kind.
Result<std::int64_t> find_entry(sql::Db& db, std::string_view name) {
    return find_id(db,
                   "SELECT coalesce((SELECT id FROM operational_inventory "
                   "WHERE json_extract(data, '$.name') = ?1), 0)",
                   name);
}

struct DemoWorkItem {
    std::string_view title;
    std::string_view kind;
    std::string_view status;
    std::string_view priority;
    // Signed: 3 falls due three days after `today`, -2 fell due two days before it.
    int due_in_days;
    std::size_t server; ///< index into `kDemoServerNames`
    std::string_view notes;
};

constexpr std::array<DemoWorkItem, 2> kWorkItems = {{
    {"Patch the API server", "maintenance", "planned", "P1", 3, 1,
     "Kernel and OpenSSL updates; the review lists what the restart touches"},
    {"Rotate the database credentials", "change", "in_progress", "P2", -2, 3,
     "Fictional demo work: the rotation is two days late"},
}};

} // namespace

Status seed_demo_work(Store& store, std::chrono::sys_days today) {
    sql::Db& db = store.db();
    NORVA_TRY(auto tx, sql::Transaction::begin(db));
    NORVA_CHECK(db.exec("DELETE FROM work_items"));

    NORVA_TRY(const std::int64_t replica, find_entry(db, "PostgreSQL replica"));
    // `read_due_date` accepts a day followed by a space and ignores the time after it.
    NORVA_CHECK(db.run("UPDATE operational_inventory SET verified_at = ?1 WHERE id = ?2",
                       format_due_date(today - std::chrono::days(100)) + " 09:00:00", replica));

    std::int64_t position = 0;
    for (const DemoWorkItem& item : kWorkItems) {
        NORVA_TRY(const std::int64_t server, find_server(db, kDemoServerNames[item.server]));
        NORVA_CHECK(db.run("INSERT INTO work_items (title, kind, status, priority, due_at, notes, "
                           "position) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                           item.title, item.kind, item.status, item.priority,
                           format_due_date(today + std::chrono::days(item.due_in_days)), item.notes,
                           position++));
        // Read before the next insert can change it; the server link and the checklist row both
        // need it.
        const std::int64_t work_item = db.last_insert_rowid();
        NORVA_CHECK(db.run("INSERT INTO work_item_servers (work_item_id, server_id) "
                           "VALUES (?1, ?2)",
                           work_item, server));
        NORVA_CHECK(db.run("INSERT INTO checklist_items (work_item_id, title, position) "
                           "VALUES (?1, 'Confirm the work scope', 0)",
                           work_item));
    }
    return tx.commit();
}

} // namespace norva
