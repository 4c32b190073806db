// Finds Qt Quick's `Accessible` attached objects by their private class: what it relies on, why
// and what breaks without it is said in the header. Checked against Qt 6.4.2 (Debian 12).
#include "ui/qt_seams/accessible_attached.hpp"

namespace norva::ui {

QList<QObject*> accessible_attached_objects(const QQuickItem* item) {
    QList<QObject*> found;
    if (!item)
        return found;
    for (QObject* child : item->children())
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            found.append(child);
    return found;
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

} // namespace norva::ui
