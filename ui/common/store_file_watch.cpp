#include "ui/common/store_file_watch.hpp"

#include <QFileInfo>

#ifdef __linux__
#include <sys/vfs.h>
#endif

namespace norva::ui {
namespace {

QString path_text(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

/// Whether the file system holding `folder` tells of writes made by its other users: a network
/// or user-space file system is written to by other computers the local system never hears of.
bool file_system_tells_of_writes(const std::filesystem::path& folder) {
#ifdef __linux__
    struct statfs medium {};
    if (::statfs(folder.c_str(), &medium) != 0)
        return false;
    // The kernel sees only the writes made through it: another computer's writes to a shared
    // folder reach the file without a notice.
    switch (static_cast<unsigned long>(medium.f_type)) {
    case 0x6969UL:     // NFS
    case 0x517BUL:     // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case 0x65735546UL: // FUSE (sshfs, rclone and other user-space mounts)
    case 0x01021997UL: // 9P (shared folders of virtual machines)
    case 0x00C36400UL: // Ceph
    case 0x5346414FUL: // AFS
        return false;
    default:
        return true;
    }
#else
    (void)folder;
    return true;
#endif
}

} // namespace

StoreFileWatch::StoreFileWatch(const std::filesystem::path& file, const std::filesystem::path& log,
                               QObject* parent)
    : QObject(parent), m_file(path_text(file)), m_log(path_text(log)) {
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    // The folder tells of a log created or removed and of a file renamed over the store's.
    // Where the system keeps no watches for this program (inotify's instances used up), Qt
    // falls back by itself to comparing the files' times every second or so.
    m_notifies = m_watcher.addPath(path_text(folder)) && file_system_tells_of_writes(folder);
    watch_present_files();
    // The store file is open, so it exists: a watch of it that cannot be set leaves its
    // writes unheard (a rollback journal writes nothing else).
    if (!m_watcher.files().contains(m_file))
        m_notifies = false;
    const auto touch = [this] {
        watch_present_files();
        emit touched();
    };
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, touch);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, touch);
}

void StoreFileWatch::watch_present_files() {
    const QStringList watched = m_watcher.files();
    for (const QString& path : {m_file, m_log})
        if (!path.isEmpty() && !watched.contains(path) && QFileInfo::exists(path))
            m_watcher.addPath(path);
}

} // namespace norva::ui
