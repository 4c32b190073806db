#pragma once

#include "base/app_error.hpp"

#include <cstdint>
#include <filesystem>

namespace norva::platform {

/// Makes this process the one copy of the program that uses a store file, as desktop programs
/// keep one instance: an exclusive lock on the store file itself, held while the object lives.
/// The lock belongs to the file, not to the name it was reached by, so a second copy that
/// reaches the same file through a link, a linked folder, a bind mount or a second name of the
/// file is refused too. It is a lock of its own kind beside SQLite's record locks, which it
/// never meets. The system lets go of it when the process ends, however it ends, so a crash
/// leaves no lock behind to clear by hand. A second copy on the same file would show each copy
/// the other's stale rows and hold a read that holds back the first copy's syncs.
///
/// The lock is taken through a descriptor opened for reading: a store on a medium that may not
/// be written is locked all the same, and nothing is written to take it.
///
/// A lock is kept by the system that serves the file, and a FUSE view of the folder (a sync or
/// network mount, bindfs) keeps its own unless it passes them on. So a copy that may write the
/// store also says in `norva.lock` beside the store file which process of which boot of the
/// machine holds it (`mark_in_use`), a file any view of the folder shows; a start that finds it
/// naming another live process is refused too. A process that ended leaves the file naming a
/// process that no longer runs, which counts for nothing.
class InstanceLock {
  public:
    /// The file beside the store file that names the process using it.
    static constexpr const char* kMarkFileName = "norva.lock";

    /// Take the lock of the store file at `database_path`, made empty when missing (SQLite
    /// takes an empty file as a new store). `AlreadyRunning`, naming the file's folder, when
    /// another process holds it or is named in use beside it; `FileOperation` ("lock workspace
    /// file") when the file can be neither opened nor made.
    [[nodiscard]] static Result<InstanceLock> acquire(const std::filesystem::path& database_path);

    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    /// Lets go of the lock. Only once every SQLite connection of this process to the file is
    /// closed: closing any descriptor of a file drops the process's record locks on it.
    ~InstanceLock();

    /// False when the file system keeps no locks (the lock could not be taken for any reason but
    /// another holder): nothing then keeps a second copy away, and the store is opened read-only.
    [[nodiscard]] bool exclusive() const { return m_exclusive; }

    /// Name this process in `norva.lock` beside the store file, for copies that reach the file
    /// through a view whose locks are its own. Only for a store that is written: nothing is
    /// written beside one that is only read. Best effort: a folder that refuses it is left alone.
    void mark_in_use() const;

  private:
    InstanceLock(std::intptr_t handle, bool exclusive, std::filesystem::path mark)
        : m_handle(handle), m_exclusive(exclusive), m_mark(std::move(mark)) {}
    void release();
    std::intptr_t m_handle;
    bool m_exclusive;
    std::filesystem::path m_mark;
};

} // namespace norva::platform
