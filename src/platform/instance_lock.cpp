#include "platform/instance_lock.hpp"

#include <cerrno>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace norva::platform {

namespace {

constexpr std::intptr_t kNoHandle = -1;

AppError lock_failure(const std::filesystem::path& file, int code) {
    return {errors::FileOperation{"lock workspace file", file,
                                  OsError::from(std::error_code(code, std::system_category()))}};
}

AppError already_running(const std::filesystem::path& database_path) {
    return {errors::AlreadyRunning{database_path.parent_path()}};
}

} // namespace

Result<InstanceLock> InstanceLock::acquire(const std::filesystem::path& database_path) {
#ifdef _WIN32
    // Shared with every other opener, SQLite's own connections included; the lock is one byte
    // far past any page, where no read or write of SQLite's ever falls.
    HANDLE handle = CreateFileW(database_path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return fail(lock_failure(database_path, static_cast<int>(GetLastError())));
    OVERLAPPED at{};
    at.OffsetHigh = 0x40000000u;
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        const DWORD error = GetLastError();
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
            CloseHandle(handle);
            return fail(already_running(database_path));
        }
        return InstanceLock(reinterpret_cast<std::intptr_t>(handle), false);
    }
    return InstanceLock(reinterpret_cast<std::intptr_t>(handle), true);
#else
    // Never inherited by a child: the reading child would otherwise keep the lock after the
    // program ended, and a restart would say another copy runs. A linked store file is the file
    // it names, as SQLite opens it.
    int fd = ::open(database_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT)
        fd = ::open(database_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(lock_failure(database_path, errno));
    // flock, not fcntl's record locks: SQLite's are record locks, which a lock of the same kind
    // would be merged with, and a record lock is dropped when any descriptor of the file in the
    // process closes.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            ::close(fd);
            return fail(already_running(database_path));
        }
        return InstanceLock(fd, false);
    }
    return InstanceLock(fd, true);
#endif
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : m_handle(std::exchange(other.m_handle, kNoHandle)), m_exclusive(other.m_exclusive) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        release();
        m_handle = std::exchange(other.m_handle, kNoHandle);
        m_exclusive = other.m_exclusive;
    }
    return *this;
}

InstanceLock::~InstanceLock() {
    release();
}

void InstanceLock::release() {
    if (m_handle == kNoHandle)
        return;
#ifdef _WIN32
    CloseHandle(reinterpret_cast<HANDLE>(m_handle));
#else
    ::close(static_cast<int>(m_handle));
#endif
    m_handle = kNoHandle;
}

} // namespace norva::platform
