#include "import/import_connection.hpp"

#include <sqlite3.h>

#include <cstddef>

namespace norva {
namespace {

/// Statements the import's connection keeps prepared.
constexpr std::size_t kImportStatementCacheCapacity = 64;

/// The file the connection opened is no longer the one at its path (renamed, deleted or
/// replaced by another program).
bool file_has_moved(sql::Db& db) {
    int moved = 0;
    return sqlite3_file_control(db.raw(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
           moved != 0;
}

/// A second connection for writing to the store file at `path`, set as the store sets its own:
/// foreign keys enforced, waits while another connection writes, temporary data in memory.
/// The file's schema is the store's already (the store migrated it when it opened it), so
/// nothing is migrated, and a file of another version is refused. Its commits are synced
/// before they return, whether the file commits through its write-ahead log or not; folding
/// the log back into the file is left to the store's own connection, whose syncer does it
/// after its next commit and which does it at close in any case.
Result<Store> open_writer(const std::filesystem::path& path) {
    // Each connection is used by one thread at a time, which is safe only in a library built
    // for threads.
    if (sqlite3_threadsafe() == 0)
        return fail(sql::misuse("this SQLite library cannot be used from two threads"));
    // Without the create flag: a file gone from its path is refused, not made anew.
    NORVA_TRY(sql::Db db, sql::Db::open(path.native(), sql::kOpenReadWrite | sql::kOpenNoMutex));
    // An import writes with a few statements of many rows each, of several lengths, beside
    // its statements per row: the store's cache would drop them before their next use.
    db.set_cache_capacity(kImportStatementCacheCapacity);
    // The pages a large import changes stay in memory until it commits, instead of being
    // written to the log and read back while it runs (what is written at the commit is the
    // same; the memory is given back when the connection closes).
    NORVA_CHECK(db.exec("PRAGMA foreign_keys = ON; PRAGMA busy_timeout = 5000; "
                        "PRAGMA temp_store = MEMORY; PRAGMA synchronous = FULL; "
                        "PRAGMA wal_autocheckpoint = 0; PRAGMA cache_size = -65536;"));
    NORVA_TRY(const std::int64_t version, read_schema_version(db));
    if (version != kSchemaVersion)
        return fail(AppError{errors::UnsupportedSchema{version, kSchemaVersion}});
    return Store(path, std::move(db));
}

} // namespace

ImportConnection::ImportConnection(Store& store) : m_store(store) {
    if (store.database_path() && !file_has_moved(store.db()))
        m_file = store.database_path();
}

Result<Store> ImportConnection::open(bool write) const {
    if (!write)
        return open_store_reader(*m_file);
    return open_writer(*m_file);
}

} // namespace norva
