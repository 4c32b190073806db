#pragma once

#include <QObject>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace norva::ui {

/// Puts the keyboard on the row of one record in a list view of records (a ListView over a
/// RowListModel), for an action that brings a record into a list the focus was not in: the
/// record restored from the hidden list, shown again in the active one.
class RecordRowFocus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

  public:
    using QObject::QObject;

    /// The row of the record whose `id` is `id` is brought into sight and its first control
    /// (its first cell) takes the keyboard focus. False, and the focus left where it is, when
    /// the list does not hold the record or its row has no control to focus.
    Q_INVOKABLE bool focus_record(QQuickItem* view, const QVariant& id) const;
};

} // namespace norva::ui
