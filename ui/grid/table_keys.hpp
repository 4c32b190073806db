#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace norva::ui {

/// Makes a table one stop of the window's Tab order, with the arrow keys inside it, as a
/// spreadsheet has it. The table's stops are the items inside `table` that Tab would reach (its
/// cells and its rows' buttons, its column headers); the rows are the header row (`header`, when
/// it has stops) and the rows of `view`, a ListView, in their order.
///
/// - Tab or Shift+Tab from outside that would land inside the table lands on the stop the user
///   left it on (the same place in the same row, as far as the list still has it), else on the
///   first stop of the first row in sight; Tab or Shift+Tab from inside leaves the table, to the
///   first stop after it or the last one before it.
/// - Left and Right go to the row's stop before or after, Home and End to its first and last;
///   Up and Down to the same stop of the row above or below (the header row above the first
///   row), brought into sight; Page Up and Page Down a screenful of rows; Ctrl+Home and Ctrl+End
///   to the first and the last row.
/// - Every other key is the stop's own (Space and Return act as they do).
///
/// The keys are read on their way to the window, so that the list's own arrow handling never
/// moves its current row under the focus.
class TableKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// The item that holds the whole table, header and rows. (Objects to the property system,
    /// which the QML tooling of Qt 6.4 then checks without knowing items.)
    Q_PROPERTY(QObject* table READ table WRITE set_table NOTIFY table_changed)
    /// The ListView of the rows.
    Q_PROPERTY(QObject* view READ view WRITE set_view NOTIFY view_changed)
    /// The header row, or null.
    Q_PROPERTY(QObject* header READ header WRITE set_header NOTIFY header_changed)

  public:
    using QObject::QObject;

    [[nodiscard]] QObject* table() const { return m_table; }
    void set_table(QObject* table);
    [[nodiscard]] QObject* view() const { return m_view; }
    void set_view(QObject* view);
    [[nodiscard]] QObject* header() const { return m_header; }
    void set_header(QObject* header);

  signals:
    void table_changed();
    void view_changed();
    void header_changed();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    /// A row of the table: -1 the header row, else the list's row of that index.
    static constexpr int kHeaderRow = -1;

    void watch_window();
    void focus_moved();
    [[nodiscard]] bool holds(const QQuickItem* item) const;
    struct Place {
        /// kHeaderRow, or the list's index.
        int row = kHeaderRow;
        /// The shown row's item.
        QQuickItem* item = nullptr;
        /// The place of the focused stop among the row's stops.
        int stop = 0;
    };
    /// Where `item` is in the table; nullopt when it is in no row or on no stop of one.
    [[nodiscard]] std::optional<Place> place_of(const QQuickItem* item) const;
    /// The row's item, made and brought into sight first for a list row.
    [[nodiscard]] QQuickItem* row_item(int row) const;
    [[nodiscard]] int row_count() const;
    [[nodiscard]] int rows_in_sight() const;
    [[nodiscard]] int first_row_in_sight() const;
    /// Focuses the stop at `place` of `row` (the nearest one the row has); false when the row
    /// has none.
    bool focus_stop(int row, int place, Qt::FocusReason reason);
    bool move(int key, Qt::KeyboardModifiers modifiers);
    bool tab(bool forward);

    QPointer<QQuickItem> m_table;
    QPointer<QQuickItem> m_view;
    QPointer<QQuickItem> m_header;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_focus_connection;
    /// Where the focus last was inside the table: its row and the place of its stop there.
    int m_row = kHeaderRow - 1;
    int m_place = 0;
};

} // namespace norva::ui
