/*
 * Restacks list delegates by their `index` and hides the ones set aside, later rather than at
 * once. Rows set aside collect in one shared list, whatever their window. A single pass empties
 * it: after the next frame of a watched window, on input that comes sooner, or on a later event
 * loop turn when the window is not exposed. A row taken back before that pass leaves the list and
 * so stays visible.
 */
#include "ui/grid/delegate_order.hpp"

#include <QQuickItem>
#include <QQuickWindow>
#include <QVariant>

#include <optional>
#include <utility>

namespace norva::ui {
namespace {

std::optional<int> row_of(const QQuickItem* item) {
    // A missing property reads as an invalid QVariant, which must not turn into 0, a real row.
    const QVariant index = item->property("index");
    if (!index.isValid())
        return std::nullopt;
    return index.toInt();
}

} // namespace

void DelegateOrder::keep_in_index_order(QQuickItem* row) const {
    if (!row || !row->parentItem())
        return;
    const std::optional<int> own = row_of(row);
    if (!own)
        return;
    QQuickItem* previous = nullptr;
    QQuickItem* next = nullptr;
    int previous_row = 0;
    int next_row = 0;
    for (QQuickItem* other : row->parentItem()->childItems()) {
        if (other == row || !other->isVisible())
            continue;
        const std::optional<int> at = row_of(other);
        if (!at)
            continue;
        // For own row 5 among siblings 2, 4, 9 and 7, `previous` goes 2 then 4 and `next` goes 9
        // then 7, so the row is stacked before 7.
        if (*at > *own && (!next || *at < next_row)) {
            next = other;
            next_row = *at;
        } else if (*at < *own && (!previous || *at > previous_row)) {
            previous = other;
            previous_row = *at;
        }
    }
    if (next)
        row->stackBefore(next);
    else if (previous)
        row->stackAfter(previous);
}

void DelegateOrder::set_aside(QQuickItem* row) {
    if (!row)
        return;
    if (QQuickWindow* window = row->window()) {
        QQuickItem* focused = window->activeFocusItem();
        // `isAncestorOf` does not count the item itself, hence the separate comparison.
        if (focused && (focused == row || row->isAncestorOf(focused)))
            focused->setFocus(false);
    }
    m_set_aside.append(row);
    QQuickWindow* window = row->window();
    if (window && window->isExposed()) {
        hide_after_frame(window);
    } else if (!m_hiding_queued) {
        // An unexposed window may never swap a frame, so the event loop stands in; the flag lets
        // many rows share one queued call.
        m_hiding_queued = true;
        QMetaObject::invokeMethod(this, &DelegateOrder::hide_rows_set_aside, Qt::QueuedConnection);
    }
}

void DelegateOrder::hide_after_frame(QQuickWindow* window) {
    for (const WatchedWindow& watched : std::as_const(m_watched))
        if (watched.window == window)
            return;
    // Queued, so that the hiding runs on the event loop's turn after the frame, not inside
    // the render loop (and, with a render thread, on this thread).
    const QMetaObject::Connection frame_shown =
        connect(window, &QQuickWindow::frameSwapped, this, &DelegateOrder::hide_rows_set_aside,
                Qt::QueuedConnection);
    m_watched.append({window, frame_shown});
    window->installEventFilter(this);
    // The view that set the row aside has changed what it shows, so a frame is coming; asking
    // for it makes sure of it.
    window->update();
}

bool DelegateOrder::eventFilter(QObject* watched, QEvent* event) {
    // The filter runs before the window handles the event, and the event is then passed on, not
    // consumed.
    if (event->isInputEvent() && !m_set_aside.isEmpty())
        hide_rows_set_aside();
    return QObject::eventFilter(watched, event);
}

void DelegateOrder::show_again(QQuickItem* row) {
    if (!row)
        return;
    m_set_aside.removeAll(row);
    row->setVisible(true);
    keep_in_index_order(row);
}

int DelegateOrder::focused_row(QQuickItem* view) const {
    QQuickWindow* window = view ? view->window() : nullptr;
    const auto* content = view ? view->property("contentItem").value<QQuickItem*>() : nullptr;
    if (!window || !content)
        return -1;
    // Climbs from the focused item to the direct child of the content item, which is the delegate;
    // focus outside the view runs out of parents and gives -1.
    for (QQuickItem* item = window->activeFocusItem(); item; item = item->parentItem())
        if (item->parentItem() == content)
            return row_of(item).value_or(-1);
    return -1;
}

void DelegateOrder::hide_rows_set_aside() {
    m_hiding_queued = false;
    for (const WatchedWindow& watched : std::exchange(m_watched, {})) {
        disconnect(watched.frame_shown);
        if (watched.window)
            watched.window->removeEventFilter(this);
    }
    // The member is emptied before the loop, so a row set aside while others are being hidden
    // starts a new list instead of changing this one.
    const QList<QPointer<QQuickItem>> rows = std::exchange(m_set_aside, {});
    for (const QPointer<QQuickItem>& row : rows)
        if (row)
            row->setVisible(false);
}

} // namespace norva::ui
