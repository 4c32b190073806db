/*
 * Puts a wrapper between SQLite and its default file system: the constructor registers a changed
 * copy of that VFS as the default, opening a file wraps the real one, and each sync is counted
 * before it is passed on. SQLite hands the sync method only a file, so the living trace is found
 * through a static pointer, which means one trace at a time. The hold flags are shared between
 * threads under one mutex and condition variable. Connections should be opened after the trace is
 * built and closed before it is destroyed.
 */
#include "support/sync_trace.hpp"

namespace norva::test {

SyncTrace* SyncTrace::s_trace = nullptr;

// Copying the real VFS keeps the entries not replaced below working as before.
SyncTrace::SyncTrace() : m_real(sqlite3_vfs_find(nullptr)), m_vfs(*m_real) {
    s_trace = this;
    m_vfs.zName = "norva-sync-trace";
    // SQLite allocates this many bytes per file, so they must cover the wrapper and the real file
    // behind it.
    m_vfs.szOsFile = static_cast<int>(sizeof(File)) + m_real->szOsFile;
    m_vfs.pAppData = this;
    m_vfs.xOpen = &SyncTrace::open;
    sqlite3_vfs_register(&m_vfs, 1);
}

// A thread still held is let go first; then the real VFS becomes the default again, before the
// pointer is cleared.
SyncTrace::~SyncTrace() {
    release();
    sqlite3_vfs_unregister(&m_vfs);
    sqlite3_vfs_register(m_real, 1);
    s_trace = nullptr;
}

void SyncTrace::hold_next_sync() {
    std::lock_guard lock(m_mutex);
    m_hold_next = true;
}

// The condition is a flag, so a sync held before this call is seen too. Without a sync from
// another thread this keeps waiting.
void SyncTrace::wait_until_held() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_holding; });
}

// Clearing both flags also cancels a hold that no sync has met yet.
void SyncTrace::release() {
    {
        std::lock_guard lock(m_mutex);
        m_hold_next = false;
        m_holding = false;
    }
    m_changed.notify_all();
}

int SyncTrace::open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags,
                    int* out_flags) {
    auto* self = static_cast<SyncTrace*>(vfs->pAppData);
    auto* wrapped = reinterpret_cast<File*>(file);
    // The real file's object starts right after the wrapper, in the same allocation.
    wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
    wrapped->kind = (flags & SQLITE_OPEN_MAIN_DB) != 0 ? Kind::Database
                    : (flags & SQLITE_OPEN_WAL) != 0   ? Kind::Log
                                                       : Kind::Other;
    const int rc = self->m_real->xOpen(self->m_real, name, wrapped->real, flags, out_flags);
    // SQLite closes a file whose methods are set, even after a failed open, so the wrapper has
    // methods exactly when the real file does.
    wrapped->base.pMethods = wrapped->real->pMethods ? &s_methods : nullptr;
    return rc;
}

int SyncTrace::sync(sqlite3_file* file, int flags) {
    SyncTrace& trace = *s_trace;
    // The thread that built the trace is never held, since it is the one expected to call
    // `release`.
    if (std::this_thread::get_id() == trace.m_thread) {
        ++trace.m_here;
    } else {
        // Counted as it is asked for: a held sync is one that began before what the test
        // does while it waits.
        ++trace.m_elsewhere;
        ++trace.m_elsewhere_of[index(reinterpret_cast<File*>(file)->kind)];
        std::unique_lock lock(trace.m_mutex);
        if (trace.m_hold_next) {
            // Disarmed at once, so one call of `hold_next_sync` stops one sync and later ones
            // pass.
            trace.m_hold_next = false;
            trace.m_holding = true;
            trace.m_changed.notify_all();
            // Waiting gives up the mutex, which lets the test's thread enter `release`.
            trace.m_changed.wait(lock, [&] { return !trace.m_holding; });
        }
    }
    return real(file)->xSync(real_of(file), flags);
}

// Everything else is handed to the real file as it is.
const sqlite3_io_methods SyncTrace::s_methods = {
    3,
    [](sqlite3_file* f) {
        const int rc = real(f)->xClose(real_of(f));
        f->pMethods = nullptr;
        return rc;
    },
    [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
        return real(f)->xRead(real_of(f), b, n, o);
    },
    [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        return real(f)->xWrite(real_of(f), b, n, o);
    },
    [](sqlite3_file* f, sqlite3_int64 n) { return real(f)->xTruncate(real_of(f), n); },
    &SyncTrace::sync,
    [](sqlite3_file* f, sqlite3_int64* n) { return real(f)->xFileSize(real_of(f), n); },
    [](sqlite3_file* f, int l) { return real(f)->xLock(real_of(f), l); },
    [](sqlite3_file* f, int l) { return real(f)->xUnlock(real_of(f), l); },
    [](sqlite3_file* f, int* r) { return real(f)->xCheckReservedLock(real_of(f), r); },
    [](sqlite3_file* f, int op, void* a) { return real(f)->xFileControl(real_of(f), op, a); },
    [](sqlite3_file* f) { return real(f)->xSectorSize(real_of(f)); },
    [](sqlite3_file* f) { return real(f)->xDeviceCharacteristics(real_of(f)); },
    [](sqlite3_file* f, int p, int s, int e, void volatile** m) {
        return real(f)->xShmMap(real_of(f), p, s, e, m);
    },
    [](sqlite3_file* f, int o, int n, int l) { return real(f)->xShmLock(real_of(f), o, n, l); },
    [](sqlite3_file* f) { real(f)->xShmBarrier(real_of(f)); },
    [](sqlite3_file* f, int d) { return real(f)->xShmUnmap(real_of(f), d); },
    [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
        return real(f)->xFetch(real_of(f), o, n, p);
    },
    [](sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->xUnfetch(real_of(f), o, p); },
};

} // namespace norva::test
