#pragma once

#include "base/app_error.hpp"
#include "db/sqlite.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace norva {

/// The schema version this build writes and reads.
inline constexpr std::int64_t kSchemaVersion = 21;
/// Open flags of every store connection: read-write, create, URI names, no mutex.
inline constexpr int kStoreOpenFlags =
    sql::kOpenReadWrite | sql::kOpenCreate | sql::kOpenUri | sql::kOpenNoMutex;
/// Capacity of each connection's prepared-statement cache.
inline constexpr std::size_t kStatementCacheCapacity = 16;

/// Where a store's data stood at one moment: the connection, its count of changed rows and
/// the schema's version. Two equal marks of the same store mean the connection has written
/// no row and changed no table in between, so what was read at the first is still current.
struct StoreChangeMark {
    std::uint64_t connection = 0;
    std::int64_t total_changes = -1;
    std::int64_t schema_version = -1;

    friend bool operator==(const StoreChangeMark&, const StoreChangeMark&) = default;
};

/// The open workspace database: one connection and, for a store on disk, the file's path.
/// A store without a path is the in-memory demo workspace.
class Store {
  public:
    Store(std::optional<std::filesystem::path> database_path, sql::Db connection)
        : m_database_path(std::move(database_path)), m_connection(std::move(connection)) {}

    [[nodiscard]] const std::optional<std::filesystem::path>& database_path() const {
        return m_database_path;
    }
    [[nodiscard]] bool is_demo() const { return !m_database_path.has_value(); }
    [[nodiscard]] sql::Db& db() { return m_connection; }
    /// Nothing can be saved: the file could be opened for reading only.
    [[nodiscard]] bool is_read_only() const { return m_connection.is_read_only(); }

    /// The store's change mark now. Fails only when SQLite cannot report the schema version.
    [[nodiscard]] Result<StoreChangeMark> change_mark();

  private:
    std::optional<std::filesystem::path> m_database_path;
    sql::Db m_connection;
};

/// Resolve and create the data directory, open `norva.db` in it and migrate it to the current
/// schema. Reads NORVA_DATA_DIR and the platform fallbacks from the environment.
[[nodiscard]] Result<Store> open_store();

/// Open the store at an explicit data directory (created when missing). `open_store` is this
/// with the directory resolved from the environment.
[[nodiscard]] Result<Store> open_store_in(const std::filesystem::path& data_directory);

/// A second connection to the store file at `database_path`, for reading only, which another
/// thread may use while the first goes on: nothing is migrated, and a file whose schema is not
/// this build's fails. It waits, as the first connection does, while a write is committed.
[[nodiscard]] Result<Store> open_store_reader(const std::filesystem::path& database_path);

/// Open a private in-memory store, migrated and seeded exactly as a new file.
[[nodiscard]] Result<Store> open_memory_store();

/// `PRAGMA user_version` of the store.
[[nodiscard]] Result<std::int64_t> read_schema_version(Store& store);
[[nodiscard]] Result<std::int64_t> read_schema_version(sql::Db& db);

} // namespace norva
