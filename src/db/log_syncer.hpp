#pragma once

#include "base/app_error.hpp"
#include "db/sqlite.hpp"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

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
/// SQLite syncs the log only when the checkpoint copies frames. Another program's read (the
/// sqlite3 shell, a backup tool) keeps a mark in the log that no checkpoint may copy past, and
/// a checkpoint of another program may be running: whenever a checkpoint leaves frames behind,
/// this thread syncs the log itself, so a commit counts as synced only once the log holding it
/// has been synced after it was written.
///
/// A log SQLite rewinds to its start makes the next commit sync the log's new header first,
/// on the committing thread. So between its checkpoints this thread keeps a read of the log
/// open, which SQLite will not rewind under; the log grows instead, until it passes
/// `kLogRewindBytes`, when one rewind (and one sync of the committing thread) is let happen.
/// The log's first header of a session is written at start (`start`), where nothing older in
/// the log could be revived by it, without a sync.
///
/// The log is watched too: removed, replaced or cut short by another program (SQLite itself
/// never does any of it while a connection of ours is open), or refused by the disk, the
/// commits can no longer be made to last. Then whatever the thread's own handle of the log
/// still holds is copied into the file, and every watched connection is closed to writes, so
/// that no save is acknowledged that would be lost.
class LogSyncer {
  public:
    /// How long the log may grow before it is let rewind.
    static constexpr std::int64_t kLogRewindBytes = 64 * 1024 * 1024;
    /// How often the log is looked at while nothing is committed.
    static constexpr std::chrono::milliseconds kIdleLook{500};

    /// Hook `db`, whose file at `database_path` it has open in write-ahead mode, and start the
    /// thread. `db` must outlive the syncer. Fails when the thread's connections cannot open.
    [[nodiscard]] static Result<std::unique_ptr<LogSyncer>>
    start(sql::Db& db, const std::filesystem::path& database_path);

    /// Unhooks the connection, makes the commits made so far durable and stops the thread.
    ~LogSyncer();
    LogSyncer(const LogSyncer&) = delete;
    LogSyncer& operator=(const LogSyncer&) = delete;

    /// Hand the commits of `other`, another connection of this process to the same file, to
    /// this thread too: they are checkpointed into the file as the first connection's are,
    /// and refused as its are once the log is lost. `other` must close before the syncer ends.
    /// May be called from any thread.
    void watch(sql::Db& other);

    /// Wait until every commit made before the call has been synced, or the syncing failed
    /// (`failure`).
    void wait_until_synced();
    /// Wait until every commit made before the call has been synced and the thread's read of
    /// the log is let go, so that a checkpoint may empty the log; the next commit takes the
    /// read again.
    void let_go_of_log();
    /// Why the commits can no longer be made to last; nothing while they can.
    [[nodiscard]] std::optional<AppError> failure() const;
    /// Checkpoints this thread has run, for tests.
    [[nodiscard]] std::uint64_t checkpoints() const;

  private:
    LogSyncer(sql::Db& committer, sql::Db checkpointer, sql::Db holder, std::int64_t frame_bytes,
              std::filesystem::path log_path);
    static int committed(void* self, ::sqlite3*, const char*, int frames);
    void run();
    /// Release the read held on the log and, unless the log is to rewind, take a new one at
    /// the log's end, which the checkpoint that follows can then copy up to.
    void move_hold(bool let_rewind);
    /// Checkpoint, and sync the log where the checkpoint did not: fails when the commits it
    /// covers could not be made to last.
    [[nodiscard]] Status checkpoint();
    /// Sync the log through the checkpointing connection's own handle of it.
    [[nodiscard]] Status sync_log();
    /// Why the commits can no longer be made to last, and whether the thread's own handle of
    /// the log still holds all of them.
    struct LogDamage {
        AppError error;
        bool rescue = false;
    };
    /// The log is no longer at its path, or another file is: what the connections commit no
    /// longer reaches the file the next start reads. Safe on any thread.
    [[nodiscard]] std::optional<AppError> log_moved() const;
    /// The log at its path is not the one the commits went to, or shorter than the frames
    /// SQLite counts in it; nothing when it is whole.
    [[nodiscard]] std::optional<LogDamage> log_damage();
    /// Copy what the log still holds into the file where it can be, and close every watched
    /// connection to writes with the damage's error.
    void give_up(LogDamage damage);

    ::sqlite3* m_committer;
    sql::Db m_checkpointer;
    sql::Db m_holder;
    bool m_holding = false;
    std::int64_t m_frame_bytes;
    std::filesystem::path m_log_path;
    /// The log's file when the syncer started: its device and inode.
    std::uint64_t m_log_device = 0;
    std::uint64_t m_log_inode = 0;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_synced_cv;
    std::uint64_t m_commits = 0;
    std::uint64_t m_synced = 0;
    std::int64_t m_log_frames = 0;
    std::uint64_t m_checkpoints = 0;
    bool m_stopping = false;
    bool m_let_go = false;
    /// A connection handed over found the log lost: the thread looks at once.
    bool m_look_now = false;
    std::optional<AppError> m_failure;
    std::vector<std::weak_ptr<sql::WriteGate>> m_gates;
    std::thread m_thread;
};

} // namespace norva
