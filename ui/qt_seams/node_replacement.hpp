// Relies on: (1) Qt Quick installing its own accessibility factory when the first QML engine
// loads QtQuick, so a factory installed after that is asked before it; (2) Qt keeping the node
// it made for an object only in its cache: once deleted from the cache, the next
// QAccessible::queryAccessibleInterface for the object asks the factories again, and the bridge
// to AT-SPI serves the new node (under a new path) in place of the old one; (3) Qt Quick asking
// for an item's node as soon as its `Accessible` attached object is made, before its QML set the
// role, so that a node made for the role must replace the one made then.
// Why not the public API: installFactory and deleteAccessibleInterface are public, but Qt 6.4
// says nothing of when Qt Quick installs its factory, nor that a deleted node is made again;
// it offers no way to tell Qt Quick which node an item should have.
// Checked against Qt 6.4.2 (Debian 12).
// If it goes: the items Qt Quick gave a node before ours came first (the whole first window,
// where a screen reader listens from the start) keep Qt Quick's: tables read as plain groups,
// buttons report no focus, a password field shows its text. QtSeams.NodeReplacement* and
// ui.atspi.qt_seams fail.
#pragma once

#include <QAccessible>

class QObject;

namespace norva::ui {

/// Puts `factory` in front of every factory installed so far, Qt Quick's included (call it after
/// the first QML engine loaded QtQuick). Installing one again moves it to the front.
void install_factory_first(QAccessible::InterfaceFactory factory);

/// Drops the node Qt made for `object` and returns the one the factories make now (null where
/// none does). The old node's id is gone from then on.
QAccessibleInterface* remake_node(QObject* object);

} // namespace norva::ui
