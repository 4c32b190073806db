#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QtGlobal>

// The rows of the Workspace area's list of backups (a Q_GADGET, so that a RowListModel offers
// each field as a role: a delegate declares `required property string time_text`).

namespace norva::ui {

/// One copy in the backups folder that the restore dialog offers.
struct BackupListRow {
    Q_GADGET
    Q_PROPERTY(QString file_name MEMBER file_name)
    Q_PROPERTY(QString time_text MEMBER time_text)
    Q_PROPERTY(QString size_text MEMBER size_text)
    Q_PROPERTY(QString kind_text MEMBER kind_text)
  public:
    QString file_name; ///< the copy's name in the backups folder: the row's identity
    QString time_text; ///< "YYYY-MM-DD HH:MM:SS", local time, from the second in the name
    QString size_text; ///< "21.3 MB"
    QString kind_text; ///< "Backup", or "Before a restore" for a store a restore replaced
    bool operator==(const BackupListRow&) const = default;
};

} // namespace norva::ui
