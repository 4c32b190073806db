#pragma once

#include "base/app_error.hpp"
#include "db/sqlite.hpp"
#include "platform/instance_lock.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace norva {

class LogSyncer;

/// The store's file name inside the data folder.
inline constexpr const char* kStoreFileName = "norva.db";
/// The schema version this build writes and reads.
inline constexpr std::int64_t kSchemaVersion = 24;
/// Open flags of every store connection: read-write, create, URI names, no mutex.
inline constexpr int kStoreOpenFlags =
    sql::kOpenReadWrite | sql::kOpenCreate | sql::kOpenUri | sql::kOpenNoMutex;
/// How long a write of the store's own connection waits for a lock another connection holds
/// before it fails as `StoreBusy`: a frame or two of the window, whose thread makes the writes.
inline constexpr int kWriteWaitMs = 200;
/// Capacity of each connection's prepared-statement cache.
inline constexpr std::size_t kStatementCacheCapacity = 16;

/// Where a store's data stood at one moment: the connection, its count of changed rows, the
/// schema's version and SQLite's count of commits made through other connections (another
/// program's included). Two equal marks of the same store mean nobody has written a row or
/// changed a table in between, so what was read at the first is still current.
struct StoreChangeMark {
    std::uint64_t connection = 0;
    std::int64_t total_changes = -1;
    std::int64_t schema_version = -1;
    std::int64_t others_commits = -1;

    friend bool operator==(const StoreChangeMark&, const StoreChangeMark&) = default;
};

/// When SQLite's quick check reads a store's file for damage.
enum class DamageCheck {
    /// While the store opens, before anything is written to the file.
    AtOpen,
    /// After the open, on a thread of the caller's choosing (`Store::take_damage_check`), for a
    /// file at this build's schema that commits through a write-ahead log: the check reads every
    /// page, which a start need not wait for. The store's commits wait until it has passed.
    /// Any other file (one to migrate, one on a rollback journal) is checked at open all the
    /// same.
    AfterOpen,
};

/// SQLite's quick check of a store's file that opened without it, through a connection of its
/// own, so that another thread may run it while the store goes on reading. The store's commits
/// wait from its open until the check has given its verdict: a whole file lets them go on; a
/// damaged one, or a check that could not be made, closes the store to writes for good with
/// the reason, which `Store::refusal` then says. A commit that comes before anyone ran the
/// check runs it itself, on its own thread; one that comes while it runs waits for it.
class StoreDamageCheck {
  public:
    StoreDamageCheck(std::filesystem::path database_path,
                     const std::shared_ptr<sql::WriteGate>& gate);

    /// Check the file, then let the store's commits go on or refuse them; success for a whole
    /// file. The check runs once: a later call, or one while it runs, waits for and returns
    /// its verdict.
    Status run();

  private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};

/// The open workspace database: one connection and, for a store on disk, the file's path.
/// A store without a path is the in-memory demo workspace.
class Store {
  public:
    Store(std::optional<std::filesystem::path> database_path, sql::Db connection);
    Store(Store&& other) noexcept;
    Store& operator=(Store&& other) noexcept;
    Store(const Store&) = delete;
    ~Store();

    [[nodiscard]] const std::optional<std::filesystem::path>& database_path() const {
        return m_database_path;
    }
    [[nodiscard]] sql::Db& db() { return m_connection; }
    /// Nothing can be saved: the file, its folder or its medium may not be written (see
    /// `store_file_is_read_only`), or the lock that keeps a second copy away could not be
    /// taken. Known at open, so the window can say so before the first save fails.
    [[nodiscard]] bool is_read_only() const;

    /// The store's change mark now. Fails only when SQLite cannot report the schema version.
    [[nodiscard]] Result<StoreChangeMark> change_mark();
    /// `notice` runs after each commit of this store's connection is let through, and once when
    /// the store stops taking writes (at once when it already has): on the thread that commits
    /// or refuses, inside the commit, so it is only to pass the word on to a thread that then
    /// looks at `change_mark` and `refusal`. Commits of other connections, another program's
    /// included, are not told here: their mark is SQLite's data version. A later call replaces
    /// the notice.
    void tell_changes_to(std::function<void()> notice);
    /// Another connection, of this program or another, is in a write transaction, or in the
    /// middle of committing one: asked by taking the store's write lock for a moment without
    /// waiting, and letting it go at once. A commit holds the lock until every reader can see
    /// it, so once this says false, a change mark read next shows every commit made so far.
    /// Fails for a store opened for reading only, and while this connection is in a
    /// transaction of its own.
    [[nodiscard]] Result<bool> another_writer_at_work();

