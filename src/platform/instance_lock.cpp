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
    return {errors::FileOperation{"lock data folder", file,
                                  OsError::from(std::error_code(code, std::system_category()))}};
}

} // namespace

Result<InstanceLock> InstanceLock::acquire(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
#ifdef _WIN32
    // Opened without sharing: a second open of the file fails while this handle lives.
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_SHARING_VIOLATION)
            return fail(AppError{errors::AlreadyRunning{folder}});
        return fail(lock_failure(file, static_cast<int>(error)));
    }
    return InstanceLock(reinterpret_cast<std::intptr_t>(handle));
#else
    // Never a link followed to somewhere else, never inherited by a child (the reading child
    // would otherwise keep the lock after the program ended).
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return fail(lock_failure(file, errno));
    // flock, not fcntl's record locks: a record lock is dropped when any descriptor of the file
    // in the process closes, and two of a process's opens would not exclude each other.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return fail(AppError{errors::AlreadyRunning{folder}});
        return fail(lock_failure(file, error));
    }
    return InstanceLock(fd);
#endif
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : m_handle(std::exchange(other.m_handle, kNoHandle)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        release();
        m_handle = std::exchange(other.m_handle, kNoHandle);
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
