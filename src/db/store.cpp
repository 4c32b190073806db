#include "db/store.hpp"

#include "base/text.hpp"
#include "db/log_syncer.hpp"
#include "db/migration.hpp"
#include "platform/data_directory.hpp"

#include <sqlite3.h>

#include <mutex>
#include <string>
#include <system_error>
#include <utility>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

namespace norva {

namespace {

#ifndef _WIN32
/// Nobody may write the file or folder at `path`, or this process may not.
bool may_not_write(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return false;
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
           ::access(path.c_str(), W_OK) != 0;
}
#endif

/// Commit through a write-ahead log: one sync per commit where the rollback journal needs four,
/// and that one can be left to another thread (see LogSyncer). synchronous = FULL keeps it in
/// the commit until then, so a commit that returned survives a power cut too. A folder the log
/// cannot live in (a network share) keeps the rollback journal: SQLite answers with the mode it
/// kept.
bool enter_write_ahead_log(sql::Db& db) {
    auto mode = db.query_text("PRAGMA journal_mode = WAL");
    if (!mode || *mode != "wal")
        return false;
    return db.exec("PRAGMA synchronous = FULL").has_value();
}

/// A damaged file is found before anything is written to it: a migration or a save would
/// build on pages that are wrong. SQLite's quick check reads every page once (it leaves out
/// only the check of indexes against their tables).
Status check_not_damaged(sql::Db& db) {
    NORVA_TRY(auto check, db.prepare("PRAGMA quick_check(1)"));
    Result<std::string> verdict = check.single_text();
    if (!verdict)
        return fail(std::move(verdict).error());
    if (*verdict == "ok")
        return {};
    return fail(database_error(SqliteError{SQLITE_CORRUPT, SQLITE_CORRUPT, std::move(*verdict)}));
}

/// The check at open: a damaged file's own connection is closed to writes at once.
Status check_at_open(sql::Db& db) {
    Status checked = check_not_damaged(db);
    if (!checked && checked.error().is<errors::StoreDamaged>())
        db.write_gate()->refuse(checked.error());
    return checked;
}

/// The check of a file another connection has open, through a reading connection of its own.
Status check_file_not_damaged(const std::filesystem::path& database_path) {
    if (sqlite3_threadsafe() == 0)
        return fail(sql::misuse("this SQLite library cannot be used from two threads"));
    NORVA_TRY(sql::Db db,
              sql::Db::open(database_path.native(), sql::kOpenReadOnly | sql::kOpenNoMutex));
    NORVA_CHECK(db.exec("PRAGMA busy_timeout = 5000;"));
    return check_not_damaged(db);
}

Result<Store> open_connection(const std::string& filename,
                              std::optional<std::filesystem::path> database_path, DamageCheck check,
                              StoreAccess access = StoreAccess::AsAllowed) {
    // A file that may not be written is opened so that SQLite writes nothing, not even for an
    // account the permissions would not stop.
    const bool read_only = access == StoreAccess::ReadOnly ||
                           (database_path && store_file_is_read_only(*database_path));
    const int flags =
        read_only ? sql::kOpenReadOnly | sql::kOpenUri | sql::kOpenNoMutex : kStoreOpenFlags;
    NORVA_TRY(sql::Db db, sql::Db::open(filename, flags));
    db.set_cache_capacity(kStatementCacheCapacity);
    // Before the schema steps, so a first start's steps commit with one sync each too; never
    // for a file of a newer schema, which is refused and left exactly as it was.
    NORVA_TRY(const std::int64_t version, read_schema_version(db));
    const bool writable = database_path && version <= kSchemaVersion && !db.is_read_only();
    // Entering the log rewrites only the header of page 1, which the schema was just read
    // from; once the store is open, every commit waits for the check. A migration writes
    // before any commit could be held, and a rollback journal writes pages of a large
    // transaction to the file before it commits: those files are checked first.
    const bool check_later =
        check == DamageCheck::AfterOpen && writable && version == kSchemaVersion;
    if (database_path && version <= kSchemaVersion && !check_later)
        NORVA_CHECK(check_at_open(db));
    const bool write_ahead = writable && enter_write_ahead_log(db);
    if (check_later && !write_ahead)
        NORVA_CHECK(check_at_open(db));
    NORVA_TRY(Store store, migrate_schema(std::move(db), std::move(database_path)));
    // The schema steps may wait for another program as long as a start-up takes; from here on
    // the window's writes wait no longer than a frame or so, then say who holds the store.
    NORVA_CHECK(store.db().exec("PRAGMA busy_timeout = " + std::to_string(kWriteWaitMs)));
    if (!write_ahead)
        return store;
    store.return_to_rollback_journal_at_close();
    // Without the syncer's thread the commits keep their own sync.
    if (auto syncer = LogSyncer::start(store.db(), *store.database_path()))
        store.sync_commits_with(std::move(*syncer));
    else
        NORVA_CHECK(store.db().exec("PRAGMA synchronous = FULL"));
    // Last: the syncer's start commits the log's first header, which would run the check.
    if (check_later)
        store.check_file_later();
    return store;
}

} // namespace

Store::Store(std::optional<std::filesystem::path> database_path, sql::Db connection)
    : m_database_path(std::move(database_path)), m_connection(std::move(connection)) {}

Store::Store(Store&& other) noexcept
    : m_instance_lock(std::exchange(other.m_instance_lock, std::nullopt)),
      m_database_path(std::move(other.m_database_path)),
      m_connection(std::move(other.m_connection)),
      m_write_ahead(std::exchange(other.m_write_ahead, false)), m_syncer(std::move(other.m_syncer)),
      m_damage_check(std::exchange(other.m_damage_check, std::nullopt)) {}

Store& Store::operator=(Store&& other) noexcept {
    if (this != &other) {
        leave_write_ahead_log();
        m_database_path = std::move(other.m_database_path);
        m_connection = std::move(other.m_connection);
        m_write_ahead = std::exchange(other.m_write_ahead, false);
        m_syncer = std::move(other.m_syncer);
        m_damage_check = std::exchange(other.m_damage_check, std::nullopt);
        // Only now that the replaced connection is closed.
        m_instance_lock = std::exchange(other.m_instance_lock, std::nullopt);
    }
    return *this;
}

void Store::check_file_later() {
    if (!m_database_path || m_damage_check)
        return;
    m_damage_check.emplace(*m_database_path, m_connection.write_gate());
}

std::optional<StoreDamageCheck> Store::take_damage_check() {
    return std::exchange(m_damage_check, std::nullopt);
}

struct StoreDamageCheck::Shared {
    std::filesystem::path database_path;
    /// Not owned: the gate holds this state (through its settling), not the other way round.
    std::weak_ptr<sql::WriteGate> gate;
    std::once_flag once;
    Status verdict;

