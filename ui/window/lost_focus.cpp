#include "ui/window/lost_focus.hpp"

#include <QMetaObject>
#include <QVariant>

#include <limits>

namespace norva::ui {
namespace {

// The window settles in two turns of the event loop: a list's record focus and a closing
// form's hand-back are queued once, and come first.
constexpr int kLooks = 2;

bool is_control(const QQuickItem* item) {
    return item && item->activeFocusOnTab() && item->isVisible() && item->isEnabled();
}

/// The control Tab reaches that `item` is, or stands in: a list whose current row holds the
/// focus, so that assistive technology reads the row, is the control the focus is on.
QQuickItem* within_control(QQuickItem* item) {
    for (QQuickItem* at = item; at; at = at->parentItem())
        if (is_control(at))
            return at;
    return nullptr;
}

/// A dialog's root: it holds the keyboard itself while no control of it has it.
bool is_dialog(const QQuickItem* item) {
    return item && item->property("dialog_name").isValid();
}

const QQuickItem* enclosing(const QQuickItem* item, bool (*test)(const QQuickItem*)) {
    for (const QQuickItem* at = item; at; at = at->parentItem())
        if (test(at))
            return at;
    return nullptr;
}

bool is_item_view(const QQuickItem* item) {
    return item->inherits("QQuickItemView");
}

bool is_popup(const QQuickItem* item) {
    return item->inherits("QQuickPopupItem");
}

/// An opened form or record (it says so by `focus_returns`, as the lists read it too).
bool is_form(const QQuickItem* item) {
    return item->property("focus_returns").toBool();
}

QPointF centre_of(const QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

/// Every control under `root` in tree order (the order Tab takes), leaving out what a dialog
/// other than `root` holds.
void collect(QQuickItem* root, QQuickItem* item, QList<QQuickItem*>& found) {
    if (!item->isVisible() || !item->isEnabled() || (item != root && is_dialog(item)))
        return;
    // A dialog's edges, which send Tab round to its other end, are no control.
    if (item->property("wraps_focus").toBool())
        return;
    // A list that has lost its last row may not have laid out yet: its rows are going.
    if (is_item_view(item) && item->property("count").toInt() == 0)
        return;
    if (item->activeFocusOnTab())
        found.append(item);
    for (QQuickItem* child : item->childItems())
        collect(root, child, found);
}

QList<QQuickItem*> controls_under(QQuickItem* root) {
    QList<QQuickItem*> found;
    if (root)
        collect(root, root, found);
    return found;
}

} // namespace

void LostFocus::set_area(QObject* object) {
    auto* area = qobject_cast<QQuickItem*>(object);
    if (m_area == area)
        return;
    if (m_area)
        disconnect(m_area, nullptr, this, nullptr);
    m_area = area;
    if (m_area)
        connect(m_area, &QQuickItem::windowChanged, this, &LostFocus::watch_window);
    watch_window();
    emit area_changed();
}

void LostFocus::watch_window() {
    disconnect(m_focus_connection);
    m_window = m_area ? m_area->window() : nullptr;
    if (m_window)
        m_focus_connection =
            connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &LostFocus::focus_moved);
}

bool LostFocus::is_somewhere(QQuickItem* item) const {
    if (!item || !item->isVisible() || (m_window && item == m_window->contentItem()))
        return false;
    // A dialog holds the keyboard itself until one of its controls has it; a focus that falls
    // back to it from a control that went is lost.
    if (is_dialog(item))
        return item != m_last_dialog;
    return within_control(item) || enclosing(item, is_popup);
}

void LostFocus::focus_moved() {
    if (!m_window || !m_area)
        return;
    QQuickItem* const item = within_control(m_window->activeFocusItem());
    if (item && !enclosing(item, is_popup)) {
        // Hiding a control (or what holds it) keeps the focus on it, out of sight and out of
        // Tab's reach: that is a loss too.
        disconnect(m_visible_connection);
        m_visible_connection = connect(item, &QQuickItem::visibleChanged, this, [this, item] {
            if (!item->isVisible() && m_window && m_window->activeFocusItem() &&
                (m_window->activeFocusItem() == item ||
                 item->isAncestorOf(m_window->activeFocusItem())))
                queue_look();
        });
        m_last = item;
        m_last_dialog = const_cast<QQuickItem*>(enclosing(item, is_dialog));
        if (m_last_dialog) {
            m_dialog_centre = centre_of(item);
            return;
        }
        // Outside dialogs: the page (what one of the area's loaders shows) it stands on.
        m_last_outside = item;
        m_last_centre = centre_of(item);
        m_last_page = nullptr;
        for (QQuickItem* at = item; at && at->parentItem(); at = at->parentItem())
            if (at->parentItem()->parentItem() == m_area)
                m_last_page = at;
        m_on_page = m_last_page;
        m_known = true;
        return;
    }
    if (is_somewhere(m_window->activeFocusItem()) || (!m_known && !m_last_dialog))
        return;
    queue_look();
}

void LostFocus::queue_look() {
    if (m_looks_queued == 0) {
        m_looks_queued = kLooks;
        QMetaObject::invokeMethod(this, &LostFocus::look_again, Qt::QueuedConnection);
    }
}

void LostFocus::look_again() {
    if (--m_looks_queued > 0) {
        QMetaObject::invokeMethod(this, &LostFocus::look_again, Qt::QueuedConnection);
        return;
    }
    if (m_window && m_area && !is_somewhere(m_window->activeFocusItem()))
        land();
}

void LostFocus::land() {
    QList<QQuickItem*> candidates;
    bool nearest = true;
    QPointF from = m_last_centre;
    // The dialog the lost control stood in keeps the focus while it is open, whether the
    // control is gone or only hidden or disabled; a dialog that closed with its control is no
    // place to land: the page it stood over is.
    if (m_last_dialog && m_last_dialog->isVisible() && m_last_dialog->window()) {
        candidates = controls_under(m_last_dialog);
        from = m_dialog_centre;
    } else if (const QQuickItem* list =
                   m_last_outside ? enclosing(m_last_outside, is_item_view) : nullptr;
               list && list->property("count").toInt() > 0) {
        // A row of a list that still has records: the list's record focus decides, as its rows
        // change (a row scrolled out of sight is left so).
        return;
    } else if (m_on_page && m_last_page && m_last_page->isVisible() && m_last_page->parentItem() &&
               m_last_page->parentItem()->parentItem() == m_area) {
        // The page still stands (a page its loader let go of waits, hidden, to be destroyed).
        candidates = controls_under(m_last_page);
    } else {
        // The page is another one now: the record or form it opened, else its first control.
        nearest = false;
        candidates = controls_under(m_area);
        for (QQuickItem* candidate : std::as_const(candidates))
            if (enclosing(candidate, is_form)) {
                candidates = {candidate};
                break;
            }
    }
    if (candidates.isEmpty())
        return;
    QQuickItem* target = candidates.first();
    if (nearest) {
        // Rows count more than columns: the control beside it on its line comes before one of
        // the line above or below.
        double best = std::numeric_limits<double>::max();
        for (QQuickItem* candidate : std::as_const(candidates)) {
            const QPointF at = centre_of(candidate) - from;
            const double distance = at.x() * at.x() + 4 * at.y() * at.y();
            if (distance < best) {
                best = distance;
                target = candidate;
            }
        }
    }
    target->forceActiveFocus(Qt::OtherFocusReason);
}

} // namespace norva::ui
