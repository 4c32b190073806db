/*
 * Turns key presses bound for the table's window into moves of the keyboard focus. `watch_window`
 * keeps an event filter and a focus connection on whichever window holds the table; the filter
 * hands Tab to `tab` and other keys pressed inside the table to `move`. Both end in `focus_stop`,
 * which has `row_item` scroll a list row into sight before one of its stops takes the focus. The
 * focus change comes back through `focus_moved`, which records row and stop in `m_row` and
 * `m_place`. Only `tab` reads that record, to re-enter the table; `move` starts from the item
 * focused now.
 */
#include "ui/grid/table_keys.hpp"

#include "ui/controls/accessible_item.hpp"

#include <QKeyEvent>
#include <QMetaObject>

#include <algorithm>
#include <optional>

namespace norva::ui {
namespace {

// ListView.Contain: the least scroll that shows the whole row.
constexpr int kContain = 4;
// A bound on a walk along the focus chain, which wraps round the window.
constexpr int kMostSteps = 100000;

bool is_inside(const QQuickItem* item, const QQuickItem* outer) {
    for (const QQuickItem* up = item; up; up = up->parentItem())
        if (up == outer)
            return true;
    return false;
}

/// The items of the row that Tab would reach, in its order.
QList<QQuickItem*> stops_of(QQuickItem* row) {
    QList<QQuickItem*> stops;
    if (!row)
        return stops;
    // A list used as a stack gives a depth-first walk, parents before their children.
    QList<QQuickItem*> pending{row};
    while (!pending.isEmpty()) {
        QQuickItem* next = pending.takeLast();
        // Dropping the item here drops everything below it too, so a hidden or disabled group adds
        // no stops.
        if (!next->isVisible() || !next->isEnabled())
            continue;
        if (next != row && next->activeFocusOnTab())
            stops.append(next);
        // Pushed last to first, so that `takeLast` hands back the first child first and the stops
        // keep the children's order.
        const QList<QQuickItem*> below = next->childItems();
        for (auto it = below.rbegin(); it != below.rend(); ++it)
            pending.append(*it);
    }
    return stops;
}

/// The place among `stops` of the one that is `item` or holds it; -1 when none.
int stop_place(const QList<QQuickItem*>& stops, const QQuickItem* item) {
    // Climbing from the item outward finds the innermost stop first, which matters when one stop
    // lies inside another.
    for (const QQuickItem* up = item; up; up = up->parentItem())
        if (const qsizetype place = stops.indexOf(const_cast<QQuickItem*>(up)); place >= 0)
            return static_cast<int>(place);
    return -1;
}

} // namespace

void TableKeys::set_table(QObject* object) {
    auto* table = qobject_cast<QQuickItem*>(object);
    if (m_table == table)
        return;
    // Must come before `m_table` changes, or the old table's window changes would still call
    // `watch_window`.
    if (m_table)
        disconnect(m_table, nullptr, this, nullptr);
    m_table = table;
    if (m_table)
        connect(m_table, &QQuickItem::windowChanged, this, &TableKeys::watch_window);
    // A table already in a window will not signal that, so the window is looked up at once.
    watch_window();
    emit table_changed();
}

void TableKeys::set_view(QObject* object) {
    auto* view = qobject_cast<QQuickItem*>(object);
    if (m_view == view)
        return;
    // Nothing is cached from the view: its count, content item and position are read anew at each
    // use.
    m_view = view;
    emit view_changed();
}

void TableKeys::set_header(QObject* object) {
    auto* header = qobject_cast<QQuickItem*>(object);
    if (m_header == header)
        return;
    m_header = header;
    emit header_changed();
}

// Moves filter and connection together when the table enters, leaves or changes window; an
// unchanged window returns early and keeps both.
void TableKeys::watch_window() {
    QQuickWindow* const window = m_table ? m_table->window() : nullptr;
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    disconnect(m_focus_connection);
    m_window = window;
    if (!m_window)
        return;
    m_window->installEventFilter(this);
    m_focus_connection =
        connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &TableKeys::focus_moved);
}

