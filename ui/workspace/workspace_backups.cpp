// The Workspace area's backups and restore: the copies are made on a worker thread through
// connections of their own, and only the replacing of the store itself runs on the window's.
#include "ui/workspace/workspace_controller.hpp"

#include "db/backups.hpp"
#include "db/settings.hpp"
#include "ui/common/qt_text.hpp"
#include "ui/window/status_line.hpp"

#include <QDateTime>
#include <QLocale>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

namespace norva::ui {

namespace {

namespace fs = std::filesystem;

/// "Backups to keep", as the backups and the copies kept by restores are pruned to.
unsigned retention(SettingsController& settings) {
    return static_cast<unsigned>(std::clamp(settings.backup_retention(),
                                            static_cast<int>(kMinBackupsKept),
                                            static_cast<int>(kMaxBackupsKept)));
}

BackupListRow backup_row(const BackupCopy& copy) {
    BackupListRow row;
    row.file_name = to_qstring(copy.file_name);
    row.time_text =
        QDateTime::fromSecsSinceEpoch(copy.seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    row.size_text = QLocale::c().formattedDataSize(static_cast<qint64>(copy.bytes), 1,
                                                   QLocale::DataSizeSIFormat);
    row.kind_text =
        copy.before_restore ? QStringLiteral("Before a restore") : QStringLiteral("Backup");
    return row;
}

} // namespace

void WorkspaceController::create_backup() {
    if (backup_running())
        return;
    const auto& database_path = m_workspace.store().database_path();
    if (!database_path) {
        // The demo store has no file: refused before any thread is asked.
        show_status(m_window, invalid("Demo workspaces do not create disk backups"));
        return;
    }
    const unsigned keep = retention(m_settings);
    set_backup_running(true);
    show_success(m_window, QStringLiteral("Creating backup…"));
    QtConcurrent::run([path = *database_path, keep] {
        return create_backup_of_file(path, keep, std::chrono::system_clock::now());
    }).then(this, [this](Result<fs::path> backup) {
        set_backup_running(false);
        list_backups();
        if (!backup) {
            show_status(m_window, backup.error());
            return;
        }
        show_success(m_window, QStringLiteral("Backup created: ") + to_qstring(backup->string()));
    });
}

void WorkspaceController::list_backups() {
    const auto& database_path =
        m_workspace.demo_open() ? std::optional<fs::path>() : m_workspace.store().database_path();
    QList<BackupListRow> rows;
    if (database_path) {
        Result<std::vector<BackupCopy>> copies = norva::list_backups(*database_path);
        if (!copies)
            set_restore_message(to_qstring(error_message(copies.error())));
        else
            for (const BackupCopy& copy : *copies)
                rows.append(backup_row(copy));
    }
    set_backup_rows(rows);
    const bool listed = std::any_of(rows.begin(), rows.end(), [this](const BackupListRow& row) {
        return row.file_name == restore_choice();
    });
    if (!listed) {
        set_restore_choice(QString());
        set_restore_confirming(false);
    }
}

void WorkspaceController::open_restore() {
    if (m_workspace.demo_open() || restore_open())
        return;
    set_restore_choice(QString());
    set_restore_confirming(false);
    set_restore_message(QString());
    list_backups();
    set_restore_open(true);
}

void WorkspaceController::close_restore() {
    if (backup_running() && restore_confirming())
        return;
    set_restore_open(false);
    set_restore_confirming(false);
    set_restore_message(QString());
}

void WorkspaceController::ask_restore() {
    const auto& database_path = m_workspace.store().database_path();
    if (restore_choice().isEmpty() || backup_running() || m_workspace.demo_open() || !database_path)
        return;
    // The backup may have gone since the list was read (removed by hand, pruned by a newer
    // backup): the refusal names it, and the list, read again, drops it and the choice.
    const Status present = check_backup_present(*database_path, to_utf8(restore_choice()));
    list_backups();
    if (!present) {
        set_restore_message(to_qstring(error_message(present.error())));
        return;
    }
    if (restore_choice().isEmpty())
        return; // the folder could not be read; list_backups says why
    const QList<BackupListRow> rows = backup_rows_list();
    const auto chosen = std::find_if(rows.begin(), rows.end(), [this](const BackupListRow& row) {
        return row.file_name == restore_choice();
    });
    set_restore_question(QStringLiteral("Replace your workspace with the backup of %1 (%2)? Your "
                                        "workspace as it is now is copied to the backups folder "
                                        "first.")
                             .arg(chosen->time_text, chosen->file_name));
    set_restore_message(QString());
    set_restore_confirming(true);
}

void WorkspaceController::back_from_restore_question() {
    if (!backup_running())
        set_restore_confirming(false);
}

void WorkspaceController::restore_backup() {
    if (!restore_confirming() || backup_running() || m_workspace.demo_open())
        return;
    const auto& database_path = m_workspace.store().database_path();
    if (!database_path)
        return;
    set_backup_running(true);
    set_restore_message(QString());
    // What the store holds now; a save made while the copies are made is caught by it.
    Result<StoreChangeMark> mark = m_workspace.store().change_mark();
    QtConcurrent::run([path = *database_path, name = to_utf8(restore_choice())] {
        return prepare_restore(path, name, std::chrono::system_clock::now());
    }).then(this, [this, mark = std::move(mark)](Result<PreparedRestore> prepared) mutable {
        finish_restore(std::move(prepared), std::move(mark));
    });
}

void WorkspaceController::finish_restore(Result<PreparedRestore> prepared,
                                         Result<StoreChangeMark> mark_before) {
    set_backup_running(false);
    // The reason and the list read again come before the question goes, so the dialog, as it
    // leaves the question, sees whether the chosen backup is still there.
    auto refuse = [this](const QString& why) {
        set_restore_message(why);
        list_backups();
        set_restore_confirming(false);
    };
    if (!prepared) {
        refuse(to_qstring(error_message(prepared.error())));
        return;
    }
    Store& store = m_workspace.store();
    const fs::path database_path = *store.database_path();
    // A save since the copy of the store was taken: the copy is taken again, here, so the kept
    // store holds every save up to the replacement.
    Result<StoreChangeMark> mark_now = store.change_mark();
    if (!mark_before || !mark_now || *mark_before != *mark_now) {
        if (Status copied = copy_whole_database(store.db(), prepared->kept_pending); !copied) {
            drop_prepared_restore(*prepared);
            refuse(to_qstring(error_message(copied.error())));
            return;
        }
    }
    // Another program reading the file would go on reading the replaced one, and its log. Its
    // hold is met at once, never waited out on the window's thread.
    const std::int64_t busy_timeout = store.db().query_int("PRAGMA busy_timeout").value_or(0);
    (void)store.db().exec("PRAGMA busy_timeout = 0");
    const Status folded = store.release_file_for_replacement();
    (void)store.db().exec("PRAGMA busy_timeout = " + std::to_string(busy_timeout));
    if (!folded) {
        drop_prepared_restore(*prepared);
        refuse(QStringLiteral("Another program is using the workspace file; close it and try "
                              "again"));
        return;
    }
    // The swap begins: only now is the store as it stood kept, and listed.
    if (Status kept = keep_replaced_store(*prepared, retention(m_settings)); !kept) {
        drop_prepared_restore(*prepared);
        refuse(to_qstring(error_message(kept.error())));
        return;
    }
    // The lock of this copy goes with the file: the staged copy, which takes the store's place,
    // is locked before the store lets go of its own. The old lock is let go of only once no
    // connection of this process has the replaced file open.
    std::optional<platform::InstanceLock> replaced_lock = store.take_instance_lock();
    std::optional<platform::InstanceLock> restored_lock;
    if (replaced_lock) {
        if (auto locked = platform::InstanceLock::acquire(prepared->staged))
            restored_lock.emplace(std::move(*locked));
    }
    {
        // The store closes here, its log folded back, before its file is replaced.
        Store closing = std::move(store);
    }
    Result<Store> restored = open_restored(database_path, *prepared);
    QString done;
    if (restored) {
        if (restored_lock)
            restored->hold_instance_lock(std::move(*restored_lock));
        // The watch, the log's and the read-only notice's, starts afresh on the restored store.
        m_workspace.replace_store(std::move(*restored));
        done = QStringLiteral("Backup restored: ") + restore_choice() +
               QStringLiteral(". The replaced workspace was kept as ") +
               to_qstring(prepared->kept.filename().string());
    } else {
        done =
            reopen_after_failed_restore(database_path, restored.error(), std::move(replaced_lock));
    }
    after_switch(load_settings(m_workspace.store()));
    set_restore_open(!restored);
    set_restore_confirming(false);
    list_backups();
    if (restored) {
        say_switched(done);
    } else {
        set_restore_message(done);
        show_status(m_window, done);
    }
}

QString
WorkspaceController::reopen_after_failed_restore(const fs::path& database_path,
                                                 const AppError& error,
                                                 std::optional<platform::InstanceLock> lock) {
    const QString why = to_qstring(error_message(error));
    if (Result<Store> again = open_store_in(database_path.parent_path())) {
        if (lock)
            again->hold_instance_lock(std::move(*lock));
        m_workspace.replace_store(std::move(*again));
        return QStringLiteral("The backup could not be opened, your workspace is as it was: ") +
               why;
    }
    // Nothing to work on but an empty store: the window stays usable and says why.
    if (Result<Store> empty = open_memory_store())
        m_workspace.replace_store(std::move(*empty));
    return QStringLiteral("The workspace file could not be opened again; restart NORVA: ") + why;
}

} // namespace norva::ui
