// Replaces the nodes Qt Quick made first: what it relies on, why and what breaks without it is
// said in the header. Checked against Qt 6.4.2 (Debian 12).
#include "ui/qt_seams/node_replacement.hpp"

namespace norva::ui {

void install_factory_first(QAccessible::InterfaceFactory factory) {
    // Factories are asked last-installed first: taken out and put back, it comes before any
    // installed since.
    QAccessible::removeFactory(factory);
    QAccessible::installFactory(factory);
}

QAccessibleInterface* remake_node(QObject* object) {
    if (!object)
        return nullptr;
    if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(object))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
    return QAccessible::queryAccessibleInterface(object);
}

} // namespace norva::ui
