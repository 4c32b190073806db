#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QtGlobal>

// The rows of the Due area's list model (a Q_GADGET, so that a RowListModel offers each field as
// a role: a delegate declares `required property string what`).

namespace norva::ui {

/// One thing that falls due, as the Due page lists it.
struct DueListRow {
    Q_GADGET
    Q_PROPERTY(QString date MEMBER date)
    Q_PROPERTY(QString what MEMBER what)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString days_text MEMBER days_text)
    Q_PROPERTY(bool overdue MEMBER overdue)
    Q_PROPERTY(bool opens_unverified MEMBER opens_unverified)
    Q_PROPERTY(int record_kind MEMBER record_kind)
    Q_PROPERTY(qint64 record_id MEMBER record_id)
    Q_PROPERTY(qint64 key MEMBER key)
  public:
    QString date; ///< "YYYY-MM-DD", or the stored text when it does not read as a date
    /// "Domain registration ends", "Verification due", "Work item due", "Never verified" (with
    /// the count of alike pending services the row stands for)
    QString what;
    QString name;      ///< the record's display name
    QString days_text; ///< "3 days left", "due today", "overdue by 1 day", "date not readable"
    bool overdue = false;
    /// The first of the entries never verified, which come after every dated row: the list
    /// marks where they begin.
    bool opens_unverified = false;
    int record_kind = 0; ///< 0 service, 1 domain, 2 work item
    qint64 record_id = 0;
    qint64 key = 0; ///< the row's identity across refreshes: record and reason
    bool operator==(const DueListRow&) const = default;
};

} // namespace norva::ui