// The table item itself does not count: focus on it is treated as outside, so Tab from there can
// still enter the table.
bool TableKeys::holds(const QQuickItem* item) const {
    return m_table && item && item != m_table && is_inside(item, m_table);
}

// Climbs from the item to the header or to a direct child of the list's content item, whichever
// comes first, then finds the stop within that row.
std::optional<TableKeys::Place> TableKeys::place_of(const QQuickItem* item) const {
    QQuickItem* const rows =
        m_view ? m_view->property("contentItem").value<QQuickItem*>() : nullptr;
    std::optional<Place> found;
    for (QQuickItem* at = const_cast<QQuickItem*>(item); at && !found; at = at->parentItem()) {
        if (m_header && at == m_header) {
            found = Place{kHeaderRow, at, 0};
        } else if (rows && at->parentItem() == rows) {
            // The content item can have children that are not list rows; without an `index` there
            // is no row to move from.
            const QVariant index = at->property("index");
            if (!index.isValid())
                return std::nullopt;
            found = Place{index.toInt(), at, 0};
        }
    }
    if (!found)
        return std::nullopt;
    found->stop = stop_place(stops_of(found->item), item);
    if (found->stop < 0)
        return std::nullopt;
    return found;
}

// Asking for a list row scrolls the view although the method is const. The order matters: the view
// is positioned, then laid out, so that the row's item exists when `itemAtIndex` looks for it.
QQuickItem* TableKeys::row_item(int row) const {
    if (row == kHeaderRow)
        return m_header;
    if (!m_view || row < 0 || row >= row_count())
        return nullptr;
    QMetaObject::invokeMethod(m_view, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, kContain));
    QMetaObject::invokeMethod(m_view, "forceLayout");
    QQuickItem* item = nullptr;
    QMetaObject::invokeMethod(m_view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item),
                              Q_ARG(int, row));
    return item;
}

int TableKeys::row_count() const {
    return m_view ? m_view->property("count").toInt() : 0;
}

int TableKeys::first_row_in_sight() const {
    if (!m_view)
        return 0;
    int row = -1;
    QMetaObject::invokeMethod(m_view, "indexAt", Q_RETURN_ARG(int, row),
                              Q_ARG(qreal, m_view->property("contentX").toReal()),
                              Q_ARG(qreal, m_view->property("contentY").toReal()));
    // `indexAt` gives -1 where no row lies at that point; in an empty list the resulting 0 is then
    // refused by `row_item`.
    return std::max(0, row);
}

int TableKeys::rows_in_sight() const {
    QQuickItem* const shown = row_item(first_row_in_sight());
    if (!m_view || !shown || shown->height() <= 0)
        return 1;
    // Takes the first row's height for all, and keeps one row of overlap: a view 400 high with
    // rows of 32 gives 12 - 1 = 11.
    return std::max(1, static_cast<int>(m_view->height() / shown->height()) - 1);
}

bool TableKeys::focus_stop(int row, int place, Qt::FocusReason reason) {
    const QList<QQuickItem*> stops = stops_of(row_item(row));
    // Also keeps the clamp below valid, whose upper bound would be -1 for an empty list.
    if (stops.isEmpty())
        return false;
    // Rows may differ in stops: place 4 in a row with three stops lands on the last, place 2.
    stops.at(std::clamp(place, 0, static_cast<int>(stops.size()) - 1))->forceActiveFocus(reason);
    return true;
}

void TableKeys::focus_moved() {
    QQuickItem* const item = m_window ? m_window->activeFocusItem() : nullptr;
    if (!holds(item))
        return;
    // Focus outside the rows' stops leaves the record alone, so it survives a trip out of the
    // table.
    if (const std::optional<Place> place = place_of(item)) {
        m_row = place->row;
        m_place = place->stop;
    }
}

