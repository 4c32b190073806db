#pragma once

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace norva::test {

/// While it lives, every connection opened goes through SQLite's own file system with each
/// sync recorded: by the thread that asked for it (the test's, or any other) and by the file
/// it was asked of (the database file, its write-ahead log, anything else). A sync of another
/// thread can be stopped at the disk's door, to make something happen while it waits there.
class SyncTrace {
  public:
    /// What a file is to SQLite.
    enum class Kind { Database, Log, Other };

    SyncTrace();
    ~SyncTrace();
    SyncTrace(const SyncTrace&) = delete;
    SyncTrace& operator=(const SyncTrace&) = delete;

    /// Syncs of every file asked by the test's thread, and by any other.
    [[nodiscard]] int on_this_thread() const { return m_here; }
    [[nodiscard]] int elsewhere() const { return m_elsewhere; }
    /// Syncs of files of one kind asked by threads other than the test's (a held one counts
    /// from the moment it is asked for).
    [[nodiscard]] int elsewhere(Kind kind) const { return m_elsewhere_of[index(kind)]; }

    /// The next sync another thread asks for waits, before it reaches the disk, until
    /// `release`. `wait_until_held` returns once one waits.
    void hold_next_sync();
    void wait_until_held();
    void release();

  private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        Kind kind;
    };
    static int index(Kind kind) { return static_cast<int>(kind); }
    static sqlite3_file* real_of(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }
    /// The real file's methods: SQLite gives the database and its log and journals methods of
    /// their own.
    static const sqlite3_io_methods* real(sqlite3_file* file) { return real_of(file)->pMethods; }
    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags,
                    int* out_flags);
    static int sync(sqlite3_file* file, int flags);
    static const sqlite3_io_methods s_methods;
    static SyncTrace* s_trace;

    sqlite3_vfs* m_real;
    sqlite3_vfs m_vfs;
    std::thread::id m_thread = std::this_thread::get_id();
    std::atomic<int> m_here{0};
    std::atomic<int> m_elsewhere{0};
    std::atomic<int> m_elsewhere_of[3] = {0, 0, 0};

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_hold_next = false;
    bool m_holding = false;
};

} // namespace norva::test
