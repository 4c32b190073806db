#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

#include <filesystem>

namespace norva::ui {

/// The system's notice of writes to a store's files: the file itself and its write-ahead log
/// (which comes and goes as the store enters and leaves the log), and the folder that holds
/// them, through which a log that appears, or a file put in the store's place, is noticed. A
/// write by any connection of any program touches one of them; whether it changed the data is
/// for the store's data version to say, since a checkpoint, a read that creates the log or a
/// writer that has not committed yet touch them too.
class StoreFileWatch : public QObject {
    Q_OBJECT

  public:
    /// `file` is the store file with every link resolved, `log` its write-ahead log: both lie
    /// where SQLite keeps them, beside the file a link leads to.
    StoreFileWatch(const std::filesystem::path& file, const std::filesystem::path& log,
                   QObject* parent = nullptr);

    /// The system tells of every write to the files: false where no watch could be set, or
    /// where the files lie on a file system whose other writers (another computer sharing it)
    /// it cannot tell of.
    [[nodiscard]] bool notifies() const { return m_notifies; }

  signals:
    /// One of the files or the folder was written, created, removed or replaced.
    void touched();

  private:
    /// Watch the files that exist now and are not watched yet: the system drops the watch of a
    /// file that is removed or replaced, and a log is made anew after it was removed.
    void watch_present_files();

    QFileSystemWatcher m_watcher;
    QString m_file;
    QString m_log;
    bool m_notifies = false;
};

} // namespace norva::ui
