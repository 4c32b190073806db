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
class InstanceLock {
  public:
    /// Take the lock of the store file at `database_path`, made empty when missing (SQLite
    /// takes an empty file as a new store). `AlreadyRunning`, naming the file's folder, when
    /// another process holds it; `FileOperation` ("lock workspace file") when the file can be
    /// neither opened nor made.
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

  private:
    InstanceLock(std::intptr_t handle, bool exclusive) : m_handle(handle), m_exclusive(exclusive) {}
    void release();
    std::intptr_t m_handle;
    bool m_exclusive;
};

} // namespace norva::platform
