// Relies on: Qt Quick keeping an item's `Accessible` attached object as a direct QObject child
// of the item, of the class QQuickAccessibleAttached, and on a Qt Quick control made while
// assistive technology listens getting two of them: its own, made first (holding its role and
// nothing its QML says), then the one its QML's `Accessible.*` lines went to; each of its
// properties (`role`, `selected`, ...) tells its changes through a change signal of its own
// (`roleChanged()`).
// Why not the public API: the attached type is private to Qt Quick (no public header, so no
// qmlAttachedPropertiesObject<> for it), and QML's own lookup would make a third one rather
// than read the one the QML wrote to.
// Checked against Qt 6.4.2 (Debian 12).
// If it goes: every node the program makes reads no name, role or state from its QML, and the
// drawn controls fall back to Qt Quick's nodes; a control made after start-up reads empty.
// QtSeams.AccessibleAttached* and ui.atspi.qt_seams fail.
#pragma once

#include <QList>
#include <QObject>
#include <QQuickItem>
#include <QVariant>

namespace norva::ui {

/// The item's `Accessible` attached objects, in the order made; none where its QML says nothing
/// to assistive technology.
[[nodiscard]] QList<QObject*> accessible_attached_objects(const QQuickItem* item);

/// The item's `Accessible` attached object, where QML set one: the last made, the one its
/// QML's `Accessible.*` lines went to (reading the first left every check box made after
/// start-up without its name).
[[nodiscard]] QObject* accessible_attached(const QQuickItem* item);

/// What the program's QML says of the item to assistive technology (`name`, `role`, ...): from
/// the attached object its `Accessible.*` lines went to, or a text only an earlier one holds.
[[nodiscard]] QVariant attached_value(const QQuickItem* item, const char* name);

} // namespace norva::ui
