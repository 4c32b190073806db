#pragma once

#include "base/app_error.hpp"

#include <cstdint>
#include <filesystem>

namespace norva::platform {

/// Makes this process the one copy of the program that uses a data folder, as desktop programs
/// keep one instance: an exclusive lock on `norva.lock` in the folder, held while the object
/// lives. The system lets go of it when the process ends, however it ends, so a crash leaves
/// no lock behind to clear by hand. A second copy on the same folder would show each copy the
/// other's stale rows and hold a read that holds back the first copy's syncs.
class InstanceLock {
  public:
    /// The lock file's name inside the data folder.
    static constexpr const char* kFileName = "norva.lock";

    /// Take the lock of `folder`, which must exist. `AlreadyRunning` when another process
    /// holds it; `FileOperation` ("lock data folder") when the lock file cannot be made or
    /// locked.
    [[nodiscard]] static Result<InstanceLock> acquire(const std::filesystem::path& folder);

    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    /// Lets go of the lock (the file stays, for the next start to lock again).
    ~InstanceLock();

  private:
    explicit InstanceLock(std::intptr_t handle) : m_handle(handle) {}
    void release();
    std::intptr_t m_handle;
};

} // namespace norva::platform