    /// The connection commits through a write-ahead log: closing folds the log back into the
    /// file and returns it to the rollback journal.
    void return_to_rollback_journal_at_close() { m_write_ahead = true; }
    /// The connection's commits are synced by `syncer`, away from the committing thread.
    void sync_commits_with(std::unique_ptr<LogSyncer> syncer);
    /// Hand the commits of `other`, another connection of this process to this store's file,
    /// to this store's syncer: they are folded into the file as this store's own are, and
    /// refused as its are once they cannot be made to last. `other` must close before this
    /// store does. Nothing changes for a store whose commits sync as they are made.
    void sync_commits_of(sql::Db& other);
    /// Hold the commits until the file's check, which `take_damage_check` gives out, has run.
    /// Nothing changes for a store without a file.
    void check_file_later();
    /// The check of a store opened with `DamageCheck::AfterOpen`, once; nothing when its file
    /// was checked at open (or has no file).
    [[nodiscard]] std::optional<StoreDamageCheck> take_damage_check();
    /// Why the store takes no more writes (its file is damaged, or its log was lost); nothing
    /// while it takes them. Every write fails with this error meanwhile.
    [[nodiscard]] std::optional<AppError> refusal() const;
    /// Wait until every commit made so far is synced to the disk (or the syncing failed, which
    /// `refusal` then says); at once when commits sync as they are made.
    void wait_until_synced();
    /// Copy every commit into the file and empty the write-ahead log, as closing does, while
    /// the store stays open. Fails when another connection is reading from the log.
    [[nodiscard]] Status fold_log_into_file();
    /// Hold `lock`, this process's lock of the store's file, for as long as the store lives (or
    /// until it is taken back): let go of only once the connection is closed.
    void hold_instance_lock(platform::InstanceLock lock);
    /// Give back the lock the store holds, so that it outlives the store's connection across a
    /// replacement of the file; nothing when it holds none.
    [[nodiscard]] std::optional<platform::InstanceLock> take_instance_lock();

    /// Fold the log back and leave it, so the file may be replaced by another once this store
    /// closes. Fails, the store going on as it was, while another connection has the file open:
    /// it would go on reading the replaced file, and a log no longer its own.
    [[nodiscard]] Status release_file_for_replacement();

  private:
    /// Fold the log back and leave the file in rollback-journal form, a single file that any
    /// copy takes whole and a read-only folder can still open. Skipped, the file staying as it
    /// is, when another connection still has it open.
    void leave_write_ahead_log();

    // Before the connection: members are destroyed in reverse, and the lock must outlive it.
    std::optional<platform::InstanceLock> m_instance_lock;
    std::optional<std::filesystem::path> m_database_path;
    sql::Db m_connection;
    bool m_write_ahead = false;
    std::unique_ptr<LogSyncer> m_syncer;
    std::optional<StoreDamageCheck> m_damage_check;
};

/// Resolve and create the data directory, open `norva.db` in it and migrate it to the current
/// schema. Reads NORVA_DATA_DIR and the platform fallbacks from the environment.
[[nodiscard]] Result<Store> open_store();

/// How a store is opened: as the file allows, or for reading only whatever it allows.
enum class StoreAccess { AsAllowed, ReadOnly };

/// Open the store at an explicit data directory (created when missing). `open_store` is this
/// with the directory resolved from the environment. A store file that may not be written (see
/// `store_file_is_read_only`) is opened for reading only, so nothing at all is written to it.
[[nodiscard]] Result<Store> open_store_in(const std::filesystem::path& data_directory,
                                          DamageCheck check = DamageCheck::AtOpen,
                                          StoreAccess access = StoreAccess::AsAllowed);

/// Open the store of `data_directory` (created when missing) as the one copy of the program
/// that uses its file: the file's lock (`platform::InstanceLock`) is taken before the store
/// opens and held by the store. `AlreadyRunning` when another copy holds the file, however it
/// reached it. Where the system keeps no lock the store is opened read-only.
[[nodiscard]] Result<Store> open_store_as_only_copy(const std::filesystem::path& data_directory,
                                                    DamageCheck check = DamageCheck::AtOpen);

/// The store file at `database_path` is taken as read-only: its medium is mounted read-only, or
/// the file or its folder may not be written by this process or has no write permission for
/// anyone (an account that could write it anyway, root, leaves it as it was marked). The folder
/// is that of the file a link names, where SQLite keeps its journal and log.
[[nodiscard]] bool store_file_is_read_only(const std::filesystem::path& database_path);

/// The store file itself: `database_path` with every link on the way resolved, as SQLite
/// resolves it; `database_path` as given while the file is missing.
[[nodiscard]] std::filesystem::path resolved_store_file(const std::filesystem::path& database_path);

/// The write-ahead log SQLite keeps for the file `db` has open: beside the file a linked store
/// name leads to, not beside the link.
[[nodiscard]] std::filesystem::path write_ahead_log_path(sql::Db& db);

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
