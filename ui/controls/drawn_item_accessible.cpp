/*
 * Collects the nearest items below an item that have the accessible attached object, and answers a
 * group node's child queries from them. Nothing is cached here: each query asks items_below()
 * again. An index therefore holds only while the item tree stays unchanged.
 */
#include "ui/controls/drawn_item_accessible.hpp"

#include <algorithm>

namespace norva::ui {

QList<QQuickItem*> accessible_items_below(const QQuickItem* item, IgnoredItems ignored,
                                          HiddenItems hidden) {
    QList<QQuickItem*> nodes;
    if (!item)
        return nodes;
    QList<QQuickItem*> pending = item->childItems();
    // The stack is taken from its end, so children go on reversed: for A, B it holds B, A, and A's
    // descendants come before B.
    std::reverse(pending.begin(), pending.end());
    while (!pending.isEmpty()) {
        QQuickItem* next = pending.takeLast();
        if (hidden == HiddenItems::left_out && !next->isVisible())
            continue;
        if (const QObject* attached = accessible_attached(next)) {
            if (ignored == IgnoredItems::listed || !attached->property("ignored").toBool())
                nodes.append(next);
            continue;
        }
        const QList<QQuickItem*> below = next->childItems();
        for (auto it = below.rbegin(); it != below.rend(); ++it)
            pending.append(*it);
    }
    return nodes;
}

int DrawnGroupAccessible::childCount() const {
    return static_cast<int>(items_below().size());
}

QAccessibleInterface* DrawnGroupAccessible::child(int index) const {
    const QList<QQuickItem*> nodes = items_below();
    return index >= 0 && index < nodes.size()
               ? QAccessible::queryAccessibleInterface(nodes.at(index))
               : nullptr;
}

int DrawnGroupAccessible::indexOfChild(const QAccessibleInterface* node) const {
    if (!node)
        return -1;
    // An object that is no item casts to null, which matches no listed item and gives -1.
    return static_cast<int>(items_below().indexOf(qobject_cast<QQuickItem*>(node->object())));
}

QAccessibleInterface* DrawnGroupAccessible::childAt(int x, int y) const {
    // Where rectangles overlap, the first in tree order wins.
    for (QQuickItem* below : items_below()) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(below);
        if (node && node->rect().contains(x, y))
            return node;
    }
    return nullptr;
}

} // namespace norva::ui
