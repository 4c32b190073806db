#include "platform/instance_lock.hpp"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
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

#ifndef _WIN32
/// The first line of a small system file; empty when it cannot be read.
std::string first_line(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

/// When process `pid` started, in clock ticks since the boot: with the boot's id, what tells
/// this process from a later one given the same number. Empty when there is no such process.
std::string process_start(long pid) {
    const std::string stat = first_line("/proc/" + std::to_string(pid) + "/stat");
    // The command name may hold spaces and parentheses: the fields are counted after its end.
    const std::size_t end = stat.rfind(')');
    if (end == std::string::npos)
        return {};
    std::istringstream fields(stat.substr(end + 1));
    std::string field;
    // Fields 3 to 22 follow the name; the start time is the twenty-second.
    for (int index = 3; index <= 22 && fields >> field; ++index)
        if (index == 22)
            return field;
    return {};
}

/// Who this process is, as `norva.lock` says it: the boot's id, the process id and its start.
std::string this_process() {
    const long pid = static_cast<long>(::getpid());
    return first_line("/proc/sys/kernel/random/boot_id") + ' ' + std::to_string(pid) + ' ' +
           process_start(pid);
}

/// `norva.lock` at `mark` names another process of this boot that still runs.
bool named_in_use_by_another(const std::filesystem::path& mark) {
    std::istringstream named(first_line(mark));
    std::string boot;
    long pid = 0;
    std::string start;
    if (!(named >> boot >> pid >> start) || pid <= 0 || pid == static_cast<long>(::getpid()))
        return false;
    return boot == first_line("/proc/sys/kernel/random/boot_id") && process_start(pid) == start;
}
#endif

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
        return InstanceLock(reinterpret_cast<std::intptr_t>(handle), false, {});
    }
    return InstanceLock(reinterpret_cast<std::intptr_t>(handle), true, {});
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
    std::error_code ec;
    std::filesystem::path file = std::filesystem::canonical(database_path, ec);
    if (ec)
        file = database_path;
    std::filesystem::path mark = file.parent_path() / kMarkFileName;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            ::close(fd);
            return fail(already_running(database_path));
        }
        return InstanceLock(fd, false, std::move(mark));
    }
    if (named_in_use_by_another(mark)) {
        ::close(fd);
        return fail(already_running(database_path));
    }
    return InstanceLock(fd, true, std::move(mark));
#endif
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : m_handle(std::exchange(other.m_handle, kNoHandle)), m_exclusive(other.m_exclusive),
      m_mark(std::move(other.m_mark)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        release();
        m_handle = std::exchange(other.m_handle, kNoHandle);
        m_exclusive = other.m_exclusive;
        m_mark = std::move(other.m_mark);
    }
    return *this;
}

void InstanceLock::mark_in_use() const {
#ifndef _WIN32
    if (m_handle == kNoHandle || m_mark.empty())
        return;
    // Never a link followed to somewhere else, never inherited by a child.
    const int fd =
        ::open(m_mark.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    const std::string line = this_process() + '\n';
    (void)!::write(fd, line.data(), line.size());
    ::close(fd);
#endif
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
