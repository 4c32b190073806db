#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QObject>
#include <QQuickItem>
#include <QVariant>

#include <functional>

namespace norva::ui {

/// What the window's own accessibility nodes read of a Qt Quick item.

/// True when the object is an instance of the QML type `type` or of a type built on it.
[[nodiscard]] bool is_of_type(const QObject* object, QLatin1StringView type);

/// The item's `Accessible` attached objects (direct children of the item), in the order made.
/// A Qt Quick control made while assistive technology listens has two: its own, made first
/// (holding its role and nothing the program's QML says), then the one its QML's
/// `Accessible.*` lines went to.
[[nodiscard]] QList<QObject*> accessible_attached_objects(const QQuickItem* item);

/// The item's `Accessible` attached object, where QML set one: the last made, the one its
/// QML's `Accessible.*` lines went to (reading the first left every check box made after
/// start-up without its name).
[[nodiscard]] QObject* accessible_attached(const QQuickItem* item);

/// What the program's QML says of the item to assistive technology (`name`, `role`, ...): from
/// the attached object its `Accessible.*` lines went to, or a text only an earlier one holds.
[[nodiscard]] QVariant attached_value(const QQuickItem* item, const char* name);

/// True while a modal dialog of the window (a `ModalFocusScope`, or a layer that says
/// `holds_window_modal`) is open that does not hold the item: its keys and clicks cannot reach
/// the item then, and neither may assistive technology.
[[nodiscard]] bool behind_modal_dialog(const QQuickItem* item);

/// True when the window's keyboard focus is on the item, or on an item inside it that has no
/// node of its own (a control's inner focus strip).
[[nodiscard]] bool holds_focus(const QQuickItem* item);

/// Calls `visit` on every item of every Qt Quick window, from each window's content item down.
void for_each_window_item(const std::function<void(QQuickItem*)>& visit);

} // namespace norva::ui
