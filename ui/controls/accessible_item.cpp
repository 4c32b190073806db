/*
 * Walks the Qt Quick item tree: up through parents to place an item or the focus, down from a
 * window's content item to find open modal layers or visit everything. The downward walks keep a
 * list of pending items instead of recursing.
 */
#include "ui/controls/accessible_item.hpp"

#include "ui/qt_seams/accessible_attached.hpp"
#include "ui/qt_seams/quick_type_names.hpp"

#include <QGuiApplication>
#include <QQuickWindow>

namespace norva::ui {
namespace {

bool is_inside(const QQuickItem* item, const QQuickItem* outer) {
    for (const QQuickItem* up = item; up; up = up->parentItem())
        if (up == outer)
            return true;
    return false;
}

bool is_modal_root(const QQuickItem* item) {
    return is_of_type(item, QLatin1StringView("ModalFocusScope")) ||
           item->property("holds_window_modal").toBool();
}

} // namespace

bool behind_modal_dialog(const QQuickItem* item) {
    const QQuickWindow* window = item ? item->window() : nullptr;
    if (!window)
        return false;
    QList<const QQuickItem*> pending{window->contentItem()};
    while (!pending.isEmpty()) {
        const QQuickItem* next = pending.takeLast();
        if (next->isVisible() && is_modal_root(next) && !is_inside(item, next))
            return true;
        for (const QQuickItem* child : next->childItems())
            pending.append(child);
    }
    return false;
}

bool holds_focus(const QQuickItem* item) {
    const QQuickWindow* window = item ? item->window() : nullptr;
    for (const QQuickItem* up = window ? window->activeFocusItem() : nullptr; up;
         up = up->parentItem()) {
        if (up == item)
            return true;
        // The walk starts at the innermost focused item, so the first one with an attached object
        // claims the focus and items farther out get false. Equality is tested first because the
        // item asked about may have such an object itself.
        if (!accessible_attached_objects(up).isEmpty())
            return false;
    }
    return false;
}

void for_each_window_item(const std::function<void(QQuickItem*)>& visit) {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (!quick)
            continue;
        QList<QQuickItem*> pending{quick->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem* next = pending.takeLast();
            // Children are listed before the visit, so items that visit adds under this one are
            // not walked.
            pending.append(next->childItems());
            visit(next);
        }
    }
}

} // namespace norva::ui
