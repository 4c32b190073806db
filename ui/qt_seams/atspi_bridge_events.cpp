// Sends AT-SPI events on Qt's own bridge connection: what it relies on, why and what breaks
// without it is said in the header. Checked against Qt 6.4.2 (Debian 12).
#include "ui/qt_seams/atspi_bridge_events.hpp"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QString>

namespace norva::ui {
namespace {

// The bridge's connection to the accessibility bus is a named one: the same connection, so
// the events come from the program's own name on that bus, the one its nodes live under.
const QString k_bridge_connection = QStringLiteral("a11y");
const QString k_object_events = QStringLiteral("org.a11y.atspi.Event.Object");
const QString k_root_path = QStringLiteral("/org/a11y/atspi/accessible/root");

QString path_of(QAccessibleInterface* node) {
    if (node->role() == QAccessible::Application)
        return k_root_path;
    return QStringLiteral("/org/a11y/atspi/accessible/") +
           QString::number(QAccessible::uniqueId(node));
}

/// A node reference as AT-SPI carries one: the bus name and the object path.
QDBusArgument reference_to(const QDBusConnection& bus, const QString& path) {
    QDBusArgument reference;
    reference.beginStructure();
    reference << bus.baseService() << QDBusObjectPath(path);
    reference.endStructure();
    return reference;
}

/// One event of the object interface, with AT-SPI's arguments: its detail, two numbers, the
/// data it carries and the application's root.
void send_event(QAccessibleInterface* source, const QString& member, const QString& detail,
                int detail1, const QVariant& data) {
    if (!source || !source->isValid())
        return;
    QDBusConnection bus(k_bridge_connection);
    if (!bus.isConnected())
        return;
    QDBusMessage event = QDBusMessage::createSignal(path_of(source), k_object_events, member);
    event << detail << detail1 << 0 << QVariant::fromValue(QDBusVariant(data))
          << QVariant::fromValue(reference_to(bus, k_root_path));
    bus.send(event);
}

} // namespace

bool bridge_connected() {
    return QDBusConnection(k_bridge_connection).isConnected();
}

void send_state_changed(QAccessibleInterface* node, const char* state, bool on) {
    send_event(node, QStringLiteral("StateChanged"), QString::fromLatin1(state), on ? 1 : 0,
               QVariant(0));
}

void send_active_descendant_changed(QAccessibleInterface* container,
                                    QAccessibleInterface* descendant) {
    if (!descendant || !descendant->isValid())
        return;
    QDBusConnection bus(k_bridge_connection);
    if (!bus.isConnected())
        return;
    send_event(container, QStringLiteral("ActiveDescendantChanged"), QString(),
               container ? container->indexOfChild(descendant) : -1,
               QVariant::fromValue(reference_to(bus, path_of(descendant))));
}

} // namespace norva::ui