    Status run() {
        std::call_once(once, [this] {
            verdict = check_file_not_damaged(database_path);
            const std::shared_ptr<sql::WriteGate> held = gate.lock();
            if (!held)
                return;
            if (verdict)
                held->let_go();
            else
                held->refuse(verdict.error());
        });
        return verdict;
    }
};

StoreDamageCheck::StoreDamageCheck(std::filesystem::path database_path,
                                   const std::shared_ptr<sql::WriteGate>& gate)
    : m_shared(std::make_shared<Shared>()) {
    m_shared->database_path = std::move(database_path);
    m_shared->gate = gate;
    gate->hold([shared = m_shared] { (void)shared->run(); });
}

Status StoreDamageCheck::run() {
    return m_shared->run();
}

Store::~Store() {
    leave_write_ahead_log();
}

bool Store::is_read_only() const {
    if (m_connection.is_read_only())
        return true;
    if (m_instance_lock && !m_instance_lock->exclusive())
        return true;
    return m_database_path && store_file_is_read_only(*m_database_path);
}

void Store::hold_instance_lock(platform::InstanceLock lock) {
    m_instance_lock.emplace(std::move(lock));
}

std::optional<platform::InstanceLock> Store::take_instance_lock() {
    return std::exchange(m_instance_lock, std::nullopt);
}

void Store::sync_commits_with(std::unique_ptr<LogSyncer> syncer) {
    m_syncer = std::move(syncer);
}

void Store::sync_commits_of(sql::Db& other) {
    if (m_syncer)
        m_syncer->watch(other);
}

std::optional<AppError> Store::refusal() const {
    return m_connection.write_gate()->refusal();
}

void Store::wait_until_synced() {
    if (m_syncer)
        m_syncer->wait_until_synced();
}

Status Store::fold_log_into_file() {
    if (m_syncer)
        m_syncer->let_go_of_log();
    NORVA_TRY(auto checkpoint, m_connection.prepare("PRAGMA wal_checkpoint(TRUNCATE)"));
    NORVA_TRY(const bool row, checkpoint.step());
    // The first column says whether the checkpoint was kept from finishing.
    if (row && checkpoint.int64(0) != 0)
        return fail(sql::misuse("the log is still being read"));
    return {};
}

Status Store::release_file_for_replacement() {
    NORVA_CHECK(fold_log_into_file());
    if (!m_write_ahead)
        return {};
    // A connection that is open but between reads holds nothing the checkpoint can see, yet
    // SQLite leaves the log only when no other connection has the file open: that is the
    // question asked here. The syncer's own connections are closed first.
    m_syncer.reset();
    Result<std::string> mode = m_connection.query_text("PRAGMA journal_mode = DELETE");
    if (mode && *mode == "delete") {
        m_write_ahead = false;
        return {};
    }
    if (auto syncer = LogSyncer::start(m_connection, *m_database_path))
        m_syncer = std::move(*syncer);
    else
        NORVA_CHECK(m_connection.exec("PRAGMA synchronous = FULL"));
    return fail(sql::misuse("another connection has the store open"));
}

void Store::leave_write_ahead_log() {
    // The syncer's connections first: while they are open the file cannot leave the log.
    m_syncer.reset();
    if (!m_write_ahead)
        return;
    m_write_ahead = false;
    // The closing checkpoint syncs the log and the file itself.
    (void)m_connection.exec("PRAGMA synchronous = FULL");
    // Another connection's hold would make the switch wait for the busy timeout: give up at
    // once instead, and the next open finds the log and goes on with it.
    (void)m_connection.exec("PRAGMA busy_timeout = 0");
    // Empty the log first. SQLite keeps the log of a file replaced while open, and a log left
    // under the path would be read into the file that took its place.
    (void)m_connection.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    (void)m_connection.query_text("PRAGMA journal_mode = DELETE");
}

Result<Store> open_store() {
    NORVA_TRY(auto directory, platform::resolve_data_directory());
    return open_store_in(directory);
}

Result<Store> open_store_in(const std::filesystem::path& data_directory, DamageCheck check,
                            StoreAccess access) {
    NORVA_CHECK(platform::create_data_directory(data_directory));
    std::error_code ec;

    // An absolute path can never begin with "file:", so the URI open flag cannot read a
    // directory name as a URI.
    std::filesystem::path path = std::filesystem::absolute(data_directory / kStoreFileName, ec);
    if (ec)
        return fail(sql::misuse("cannot make the database path absolute"));
    const std::string& name = path.native();
    if (name.find('\0') != std::string::npos || !text::is_valid_utf8(name))
        return fail(sql::misuse("database path is not valid Unicode"));
    return open_connection(name, path, check, access);
}

Result<Store> open_store_as_only_copy(const std::filesystem::path& data_directory,
                                      DamageCheck check) {
    NORVA_CHECK(platform::create_data_directory(data_directory));
    // Taken before the store opens, so a second copy never holds a read of the first's store,
    // even for a moment. Where the system keeps no lock, nothing keeps a second copy away: the
    // store is then only read.
    NORVA_TRY(platform::InstanceLock lock,
              platform::InstanceLock::acquire(data_directory / kStoreFileName));
    const StoreAccess access = lock.exclusive() ? StoreAccess::AsAllowed : StoreAccess::ReadOnly;
    NORVA_TRY(Store store, open_store_in(data_directory, check, access));
    // Nothing is written beside a store that is only read.
    if (!store.is_read_only())
        lock.mark_in_use();
    store.hold_instance_lock(std::move(lock));
    return store;
}

bool store_file_is_read_only(const std::filesystem::path& database_path) {
#ifdef _WIN32
    // Windows keeps no write permission on folders that a check here could read; a read-only
    // file SQLite opens for reading itself.
    (void)database_path;
    return false;
#else
    const std::filesystem::path file = resolved_store_file(database_path);
    std::filesystem::path folder = file.parent_path();
    if (folder.empty())
        folder = ".";
    struct statvfs medium {};
    if (::statvfs(folder.c_str(), &medium) == 0 && (medium.f_flag & ST_RDONLY) != 0)
        return true;
    return may_not_write(folder) || may_not_write(file);
#endif
}

std::filesystem::path resolved_store_file(const std::filesystem::path& database_path) {
    std::error_code ec;
    std::filesystem::path file = std::filesystem::canonical(database_path, ec);
    return ec ? database_path : file;
}

std::filesystem::path write_ahead_log_path(sql::Db& db) {
    // SQLite resolves the links of the name it was given and keeps its log beside the file
    // reached; it names that log itself.
    const sqlite3_filename main = sqlite3_db_filename(db.raw(), "main");
    if (main == nullptr || *main == '\0')
        return {};
    return std::filesystem::path(sqlite3_filename_wal(main));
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
    // other; the change counter only with this connection's row writes, and data_version only
    // with commits through other connections, whichever program made them.
    NORVA_TRY(std::int64_t schema, m_connection.query_int("PRAGMA schema_version"));
    NORVA_TRY(std::int64_t others, m_connection.query_int("PRAGMA data_version"));
    return StoreChangeMark{m_connection.serial(), m_connection.total_changes(), schema, others};
}

void Store::tell_changes_to(std::function<void()> notice) {
    m_connection.on_commit(notice);
    m_connection.write_gate()->on_refused(std::move(notice));
}

Result<bool> Store::another_writer_at_work() {
    if (m_connection.is_read_only())
        return fail(sql::misuse("a store opened for reading takes no write lock"));
    if (m_connection.in_transaction())
        return fail(sql::misuse("the connection is in a transaction"));
    NORVA_TRY(const std::int64_t wait_ms, m_connection.query_int("PRAGMA busy_timeout"));
    // Without waiting: a writer at work is the answer, not something to wait for.
    sqlite3_busy_timeout(m_connection.raw(), 0);
    const Status begun = m_connection.exec("BEGIN IMMEDIATE");
    sqlite3_busy_timeout(m_connection.raw(), static_cast<int>(wait_ms));
    if (!begun)
        return begun.error().is<errors::StoreBusy>() ? Result<bool>(true) : fail(begun.error());
    // Nothing was written: the rollback leaves the file and the log as they were.
    NORVA_CHECK(m_connection.exec("ROLLBACK"));
    return false;
}

Result<Store> open_memory_store() {
    return open_connection(":memory:", std::nullopt, DamageCheck::AtOpen);
}

Result<std::int64_t> read_schema_version(sql::Db& db) {
    NORVA_TRY(auto stmt, db.prepare("PRAGMA user_version"));
    return stmt.single_int();
}

Result<std::int64_t> read_schema_version(Store& store) {
    return read_schema_version(store.db());
}

} // namespace norva
