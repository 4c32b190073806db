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
/// before they return, whether the file commits through its write-ahead log or not, on the
/// import's own thread; the store's syncer folds them into the file (see `open`).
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
    // A store that takes no more writes takes none through a second connection either.
    if (auto refused = m_store.refusal())
        return fail(*refused);
    NORVA_TRY(Store writer, open_writer(*m_file));
    // Right after each commit, not at the store's next save: a copy of the file alone holds
    // the import, and a log lost meanwhile stops the import as it stops the window's saves.
    m_store.sync_commits_of(writer.db());
    return writer;
}

} // namespace norva
