#pragma once

#include "ui/common/row_records.hpp"

#include <QMetaType>
#include <QObject>
#include <QString>

// The rows of the Import area's check of a loaded table (Q_GADGETs, so that a RowListModel
// offers each field as a role): the cells it refuses and the first rows as they will be stored.

namespace norva::ui {

/// One refused cell of the loaded table.
struct ImportProblemRow {
    Q_GADGET
    Q_PROPERTY(QString column MEMBER column)
    Q_PROPERTY(QString reason MEMBER reason)
    Q_PROPERTY(QString sentence MEMBER sentence)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(int place MEMBER place)
    Q_PROPERTY(int row MEMBER row)
  public:
    QString column;   ///< the source column's header, or the default's name
    QString reason;   ///< why the value is refused
    QString sentence; ///< the whole problem as one line: what a screen reader says of it
    QString value;    ///< the value as read (trimmed), or the default it took
    int place = 0;    ///< its place in the list: problems have no identity of their own
    int row = 0;      ///< the file's row number (the header is row 1)
    bool operator==(const ImportProblemRow&) const = default;
};

/// One of the first rows of the loaded table, as the import will store it.
struct ImportPreviewRow {
    Q_GADGET
    Q_PROPERTY(QString environment MEMBER environment)
    Q_PROPERTY(QString fate MEMBER fate)
    Q_PROPERTY(QString ip_address MEMBER ip_address)
    Q_PROPERTY(QString mark MEMBER mark)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString note MEMBER note)
    Q_PROPERTY(QString ports MEMBER ports)
    Q_PROPERTY(QString sentence MEMBER sentence)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(QString tags MEMBER tags)
    Q_PROPERTY(int row MEMBER row)
  public:
    QString environment;
    /// "add", "add_duplicate", "update", "duplicate" or "refused": what the row's mark looks like
    QString fate;
    QString ip_address;
    QString mark; ///< what the import does with it: "New", "Updates existing", ...
    QString name;
    /// What it repeats: "exists: web-01 · 10.0.0.11", "same address as row 3", ...; empty when
    /// nothing.
    QString note;
    QString ports;
    QString sentence; ///< the row as one line, mark first
    QString status;
    QString tags;
    int row = 0; ///< the file's row number
    bool operator==(const ImportPreviewRow&) const = default;
};

} // namespace norva::ui
