#include "ui/controls/drawn_item_accessible.hpp"

#include <algorithm>

namespace norva::ui {
namespace {

/// The item's `Accessible` attached objects (direct children of the item), in the order made.
QList<QObject*> accessible_attached_objects(const QQuickItem* item) {
    QList<QObject*> found;
    if (!item)
        return found;
    for (QObject* child : item->children())
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            found.append(child);
    return found;
}

bool is_inside(const QQuickItem* item, const QQuickItem* outer) {
    for (const QQuickItem* up = item; up; up = up->parentItem())
        if (up == outer)
            return true;
    return false;
}

/// A modal dialog's root: a `ModalFocusScope`, or the layer a popup-borne modal frame (the
/// Ports dialog's) says is one through its `holds_window_modal` property.
bool is_modal_root(const QQuickItem* item) {
    return is_of_type(item, QLatin1StringView("ModalFocusScope")) ||
           item->property("holds_window_modal").toBool();
}

} // namespace

bool is_of_type(const QObject* object, QLatin1StringView type) {
    const QLatin1StringView qml_suffix("_QMLTYPE_");
    for (const QMetaObject* meta = object->metaObject(); meta; meta = meta->superClass()) {
        const QLatin1StringView name(meta->className());
        if (name == type ||
            (name.startsWith(type) && name.sliced(type.size()).startsWith(qml_suffix)))
            return true;
    }
    return false;
}

QObject* accessible_attached(const QQuickItem* item) {
    const QList<QObject*> found = accessible_attached_objects(item);
    return found.isEmpty() ? nullptr : found.last();
}

QVariant attached_value(const QQuickItem* item, const char* name) {
    const QList<QObject*> found = accessible_attached_objects(item);
    QVariant value;
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        value = (*it)->property(name);
        if (value.typeId() != QMetaType::QString || !value.toString().isEmpty())
            return value;
    }
    return value;
}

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
        if (accessible_attached(up))
            return false;
    }
    return false;
}

QList<QQuickItem*> accessible_items_below(const QQuickItem* item, IgnoredItems ignored) {
    QList<QQuickItem*> nodes;
    if (!item)
        return nodes;
    QList<QQuickItem*> pending = item->childItems();
    std::reverse(pending.begin(), pending.end());
    while (!pending.isEmpty()) {
        QQuickItem* next = pending.takeLast();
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
    return static_cast<int>(items_below().indexOf(qobject_cast<QQuickItem*>(node->object())));
}

QAccessibleInterface* DrawnGroupAccessible::childAt(int x, int y) const {
    for (QQuickItem* below : items_below()) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(below);
        if (node && node->rect().contains(x, y))
            return node;
    }
    return nullptr;
}

} // namespace norva::ui
