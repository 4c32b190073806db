#pragma once

#include "base/app_error.hpp"
#include "db/sqlite.hpp"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

namespace norva {

/// Makes one connection's commits durable on a thread of its own, so that a commit never waits
/// for the disk on the thread that made it (the window's, for every save).
///
/// The connection commits to its write-ahead log without a sync (synchronous = NORMAL). After
/// each commit this thread checkpoints through connections of its own: SQLite syncs the log
/// (the commit now survives a power cut too), copies its pages into the file and syncs the
/// file, in the order that keeps the file whole whatever moment the power goes. A commit
/// already survives a killed process the moment it returns: its pages are in the log.
///
/// A log SQLite rewinds to its start makes the next commit sync the log's new header first,
/// on the committing thread. So between its checkpoints this thread keeps a read of the log
/// open, which SQLite will not rewind under; the log grows instead, until it passes
/// `kLogRewindBytes`, when one rewind (and one sync of the committing thread) is let happen.
/// The log's first header of a session is written at start (`start`), where nothing older in
/// the log could be revived by it, without a sync.
class LogSyncer {
  public:
    /// How long the log may grow before it is let rewind.
    static constexpr std::int64_t kLogRewindBytes = 64 * 1024 * 1024;

    /// Hook `db`, whose file at `database_path` it has open in write-ahead mode, and start the
    /// thread. `db` must outlive the syncer. Fails when the thread's connections cannot open.
    [[nodiscard]] static Result<std::unique_ptr<LogSyncer>>
    start(sql::Db& db, const std::filesystem::path& database_path);

    /// Unhooks the connection, makes the commits made so far durable and stops the thread.
    ~LogSyncer();
    LogSyncer(const LogSyncer&) = delete;
    LogSyncer& operator=(const LogSyncer&) = delete;

    /// Wait until every commit made before the call has been synced.
    void wait_until_synced();
    /// Wait until every commit made before the call has been synced and the thread's read of
    /// the log is let go, so that a checkpoint may empty the log; the next commit takes the
    /// read again.
    void let_go_of_log();
    /// Checkpoints this thread has run, for tests.
    [[nodiscard]] std::uint64_t checkpoints() const;

  private:
    LogSyncer(::sqlite3* committer, sql::Db checkpointer, sql::Db holder, std::int64_t frame_bytes);
    static int committed(void* self, ::sqlite3*, const char*, int frames);
    void run();
    /// Release the read held on the log and, unless the log is to rewind, take a new one at
    /// the log's end, which the checkpoint that follows can then copy up to.
    void move_hold(bool let_rewind);
    void checkpoint();

    ::sqlite3* m_committer;
    sql::Db m_checkpointer;
    sql::Db m_holder;
    bool m_holding = false;
    std::int64_t m_frame_bytes;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_synced_cv;
    std::uint64_t m_commits = 0;
    std::uint64_t m_synced = 0;
    std::int64_t m_log_frames = 0;
    std::uint64_t m_checkpoints = 0;
    bool m_stopping = false;
    bool m_let_go = false;
    std::thread m_thread;
};

} // namespace norva
