#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

namespace norva::ui {

/// Keeps the delegates of a ListView among its content item's children in the order of their
/// rows. A view adds each delegate it makes as the last child and leaves a reused one where it
/// was, while the order of the children is the order in which Tab walks them and in which
/// assistive technology lists them: a list scrolled up, or widened again by a search cleared,
/// would otherwise be read in the order its rows were made. Delegates name their row by a
/// property `index` (a `required property int index`); siblings without one are left alone.
class DelegateOrder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

  public:
    using QObject::QObject;

    /// Moves `row` among its siblings to stand after the shown delegate of the nearest lower
    /// row and before that of the nearest higher one. Hidden siblings (delegates set aside
    /// for reuse, which keep the index of their last use) are passed over.
    Q_INVOKABLE void keep_in_index_order(QQuickItem* row) const;

    /// A delegate set aside for reuse: the view only stops drawing it, so it is hidden too,
    /// which takes it out of the focus chain and away from assistive technology, and the
    /// keyboard focus inside it (which hiding keeps) is given up at once, as destroying it did.
    /// The hiding waits until the window has shown its next frame: a view that sets rows aside
    /// and takes them back in one layout, as a keystroke makes it do, then hides and shows
    /// again only the rows it keeps aside, and hiding a row, which visits every item in it and
    /// drops its nodes from the scene, is not paid for by the frame that answers the keystroke.
    /// Input that reaches the window before then hides them first, so a Tab pressed in between
    /// cannot land on a row set aside.
    Q_INVOKABLE void set_aside(QQuickItem* row);

    /// A delegate taken back from reuse for another row: shown again, in its row's place.
    Q_INVOKABLE void show_again(QQuickItem* row);

    /// The row of the delegate of `view` (a ListView) that holds the window's keyboard focus
    /// or has it inside, -1 when none does: a view that hands its rows over to the rows that
    /// come tells its model this row, which keeps its record.
    Q_INVOKABLE int focused_row(QQuickItem* view) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void hide_after_frame(QQuickWindow* window);
    void hide_rows_set_aside();

    struct WatchedWindow {
        QPointer<QQuickWindow> window;
        QMetaObject::Connection frame_shown;
    };
    QList<QPointer<QQuickItem>> m_set_aside;
    /// The windows whose next frame the hiding waits for (a window that shows no frames,
    /// none: then the event loop's next turn).
    QList<WatchedWindow> m_watched;
    bool m_hiding_queued = false;
};

} // namespace norva::ui
