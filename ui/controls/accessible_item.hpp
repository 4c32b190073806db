#pragma once

#include <QQuickItem>

#include <functional>

namespace norva::ui {

/// What the window's own accessibility nodes read of a Qt Quick item, beside what QML says to
/// assistive technology (ui/qt_seams/accessible_attached.hpp) and which QML type it is
/// (ui/qt_seams/quick_type_names.hpp).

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
