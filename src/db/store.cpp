#include "db/store.hpp"

#include "base/text.hpp"
#include "db/migration.hpp"
#include "platform/data_directory.hpp"

#include <sqlite3.h>

#include <system_error>

namespace norva {

namespace {

Result<Store> open_connection(const std::string& filename,
                              std::optional<std::filesystem::path> database_path) {
    NORVA_TRY(sql::Db db, sql::Db::open(filename, kStoreOpenFlags));
    db.set_cache_capacity(kStatementCacheCapacity);
    return migrate_schema(std::move(db), std::move(database_path));
}

} // namespace

Result<Store> open_store() {
    NORVA_TRY(auto directory, platform::resolve_data_directory());
    return open_store_in(directory);
}

Result<Store> open_store_in(const std::filesystem::path& data_directory) {
    std::error_code ec;
    std::filesystem::create_directories(data_directory, ec);
    if (ec || !std::filesystem::is_directory(data_directory))
        return fail(AppError{errors::CreateDataDirectory{
            data_directory,
            OsError::from(ec ? ec : std::make_error_code(std::errc::not_a_directory))}});

    // An absolute path can never begin with "file:", so the URI open flag cannot read a
    // directory name as a URI.
    std::filesystem::path path = std::filesystem::absolute(data_directory / "norva.db", ec);
    if (ec)
        return fail(sql::misuse("cannot make the database path absolute"));
    const std::string& name = path.native();
    if (name.find('\0') != std::string::npos || !text::is_valid_utf8(name))
        return fail(sql::misuse("database path is not valid Unicode"));
    return open_connection(name, path);
}

Result<Store> open_store_reader(const std::filesystem::path& database_path) {
    // Connections open without their own mutex: each is used by one thread, which is safe
    // only in a library built for threads.
    if (sqlite3_threadsafe() == 0)
        return fail(sql::misuse("this SQLite library cannot be used from two threads"));
    NORVA_TRY(sql::Db db,
              sql::Db::open(database_path.native(), sql::kOpenReadOnly | sql::kOpenNoMutex));
    db.set_cache_capacity(kStatementCacheCapacity);
    NORVA_CHECK(db.exec("PRAGMA busy_timeout = 5000;"));
    NORVA_TRY(const std::int64_t version, read_schema_version(db));
    if (version != kSchemaVersion)
        return fail(AppError{errors::UnsupportedSchema{version, kSchemaVersion}});
    return Store(database_path, std::move(db));
}

Result<StoreChangeMark> Store::change_mark() {
    // The schema version moves with every CREATE, ALTER and DROP, by this connection or any
    // other; the change counter only with this connection's row writes.
    NORVA_TRY(std::int64_t schema, m_connection.query_int("PRAGMA schema_version"));
    return StoreChangeMark{m_connection.serial(), m_connection.total_changes(), schema};
}

Result<Store> open_memory_store() {
    return open_connection(":memory:", std::nullopt);
}

Result<std::int64_t> read_schema_version(sql::Db& db) {
    NORVA_TRY(auto stmt, db.prepare("PRAGMA user_version"));
    return stmt.single_int();
}

Result<std::int64_t> read_schema_version(Store& store) {
    return read_schema_version(store.db());
}

} // namespace norva