// Returns true for a key it owns even when there is nowhere to go, so that at an edge the list
// does not act on it. Control matters only to Home and End.
bool TableKeys::move(int key, Qt::KeyboardModifiers modifiers) {
    const std::optional<Place> at = place_of(m_window->activeFocusItem());
    if (!at)
        return false;
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    const int count = row_count();
    const int last_stop = static_cast<int>(stops_of(at->item).size()) - 1;
    const auto to_row = [&](int target) {
        if (target != at->row && (target == kHeaderRow || (target >= 0 && target < count)))
            focus_stop(target, at->stop, Qt::TabFocusReason);
    };
    switch (key) {
    case Qt::Key_Left:
        if (at->stop > 0)
            focus_stop(at->row, at->stop - 1, Qt::BacktabFocusReason);
        return true;
    case Qt::Key_Right:
        if (at->stop < last_stop)
            focus_stop(at->row, at->stop + 1, Qt::TabFocusReason);
        return true;
    case Qt::Key_Home:
        if (control)
            to_row(0);
        else
            focus_stop(at->row, 0, Qt::BacktabFocusReason);
        return true;
    case Qt::Key_End:
        if (control)
            to_row(count - 1);
        else
            focus_stop(at->row, last_stop, Qt::TabFocusReason);
        return true;
    case Qt::Key_Up:
        // Above the first row stands the header row, where it has stops.
        if (at->row == 0 && !stops_of(m_header).isEmpty())
            to_row(kHeaderRow);
        else if (at->row > 0)
            to_row(at->row - 1);
        return true;
    case Qt::Key_Down:
        to_row(at->row + 1);
        return true;
    case Qt::Key_PageUp:
        if (at->row > 0)
            to_row(std::max(0, at->row - rows_in_sight()));
        return true;
    case Qt::Key_PageDown:
        // From row 20 of 25 with 11 in sight, min(24, 31) gives the last row. The header's -1
        // counts as 0, and in an empty list the target is -1, the header itself.
        to_row(std::min(count - 1, std::max(0, at->row) + rows_in_sight()));
        return true;
    default:
        return false;
    }
}

bool TableKeys::tab(bool forward) {
    QQuickItem* const item = m_window->activeFocusItem();
    if (!item)
        return false;
    const Qt::FocusReason reason = forward ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    if (holds(item)) {
        // Out of the table, past every stop it holds.
        QQuickItem* next = item;
        for (int step = 0; step < kMostSteps && next && holds(next); ++step) {
            next = next->nextItemInFocusChain(forward);
            // Back at the start means nothing outside the table takes Tab; the focus stays and the
            // key is used up.
            if (next == item)
                return true;
        }
        if (next && !holds(next))
            next->forceActiveFocus(reason);
        return true;
    }
    QQuickItem* const next = item->nextItemInFocusChain(forward);
    // Behind an open modal dialog the table is out of the keyboard's reach: Shift+Tab from the
    // dialog's first control must not land in it.
    if (!holds(next) || behind_modal_dialog(m_table))
        return false;
    // Into the table: where the user left it, else the first row in sight.
    const int count = row_count();
    // The initial `m_row` of -2 fails both tests, as does a remembered row 40 once the list has
    // shrunk to 30; both fall through to the first row in sight.
    if (m_row == kHeaderRow || (m_row >= 0 && m_row < count)) {
        if (focus_stop(m_row, m_place, reason))
            return true;
    }
    if (count > 0 && focus_stop(first_row_in_sight(), 0, reason))
        return true;
    if (focus_stop(kHeaderRow, 0, reason))
        return true;
    return false;
}

bool TableKeys::eventFilter(QObject* watched, QEvent* event) {
    // Matching `watched` also proves `m_window` is not null, which `tab` and `move` rely on.
    if (watched != m_window || event->type() != QEvent::KeyPress || !m_table ||
        !m_table->isVisible())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Keys from the keypad carry an extra modifier that would otherwise fail the tests below.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Tab && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier)
        return tab(!modifiers.testFlag(Qt::ShiftModifier));
    // Shift+Tab usually arrives as a key of its own, Backtab, with Shift still set.
    if (key->key() == Qt::Key_Backtab && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier)
        return tab(false);
    if (!holds(m_window->activeFocusItem()))
        return false;
    // Shift or Alt with an arrow stays with the focused item, for instance to select text.
    if ((modifiers & ~Qt::ControlModifier) != Qt::NoModifier)
        return false;
    return move(key->key(), modifiers);
}

} // namespace norva::ui
