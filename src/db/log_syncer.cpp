#include "db/log_syncer.hpp"

#include "db/store.hpp"

#include <sqlite3.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace norva {

namespace {

/// The size of a log's header, before its first frame.
constexpr std::int64_t kLogHeaderBytes = 32;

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

/// The file begins with a write-ahead log's magic number (either byte order of checksums).
bool starts_as_a_log(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    unsigned char magic[4] = {};
    const ssize_t read = ::pread(fd, magic, sizeof magic, 0);
    ::close(fd);
    if (read != static_cast<ssize_t>(sizeof magic))
        return false;
    const std::uint32_t value = (std::uint32_t{magic[0]} << 24) | (std::uint32_t{magic[1]} << 16) |
                                (std::uint32_t{magic[2]} << 8) | std::uint32_t{magic[3]};
    return (value & 0xFFFFFFFEu) == 0x377F0682u;
}

constexpr const char* kLogRemoved = "another program removed the workspace's log file";
constexpr const char* kLogReplaced = "another program replaced the workspace's log file";

AppError log_lost(std::string cause) {
    return {errors::StoreLogLost{std::move(cause)}};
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
    // Beside the file SQLite really uses: a linked store name leads elsewhere.
    std::filesystem::path log_path = write_ahead_log_path(db);
    if (log_path.empty()) {
        log_path = database_path;
        log_path += "-wal";
    }
    // Every commit is handed to the thread from here on; SQLite's own checkpoints, which would
    // sync on the committing thread, end with this hook taking their place.
    std::unique_ptr<LogSyncer> syncer(new LogSyncer(db, std::move(checkpointer), std::move(holder),
                                                    page_size + 24, std::move(log_path)));
    NORVA_CHECK(write_first_log_header(db));
    return syncer;
}

LogSyncer::LogSyncer(sql::Db& committer, sql::Db checkpointer, sql::Db holder,
                     std::int64_t frame_bytes, std::filesystem::path log_path)
    : m_committer(committer.raw()), m_checkpointer(std::move(checkpointer)),
      m_holder(std::move(holder)), m_frame_bytes(frame_bytes), m_log_path(std::move(log_path)) {
    // The side connections have opened the log: this is the file every commit goes to.
    struct stat log {};
    if (::stat(m_log_path.c_str(), &log) == 0) {
        m_log_device = static_cast<std::uint64_t>(log.st_dev);
        m_log_inode = static_cast<std::uint64_t>(log.st_ino);
    }
    m_gates.push_back(committer.write_gate());
    sqlite3_wal_hook(m_committer, &LogSyncer::committed, this);
    m_thread = std::thread([this] { run(); });
}

LogSyncer::~LogSyncer() {
    sqlite3_wal_hook(m_committer, nullptr, nullptr);
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void LogSyncer::watch(sql::Db& other) {
    std::shared_ptr<sql::WriteGate> gate = other.write_gate();
    // A log removed or replaced since the thread last looked is not waited for: the connection
    // handed now would commit into it, and its saves be acknowledged beside a lost log. The
    // thread is woken to say so to the others.
    std::optional<AppError> lost = log_moved();
    {
        std::lock_guard lock(m_mutex);
        if (lost && !m_failure)
            m_look_now = true;
        if (m_failure)
            gate->refuse(*m_failure);
        else if (lost)
            gate->refuse(*lost);
        std::erase_if(m_gates, [](const auto& known) { return known.expired(); });
        m_gates.push_back(gate);
    }
    sqlite3_wal_hook(other.raw(), &LogSyncer::committed, this);
    if (lost)
        m_wake.notify_one();
}

std::optional<AppError> LogSyncer::log_moved() const {
    struct stat log {};
    if (::stat(m_log_path.c_str(), &log) != 0)
        return errno == ENOENT ? std::optional(log_lost(kLogRemoved)) : std::nullopt;
    if (static_cast<std::uint64_t>(log.st_dev) != m_log_device ||
        static_cast<std::uint64_t>(log.st_ino) != m_log_inode)
        return log_lost(kLogReplaced);
    return std::nullopt;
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
    m_synced_cv.wait(lock, [&] { return m_synced >= made || m_failure; });
}

void LogSyncer::let_go_of_log() {
    std::unique_lock lock(m_mutex);
    m_let_go = true;
    m_wake.notify_one();
    m_synced_cv.wait(lock, [&] { return !m_let_go; });
}

std::optional<AppError> LogSyncer::failure() const {
    std::lock_guard lock(m_mutex);
    return m_failure;
}

std::uint64_t LogSyncer::checkpoints() const {
    std::lock_guard lock(m_mutex);
    return m_checkpoints;
}

void LogSyncer::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        const bool woken = m_wake.wait_for(lock, kIdleLook, [&] {
            return m_stopping || m_let_go || m_look_now || (!m_failure && m_commits != m_synced);
        });
        const bool look_now = std::exchange(m_look_now, false);
        if ((m_commits == m_synced || m_failure) && m_stopping)
            break;
        if (m_failure) {
            // Nothing more is synced: a let-go is answered at once.
            m_let_go = false;
            m_synced_cv.notify_all();
            continue;
        }
        if (!woken || (look_now && !m_let_go && m_commits == m_synced)) {
            // Nothing committed for a while: the log is looked at all the same, so a loss is
            // said before the next save is tried.
            lock.unlock();
            if (auto damage = log_damage())
                give_up(std::move(*damage));
            lock.lock();
            continue;
        }
        const std::uint64_t commits = m_commits;
        const bool letting_go = m_let_go;
        const bool let_rewind = letting_go || m_log_frames * m_frame_bytes > kLogRewindBytes;
        lock.unlock();
        move_hold(let_rewind);
        Status synced = checkpoint();
        std::optional<LogDamage> damage = synced ? log_damage() : std::nullopt;
        if (!synced)
            damage = LogDamage{std::move(synced).error(), false};
        if (damage) {
            synced = fail(damage->error);
            give_up(std::move(*damage));
        }
        lock.lock();
        // Only the commits made before this round's checkpoint began are known to be in what
        // it synced; a commit made while it was at the disk waits for the next round.
        if (synced)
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

Status LogSyncer::checkpoint() {
    // PASSIVE takes no lock a writer needs: the committing thread goes on while the disk works.
    // A failed or partial checkpoint leaves the commits in the log, whole, for the next one.
    int log_frames = 0;
    int copied_frames = 0;
    const int rc = sqlite3_wal_checkpoint_v2(
        m_checkpointer.raw(), "main", SQLITE_CHECKPOINT_PASSIVE, &log_frames, &copied_frames);
    // Every frame copied: SQLite synced the log before it copied and the file after.
    if (rc == SQLITE_OK && copied_frames == log_frames)
        return {};
    // Some frames stayed behind (another program's read, another program's checkpoint, or a
    // failure of the copy): SQLite may not have synced the log at all, so it is synced here.
    // A copy that failed is tried again by the next round; the commits are safe in the log.
    return sync_log();
}

Status LogSyncer::sync_log() {
    sqlite3_file* log = nullptr;
    const int found =
        sqlite3_file_control(m_checkpointer.raw(), "main", SQLITE_FCNTL_JOURNAL_POINTER, &log);
    if (found != SQLITE_OK || log == nullptr || log->pMethods == nullptr)
        return fail(log_lost("the workspace's log file could not be reached to sync it"));
    if (log->pMethods->xSync(log, SQLITE_SYNC_NORMAL) != SQLITE_OK)
        return fail(log_lost("the disk refused to store the latest saves"));
    return {};
}

std::optional<LogSyncer::LogDamage> LogSyncer::log_damage() {
    const auto look = [this](std::int64_t frames) -> std::optional<LogDamage> {
        if (std::optional<AppError> moved = log_moved())
            return LogDamage{std::move(*moved), true};
        struct stat log {};
        if (::stat(m_log_path.c_str(), &log) != 0)
            return std::nullopt;
        // A log cut short and written past again by the next commit is long enough, but its
        // header reads as zeros.
        if (frames > 0 && (log.st_size < kLogHeaderBytes + frames * m_frame_bytes ||
                           !starts_as_a_log(m_log_path)))
            return LogDamage{log_lost("another program cut the workspace's log file short"), false};
        return std::nullopt;
    };
    std::int64_t frames = 0;
    {
        std::lock_guard lock(m_mutex);
        frames = m_log_frames;
    }
    auto damage = look(frames);
    if (!damage)
        return std::nullopt;
    // The frames counted at the last commit may have been emptied out of the log by another
    // program's complete checkpoint since: SQLite's count of them now decides.
    int log_frames = 0;
    int copied_frames = 0;
    (void)sqlite3_wal_checkpoint_v2(m_checkpointer.raw(), "main", SQLITE_CHECKPOINT_PASSIVE,
                                    &log_frames, &copied_frames);
    {
        std::lock_guard lock(m_mutex);
        m_log_frames = log_frames;
    }
    return look(log_frames);
}

void LogSyncer::give_up(LogDamage damage) {
    // A log removed or replaced at its path is still whole through the thread's own handle:
    // without a read of ours in the way, the checkpoint copies all of it into the file, which
    // is what outlives the program now. A log cut short is copied from no more: its missing
    // frames would read as pages of zeros.
    if (damage.rescue) {
        move_hold(true);
        int log_frames = 0;
        int copied_frames = 0;
        (void)sqlite3_wal_checkpoint_v2(m_checkpointer.raw(), "main", SQLITE_CHECKPOINT_FULL,
                                        &log_frames, &copied_frames);
    }
    std::lock_guard lock(m_mutex);
    if (m_failure)
        return;
    m_failure = damage.error;
    for (const auto& known : m_gates)
        if (auto gate = known.lock())
            gate->refuse(damage.error);
    m_synced_cv.notify_all();
}

} // namespace norva
