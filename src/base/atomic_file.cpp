/*
 * Replaces a file's content by writing a temporary sibling and renaming it over the target. The
 * sibling shares the target's folder because rename cannot cross file systems. A guard object owns
 * the sibling's descriptor and name from creation on, so an early return closes and unlinks it.
 * The order is fixed: write, flush, close, rename, then flush the folder.
 */
#include "base/atomic_file.hpp"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace norva {

namespace {

namespace fs = std::filesystem;

std::error_code last_os_error() {
    return {errno, std::system_category()};
}

/// Closes the descriptor and removes the temporary file unless the write went through.
class PendingFile {
  public:
    PendingFile(fs::path path, int fd) : m_path(std::move(path)), m_fd(fd) {}
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile() {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_kept)
            ::unlink(m_path.c_str());
    }

    [[nodiscard]] std::expected<void, std::error_code> write_all(std::string_view bytes) {
        // One write may take only part of the data: if 6 of 10 bytes go out, the next pass sends
        // the remaining 4. Empty input skips the loop and leaves an empty file.
        while (!bytes.empty()) {
            const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return std::unexpected(last_os_error());
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        // The content must be on disk before the rename makes it the file's content.
        if (::fsync(m_fd) != 0)
            return std::unexpected(last_os_error());
        const int fd = m_fd;
        // Ownership is given up before closing, so the destructor cannot close the same number
        // again after another open has reused it.
        m_fd = -1;
        if (::close(fd) != 0)
            return std::unexpected(last_os_error());
        return {};
    }

    [[nodiscard]] std::expected<void, std::error_code> rename_over(const fs::path& target) {
        if (::rename(m_path.c_str(), target.c_str()) != 0)
            return std::unexpected(last_os_error());
        // From here the temporary name no longer exists, and the destructor must not unlink it.
        m_kept = true;
        return {};
    }

  private:
    fs::path m_path;
    int m_fd;
    bool m_kept = false;
};

std::atomic<unsigned> g_sequence{0};

/// Create a fresh file in the target's folder, named after the target and hidden.
std::expected<PendingFile, std::error_code> create_sibling(const fs::path& path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = path;
        // For target a.json, process 42 and sequence 0 this gives .a.json.tmp-42-0. The process id
        // separates processes, the counter separates calls within one.
        candidate.replace_filename("." + path.filename().string() + ".tmp-" +
                                   std::to_string(::getpid()) + "-" +
                                   std::to_string(g_sequence.fetch_add(1)));
        // O_EXCL refuses an existing name, such as a leftover, and the loop then tries the next
        // number.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // Replacing a file's content keeps the permissions it had.
            struct stat existing {};
            if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
                ::fchmod(fd, existing.st_mode & 07777);
            // Built in place because the guard can be neither copied nor moved.
            return std::expected<PendingFile, std::error_code>(std::in_place, candidate, fd);
        }
        if (errno != EEXIST)
            return std::unexpected(last_os_error());
    }
    return std::unexpected(std::make_error_code(std::errc::file_exists));
}

} // namespace

std::expected<void, std::error_code> write_file_atomically(const fs::path& path,
                                                           std::string_view bytes) {
    // An empty path or one ending in a slash, like "dir/", names no file to replace.
    if (path.filename().empty())
        return std::unexpected(std::make_error_code(std::errc::is_a_directory));
    auto pending = create_sibling(path);
    if (!pending)
        return std::unexpected(pending.error());
    if (auto written = pending->write_all(bytes); !written)
        return written;
    if (auto renamed = pending->rename_over(path); !renamed)
        return renamed;
    // Make the rename itself durable; a folder that cannot be opened or flushed only loses that.
    (void)sync_folder(path.has_parent_path() ? path.parent_path() : fs::path("."));
    return {};
}

std::expected<void, std::error_code> sync_folder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::unexpected(last_os_error());
    const int synced = ::fsync(fd);
    // The error is taken before the close, which could overwrite errno.
    const std::error_code error = synced != 0 ? last_os_error() : std::error_code();
    ::close(fd);
    if (error)
        return std::unexpected(error);
    return {};
}

} // namespace norva
