#include "db/migration.hpp"

#include "db/backups.hpp"
#include "db/schema_steps.hpp"

#include <algorithm>
#include <string>

namespace norva {

namespace {

/// The first step that takes a copy of the file before it runs: the steps from here on move
/// the inventory and its links, which a user would want to get back if they went wrong.
constexpr int kFirstCopiedStep = 16;

Result<std::int64_t> count_projects(sql::Db& db) {
    return db.query_int("SELECT COUNT(*) FROM projects");
}

/// An empty project list is refilled with the demo projects at every open: the workspace
/// always has something to show.
Status seed_if_empty(sql::Db& db) {
    NORVA_TRY(std::int64_t projects, count_projects(db));
    if (projects != 0)
        return {};
    NORVA_TRY(auto tx, sql::Transaction::begin(db));
    NORVA_CHECK(seed_demo_projects(db));
    return tx.commit();
}

/// A file without a single table is made at the newest schema at once: the steps an upgrade
/// runs, in the same order and with the demo projects where an upgrade seeds them, but in one
/// transaction, so a first start commits once instead of once a step, and with no copy before
/// any step, since an empty file holds nothing to get back.
Status create_newest_schema(sql::Db& db) {
    NORVA_TRY(auto tx, sql::Transaction::begin(db));
    NORVA_CHECK(run_schema_step(db, 1));
    NORVA_CHECK(seed_demo_projects(db));
    for (int step = 2; step <= kSchemaVersion; ++step)
        NORVA_CHECK(run_schema_step(db, step));
    NORVA_CHECK(db.exec("PRAGMA user_version = " + std::to_string(kSchemaVersion)));
    return tx.commit();
}

Result<bool> holds_no_table(sql::Db& db) {
    NORVA_TRY(std::int64_t tables, db.query_int("SELECT COUNT(*) FROM sqlite_schema"));
    return tables == 0;
}

} // namespace

Status run_schema_step(sql::Db& db, int step) {
    switch (step) {
    case 1:
    case 2:
    case 6:
    case 7:
        return run_project_step(db, step);
    case 3:
    case 4:
    case 5:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        return run_server_step(db, step);
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
        return run_operations_step(db, step);
    case 22:
        return run_work_link_step(db, step);
    case 23:
        return run_constraint_step(db, step);
    case 24:
        return run_index_step(db, step);
    default:
        return fail(sql::misuse("unknown schema step " + std::to_string(step)));
    }
}

Status apply_step(sql::Db& db, const std::optional<std::filesystem::path>& database_path,
                  int step) {
    NORVA_TRY(std::int64_t version, read_schema_version(db));
    if (version != step - 1)
        return {};
    if (step >= kFirstCopiedStep)
        NORVA_CHECK(copy_database(db, database_path, "pre-schema-" + std::to_string(step) + ".db"));

    // The version is set inside the step's transaction, so a failure anywhere rolls the step
    // back together with its version and the next open retries it.
    NORVA_TRY(auto tx, sql::Transaction::begin(db));
    NORVA_CHECK(run_schema_step(db, step));
    // user_version cannot be bound; the number is our own step, never input.
    NORVA_CHECK(db.exec("PRAGMA user_version = " + std::to_string(step)));
    return tx.commit();
}

Status migrate_to(sql::Db& db, const std::optional<std::filesystem::path>& database_path,
                  std::int64_t target_version) {
    if (target_version < 1)
        return {};
    NORVA_TRY(std::int64_t version, read_schema_version(db));
    if (version == 0)
        NORVA_CHECK(apply_step(db, database_path, 1));
    NORVA_CHECK(seed_if_empty(db));
    const int last = static_cast<int>(std::min(target_version, kSchemaVersion));
    for (int step = 2; step <= last; ++step)
        NORVA_CHECK(apply_step(db, database_path, step));
    return {};
}

Result<Store> migrate_schema(sql::Db connection,
                             std::optional<std::filesystem::path> database_path) {
    // Outside any transaction: foreign_keys is ignored inside one.
    NORVA_CHECK(connection.exec("PRAGMA foreign_keys = ON; PRAGMA busy_timeout = 5000;"));
    // Every statement whose triggers write inside a larger transaction keeps a journal of
    // the pages it changes, and temporary tables hold what INSERT ... SELECT buffers; on a
    // temporary file these cost a write per page (an import of thousands of servers wrote
    // over a million). Held in memory they are a copy. Nothing stored changes.
    NORVA_CHECK(connection.exec("PRAGMA temp_store = MEMORY;"));
    NORVA_TRY(std::int64_t version, read_schema_version(connection));
    if (version > kSchemaVersion)
        return fail(AppError{errors::UnsupportedSchema{version, kSchemaVersion}});
    NORVA_TRY(const bool empty, holds_no_table(connection));
    if (version == 0 && empty)
        NORVA_CHECK(create_newest_schema(connection));
    else
        NORVA_CHECK(migrate_to(connection, database_path, kSchemaVersion));
    return Store(std::move(database_path), std::move(connection));
}

} // namespace norva
