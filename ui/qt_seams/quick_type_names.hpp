// Relies on: the class names Qt's meta-objects carry. A type declared in QML gets a meta-object
// named "<Type>_QMLTYPE_<n>" (n a running number), built on its base type's; the QML types of
// Qt Quick and its controls are the C++ classes QQuickTextInput (TextInput), QQuickListView
// (ListView), QQuickTextField (TextField), QQuickTextArea (TextArea) and QQuickScrollBar
// (ScrollBar); a Popup draws itself in an item of the class QQuickPopupItem, a QObject child of
// the popup, which is a child of the object that declared it.
// Why not the public API: Qt 6.4 offers no public way to ask which QML type an object is (the
// QQmlType of an instance is private), and the popup's item has no public accessor.
// Checked against Qt 6.4.2 (Debian 12).
// If it goes: the program's own nodes are never made (every control keeps Qt Quick's, without
// the focus, actions and masking the window needs), a password field's change events carry its
// text in the clear, and a drop-down's list and a dialog lose their nodes.
// QtSeams.QuickTypeNames* and QtSeams.APopupsOwnItem* fail.
#pragma once

#include <QLatin1StringView>
#include <QObject>

class QQuickItem;

namespace norva::ui {

/// True when the object is an instance of the QML type or C++ class `type`, or of a type built
/// on it.
[[nodiscard]] bool is_of_type(const QObject* object, QLatin1StringView type);

/// Qt Quick's own types, and the types built on them.
[[nodiscard]] bool is_quick_text_input(const QObject* object);
[[nodiscard]] bool is_quick_list_view(const QObject* object);
[[nodiscard]] bool is_quick_text_field(const QObject* object);
[[nodiscard]] bool is_quick_text_area(const QObject* object);
[[nodiscard]] bool is_quick_scroll_bar(const QObject* object);

/// For a popup's own item (the one it draws in), the object that declared the popup: a
/// drop-down, a modal overlay. Null for any other item.
[[nodiscard]] QObject* popup_declarer(const QQuickItem* item);

} // namespace norva::ui
