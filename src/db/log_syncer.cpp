#include "db/log_syncer.hpp"

#include <sqlite3.h>

#include <string>
#include <utility>

namespace norva {

namespace {

/// A connection of the syncer's thread to the store's file, which exists already.
Result<sql::Db> open_side_connection(const std::filesystem::path& database_path) {
    NORVA_TRY(sql::Db db,
              sql::Db::open(database_path.native(), sql::kOpenReadWrite | sql::kOpenNoMutex));
    // Each checkpoint syncs the log before it copies from it and the file after.
    NORVA_CHECK(db.exec("PRAGMA synchronous = FULL; PRAGMA busy_timeout = 1000;"));
    // Reading once opens the log, which a checkpoint then works on.
    NORVA_CHECK(db.query_int("PRAGMA user_version"));
    return db;
}

/// Write the log's header now, while the log is empty, instead of in the first save of the
/// session, which would sync it there. Unsynced: a log with no commit in it holds nothing a
/// header reaching the disk late could bring back, and the first checkpoint syncs it.
Status write_first_log_header(sql::Db& db) {
    NORVA_TRY(const std::int64_t version, db.query_int("PRAGMA user_version"));
    NORVA_CHECK(db.exec("PRAGMA synchronous = OFF"));
    // The version written as it stands: a commit of one page that changes nothing.
    auto written = db.exec("PRAGMA user_version = " + std::to_string(version));
    NORVA_CHECK(db.exec("PRAGMA synchronous = NORMAL"));
    return written;
}

} // namespace

Result<std::unique_ptr<LogSyncer>> LogSyncer::start(sql::Db& db,
                                                    const std::filesystem::path& database_path) {
    if (sqlite3_threadsafe() == 0)
        return fail(sql::misuse("this SQLite library cannot be used from two threads"));
    NORVA_TRY(sql::Db checkpointer, open_side_connection(database_path));
    NORVA_TRY(sql::Db holder, open_side_connection(database_path));
    NORVA_TRY(const std::int64_t page_size, db.query_int("PRAGMA page_size"));
    NORVA_CHECK(db.exec("PRAGMA synchronous = NORMAL"));
    // Every commit is handed to the thread from here on; SQLite's own checkpoints, which would
    // sync on the committing thread, end with this hook taking their place.
    std::unique_ptr<LogSyncer> syncer(
        new LogSyncer(db.raw(), std::move(checkpointer), std::move(holder), page_size + 24));
    sqlite3_wal_hook(db.raw(), &LogSyncer::committed, syncer.get());
    NORVA_CHECK(write_first_log_header(db));
    return syncer;
}

LogSyncer::LogSyncer(::sqlite3* committer, sql::Db checkpointer, sql::Db holder,
                     std::int64_t frame_bytes)
    : m_committer(committer), m_checkpointer(std::move(checkpointer)), m_holder(std::move(holder)),
      m_frame_bytes(frame_bytes), m_thread([this] { run(); }) {}

LogSyncer::~LogSyncer() {
    sqlite3_wal_hook(m_committer, nullptr, nullptr);
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

int LogSyncer::committed(void* self, ::sqlite3*, const char*, int frames) {
    auto* syncer = static_cast<LogSyncer*>(self);
    {
        std::lock_guard lock(syncer->m_mutex);
        ++syncer->m_commits;
        syncer->m_log_frames = frames;
    }
    syncer->m_wake.notify_one();
    return SQLITE_OK;
}

void LogSyncer::wait_until_synced() {
    std::unique_lock lock(m_mutex);
    const std::uint64_t made = m_commits;
    m_synced_cv.wait(lock, [&] { return m_synced >= made; });
}

void LogSyncer::let_go_of_log() {
    std::unique_lock lock(m_mutex);
    m_let_go = true;
    m_wake.notify_one();
    m_synced_cv.wait(lock, [&] { return !m_let_go; });
}

std::uint64_t LogSyncer::checkpoints() const {
    std::lock_guard lock(m_mutex);
    return m_checkpoints;
}

void LogSyncer::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stopping || m_let_go || m_commits != m_synced; });
        if (m_commits == m_synced && m_stopping)
            break;
        const std::uint64_t commits = m_commits;
        const bool letting_go = m_let_go;
        const bool let_rewind = letting_go || m_log_frames * m_frame_bytes > kLogRewindBytes;
        lock.unlock();
        move_hold(let_rewind);
        checkpoint();
        lock.lock();
        m_synced = commits;
        if (letting_go)
            m_let_go = false;
        ++m_checkpoints;
        m_synced_cv.notify_all();
    }
    lock.unlock();
    move_hold(true);
}

void LogSyncer::move_hold(bool let_rewind) {
    if (m_holding)
        (void)m_holder.exec("COMMIT");
    m_holding = false;
    if (let_rewind)
        return;
    // Taken while the log holds commits not yet copied, so the read uses the log and SQLite
    // will not rewind it until the read ends; at the log's end, so the checkpoint that follows
    // may copy all of it.
    if (!m_holder.exec("BEGIN"))
        return;
    m_holding = m_holder.query_int("PRAGMA user_version").has_value();
    if (!m_holding)
        (void)m_holder.exec("ROLLBACK");
}

void LogSyncer::checkpoint() {
    // PASSIVE takes no lock a writer needs: the committing thread goes on while the disk works.
    // A failed or partial checkpoint leaves the commits in the log, whole, for the next one.
    int log_frames = 0;
    int copied_frames = 0;
    (void)sqlite3_wal_checkpoint_v2(m_checkpointer.raw(), "main", SQLITE_CHECKPOINT_PASSIVE,
                                    &log_frames, &copied_frames);
}

} // namespace norva
