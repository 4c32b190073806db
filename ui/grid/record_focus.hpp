#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace norva::ui {

class RowListModel;

/// Keeps the keyboard focus of a list view of records (a ListView over a RowListModel) with the
/// record it is on, not with the place it had. A new sort, a save that moves a row, a hide, a
/// restore or a filter changes which record each place shows; the view keeps its delegates by
/// place, so the focused control would go on showing, and acting on, another record, or would
/// go with a row set aside. After every change of the rows the focus goes back to the same
/// control of the same record's row, brought into sight; when the record has left the list, to
/// the row that took its place (its neighbour). A dialog or popup opened from a row holds the
/// focus meanwhile; when it closes and the focus comes back to the list, or to nothing, it goes
/// to that record the same way (a dialog or form says so by a property `focus_returns`, true).
/// Focus the user moves out of the list is left alone.
class RecordFocus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// The ListView whose rows are watched; its model is a RowListModel. (An object to the
    /// property system, which the QML tooling of Qt 6.4 then checks without knowing items.)
    Q_PROPERTY(QObject* view READ view WRITE set_view NOTIFY view_changed)
    /// The field of a row that names its record.
    Q_PROPERTY(QString key_field READ key_field WRITE set_key_field NOTIFY key_field_changed)
    /// The control that takes the focus when the list's last row goes with it (the switch back
    /// to the other list, where a restored record now is); none: the window's rule for lost
    /// focus finds a place.
    Q_PROPERTY(QObject* when_empty READ when_empty WRITE set_when_empty NOTIFY when_empty_changed)

  public:
    using QObject::QObject;

    [[nodiscard]] QObject* view() const { return m_view; }
    void set_view(QObject* view);
    [[nodiscard]] QString key_field() const { return m_key_field; }
    void set_key_field(const QString& field);
    [[nodiscard]] QObject* when_empty() const { return m_when_empty; }
    void set_when_empty(QObject* control);

  signals:
    void view_changed();
    void key_field_changed();
    void when_empty_changed();

  private:
    enum class Hold {
        /// The focus is not on a record of this list.
        None,
        /// The focus is on a control of a row.
        InRow,
        /// A dialog or popup opened from a row has it.
        Aside,
    };

    void watch_window();
  private slots:
    /// Listens to the view's model, the one it has now.
    void watch_model();

  private:
    void focus_moved();
    void rows_changed();
    void rows_removed(int first, int last);
    void rows_inserted(int first, int last);
    void queue_restore();
    void restore();

    [[nodiscard]] QQuickItem* content() const;
    /// The shown row of the view that holds `item`, or null.
    [[nodiscard]] QQuickItem* row_holding(QQuickItem* item) const;
    /// Whether the focus on `item` is on nothing a user can act on: none, the window, the view
    /// itself, a focus scope around it (the dialog the list stands in) or a hidden item.
    [[nodiscard]] bool is_nowhere(QQuickItem* item) const;
    [[nodiscard]] QVariant key_at(int place) const;
    /// The focus is with the record at `place` now.
    void hold_at(int place);
    /// Where the record with the focus is now, or the neighbour that takes its place.
    [[nodiscard]] int place_now() const;

    QPointer<QQuickItem> m_view;
    QPointer<QQuickItem> m_when_empty;
    QPointer<RowListModel> m_model;
    QPointer<QQuickWindow> m_window;
    QString m_key_field = QStringLiteral("id");
    QMetaObject::Connection m_focus_connection;
    QList<QMetaObject::Connection> m_model_connections;

    Hold m_hold = Hold::None;
    /// The record the focus is with, its place and the records beside it at the last look:
    /// when it leaves, the next one takes the focus, or, at the end, the one before it.
    QVariant m_key;
    int m_place = -1;
    QVariant m_next_key;
    QVariant m_previous_key;
    /// The focused control as child indexes from its row down.
    QList<int> m_part;
    bool m_rows_changed = false;
    bool m_restore_queued = false;
};

} // namespace norva::ui
